/*
 * Carries a Direct3D 8 program from start to end: the interface and device list, the window, the
 * device, then pacing, recovery and presenting of frames. The order is the constructor,
 * createWindow, createDevice, then prepareFrame and present for each frame, and destroyWindow at
 * the end. Settings mark a choice in m_devices, startDevice turns it into m_parameters, and
 * resetDevice uses those parameters again after a loss. The renderer takes part through optional
 * hooks, called when a device is created, lost, restored or destroyed.
 */
#include "render/device/wsDxApplication.h"

#include <chrono>
#include <thread>

#include "platform/win32/Window.h"
#include "render/device/wsDxDisplaySettings.h"
#include "render/device/wsDxAppError.h"
#include "render/device/wsDxRendererHooks.h"
#include "render/state/wsDxStateCache.h"

namespace
{
d3dWindow toD3d(win32::WindowHandle window)
{
    return static_cast<d3dWindow>(static_cast<std::uintptr_t>(window));
}

// The default for m_wait. The sleep may last longer than asked, so paceFrame reads the clock again
// after it.
void sleepFor(float seconds)
{
    std::this_thread::sleep_for(std::chrono::duration<float>(seconds));
}

void placeWindow(win32::WindowHandle window, const win32::Rect& rect, bool topmost)
{
    win32::setTopmost(window, topmost);
    win32::setWindowPos(window, rect.left, rect.top, rect.width(), rect.height(), 0);
    win32::showWindow(window, true);
}
} // namespace

// A failure of createDirect3D is not returned from here. It leaves m_d3d empty, so createWindow
// tries again and hands the result to its caller.
wsDxApplication::wsDxApplication(bool ownsWindow) : m_ownsWindow(ownsWindow), m_wait(sleepFor)
{
    if (m_ownsWindow)
    {
        s_target = this;
    }
    createDirect3D();
}

wsDxApplication::~wsDxApplication()
{
    destroyWindow();
    m_devices.clear();
    // A window procedure must not reach a framework that is gone.
    if (s_target == this)
    {
        s_target = nullptr;
    }
}

// Safe to call repeatedly: once the interface exists it returns at once. Otherwise the state is
// cleared first, so a second attempt starts from the same point as the first.
d3dResult wsDxApplication::createDirect3D()
{
    if (m_d3d)
    {
        return d3dError::Ok;
    }
    m_devices.clear();
    m_device.reset();
    m_focus = win32::WindowHandle::None;
    m_behaviour = 0;
    m_active = false;
    m_ready = false;
    m_d3d = d3dCreateSystem(d3dSdkVersion);
    if (!m_d3d)
    {
        return reportStartFailure(wsDxAppError::NoDirect3D);
    }
    const d3dResult result = enumerateDevices();
    if (d3dFailed(result))
    {
        // Without this the next call would take the early return and report success with no usable
        // device list.
        m_d3d.reset();
        return reportStartFailure(result);
    }
    return d3dError::Ok;
}

// The constructor and the window creation both try to make Direct3D: one
// failure is one exit box, however often it is met again.
d3dResult wsDxApplication::reportStartFailure(d3dResult code)
{
    // Remembers the last code alone, so a different failure on a later attempt still gets its own
    // box.
    if (code == m_reportedStartFailure)
    {
        return code;
    }
    m_reportedStartFailure = code;
    return showError(code, kExitBox);
}

d3dResult wsDxApplication::enumerateDevices()
{
    const d3dResult result = m_devices.enumerate(*m_d3d);
    // A warning means that the reference device was chosen. The user is told, but the result stays
    // a success.
    if (!d3dFailed(result) && m_devices.referenceWarning() != d3dError::Ok)
    {
        showError(m_devices.referenceWarning(), kReferenceBox);
    }
    return result;
}

