/*
 * Converts 0xAARRGGBB pixels to and from the byte layouts of the colour formats and fills texture
 * levels with the result. d3dxLoadTextureLevel locks a level, gets a colour for each target pixel
 * from sample and stores it through d3dxEncodePixel. d3dxFilterTexture walks down the mip chain,
 * decodes the level above into a temporary block and hands that block back to
 * d3dxLoadTextureLevel, so level 0 must hold its pixels first. The 16-bit formats share one packer
 * and one unpacker, both driven by a Layout.
 */
#include "platform/d3dx/d3dxTexture.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/d3d8/d3dFormat.h"

namespace
{
constexpr std::uint32_t kOpaque = 0xFF000000u;

std::uint32_t channelOf(std::uint32_t argb, int shift)
{
    return (argb >> shift) & 0xFFu;
}

// The top bits of an 8-bit channel, and back with the bits repeated.
std::uint32_t toBits(std::uint32_t value, int bits)
{
    return value >> (8 - bits);
}

// Six bits of 32 become 0x80, then 0x80 | 0x02 = 0x82; a single set bit spreads to 0xFF over
// several rounds. Full scale therefore comes back as 0xFF rather than 0xF8. bits must be above 0,
// or the loop would never advance.
std::uint32_t fromBits(std::uint32_t value, int bits)
{
    std::uint32_t out = value << (8 - bits);
    for (int filled = bits; filled < 8; filled += bits)
        out |= out >> filled;
    return out & 0xFFu;
}

// Bit widths of a 16-bit format, from the top field down to blue at bit 0. An alphaBits of 0 means
// the format stores no alpha, whether or not a spare bit exists.
struct Layout
{
    int alphaBits, redBits, greenBits, blueBits;
};

bool layoutOf(d3dFormat format, Layout& layout)
{
    switch (format)
    {
    case d3dFormat::R5G6B5: layout = {0, 5, 6, 5}; return true;
    case d3dFormat::X1R5G5B5: layout = {0, 5, 5, 5}; return true;
    case d3dFormat::A1R5G5B5: layout = {1, 5, 5, 5}; return true;
    case d3dFormat::A4R4G4B4: layout = {4, 4, 4, 4}; return true;
    case d3dFormat::X4R4G4B4: layout = {0, 4, 4, 4}; return true;
    default: return false;
    }
}

// Each shift is the sum of the widths below it: 5-6-5 puts green at 5 and red at 11, 1-5-5-5 puts
// red at 10 and alpha at 15. For example 0x00FF8000 in 5-6-5 is 31 << 11 | 32 << 5 = 0xFC00. Low
// channel bits are cut off, not rounded.
std::uint16_t pack16(const Layout& l, std::uint32_t argb)
{
    const int blueShift = 0;
    const int greenShift = l.blueBits;
    const int redShift = greenShift + l.greenBits;
    const int alphaShift = redShift + l.redBits;
    std::uint32_t value = (toBits(channelOf(argb, 16), l.redBits) << redShift) |
                          (toBits(channelOf(argb, 8), l.greenBits) << greenShift) |
                          (toBits(channelOf(argb, 0), l.blueBits) << blueShift);
    if (l.alphaBits > 0)
        value |= toBits(channelOf(argb, 24), l.alphaBits) << alphaShift;
    return static_cast<std::uint16_t>(value);
}

std::uint32_t unpack16(const Layout& l, std::uint16_t value)
{
    const int greenShift = l.blueBits;
    const int redShift = greenShift + l.greenBits;
    const int alphaShift = redShift + l.redBits;
    auto field = [value](int shift, int bits) { return (std::uint32_t(value) >> shift) & ((1u << bits) - 1u); };
    // The test keeps a width of 0 away from fromBits and makes formats without alpha read as
    // opaque.
    const std::uint32_t alpha = l.alphaBits > 0 ? fromBits(field(alphaShift, l.alphaBits), l.alphaBits) : 0xFFu;
    return (alpha << 24) | (fromBits(field(redShift, l.redBits), l.redBits) << 16) |
           (fromBits(field(greenShift, l.greenBits), l.greenBits) << 8) | fromBits(field(0, l.blueBits), l.blueBits);
}

// The source pixel for a target pixel, or the mean of the covered block.
std::uint32_t sample(const std::uint32_t* pixels, std::uint32_t width, std::uint32_t height, std::uint32_t pitch,
                     std::uint32_t x, std::uint32_t y, std::uint32_t targetWidth, std::uint32_t targetHeight,
                     std::uint32_t filter)
{
    // pitch counts bytes, so the row offset is added on a byte pointer before the column offset of
    // 4 bytes a pixel.
    auto at = [&](std::uint32_t sx, std::uint32_t sy) {
        return *reinterpret_cast<const std::uint32_t*>(reinterpret_cast<const std::uint8_t*>(pixels) +
                                                       std::size_t(sy) * pitch + std::size_t(sx) * 4);
    };
    // Coordinates are used unscaled here, so the caller must keep x and y inside the source.
    if (filter == d3dxFilter::None)
        return at(x, y);
    const std::uint64_t x0 = std::uint64_t(x) * width / targetWidth;
    const std::uint64_t y0 = std::uint64_t(y) * height / targetHeight;
    if (filter == d3dxFilter::Point)
        return at(std::uint32_t(x0), std::uint32_t(y0));
    // The block ends where the next target pixel's block begins: from 4 columns to 2, target
    // column 1 covers source columns 2 and 3. When enlarging, the two ends can coincide, and the
    // max keeps at least one pixel in the block, which also keeps count from being 0.
    const std::uint64_t x1 = std::max<std::uint64_t>(x0 + 1, std::uint64_t(x + 1) * width / targetWidth);
    const std::uint64_t y1 = std::max<std::uint64_t>(y0 + 1, std::uint64_t(y + 1) * height / targetHeight);
    std::uint64_t sums[4] = {0, 0, 0, 0};
    for (std::uint64_t sy = y0; sy < y1; ++sy)
        for (std::uint64_t sx = x0; sx < x1; ++sx)
        {
            const std::uint32_t p = at(std::uint32_t(sx), std::uint32_t(sy));
            for (int c = 0; c < 4; ++c)
                sums[c] += channelOf(p, 8 * c);
        }
    const std::uint64_t count = (x1 - x0) * (y1 - y0);
    std::uint32_t out = 0;
    // Each channel, alpha included, is averaged separately and the division truncates: 510 / 4
    // gives 127.
    for (int c = 0; c < 4; ++c)
        out |= std::uint32_t(sums[c] / count) << (8 * c);
    return out;
}
} // namespace

