#pragma once
// Texture uploads as the renderer does them: a block of 32-bit 0xAARRGGBB
// pixels loaded into one level of a texture (converted to the level's format
// and scaled to its size by the filter), and the lower mip levels filled from
// level 0. Supported level formats: the 32-, 24- and 16-bit colour formats.
#include <cstdint>

#include "platform/d3d8/d3dResult.h"
#include "platform/d3d8/d3dTexture.h"

namespace d3dxFilter
{
constexpr std::uint32_t None = 1;     // no scaling: the overlapping part is copied
constexpr std::uint32_t Point = 2;    // nearest source pixel
constexpr std::uint32_t Linear = 3;   // as Box here
constexpr std::uint32_t Triangle = 4; // as Box here: the mean of the covered source pixels
constexpr std::uint32_t Box = 5;
constexpr std::uint32_t Default = 0xFFFFFFFFu; // Box
} // namespace d3dxFilter

// Loads width x height pixels (pitch bytes from one row to the next) into the
// level. InvalidCall for a missing level, a source of zero size, or a level
// format that cannot be written.
d3dResult d3dxLoadTextureLevel(d3dTexture& texture, std::uint32_t level, const std::uint32_t* pixels,
                               std::uint32_t width, std::uint32_t height, std::uint32_t pitch,
                               std::uint32_t filter);

// Every level below 0 made from the one above it (2 x 2 means).
d3dResult d3dxFilterTexture(d3dTexture& texture, std::uint32_t filter);

// One 0xAARRGGBB pixel in the format's bytes, and back (missing bits are
// filled by repeating the top bits, an absent alpha reads as 0xFF).
bool d3dxEncodePixel(d3dFormat format, std::uint32_t argb, std::uint8_t* out);
std::uint32_t d3dxDecodePixel(d3dFormat format, const std::uint8_t* in);