// Makes Direct3D if needed, then adopts the given window or makes one. The window's style and
// rectangles are saved here because startDevice sizes a windowed back buffer from them and
// destroyWindow restores them.
d3dResult wsDxApplication::createWindow(win32::WindowHandle window)
{
    if (m_windowCreated)
    {
        return d3dError::Ok;
    }
    // createDirect3D has shown its failure already.
    if (const d3dResult result = createDirect3D(); d3dFailed(result))
    {
        return result;
    }
    if (m_ownsWindow)
    {
        if (window != win32::WindowHandle::None)
        {
            m_window = window;
            // The old procedure is kept so that destroyWindow can put it back on a window that was
            // passed in.
            m_previousProc = win32::setWindowProcedure(window, windowProc);
        }
        else
        {
            constexpr std::uint32_t kStyle = win32::style::popup | win32::style::visible | win32::style::caption |
                                             win32::style::systemMenu | win32::style::thickFrame |
                                             win32::style::minimizeBox;
            win32::registerClass({kWindowClass, 0, windowProc, win32::Cursor::Arrow, win32::Brush::White});
            // Grows the rectangle by the frame, so that the client area, not the outer window, has
            // the default size.
            const win32::Rect outer = win32::outerForClient({0, 0, kDefaultWidth, kDefaultHeight}, kStyle);
            m_window = win32::createWindow(
                {kWindowClass, kTitle, kStyle, 0, 0, outer.width(), outer.height(), win32::WindowHandle::None});
        }
        if (m_focus == win32::WindowHandle::None)
        {
            m_focus = m_window;
        }
        m_savedStyle = win32::getStyle(m_window);
        m_savedWindow = win32::getWindowRect(m_window);
        m_savedClient = win32::getClientRect(m_window);
    }
    m_windowCreated = true;
    m_active = true;
    return d3dError::Ok;
}

// Undoes createWindow: the device goes before the window is restored, and the Direct3D interface
// after the device made from it. The old window procedure returns last, so messages sent while
// restoring still reach this framework.
void wsDxApplication::destroyWindow()
{
    if (!m_windowCreated)
    {
        return;
    }
    releaseDevice();
    win32::setStyle(m_window, m_savedStyle);
    placeWindow(m_window, m_savedWindow, false);
    win32::setForegroundWindow(m_window);
    m_d3d.reset();
    m_windowCreated = false;
    if (m_previousProc)
    {
        win32::setWindowProcedure(m_window, m_previousProc);
        m_previousProc = nullptr;
    }
}

// Tries up to three choices in turn: the current one, the last one that worked, and the defaults.
// The result of apply is not checked, since a choice that finds no match leaves the list with its
// own current device, which is tried instead.
d3dResult wsDxApplication::createDevice(wsDxDisplaySettings& settings)
{
    if (m_deviceCreated)
    {
        return d3dError::Ok;
    }
    settings.apply(m_devices);
    d3dResult result = startDevice();
    // Revert returns false when nothing was committed, and the attempt with the defaults follows
    // directly.
    if (d3dFailed(result) && settings.revert())
    {
        settings.apply(m_devices);
        result = startDevice();
    }
    if (d3dFailed(result))
    {
        settings.selectDefaults();
        settings.apply(m_devices);
        result = startDevice();
        if (d3dFailed(result))
        {
            return result;
        }
    }
    // Commit comes first because writeToBroker stores the committed choice alone. Both wait until
    // a device has started, so a failing mode is not saved.
    settings.commit();
    settings.writeToBroker();
    m_deviceCreated = true;
    return result;
}

