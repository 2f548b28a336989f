/*
 * Offers the display as a Direct3D-style adapter while a headless system behind it answers every
 * query and checks device creation. The adapter is described first, from SDL's desktop and mode
 * list, and that description is what the headless system then answers from. Creating a device
 * finds the SDL window, lets the headless system make its device, and hands both to the OpenGL
 * device, which keeps calling the headless one. SDL's video must be started before a system can be
 * made.
 */
#include "platform/sdl/d3dGlSystem.h"

#include <SDL.h>

#include <algorithm>
#include <utility>

#include "platform/sdl/SdlDisplay.h"
#include "platform/sdl/d3dGlDevice.h"
#include "platform/win32/DebugOutput.h"

namespace
{
constexpr const char* kDriver = "opengl";

// Any depth other than 16 bits is reported as the 32-bit format, 24-bit displays included.
d3dFormat formatOfBits(int bits)
{
    return bits == 16 ? d3dFormat::R5G6B5 : d3dFormat::X8R8G8B8;
}

d3dDisplayMode modeOf(const SDL_DisplayMode& mode)
{
    // SDL gives 0 for an unknown refresh rate, and a negative one is raised to 0 before it could
    // turn into a huge unsigned number.
    return {static_cast<std::uint32_t>(mode.w), static_cast<std::uint32_t>(mode.h),
            static_cast<std::uint32_t>(std::max(mode.refresh_rate, 0)), formatOfBits(SDL_BITSPERPIXEL(mode.format))};
}
} // namespace

d3dHeadlessAdapter d3dGlSystem::displayAdapter()
{
    d3dHeadlessAdapter adapter = d3dHeadlessAdapter::standard();
    adapter.identifier.driver = kDriver;
    // SDL returns null when no video driver is running, and a null pointer must not be appended to
    // a string.
    adapter.identifier.description = std::string("OpenGL on ") + (SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "?");
    SDL_DisplayMode desktop{};
    if (SDL_GetDesktopDisplayMode(0, &desktop) != 0)
    {
        // Without a desktop mode the standard adapter's own modes stay, under the names just set.
        return adapter;
    }
    adapter.desktop = modeOf(desktop);
    // Each size the display lists, in both formats the device renders to.
    adapter.modes.clear();
    // A failure gives a negative count, so the loops add nothing and the desktop mode fills the
    // list below.
    const int count = SDL_GetNumDisplayModes(0);
    for (d3dFormat format : {d3dFormat::R5G6B5, d3dFormat::X8R8G8B8})
    {
        for (int i = 0; i < count; ++i)
        {
            SDL_DisplayMode listed{};
            if (SDL_GetDisplayMode(0, i, &listed) != 0)
                continue;
            d3dDisplayMode mode = modeOf(listed);
            mode.format = format;
            // SDL can list one size and rate under several pixel formats. With the format replaced
            // they become duplicates, and one of them is kept.
            if (std::find(adapter.modes.begin(), adapter.modes.end(), mode) == adapter.modes.end())
                adapter.modes.push_back(mode);
        }
    }
    if (adapter.modes.empty())
        adapter.modes.push_back(adapter.desktop);
    return adapter;
}

d3dRef<d3dSystem> d3dGlSystem::make()
{
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0)
    {
        win32::outputDebugString("d3dGlSystem: no video - the display is not started\n");
        return nullptr;
    }
    return make(displayAdapter());
}

d3dRef<d3dSystem> d3dGlSystem::make(const d3dHeadlessAdapter& adapter)
{
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0)
        return nullptr;
    // The headless system gets this one adapter, so its counts and mode lists describe the SDL
    // display alone.
    d3dRef<d3dSystem> checks = d3dRef<d3dSystem>::adopt(new d3dHeadlessSystem({adapter}));
    return d3dRef<d3dSystem>::adopt(new d3dGlSystem(std::move(checks)));
}

d3dGlSystem::d3dGlSystem(d3dRef<d3dSystem> checks) : m_checks(std::move(checks)) {}

std::uint32_t d3dGlSystem::adapterCount() const
{
    return m_checks->adapterCount();
}

d3dResult d3dGlSystem::adapterIdentifier(std::uint32_t adapter, std::uint32_t flags,
                                         d3dAdapterIdentifier& identifier) const
{
    return m_checks->adapterIdentifier(adapter, flags, identifier);
}

d3dResult d3dGlSystem::adapterDisplayMode(std::uint32_t adapter, d3dDisplayMode& mode) const
{
    return m_checks->adapterDisplayMode(adapter, mode);
}

std::uint32_t d3dGlSystem::adapterModeCount(std::uint32_t adapter) const
{
    return m_checks->adapterModeCount(adapter);
}

d3dResult d3dGlSystem::enumAdapterModes(std::uint32_t adapter, std::uint32_t index, d3dDisplayMode& mode) const
{
    return m_checks->enumAdapterModes(adapter, index, mode);
}

d3dResult d3dGlSystem::deviceCaps(std::uint32_t adapter, d3dDeviceType type, d3dCaps& caps) const
{
    return m_checks->deviceCaps(adapter, type, caps);
}

d3dResult d3dGlSystem::checkDeviceType(std::uint32_t adapter, d3dDeviceType type, d3dFormat displayFormat,
                                       d3dFormat backBufferFormat, bool windowed) const
{
    return m_checks->checkDeviceType(adapter, type, displayFormat, backBufferFormat, windowed);
}

d3dResult d3dGlSystem::checkDeviceFormat(std::uint32_t adapter, d3dDeviceType type, d3dFormat adapterFormat,
                                         std::uint32_t usage, d3dResourceType resourceType,
                                         d3dFormat checkFormat) const
{
    return m_checks->checkDeviceFormat(adapter, type, adapterFormat, usage, resourceType, checkFormat);
}

d3dResult d3dGlSystem::checkDepthStencilMatch(std::uint32_t adapter, d3dDeviceType type, d3dFormat adapterFormat,
                                              d3dFormat renderTargetFormat, d3dFormat depthFormat) const
{
    return m_checks->checkDepthStencilMatch(adapter, type, adapterFormat, renderTargetFormat, depthFormat);
}

d3dResult d3dGlSystem::createDevice(std::uint32_t adapter, d3dDeviceType type, d3dWindow focusWindow,
                                    std::uint32_t behaviourFlags, d3dPresentParameters& parameters,
                                    d3dRef<d3dDevice>& device)
{
    // Cleared first, so that a failure below leaves the caller without a device and not with an
    // old one.
    device.reset();
    // The device window wins when one is given, and the focus window serves otherwise.
    const d3dWindow window = parameters.deviceWindow != d3dWindow::None ? parameters.deviceWindow : focusWindow;
    const sdl::SdlDisplay* display = sdl::SdlDisplay::installed();
    SDL_Window* shown = display ? display->sdlWindow(static_cast<win32::WindowHandle>(static_cast<std::uint32_t>(window))) : nullptr;
    // Reached both when no display is installed and when it does not know the window. Failing here
    // comes before any headless device is made.
    if (!shown)
    {
        win32::outputDebugString("d3dGlSystem: the device window is not on the display\n");
        return d3dError::NotAvailable;
    }
    d3dRef<d3dDevice> checks;
    if (const d3dResult result =
            m_checks->createDevice(adapter, type, focusWindow, behaviourFlags, parameters, checks);
        d3dFailed(result))
    {
        return result;
    }
    // The headless device is moved in, so the new device holds the reference. The parameters are
    // passed as the headless creation left them.
    return d3dGlDevice::make(std::move(checks), shown, parameters, device);
}
