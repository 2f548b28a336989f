#pragma once

#include <cstdint>
#include <vector>

#include "platform/d3d8/d3dTypes.h"
#include "render/device/wsDxModeInfo.h"

// One device type of an adapter as the framework found it: its caps and the
// modes it can use, with the framework's current choice among them.
struct wsDxDeviceInfo
{
    d3dDeviceType type = d3dDeviceType::Hardware;
    d3dCaps caps;
    std::vector<wsDxModeInfo> modes;
    std::size_t currentMode = 0;
    bool canRenderWindowed = false;
    bool windowed = false;
    bool hardwareVertexProcessing = true; // allowed; the display settings overwrite it
    std::uint32_t multiSampleType = 0;    // always none

    // "HAL" or "REF".
    const char* name() const { return type == d3dDeviceType::Hardware ? "HAL" : "REF"; }
};