// Writes 4, 3 or 2 bytes depending on the format, so out must have room for that many. False means
// the format has no colour layout here, and out is left untouched.
bool d3dxEncodePixel(d3dFormat format, std::uint32_t argb, std::uint8_t* out)
{
    switch (format)
    {
    case d3dFormat::A8R8G8B8: std::memcpy(out, &argb, 4); return true;
    case d3dFormat::X8R8G8B8:
    {
        const std::uint32_t value = argb | kOpaque;
        std::memcpy(out, &value, 4);
        return true;
    }
    // Blue comes first, matching the byte order the 32-bit formats get from memcpy on a
    // little-endian machine.
    case d3dFormat::R8G8B8:
        out[0] = std::uint8_t(channelOf(argb, 0));
        out[1] = std::uint8_t(channelOf(argb, 8));
        out[2] = std::uint8_t(channelOf(argb, 16));
        return true;
    default: break;
    }
    Layout layout{};
    if (!layoutOf(format, layout))
        return false;
    const std::uint16_t value = pack16(layout, argb);
    std::memcpy(out, &value, 2);
    return true;
}

std::uint32_t d3dxDecodePixel(d3dFormat format, const std::uint8_t* in)
{
    switch (format)
    {
    case d3dFormat::A8R8G8B8:
    {
        std::uint32_t value = 0;
        std::memcpy(&value, in, 4);
        return value;
    }
    case d3dFormat::X8R8G8B8:
    {
        std::uint32_t value = 0;
        std::memcpy(&value, in, 4);
        return value | kOpaque;
    }
    case d3dFormat::R8G8B8: return kOpaque | (std::uint32_t(in[2]) << 16) | (std::uint32_t(in[1]) << 8) | in[0];
    default: break;
    }
    Layout layout{};
    // An unsupported format yields 0, which is also a valid transparent black; callers cannot tell
    // the two apart from the value.
    if (!layoutOf(format, layout))
        return 0;
    std::uint16_t value = 0;
    std::memcpy(&value, in, 2);
    return unpack16(layout, value);
}

