#pragma once

#include <cstdint>
#include <vector>

#include "platform/d3d8/d3dTypes.h"
#include "render/device/wsDxDeviceInfo.h"

// One display adapter as the framework found it: identifier (its description
// names it in the display settings), desktop mode and usable devices.
struct wsDxAdapterInfo
{
    std::uint32_t ordinal = 0; // the interface's number of the adapter
    d3dAdapterIdentifier identifier;
    d3dDisplayMode desktop;
    std::vector<wsDxDeviceInfo> devices;
    std::size_t currentDevice = 0;
};
