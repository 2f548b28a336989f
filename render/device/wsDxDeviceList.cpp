/*
 * Finds the adapters, devices and display modes the game can use and picks the one to start with.
 * enumerate empties the list, has enumerateAdapter probe each adapter in turn, and keeps those
 * with at least one device. One HardwareFound record passes through all these probes, so that
 * chooseStart can say why it had to settle for the reference device. The choice is stored as
 * indices, which currentAdapter, currentDevice and currentMode resolve step by step into pointers.
 */
#include "render/device/wsDxDeviceList.h"

#include <algorithm>

#include "platform/d3d8/d3dSystem.h"
#include "render/device/wsDxAppError.h"

namespace
{
// A mode is dropped if either side is too small: 640 by 400 passes, 640 by 350 does not.
constexpr std::uint32_t kMinWidth = 640;
constexpr std::uint32_t kMinHeight = 400;
constexpr std::uint32_t kStartWidth = 800;
constexpr std::uint32_t kStartHeight = 600;

// Hardware comes first because chooseStart takes an adapter's devices in this order.
constexpr d3dDeviceType kDeviceTypes[] = {d3dDeviceType::Hardware, d3dDeviceType::Reference};

constexpr d3dFormat kDepthFormats[] = {d3dFormat::D16,   d3dFormat::D15S1,   d3dFormat::D24X8,
                                       d3dFormat::D24S8, d3dFormat::D24X4S4, d3dFormat::D32};

constexpr d3dFormat kTextureFormats[] = {d3dFormat::A8R8G8B8, d3dFormat::R8G8B8,   d3dFormat::X8R8G8B8,
                                         d3dFormat::R5G6B5,   d3dFormat::A1R5G5B5, d3dFormat::X1R5G5B5,
                                         d3dFormat::A4R4G4B4, d3dFormat::X4R4G4B4};

bool isSixteenBit(d3dFormat format)
{
    return format == d3dFormat::R5G6B5 || format == d3dFormat::X1R5G5B5 || format == d3dFormat::A1R5G5B5;
}

// Keeps the order of first appearance. enumerateAdapter relies on that: the desktop format must
// stay at index 0 of its list.
template <class T>
void addOnce(std::vector<T>& list, const T& value)
{
    if (std::find(list.begin(), list.end(), value) == list.end())
    {
        list.push_back(value);
    }
}

// A colour format with the depth and texture formats a device accepts with it.
struct FormatSupport
{
    d3dFormat format;
    std::vector<d3dFormat> depth;
    std::vector<d3dFormat> textures;

    // A colour format needs at least one depth and one texture format to be of use.
    bool usable() const { return !depth.empty() && !textures.empty(); }
};

// Both lists stay empty when the device refuses the colour format itself, so the result is not
// usable and the caller skips it.
FormatSupport checkFormat(d3dSystem& system, std::uint32_t adapter, d3dDeviceType type, d3dFormat format)
{
    FormatSupport support{format, {}, {}};
    // The format is tested as display and back buffer format at once; the final false asks about
    // fullscreen use.
    if (d3dFailed(system.checkDeviceType(adapter, type, format, format, false)))
    {
        return support;
    }
    for (d3dFormat depth : kDepthFormats)
    {
        // Two tests are needed: the depth format must exist under this display format, and it must
        // also work together with a render target of the same colour format.
        if (!d3dFailed(system.checkDeviceFormat(adapter, type, format, d3dUsage::DepthStencil,
                                                d3dResourceType::Surface, depth)) &&
            !d3dFailed(system.checkDepthStencilMatch(adapter, type, format, format, depth)))
        {
            addOnce(support.depth, depth);
        }
    }
    for (d3dFormat texture : kTextureFormats)
    {
        if (!d3dFailed(system.checkDeviceFormat(adapter, type, format, 0, d3dResourceType::Texture, texture)))
        {
            addOnce(support.textures, texture);
        }
    }
    return support;
}

// The first 16-bit mode of 800 by 600; else the last mode of that size; else 0.
std::size_t startingMode(const std::vector<wsDxModeInfo>& modes)
{
    // The size of the list stands for "none found". With 800 by 600 at index 3 in 32 bits and at
    // index 7 in 16 bits, the loop returns 7; with 32-bit ones at 3 and 4 it ends with 4. An empty
    // list gives 0, which is no valid index there.
    std::size_t last = modes.size();
    for (std::size_t i = 0; i < modes.size(); ++i)
    {
        if (modes[i].width == kStartWidth && modes[i].height == kStartHeight)
        {
            if (isSixteenBit(modes[i].format))
            {
                return i;
            }
            last = i;
        }
    }
    return last < modes.size() ? last : 0;
}
} // namespace

