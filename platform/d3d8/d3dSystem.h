#pragma once
// The entry object of the graphics interface: lists the display adapters with
// their modes, capabilities and formats, and creates devices. Get it from
// d3dCreateSystem; which backend answers (headless or a real display) is
// decided by d3dBackend, never by the caller.
#include <cstdint>

#include "platform/d3d8/d3dDevice.h"
#include "platform/d3d8/d3dObject.h"
#include "platform/d3d8/d3dRef.h"
#include "platform/d3d8/d3dResult.h"
#include "platform/d3d8/d3dTypes.h"

class d3dSystem : public d3dObject
{
public:
    virtual std::uint32_t adapterCount() const = 0;
    virtual d3dResult adapterIdentifier(std::uint32_t adapter, std::uint32_t flags,
                                        d3dAdapterIdentifier& identifier) const = 0;
    virtual d3dResult adapterDisplayMode(std::uint32_t adapter, d3dDisplayMode& mode) const = 0;
    virtual std::uint32_t adapterModeCount(std::uint32_t adapter) const = 0;
    virtual d3dResult enumAdapterModes(std::uint32_t adapter, std::uint32_t index, d3dDisplayMode& mode) const = 0;
    virtual d3dResult deviceCaps(std::uint32_t adapter, d3dDeviceType type, d3dCaps& caps) const = 0;

    // Format checks: 0 when the adapter's device of that type supports it.
    virtual d3dResult checkDeviceType(std::uint32_t adapter, d3dDeviceType type, d3dFormat displayFormat,
                                      d3dFormat backBufferFormat, bool windowed) const = 0;
    virtual d3dResult checkDeviceFormat(std::uint32_t adapter, d3dDeviceType type, d3dFormat adapterFormat,
                                        std::uint32_t usage, d3dResourceType resourceType,
                                        d3dFormat checkFormat) const = 0;
    virtual d3dResult checkDepthStencilMatch(std::uint32_t adapter, d3dDeviceType type, d3dFormat adapterFormat,
                                             d3dFormat renderTargetFormat, d3dFormat depthFormat) const = 0;

    virtual d3dResult createDevice(std::uint32_t adapter, d3dDeviceType type, d3dWindow focusWindow,
                                   std::uint32_t behaviourFlags, d3dPresentParameters& parameters,
                                   d3dRef<d3dDevice>& device) = 0;
};

// The graphics interface of the installed backend, or none when it is missing
// or sdkVersion is not d3dSdkVersion.
d3dRef<d3dSystem> d3dCreateSystem(std::uint32_t sdkVersion);
