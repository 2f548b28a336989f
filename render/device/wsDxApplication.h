#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "framework/app/wsTimer.h"
#include "platform/d3d8/d3dOverlay.h"
#include "platform/d3d8/d3dSystem.h"
#include "platform/win32/Types.h"
#include "render/device/wsDxDeviceList.h"

class wsDxDisplaySettings;

// The Direct3D framework of the renderer: makes the graphics interface and
// lists what can serve the game, creates the device on the render window in
// the mode the display settings chose (falling back to the last working
// choice, then to the defaults), handles the window's messages while the
// device lives (resizing, lost devices, the close box, typed characters),
// paces frames at least 2 ms apart and reports fatal conditions in message
// boxes. The graphics root owns one and makes a new one for each rebuild.
// Main thread only; the device itself is made for use from several threads.
class wsDxApplication
{
public:
    // Kinds of message box of showError.
    static constexpr int kExitBox = 1;      // then the render window is closed
    static constexpr int kReferenceBox = 2; // the reference device takes over
    static constexpr float kMinFrameGap = 0.002f; // s

    static constexpr const char* kTitle = "D3D8 Application";
    static constexpr const char* kWindowClass = "D3D Window";
    static constexpr int kDefaultWidth = 400;
    static constexpr int kDefaultHeight = 300;

    explicit wsDxApplication(bool ownsWindow);
    wsDxApplication(const wsDxApplication&) = delete;
    wsDxApplication& operator=(const wsDxApplication&) = delete;
    virtual ~wsDxApplication();

    // The framework's hooks, in this order.
    virtual win32::Result handleMessage(win32::WindowHandle window, win32::MessageId message, win32::WParam wParam,
                                        win32::LParam lParam);
    virtual void setWindowStyle(int width, int height);
    virtual d3dResult acceptDevice(const d3dCaps& caps, std::uint32_t behaviour, d3dFormat format);
    virtual d3dResult onDeviceCreated();
    virtual d3dResult onDeviceDestroyed();
    virtual d3dResult onDeviceLost();
    virtual d3dResult onDeviceRestored();

    d3dResult createDirect3D();
    // Takes over the given window (none: makes its own, 400 by 300).
    d3dResult createWindow(win32::WindowHandle window);
    void destroyWindow();
    d3dResult createDevice(wsDxDisplaySettings& settings);
    // 0 when the frame may be drawn; -1 while the device is lost.
    d3dResult prepareFrame();
    void present();
    // The first of the formats that the current mode takes as a texture format.
    d3dFormat findTextureFormat(const d3dFormat* formats, std::size_t count) const;

    // Every message of the render window goes through here.
    static win32::Result windowProc(win32::WindowHandle window, win32::MessageId message, win32::WParam wParam,
                                    win32::LParam lParam);

    // Shows the code's text in a message box of the kind; returns the code.
    d3dResult showError(d3dResult code, int kind);
    static const char* errorText(d3dResult code);

    d3dDevice* device() const { return m_device.get(); }
    d3dSystem* direct3D() const { return m_d3d.get(); }
    bool windowed() const { return m_devices.windowed(); }
    std::uint32_t behaviourFlags() const { return m_behaviour; }
    const d3dCaps& deviceCaps() const { return m_caps; }
    const d3dSurfaceDesc& backBufferDesc() const { return m_backBuffer; }
    const d3dPresentParameters& presentParameters() const { return m_parameters; }
    wsDxDeviceList& deviceList() { return m_devices; }
    const wsDxDeviceList& deviceList() const { return m_devices; }
    d3dOverlayDisplay* overlayDisplay() const { return m_overlay.get(); }
    d3dOverlaySurface* overlaySurface() const { return m_overlaySurface.get(); }
    win32::WindowHandle renderWindow() const { return m_window; }
    bool isActive() const { return m_active; }
    bool isReady() const { return m_ready; }
    bool isDeviceCreated() const { return m_deviceCreated; }

    // How prepareFrame waits out the rest of the frame gap (default: sleeps).
    void setWait(std::function<void(float seconds)> wait) { m_wait = std::move(wait); }

private:
    d3dResult enumerateDevices();
    d3dResult reportStartFailure(d3dResult code);
    d3dResult startDevice();
    d3dResult resetDevice();
    void releaseDevice();
    void makeOverlay();
    void paceFrame();
    void checkResize();
    win32::Result defaultHandling(win32::WindowHandle window, win32::MessageId message, win32::WParam wParam,
                                  win32::LParam lParam);

    static inline wsDxApplication* s_target = nullptr; // whose handleMessage windowProc calls

    bool m_ownsWindow;
    bool m_windowCreated = false;
    bool m_deviceCreated = false;
    bool m_active = false;
    bool m_ready = false;
    bool m_inSizeMove = false;

    d3dRef<d3dSystem> m_d3d;
    d3dResult m_reportedStartFailure = d3dError::Ok; // its exit box was shown
    d3dRef<d3dDevice> m_device;
    d3dRef<d3dOverlayDisplay> m_overlay;
    d3dRef<d3dOverlaySurface> m_overlaySurface;
    wsDxDeviceList m_devices;

    d3dPresentParameters m_parameters;
    std::uint32_t m_behaviour = 0;
    d3dCaps m_caps;
    d3dSurfaceDesc m_backBuffer;

    win32::WindowHandle m_window = win32::WindowHandle::None;
    win32::WindowHandle m_focus = win32::WindowHandle::None;
    std::uint32_t m_savedStyle = 0;
    win32::Rect m_savedWindow;
    win32::Rect m_savedClient;
    win32::WindowProc m_previousProc = nullptr;

    wsTimer m_clock; // runs from the framework's making; paces frames
    bool m_hasFrameTime = false;
    float m_lastFrameTime = 0.0f; // s
    std::function<void(float)> m_wait;
};