// Builds m_parameters from the current adapter, device and mode, prepares the window, creates the
// device and runs the creation hooks. Any of the three pointers can be null when the list is
// empty.
d3dResult wsDxApplication::startDevice()
{
    const wsDxAdapterInfo* adapter = m_devices.currentAdapter();
    const wsDxDeviceInfo* device = m_devices.currentDevice();
    const wsDxModeInfo* mode = m_devices.currentMode();
    if (!m_d3d || !adapter || !device || !mode)
    {
        return wsDxAppError::NoCompatibleDevices;
    }
    // Has to come before setWindowStyle, which asks the list whether it is windowed.
    m_devices.setWindowed(device->windowed);
    m_parameters = {};
    // Direct3D 8 allows just one back buffer with the Copy swap effect.
    m_parameters.backBufferCount = 1;
    m_parameters.windowed = device->windowed;
    m_parameters.multiSampleType = device->multiSampleType;
    m_parameters.swapEffect = d3dSwapEffect::Copy;
    m_parameters.enableAutoDepthStencil = true;
    m_parameters.autoDepthStencilFormat = mode->depthFormat();
    m_parameters.deviceWindow = toD3d(m_window);
    if (device->windowed)
    {
        // In a window the client area sets the size and the desktop sets the format, as Direct3D 8
        // does not convert formats there. The mode contributes its depth format alone.
        m_parameters.backBufferWidth = static_cast<std::uint32_t>(m_savedClient.width());
        m_parameters.backBufferHeight = static_cast<std::uint32_t>(m_savedClient.height());
        m_parameters.backBufferFormat = adapter->desktop.format;
    }
    else
    {
        m_parameters.backBufferWidth = mode->width;
        m_parameters.backBufferHeight = mode->height;
        m_parameters.backBufferFormat = mode->format;
    }
    setWindowStyle(static_cast<int>(m_parameters.backBufferWidth), static_cast<int>(m_parameters.backBufferHeight));
    m_ready = false;

    // Hardware processing needs both the chosen flag and the capability, so switching off the
    // preference gives software processing even on capable hardware. A pure device is only valid
    // together with hardware processing, hence the nesting.
    std::uint32_t behaviour = d3dCreate::SoftwareVertexProcessing;
    if (device->hardwareVertexProcessing && (device->caps.deviceCaps & d3dDevCaps::HardwareTransformAndLight))
    {
        behaviour = d3dCreate::HardwareVertexProcessing;
        if (device->caps.deviceCaps & d3dDevCaps::PureDevice)
        {
            behaviour |= d3dCreate::PureDevice;
        }
    }
    // The video player's threads write into textures of this device.
    const d3dResult created = m_d3d->createDevice(adapter->ordinal, device->type, toD3d(m_focus),
                                                  behaviour | d3dCreate::Multithreaded, m_parameters, m_device);
    if (d3dFailed(created))
    {
        return created;
    }
    if (device->windowed)
    {
        placeWindow(m_window, m_savedWindow, false);
    }
    m_device->deviceCaps(m_caps);
    m_behaviour = behaviour;
    m_device->backBufferDesc(0, m_backBuffer);

    // The restore step runs after the first creation too, so renderer set-up shared with a reset
    // needs to live in one place. It is skipped when the creation step failed.
    d3dResult hook = onDeviceCreated();
    if (!d3dFailed(hook))
    {
        hook = onDeviceRestored();
    }
    if (d3dFailed(hook))
    {
        releaseDevice();
        return hook;
    }
    // Set after both hooks, so the framework does not count as ready while the renderer is half
    // set up.
    m_ready = true;
    makeOverlay();
    return d3dError::Ok;
}

// The video overlay's primary surface; neither failure stops the device.
void wsDxApplication::makeOverlay()
{
    if (d3dFailed(d3dCreateOverlayDisplay(m_overlay)))
    {
        return;
    }
    if (d3dFailed(m_overlay->setNormalCooperation(toD3d(m_window))))
    {
        return;
    }
    if (d3dFailed(m_overlay->createPrimarySurface(m_overlaySurface)))
    {
        m_overlay.reset();
    }
}

// Direct3D 8 refuses a reset while resources in the default pool exist, so onDeviceLost has to
// release them first. If the reset fails, the restore step is left out and the result goes back to
// the caller.
d3dResult wsDxApplication::resetDevice()
{
    if (const d3dResult lost = onDeviceLost(); d3dFailed(lost))
    {
        return lost;
    }
    if (const d3dResult reset = m_device->reset(m_parameters); d3dFailed(reset))
    {
        return reset;
    }
    // Read again because prepareFrame may have changed the back buffer format before the reset.
    m_device->backBufferDesc(0, m_backBuffer);
    const d3dResult restored = onDeviceRestored();
    return d3dFailed(restored) ? restored : d3dError::Ok;
}

void wsDxApplication::releaseDevice()
{
    if (!m_deviceCreated)
    {
        return;
    }
    m_active = false;
    m_ready = false;
    if (m_device)
    {
        // Lost before destroyed, and both while m_device still exists: the first frees the dynamic
        // buffers, the second all buffers.
        onDeviceLost();
        onDeviceDestroyed();
        m_device.reset();
    }
    if (const auto& abortVideo = wsDxRendererHooks::instance().abortVideo)
    {
        abortVideo();
    }
    // The surface was made by the overlay object, so it goes first.
    m_overlaySurface.reset();
    m_overlay.reset();
    m_deviceCreated = false;
}

// Holds frames at least kMinFrameGap apart. If the gap were 0.010 seconds and 0.004 had passed, it
// would wait 0.006. The first frame has no predecessor and does not wait.
void wsDxApplication::paceFrame()
{
    float now = m_clock.elapsed();
    if (m_hasFrameTime && now - m_lastFrameTime < kMinFrameGap)
    {
        m_wait(kMinFrameGap - (now - m_lastFrameTime));
        now = m_clock.elapsed();
    }
    m_lastFrameTime = now;
    m_hasFrameTime = true;
}