// Strict order for std::sort: higher format values first, then rising width, then rising height.
// Equal modes must compare false both ways.
bool wsDxDeviceList::compareModes(const d3dDisplayMode& a, const d3dDisplayMode& b)
{
    if (a.format != b.format)
    {
        return a.format > b.format;
    }
    if (a.width != b.width)
    {
        return a.width < b.width;
    }
    return a.height < b.height;
}

// The warning is reset as well, so that one from an earlier enumeration does not outlive it.
void wsDxDeviceList::clear()
{
    m_adapters.clear();
    m_currentAdapter = 0;
    m_windowed = false;
    m_referenceWarning = d3dError::Ok;
}

// Gathers the adapter's distinct modes, then tests each colour format once per device type. The
// hardware flags are only ever raised here, so they add up over all adapters.
wsDxAdapterInfo wsDxDeviceList::enumerateAdapter(d3dSystem& system, std::uint32_t adapter,
                                                 HardwareFound& hardware) const
{
    wsDxAdapterInfo info;
    info.ordinal = adapter;
    system.adapterIdentifier(adapter, 0, info.identifier);
    system.adapterDisplayMode(adapter, info.desktop);

    // Refresh rates are not told apart; tiny modes are no use to the game.
    std::vector<d3dDisplayMode> gathered;
    // The desktop format goes in first, whether or not a listed mode uses it; index 0 means
    // "desktop" in the tests below.
    std::vector<d3dFormat> formats{info.desktop.format};
    const std::uint32_t modeCount = system.adapterModeCount(adapter);
    for (std::uint32_t i = 0; i < modeCount; ++i)
    {
        d3dDisplayMode mode;
        // A mode that cannot be read is skipped and the rest are still tried.
        if (d3dFailed(system.enumAdapterModes(adapter, i, mode)) || mode.width < kMinWidth ||
            mode.height < kMinHeight)
        {
            continue;
        }
        const bool known = std::any_of(gathered.begin(), gathered.end(), [&](const d3dDisplayMode& g) {
            return g.width == mode.width && g.height == mode.height && g.format == mode.format;
        });
        if (!known)
        {
            gathered.push_back(mode);
            addOnce(formats, mode.format);
        }
    }
    // Sorted before the devices copy from it, because startingMode returns an index into the
    // copied order.
    std::sort(gathered.begin(), gathered.end(), compareModes);

    for (d3dDeviceType type : kDeviceTypes)
    {
        wsDxDeviceInfo device;
        device.type = type;
        system.deviceCaps(adapter, type, device.caps);
        const bool capsWindowed = (device.caps.caps2 & d3dCaps2::CanRenderWindowed) != 0;

        std::vector<FormatSupport> usable;
        for (std::size_t f = 0; f < formats.size(); ++f)
        {
            FormatSupport support = checkFormat(system, adapter, type, formats[f]);
            if (!support.usable())
            {
                continue;
            }
            if (type == d3dDeviceType::Hardware)
            {
                hardware.any = true;
                if (capsWindowed)
                {
                    hardware.windowed = true;
                    // f is 0 only for the desktop format; once set, the flag survives the other
                    // formats.
                    hardware.onDesktop = hardware.onDesktop || f == 0;
                }
            }
            // Keeps the order of formats, so an accepted desktop format ends up at the front.
            usable.push_back(std::move(support));
        }

        for (const d3dDisplayMode& mode : gathered)
        {
            for (const FormatSupport& support : usable)
            {
                // Formats are unique in usable, so a mode is added once or, if its format was
                // refused, not at all.
                if (support.format == mode.format)
                {
                    device.modes.push_back({mode.width, mode.height, mode.format, support.depth, 0, support.textures});
                }
            }
        }
        device.currentMode = startingMode(device.modes);
        // The empty test must come first, as front() needs an element.
        const bool desktopUsable = !usable.empty() && usable.front().format == formats.front();
        // A window shares the desktop's format, so the device must accept that format besides
        // having the windowed cap.
        if (desktopUsable && capsWindowed)
        {
            device.canRenderWindowed = true;
            device.windowed = true;
        }
        // Dropping devices without modes keeps currentMode a valid index in each device that
        // stays.
        if (!device.modes.empty())
        {
            info.devices.push_back(std::move(device));
        }
    }
    return info;
}

