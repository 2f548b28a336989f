#pragma once
// The headless graphics interface: answers from a copy of the machine's
// adapters taken when it is made, and creates headless devices after the
// checks a real interface makes (adapter, device type, vertex processing
// against the caps, presentation, depth buffer), then asks the machine's
// refusal hook. Every creation, refused or not, is noted in the machine.
#include <memory>
#include <vector>

#include "platform/d3d8/d3dSystem.h"
#include "platform/d3d8/headless/d3dHeadlessMachine.h"

class d3dHeadlessSystem final : public d3dSystem
{
public:
    explicit d3dHeadlessSystem(std::vector<d3dHeadlessAdapter> adapters);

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

    // The desktop mode of an adapter changes (the player switched it meanwhile).
    void setDesktopMode(std::uint32_t adapter, const d3dDisplayMode& mode);

    static d3dHeadlessSystem* from(d3dSystem* system);

private:
    const d3dHeadlessAdapter* adapter(std::uint32_t index) const;
    const d3dHeadlessDeviceModel* model(std::uint32_t adapter, d3dDeviceType type) const;
    // The device of the type on the adapter, when it renders to the format.
    d3dResult renderer(std::uint32_t adapter, d3dDeviceType type, d3dFormat format,
                       const d3dHeadlessDeviceModel*& device) const;
    d3dResult checkCreation(const d3dHeadlessCreation& creation) const;

    std::shared_ptr<std::vector<d3dHeadlessAdapter>> m_adapters;
};