d3dResult d3dxLoadTextureLevel(d3dTexture& texture, std::uint32_t level, const std::uint32_t* pixels,
                               std::uint32_t width, std::uint32_t height, std::uint32_t pitch,
                               std::uint32_t filter)
{
    d3dSurfaceDesc desc;
    if (!pixels || width == 0 || height == 0 || pitch < width * 4 || d3dFailed(texture.levelDesc(level, desc)))
        return d3dError::InvalidCall;
    // Trying the format on a scratch pixel before locking means an unsupported one is refused with
    // no lock left to undo. It also lets the loop below ignore the encoder's result.
    std::uint8_t probe[4] = {};
    if (!d3dxEncodePixel(desc.format, 0, probe))
        return d3dError::InvalidCall;
    d3dLockedRect locked;
    const d3dResult lock = texture.lockRect(level, locked, 0);
    if (d3dFailed(lock))
        return lock;
    const std::uint32_t pixelBytes = d3dFormatBytes(desc.format);
    // Without a filter nothing is scaled: only the part both hold is written.
    const std::uint32_t rows = filter == d3dxFilter::None ? std::min(height, desc.height) : desc.height;
    const std::uint32_t columns = filter == d3dxFilter::None ? std::min(width, desc.width) : desc.width;
    for (std::uint32_t y = 0; y < rows; ++y)
    {
        // Rows of the locked level are stepped by its own pitch, which is separate from the pitch
        // of the source.
        std::uint8_t* row = locked.bits + std::size_t(y) * std::size_t(locked.pitch);
        for (std::uint32_t x = 0; x < columns; ++x)
            d3dxEncodePixel(desc.format, sample(pixels, width, height, pitch, x, y, desc.width, desc.height, filter),
                            row + std::size_t(x) * pixelBytes);
    }
    return texture.unlockRect(level);
}

// Each level depends on the finished one above it, so the order is strictly downwards. A texture
// with one level returns Ok at once; a failure part way leaves the levels already written as they
// are.
d3dResult d3dxFilterTexture(d3dTexture& texture, std::uint32_t filter)
{
    const std::uint32_t mipFilter = filter == d3dxFilter::Default ? d3dxFilter::Box : filter;
    for (std::uint32_t level = 1; level < texture.levelCount(); ++level)
    {
        d3dSurfaceDesc above;
        if (d3dFailed(texture.levelDesc(level - 1, above)))
            return d3dError::InvalidCall;
        d3dLockedRect locked;
        const d3dResult lock = texture.lockRect(level - 1, locked, d3dLock::ReadOnly);
        if (d3dFailed(lock))
            return lock;
        const std::uint32_t pixelBytes = d3dFormatBytes(above.format);
        // The decoded copy lets the upper level be unlocked before the next one is locked for
        // writing. Its rows are packed, hence the pitch of width * 4 passed below.
        std::vector<std::uint32_t> source(std::size_t(above.width) * above.height);
        for (std::uint32_t y = 0; y < above.height; ++y)
            for (std::uint32_t x = 0; x < above.width; ++x)
                source[std::size_t(y) * above.width + x] = d3dxDecodePixel(
                    above.format, locked.bits + std::size_t(y) * std::size_t(locked.pitch) + std::size_t(x) * pixelBytes);
        texture.unlockRect(level - 1);
        const d3dResult loaded =
            d3dxLoadTextureLevel(texture, level, source.data(), above.width, above.height, above.width * 4, mipFilter);
        if (d3dFailed(loaded))
            return loaded;
    }
    return d3dError::Ok;
}
