#pragma once
// Texture creation as the video player asks for it: the size is rounded up
// to powers of two, then down to the device's largest texture, and a format
// the device cannot sample is replaced by the nearest one it can (the
// caller reads the level description to learn what it got).
#include <cstdint>

#include "platform/d3d8/d3dDevice.h"

// Each side rounded up to a power of two, then limited to the maximum.
std::uint32_t d3dxTextureSide(std::uint32_t wanted, std::uint32_t maximum);

d3dResult d3dxCreateTexture(d3dDevice& device, std::uint32_t width, std::uint32_t height, std::uint32_t levels,
                            std::uint32_t usage, d3dFormat format, d3dPool pool, d3dRef<d3dTexture>& texture);
