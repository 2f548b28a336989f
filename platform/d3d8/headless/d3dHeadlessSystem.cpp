/*
 * Answers capability questions and creates devices from a shared list of adapters. The lookups
 * build on each other: adapter() checks the index, model() adds the device type and its present
 * flag, and renderer() adds the display format; the public checks start from one of these.
 * createDevice runs checkCreation, notes the attempt in the current machine and only then
 * constructs a device. The list is passed on by shared pointer, while the refusal hook and the
 * notes belong to the global machine.
 */
#include "platform/d3d8/headless/d3dHeadlessSystem.h"

#include "platform/d3d8/headless/d3dHeadlessDevice.h"

namespace
{
constexpr std::uint32_t kVertexProcessing = d3dCreate::SoftwareVertexProcessing |
                                            d3dCreate::HardwareVertexProcessing |
                                            d3dCreate::MixedVertexProcessing;

// Exactly one kind of vertex processing, hardware ones only where the caps
// have them, and a pure device only on hardware processing.
bool vertexProcessingAllowed(std::uint32_t flags, const d3dCaps& caps)
{
    const std::uint32_t processing = flags & kVertexProcessing;
    // Comparing the masked bits for equality refuses both no kind and several kinds at once:
    // software together with hardware gives a value that equals none of the three flags.
    if (processing != d3dCreate::SoftwareVertexProcessing && processing != d3dCreate::HardwareVertexProcessing &&
        processing != d3dCreate::MixedVertexProcessing)
    {
        return false;
    }
    // Mixed processing counts as hardware here, so it needs the transform-and-light cap as well.
    const bool hardware = processing != d3dCreate::SoftwareVertexProcessing;
    if (hardware && !(caps.deviceCaps & d3dDevCaps::HardwareTransformAndLight))
    {
        return false;
    }
    // A pure device needs the plain hardware flag; mixed is refused even where the caps offer pure
    // devices. The standard reference model lacks the cap, so it refuses a pure device with any
    // processing flag.
    if ((flags & d3dCreate::PureDevice) &&
        (processing != d3dCreate::HardwareVertexProcessing || !(caps.deviceCaps & d3dDevCaps::PureDevice)))
    {
        return false;
    }
    return true;
}
} // namespace

d3dHeadlessSystem::d3dHeadlessSystem(std::vector<d3dHeadlessAdapter> adapters)
    : m_adapters(std::make_shared<std::vector<d3dHeadlessAdapter>>(std::move(adapters)))
{
}

d3dHeadlessSystem* d3dHeadlessSystem::from(d3dSystem* system)
{
    // Null when the system belongs to another backend or is null itself.
    return dynamic_cast<d3dHeadlessSystem*>(system);
}

const d3dHeadlessAdapter* d3dHeadlessSystem::adapter(std::uint32_t index) const
{
    // The pointer leads into the shared list. It stays valid because nothing in this class adds or
    // removes adapters after construction.
    return index < m_adapters->size() ? &(*m_adapters)[index] : nullptr;
}

const d3dHeadlessDeviceModel* d3dHeadlessSystem::model(std::uint32_t index, d3dDeviceType type) const
{
    const d3dHeadlessAdapter* found = adapter(index);
    const d3dHeadlessDeviceModel* device = found ? found->device(type) : nullptr;
    // A model marked as not present is treated like an unknown device type, so callers have a
    // single null to test.
    return device && device->present ? device : nullptr;
}

std::uint32_t d3dHeadlessSystem::adapterCount() const
{
    return static_cast<std::uint32_t>(m_adapters->size());
}

d3dResult d3dHeadlessSystem::adapterIdentifier(std::uint32_t index, std::uint32_t,
                                               d3dAdapterIdentifier& identifier) const
{
    const d3dHeadlessAdapter* found = adapter(index);
    if (!found)
    {
        return d3dError::InvalidCall;
    }
    identifier = found->identifier;
    return d3dError::Ok;
}

d3dResult d3dHeadlessSystem::adapterDisplayMode(std::uint32_t index, d3dDisplayMode& mode) const
{
    const d3dHeadlessAdapter* found = adapter(index);
    if (!found)
    {
        return d3dError::InvalidCall;
    }
    mode = found->desktop;
    return d3dError::Ok;
}

std::uint32_t d3dHeadlessSystem::adapterModeCount(std::uint32_t index) const
{
    const d3dHeadlessAdapter* found = adapter(index);
    return found ? static_cast<std::uint32_t>(found->modes.size()) : 0;
}

d3dResult d3dHeadlessSystem::enumAdapterModes(std::uint32_t index, std::uint32_t modeIndex,
                                              d3dDisplayMode& mode) const
{
    const d3dHeadlessAdapter* found = adapter(index);
    if (!found || modeIndex >= found->modes.size())
    {
        return d3dError::InvalidCall;
    }
    mode = found->modes[modeIndex];
    return d3dError::Ok;
}

d3dResult d3dHeadlessSystem::deviceCaps(std::uint32_t index, d3dDeviceType type, d3dCaps& caps) const
{
    // The index is tested on its own because model() gives null for a bad index and for a missing
    // device alike, and the two need different errors: InvalidCall for the first, NotAvailable for
    // the second.
    if (!adapter(index))
    {
        return d3dError::InvalidCall;
    }
    const d3dHeadlessDeviceModel* device = model(index, type);
    if (!device)
    {
        return d3dError::NotAvailable;
    }
    caps = device->caps;
    // Filled in on the caller's copy, since a model does not know its adapter's place in the list.
    caps.adapterOrdinal = index;
    return d3dError::Ok;
}

