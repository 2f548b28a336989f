/*
 * Packs a vertex-format request into a Direct3D 8 format code and hands it to setFromFlags, which
 * works out the offsets and stride. The ranges are checked before the values serve as table
 * indexes and shifts, so a refused request leaves the current layout untouched.
 */
#include "render/buffers/wsDxVertexFormat.h"

#include "platform/d3d8/d3dStates.h"

namespace
{

constexpr std::uint32_t kSetSizeShift = 16;
// The two-bit size code of a set by its dimension.
constexpr std::uint32_t kCodeOfDimension[5] = {0, 3, 0, 1, 2};

} // namespace

bool wsDxVertexFormat::flagsFromRequest(const wsDxVertexFormatRequest& request)
{
    using Request = wsDxVertexFormatRequest;
    if (request.blendWeights < 0 || request.blendWeights > kMaxBlendWeights || request.textureSets < 0 ||
        request.textureSets > kMaxSets)
        return false;
    for (int i = 0; i < request.textureSets; ++i)
    {
        if (request.setDimensions[i] < 1 || request.setDimensions[i] > 4)
            return false;
    }

    std::uint32_t code = 0;
    if (request.blendWeights == 0)
    {
        code = (request.properties & Request::kPreTransformed) ? d3dFvf::XyzRhw : d3dFvf::Xyz;
    }
    else
    {
        // The blended position codes go up in twos: one weight gives 6, five give 14.
        code = static_cast<std::uint32_t>(2 * request.blendWeights + 4);
        if (request.properties & Request::kLastBlendPacked)
            code |= d3dFvf::LastBetaUByte4;
    }
    // Tested after the position code is chosen, so the pair is refused with blend weights too,
    // where kPreTransformed otherwise changes nothing.
    if ((request.properties & Request::kNormal) && (request.properties & Request::kPreTransformed))
        return false;
    if (request.properties & Request::kNormal)
        code |= d3dFvf::Normal;
    if (request.properties & Request::kPointSize)
        code |= d3dFvf::PointSize;
    if (request.properties & Request::kDiffuse)
        code |= d3dFvf::Diffuse;
    if (request.properties & Request::kSpecular)
        code |= d3dFvf::Specular;
    code |= static_cast<std::uint32_t>(request.textureSets) << d3dFvf::TexCountShift;
    for (int i = 0; i < request.textureSets; ++i)
    {
        // Two bits per set from bit 16 up: a three-dimensional set 1 adds 1 << 18, a
        // two-dimensional one adds 0.
        code |= kCodeOfDimension[request.setDimensions[i]] << (kSetSizeShift + 2 * i);
    }
    return setFromFlags(code);
}
