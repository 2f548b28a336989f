/*
 * Turns a vertex format code into byte offsets by walking its components in their fixed order:
 * each takes the running offset, then advances it by its size. Code 0x112 puts the normal at 12
 * and one two-float set at 24, for a stride of 32.
 */
#include "platform/d3d8/d3dVertexLayout.h"

#include "platform/d3d8/d3dStates.h"

namespace
{
constexpr std::uint8_t kPositionBytes = 12;
// XyzB1 to XyzB5 are 2k + 4 for k weights.
constexpr std::uint8_t kFloatBytes = 4;
constexpr std::uint8_t kNormalBytes = 12;
constexpr std::uint32_t kSetSizeShift = 16;
// Dimension of a set by its two-bit size code.
constexpr std::uint8_t kDimensionOfCode[4] = {2, 3, 4, 1};
} // namespace

bool d3dVertexLayout::decode(std::uint32_t code)
{
    *this = d3dVertexLayout{};
    fvf = code;
    std::uint8_t offset = 0;
    const std::uint32_t position = code & d3dFvf::PositionMask;
    if (position == 0)
        return false;
    offset = kPositionBytes;
    if (position == d3dFvf::XyzRhw)
    {
        rhw = offset;
        offset += kFloatBytes;
    }
    else if (position >= d3dFvf::XyzB1)
    {
        // XyzB1 (6) gives 1 weight and XyzB5 (14) gives 5, which just fills blendWeights.
        const int weights = static_cast<int>((position - d3dFvf::XyzRhw) / 2);
        for (int i = 0; i < weights; ++i)
        {
            blendWeights[i] = offset;
            offset += kFloatBytes;
        }
        // Four packed bytes take the room of one float, so the offsets stay the same.
        lastBlendPacked = (code & d3dFvf::LastBetaUByte4) != 0;
    }

    if (code & d3dFvf::Normal)
    {
        if (position == d3dFvf::XyzRhw)
            return false;
        normal = offset;
        offset += kNormalBytes;
    }
    if (code & d3dFvf::PointSize)
    {
        pointSize = offset;
        offset += kFloatBytes;
    }
    if (code & d3dFvf::Diffuse)
    {
        diffuse = offset;
        offset += kFloatBytes;
    }
    if (code & d3dFvf::Specular)
    {
        specular = offset;
        offset += kFloatBytes;
    }

    const int sets = static_cast<int>((code & d3dFvf::TexCountMask) >> d3dFvf::TexCountShift);
    // The four-bit field can say up to 15, but the arrays hold 8.
    if (sets > kMaxSets)
        return false;
    for (int i = 0; i < sets; ++i)
    {
        // Two bits per set from bit 16 up; code 0 means two floats, code 3 means one.
        const std::uint32_t sizeCode = (code >> (kSetSizeShift + 2 * i)) & 3;
        textureSets[i] = offset;
        setDimensions[i] = kDimensionOfCode[sizeCode];
        offset += static_cast<std::uint8_t>(kFloatBytes * kDimensionOfCode[sizeCode]);
    }
    setCount = sets;
    // At most 184 bytes (five weights, eight four-float sets), so it fits a byte and can't be
    // mistaken for kAbsent.
    stride = offset;
    return true;
}