// Ok means that the frame can be drawn, kSkipFrame that there is nothing to draw on now, and other
// values are errors from Direct3D or the reset. Pacing comes first, so skipped frames do not turn
// the caller's loop into a busy one.
d3dResult wsDxApplication::prepareFrame()
{
    constexpr d3dResult kSkipFrame = -1;
    paceFrame();
    if (!m_device)
    {
        return kSkipFrame;
    }
    const d3dResult level = m_device->testCooperativeLevel();
    if (level == d3dError::Ok)
    {
        return d3dError::Ok;
    }
    // A lost device cannot be reset yet. Later calls ask again until it reports DeviceNotReset.
    if (level == d3dError::DeviceLost)
    {
        return kSkipFrame;
    }
    if (level != d3dError::DeviceNotReset)
    {
        return level;
    }
    if (m_devices.windowed())
    {
        // The player may have changed the desktop meanwhile.
        if (const wsDxAdapterInfo* adapter = m_devices.currentAdapter())
        {
            d3dDisplayMode desktop;
            if (!d3dFailed(m_d3d->adapterDisplayMode(adapter->ordinal, desktop)))
            {
                // Kept in the list as well as in the parameters, because startDevice takes the
                // windowed format from the adapter's desktop.
                m_devices.currentAdapter()->desktop = desktop;
                m_parameters.backBufferFormat = desktop.format;
            }
        }
    }
    const d3dResult result = resetDevice();
    if (!m_devices.windowed())
    {
        win32::showWindow(m_window, true);
    }
    return result;
}

// The result is not examined here; a device lost in between is noticed by the next prepareFrame.
void wsDxApplication::present()
{
    if (m_device)
    {
        m_device->present();
    }
}

// The caller's order is the preference: if the mode accepts both entries, the first one in formats
// wins, whatever the order in the mode. Without a current mode, with a count of 0 or with no match
// the result is Unknown.
d3dFormat wsDxApplication::findTextureFormat(const d3dFormat* formats, std::size_t count) const
{
    const wsDxModeInfo* mode = m_devices.currentMode();
    if (!mode)
    {
        return d3dFormat::Unknown;
    }
    for (std::size_t i = 0; i < count; ++i)
    {
        for (d3dFormat accepted : mode->textureFormats)
        {
            if (accepted == formats[i])
            {
                return formats[i];
            }
        }
    }
    return d3dFormat::Unknown;
}

// In a window this restores the style only; startDevice puts the window in place after the device
// exists. For full screen the frame is dropped and the window covers the given size from the top
// left corner, above other windows.
void wsDxApplication::setWindowStyle(int width, int height)
{
    if (m_devices.windowed())
    {
        win32::setStyle(m_window, m_savedStyle);
    }
    else
    {
        win32::setStyle(m_window, win32::style::popup | win32::style::visible | win32::style::systemMenu);
        placeWindow(m_window, {0, 0, width, height}, true);
    }
    win32::setForegroundWindow(m_window);
}

// Accepts any device and format, without looking at the arguments.
d3dResult wsDxApplication::acceptDevice(const d3dCaps&, std::uint32_t, d3dFormat)
{
    return d3dError::Ok;
}

d3dResult wsDxApplication::onDeviceCreated()
{
    if (const auto& setDefaultStates = wsDxRendererHooks::instance().setDefaultStates)
    {
        setDefaultStates();
    }
    return d3dError::Ok;
}

d3dResult wsDxApplication::onDeviceDestroyed()
{
    if (const auto& release = wsDxRendererHooks::instance().releaseAllBuffers)
    {
        release();
    }
    return d3dError::Ok;
}

d3dResult wsDxApplication::onDeviceLost()
{
    if (const auto& release = wsDxRendererHooks::instance().releaseDynamicBuffers)
    {
        release();
    }
    return d3dError::Ok;
}

// A reset puts device states back to their defaults, so what the cache remembers is out of date.
// It is invalidated before the default states are set, so that they are not judged against old
// values.
d3dResult wsDxApplication::onDeviceRestored()
{
    const wsDxRendererHooks& hooks = wsDxRendererHooks::instance();
    if (wsDxStateCache* cache = hooks.stateCache ? hooks.stateCache() : nullptr)
    {
        cache->invalidate();
    }
    if (hooks.setDefaultStates)
    {
        hooks.setDefaultStates();
    }
    return d3dError::Ok;
}
