#pragma once
// The OpenGL graphics interface: one adapter whose desktop and modes come from
// SDL's display, with the capabilities and formats of the headless standard
// adapter (so shader choice and buffer use match). Devices present into the
// SDL window that shows their device (or focus) window.
#include <memory>

#include "platform/d3d8/d3dSystem.h"
#include "platform/d3d8/headless/d3dHeadlessSystem.h"

class d3dGlSystem final : public d3dSystem
{
public:
    // None when SDL's video has no display.
    static d3dRef<d3dSystem> make();
    // The same over an adapter as given: a mode it lists that the display
    // lacks is one lost since the display was read.
    static d3dRef<d3dSystem> make(const d3dHeadlessAdapter& adapter);

    std::uint32_t adapterCount() const override;
    d3dResult adapterIdentifier(std::uint32_t adapter, std::uint32_t flags,
                                d3dAdapterIdentifier& identifier) const override;
    d3dResult adapterDisplayMode(std::uint32_t adapter, d3dDisplayMode& mode) const override;
    std::uint32_t adapterModeCount(std::uint32_t adapter) const override;
    d3dResult enumAdapterModes(std::uint32_t adapter, std::uint32_t index, d3dDisplayMode& mode) const override;
    d3dResult deviceCaps(std::uint32_t adapter, d3dDeviceType type, d3dCaps& caps) const override;
    d3dResult checkDeviceType(std::uint32_t adapter, d3dDeviceType type, d3dFormat displayFormat,
                              d3dFormat backBufferFormat, bool windowed) const override;
    d3dResult checkDeviceFormat(std::uint32_t adapter, d3dDeviceType type, d3dFormat adapterFormat,
                                std::uint32_t usage, d3dResourceType resourceType,
                                d3dFormat checkFormat) const override;
    d3dResult checkDepthStencilMatch(std::uint32_t adapter, d3dDeviceType type, d3dFormat adapterFormat,
                                     d3dFormat renderTargetFormat, d3dFormat depthFormat) const override;
    d3dResult createDevice(std::uint32_t adapter, d3dDeviceType type, d3dWindow focusWindow,
                           std::uint32_t behaviourFlags, d3dPresentParameters& parameters,
                           d3dRef<d3dDevice>& device) override;

    // The adapter as read from the display (tests compare with it).
    static d3dHeadlessAdapter displayAdapter();

private:
    explicit d3dGlSystem(d3dRef<d3dSystem> checks);

    d3dRef<d3dSystem> m_checks; // a headless system over the display's adapter
};