d3dResult d3dHeadlessSystem::renderer(std::uint32_t index, d3dDeviceType type, d3dFormat format,
                                      const d3dHeadlessDeviceModel*& device) const
{
    // Null on every failure; callers use the device only after an Ok result.
    device = nullptr;
    if (!adapter(index))
    {
        return d3dError::InvalidCall;
    }
    const d3dHeadlessDeviceModel* found = model(index, type);
    if (!found || !found->rendersTo(format))
    {
        return d3dError::NotAvailable;
    }
    device = found;
    return d3dError::Ok;
}

d3dResult d3dHeadlessSystem::checkDeviceType(std::uint32_t index, d3dDeviceType type, d3dFormat displayFormat,
                                             d3dFormat backBufferFormat, bool windowed) const
{
    const d3dHeadlessDeviceModel* device = nullptr;
    if (const d3dResult result = renderer(index, type, displayFormat, device); d3dFailed(result))
    {
        return result;
    }
    // The desktop format is read at the time of the call, so the answer for a window can change
    // after setDesktopMode. Full screen accepts any display format the device renders to.
    const bool windowOk =
        !windowed || (device->canRenderWindowed() && displayFormat == (*m_adapters)[index].desktop.format);
    // No conversion between formats is offered: an X8R8G8B8 display with an A8R8G8B8 back buffer
    // is not available.
    return backBufferFormat == displayFormat && windowOk ? d3dError::Ok : d3dError::NotAvailable;
}

d3dResult d3dHeadlessSystem::checkDeviceFormat(std::uint32_t index, d3dDeviceType type, d3dFormat adapterFormat,
                                               std::uint32_t usage, d3dResourceType resourceType,
                                               d3dFormat checkFormat) const
{
    const d3dHeadlessDeviceModel* device = nullptr;
    if (const d3dResult result = renderer(index, type, adapterFormat, device); d3dFailed(result))
    {
        return result;
    }
    bool ok = false;
    // Depth usage is decided first and asks for a surface, so a depth-stencil texture is refused
    // even in a format the device samples. Other usage bits are ignored, and a surface without
    // depth usage is refused.
    if (usage & d3dUsage::DepthStencil)
    {
        ok = resourceType == d3dResourceType::Surface && device->offersDepth(checkFormat);
    }
    else if (resourceType == d3dResourceType::Texture)
    {
        ok = device->samples(checkFormat);
    }
    return ok ? d3dError::Ok : d3dError::NotAvailable;
}

d3dResult d3dHeadlessSystem::checkDepthStencilMatch(std::uint32_t index, d3dDeviceType type, d3dFormat adapterFormat,
                                                    d3dFormat renderTargetFormat, d3dFormat depthFormat) const
{
    const d3dHeadlessDeviceModel* device = nullptr;
    if (const d3dResult result = renderer(index, type, adapterFormat, device); d3dFailed(result))
    {
        return result;
    }
    const bool ok = (*m_adapters)[index].depthMatches(*device, renderTargetFormat, depthFormat);
    return ok ? d3dError::Ok : d3dError::NotAvailable;
}

// The order settles which error a creation with several faults gets: adapter, device type, vertex
// processing, then presentation. The hook comes last and sees only creations that passed the rest,
// with result still Ok and serial still 0, because createDevice fills those in afterwards.
d3dResult d3dHeadlessSystem::checkCreation(const d3dHeadlessCreation& creation) const
{
    const d3dHeadlessAdapter* found = adapter(creation.adapter);
    if (!found)
    {
        return d3dError::InvalidCall;
    }
    const d3dHeadlessDeviceModel* device = model(creation.adapter, creation.type);
    if (!device)
    {
        return d3dError::NotAvailable;
    }
    if (!vertexProcessingAllowed(creation.behaviourFlags, device->caps))
    {
        return d3dError::InvalidCall;
    }
    if (const d3dResult result = found->checkPresentation(creation.type, creation.parameters); d3dFailed(result))
    {
        return result;
    }
    // The hook is looked up in the machine as it is now, not as it was when this system was made.
    // It is tested first because calling an empty std::function throws.
    const auto& refuse = d3dHeadlessMachine::current().refuseDevice;
    return refuse ? refuse(creation) : d3dError::Ok;
}

d3dResult d3dHeadlessSystem::createDevice(std::uint32_t index, d3dDeviceType type, d3dWindow focusWindow,
                                          std::uint32_t behaviourFlags, d3dPresentParameters& parameters,
                                          d3dRef<d3dDevice>& device)
{
    // The caller's old device reference is let go before anything is checked, so a refused
    // creation leaves it empty.
    device.reset();
    // The count carries on across systems and across restoreStandard, which empties the list of
    // creations; a serial is therefore not an index into that list.
    static std::uint32_t creationsSoFar = 0;
    d3dHeadlessCreation creation{index, type, behaviourFlags, parameters};
    creation.result = checkCreation(creation);
    creation.serial = ++creationsSoFar;
    d3dHeadlessMachine::current().creations.push_back(creation);
    if (d3dFailed(creation.result))
    {
        return creation.result;
    }
    device = d3dRef<d3dDevice>::adopt(new d3dHeadlessDevice(m_adapters, creation, focusWindow));
    return d3dError::Ok;
}

void d3dHeadlessSystem::setDesktopMode(std::uint32_t index, const d3dDisplayMode& mode)
{
    // An unknown adapter is ignored without an error, as there is no result to report it through.
    if (index < m_adapters->size())
    {
        (*m_adapters)[index].desktop = mode;
    }
}
