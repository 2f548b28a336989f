/*
 * Describes pretend display hardware and answers what it supports. One adapter is filled with two
 * device models and a generated mode list; the queries are plain searches through those lists, so
 * editing a list changes the answers of that adapter object. checkPresentation joins the queries
 * into one verdict on a set of presentation parameters. The shared machine is a single static
 * object that is created on first use and overwritten in place when the standard setup is
 * restored.
 */
#include "platform/d3d8/headless/d3dHeadlessMachine.h"

#include <algorithm>

namespace
{
constexpr std::uint32_t kMaxTextureSize = 2048;
constexpr std::uint32_t kSimultaneousTextures = 4;
constexpr std::uint32_t kMaxBackBuffers = 3;

bool contains(const std::vector<d3dFormat>& formats, d3dFormat format)
{
    return std::find(formats.begin(), formats.end(), format) != formats.end();
}

d3dHeadlessDeviceModel standardDevice(d3dDeviceType type, std::uint32_t deviceCaps)
{
    d3dHeadlessDeviceModel model;
    model.caps.deviceType = type;
    model.caps.caps2 = d3dCaps2::CanRenderWindowed;
    model.caps.deviceCaps = deviceCaps;
    model.caps.maxTextureWidth = kMaxTextureSize;
    model.caps.maxTextureHeight = kMaxTextureSize;
    model.caps.maxSimultaneousTextures = kSimultaneousTextures;
    model.displayFormats = {d3dFormat::R5G6B5, d3dFormat::X8R8G8B8};
    model.depthFormats = {d3dFormat::D16, d3dFormat::D24X8, d3dFormat::D24S8};
    model.textureFormats = {d3dFormat::A8R8G8B8, d3dFormat::X8R8G8B8, d3dFormat::R5G6B5,
                            d3dFormat::A1R5G5B5, d3dFormat::X1R5G5B5, d3dFormat::A4R4G4B4,
                            d3dFormat::X4R4G4B4};
    return model;
}
} // namespace

bool d3dHeadlessDeviceModel::rendersTo(d3dFormat format) const
{
    return contains(displayFormats, format);
}

bool d3dHeadlessDeviceModel::offersDepth(d3dFormat format) const
{
    return contains(depthFormats, format);
}

bool d3dHeadlessDeviceModel::samples(d3dFormat format) const
{
    return contains(textureFormats, format);
}

bool d3dHeadlessDeviceModel::canRenderWindowed() const
{
    return (caps.caps2 & d3dCaps2::CanRenderWindowed) != 0;
}

d3dHeadlessAdapter d3dHeadlessAdapter::standard()
{
    d3dHeadlessAdapter adapter;
    adapter.identifier.driver = "headless.drv";
    adapter.identifier.description = "Headless Display Adapter";
    adapter.desktop = {1024, 768, 60, d3dFormat::X8R8G8B8};
    adapter.setModes({{640, 480}, {800, 600}, {1024, 768}, {1280, 1024}},
                     {d3dFormat::R5G6B5, d3dFormat::X8R8G8B8}, {60, 75});
    adapter.hardware = standardDevice(d3dDeviceType::Hardware,
                                      d3dDevCaps::HardwareTransformAndLight | d3dDevCaps::PureDevice);
    adapter.reference = standardDevice(d3dDeviceType::Reference, d3dDevCaps::HardwareTransformAndLight);
    return adapter;
}

void d3dHeadlessAdapter::setModes(const std::vector<std::pair<std::uint32_t, std::uint32_t>>& sizes,
                                  const std::vector<d3dFormat>& formats,
                                  const std::vector<std::uint32_t>& refreshRates)
{
    modes.clear();
    // Format is the outermost loop and rate the innermost, and callers see this order through mode
    // indices. The standard adapter gets 2 x 4 x 2 = 16 modes, beginning with 640x480 in R5G6B5 at
    // 60 and then 75 Hz.
    for (d3dFormat format : formats)
    {
        for (const auto& [width, height] : sizes)
        {
            for (std::uint32_t rate : refreshRates)
            {
                modes.push_back({width, height, rate, format});
            }
        }
    }
}

d3dHeadlessDeviceModel* d3dHeadlessAdapter::device(d3dDeviceType type)
{
    switch (type)
    {
    case d3dDeviceType::Hardware:
        return &hardware;
    case d3dDeviceType::Reference:
        return &reference;
    // Any other device type has no model, so callers must test for null.
    default:
        return nullptr;
    }
}

const d3dHeadlessDeviceModel* d3dHeadlessAdapter::device(d3dDeviceType type) const
{
    // Casting const away works because the other overload only picks an address, and the result
    // turns const again on return.
    return const_cast<d3dHeadlessAdapter*>(this)->device(type);
}

bool d3dHeadlessAdapter::hasMode(std::uint32_t width, std::uint32_t height, d3dFormat format) const
{
    // The refresh rate takes no part in the match: 800x600 in R5G6B5 is found whether it is listed
    // at 60 or at 75 Hz.
    return std::any_of(modes.begin(), modes.end(), [&](const d3dDisplayMode& mode) {
        return mode.width == width && mode.height == height && mode.format == format;
    });
}

bool d3dHeadlessAdapter::depthMatches(const d3dHeadlessDeviceModel& model, d3dFormat colour,
                                      d3dFormat depth) const
{
    // The size rule compares bytes per pixel, so with it set D16 goes with R5G6B5 but D24S8 does
    // not. Without it any offered depth format matches any colour format.
    return model.offersDepth(depth) && (!model.depthSizeMustMatch || d3dFormatBytes(depth) == d3dFormatBytes(colour));
}

d3dResult d3dHeadlessAdapter::checkPresentation(d3dDeviceType type, const d3dPresentParameters& parameters) const
{
    const d3dHeadlessDeviceModel* model = device(type);
    if (!model || !model->present)
    {
        return d3dError::NotAvailable;
    }
    if (parameters.backBufferCount > kMaxBackBuffers)
    {
        return d3dError::InvalidCall;
    }
    if (parameters.windowed)
    {
        // A window shares the desktop's format. With an X8R8G8B8 desktop, an R5G6B5 back buffer is
        // an invalid call, while a device that cannot render to the desktop at all is not
        // available. The back-buffer size is not checked in a window.
        if (!model->canRenderWindowed() || !model->rendersTo(desktop.format))
        {
            return d3dError::NotAvailable;
        }
        if (parameters.backBufferFormat != desktop.format)
        {
            return d3dError::InvalidCall;
        }
    }
    else
    {
        if (!model->rendersTo(parameters.backBufferFormat))
        {
            return d3dError::NotAvailable;
        }
        if (!hasMode(parameters.backBufferWidth, parameters.backBufferHeight, parameters.backBufferFormat))
        {
            return d3dError::InvalidCall;
        }
    }
    if (parameters.enableAutoDepthStencil &&
        !depthMatches(*model, parameters.backBufferFormat, parameters.autoDepthStencilFormat))
    {
        return d3dError::InvalidCall;
    }
    return d3dError::Ok;
}

d3dHeadlessMachine d3dHeadlessMachine::standard()
{
    d3dHeadlessMachine machine;
    machine.adapters.push_back(d3dHeadlessAdapter::standard());
    return machine;
}

d3dHeadlessMachine& d3dHeadlessMachine::current()
{
    static d3dHeadlessMachine machine = standard();
    return machine;
}

void d3dHeadlessMachine::restoreStandard()
{
    // Assigning replaces everything, the hooks and the noted creations included. A reference to
    // the machine stays valid, but pointers into its old adapter list do not.
    current() = standard();
}
