/*
 * Creates a texture by fitting the size to the device's caps, trying the asked format first and
 * then a fixed list until one creation succeeds.
 */
#include "platform/d3dx/d3dxCreateTexture.h"

#include <array>

namespace
{
// Tried after the asked format, in this order: alpha kept where it can be.
constexpr std::array kFallbackFormats = {d3dFormat::A8R8G8B8, d3dFormat::A1R5G5B5, d3dFormat::X8R8G8B8,
                                         d3dFormat::R5G6B5};
} // namespace

std::uint32_t d3dxTextureSide(std::uint32_t wanted, std::uint32_t maximum)
{
    std::uint32_t side = 1;
    // The bound at 1u << 31 stops the shift from wrapping to zero and looping forever. A wanted
    // size of 0 gives 1.
    while (side < wanted && side < maximum && side < (1u << 31))
        side <<= 1;
    // Needed when the maximum is not a power of two: wanted 1000 with maximum 700 climbs to 1024,
    // then halves to 512.
    while (side > maximum && side > 1)
        side >>= 1;
    return side;
}

d3dResult d3dxCreateTexture(d3dDevice& device, std::uint32_t width, std::uint32_t height, std::uint32_t levels,
                            std::uint32_t usage, d3dFormat format, d3dPool pool, d3dRef<d3dTexture>& texture)
{
    texture.reset();
    d3dCaps caps;
    if (const d3dResult code = device.deviceCaps(caps); d3dFailed(code))
        return code;
    if (width == 0 || height == 0 || caps.maxTextureWidth == 0 || caps.maxTextureHeight == 0)
        return d3dError::InvalidCall;
    const std::uint32_t side[2] = {d3dxTextureSide(width, caps.maxTextureWidth),
                                   d3dxTextureSide(height, caps.maxTextureHeight)};
    d3dResult result = device.createTexture(side[0], side[1], levels, usage, format, pool, texture);
    for (const d3dFormat fallback : kFallbackFormats)
    {
        if (!d3dFailed(result))
            break;
        // The asked format has already failed, so it is skipped. If all fail, the last attempt's
        // code is returned.
        if (fallback != format)
            result = device.createTexture(side[0], side[1], levels, usage, fallback, pool, texture);
    }
    return result;
}
