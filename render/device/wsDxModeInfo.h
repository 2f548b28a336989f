#pragma once

#include <cstdint>
#include <vector>

#include "platform/d3d8/d3dFormat.h"

// One display mode a device can use: size and colour format, with the depth
// formats and texture formats the device accepts with that colour format.
struct wsDxModeInfo
{
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    d3dFormat format = d3dFormat::Unknown;
    std::vector<d3dFormat> depthFormats;
    std::size_t depthIndex = 0; // the chosen depth format
    std::vector<d3dFormat> textureFormats;

    d3dFormat depthFormat() const { return depthIndex < depthFormats.size() ? depthFormats[depthIndex] : d3dFormat::Unknown; }
};