// Can be called again at any time, but it discards the previous choice and leaves pointers from
// the current functions dangling.
d3dResult wsDxDeviceList::enumerate(d3dSystem& system)
{
    clear();
    HardwareFound hardware;
    const std::uint32_t count = system.adapterCount();
    for (std::uint32_t adapter = 0; adapter < count; ++adapter)
    {
        wsDxAdapterInfo info = enumerateAdapter(system, adapter, hardware);
        if (!info.devices.empty())
        {
            m_adapters.push_back(std::move(info));
        }
    }
    if (m_adapters.empty())
    {
        return wsDxAppError::NoCompatibleDevices;
    }
    return chooseStart(hardware);
}

// The first device of the first adapter that can start in a window.
d3dResult wsDxDeviceList::chooseStart(const HardwareFound& hardware)
{
    // Adapters come before device types: a windowed reference device on the first adapter wins
    // over a hardware device on the second.
    for (std::size_t a = 0; a < m_adapters.size(); ++a)
    {
        std::vector<wsDxDeviceInfo>& devices = m_adapters[a].devices;
        for (std::size_t d = 0; d < devices.size(); ++d)
        {
            if (!devices[d].windowed)
            {
                continue;
            }
            m_adapters[a].currentDevice = d;
            m_currentAdapter = a;
            m_windowed = true;
            if (devices[d].type == d3dDeviceType::Reference)
            {
                // Each test assumes the ones before it passed, so the first thing the hardware
                // lacked names the warning. It is kept apart from the return value, because the
                // start itself succeeds.
                m_referenceWarning = !hardware.any        ? wsDxAppError::NoHardwareDevice
                                     : !hardware.windowed  ? wsDxAppError::HardwareNotWindowable
                                     : !hardware.onDesktop ? wsDxAppError::HardwareNotOnDesktop
                                                           : wsDxAppError::HardwareLacksDesktopFunctionality;
            }
            return d3dError::Ok;
        }
    }
    // The adapters stay listed here, with the indices at 0 and m_windowed false as clear left
    // them.
    return wsDxAppError::NoWindowableDevices;
}

// The pointer leads into the vector and is null when the list is empty.
wsDxAdapterInfo* wsDxDeviceList::currentAdapter()
{
    return m_currentAdapter < m_adapters.size() ? &m_adapters[m_currentAdapter] : nullptr;
}

// Null is passed down from currentAdapter, and an index past the end gives null too.
wsDxDeviceInfo* wsDxDeviceList::currentDevice()
{
    wsDxAdapterInfo* adapter = currentAdapter();
    return adapter && adapter->currentDevice < adapter->devices.size() ? &adapter->devices[adapter->currentDevice]
                                                                       : nullptr;
}

// The last link of the chain: null if any index above it, or its own, is out of range.
wsDxModeInfo* wsDxDeviceList::currentMode()
{
    wsDxDeviceInfo* device = currentDevice();
    return device && device->currentMode < device->modes.size() ? &device->modes[device->currentMode] : nullptr;
}
