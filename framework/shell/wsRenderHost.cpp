/*
 * Creates the render window, starts the devices on it, and draws each frame once per camera in
 * use. createWindow must come before startDevices, and stopDevices shuts the devices down and
 * destroys the window. drawFrame first brings the window mode into line with the broker's
 * fullscreen value, then gives each camera a rectangle from viewRect and draws through it.
 */
#include "framework/shell/wsRenderHost.h"

#include "core/broker/enBroker.h"
#include "core/graphics/enCameraManager.h"
#include "core/graphics/enHardwareServices.h"
#include "core/text/enLog.h"
#include "framework/entities/enEntityManager.h"
#include "framework/app/wsSubsystems.h"

namespace
{

constexpr std::uint32_t kWindowStyle =
    win32::style::overlappedWindow | win32::style::clipChildren | win32::style::clipSiblings;

const enName& fullscreenPath()
{
    static const enName path("DirectX/Mode/Fullscreen");
    return path;
}

void setViewport(enCamera& camera, const wsRenderHost::ViewRect& rect)
{
    camera.viewportLeft = rect.x;
    camera.viewportTop = rect.y;
    camera.viewportWidth = rect.width;
    camera.viewportHeight = rect.height;
}

} // namespace

bool wsRenderHost::createWindow(const wsWindow& parent)
{
    if (m_window.handle() != win32::WindowHandle::None)
    {
        m_window.bringToFront();
        return true;
    }
    return m_window.create(this, &parent, kWindowStyle);
}

// Graphics, video and input must all start, in this order. A failure stops what had started,
// latest first, and destroys the window, so createWindow is needed before another try.
bool wsRenderHost::startDevices()
{
    if (m_window.handle() == win32::WindowHandle::None)
        return false;
    m_window.setClientSize(kClientWidth, kClientHeight);
    m_window.show();

    wsSubsystems& parts = wsSubsystems::instance();
    parts.graphics().readDisplaySettings();
    if (!parts.graphics().init(m_window))
    {
        m_window.destroy();
        return false;
    }
    if (!parts.video().setWindow(m_window))
    {
        parts.graphics().shutdown();
        m_window.destroy();
        return false;
    }
    if (!parts.input().init(m_window))
    {
        parts.video().stop();
        parts.graphics().shutdown();
        m_window.destroy();
        return false;
    }
    // The program can go on without sound, so a failure here is only logged.
    if (!parts.sound().init(m_window))
        logPrintf("Warning - Direct Sound failed to initialise - skipping it\n");
    return true;
}

void wsRenderHost::stopDevices()
{
    // Also the case after a failed startDevices, which has destroyed the window itself.
    if (m_window.handle() == win32::WindowHandle::None)
        return;
    wsSubsystems& parts = wsSubsystems::instance();
    parts.sound().shutdown();
    parts.input().shutdown();
    parts.graphics().shutdown();
    m_window.destroy();
}

void wsRenderHost::followWindowMode()
{
    wsGraphicsDevice& graphics = wsSubsystems::instance().graphics();
    enBroker& broker = enBroker::instance();
    const bool wanted = broker.getBool(fullscreenPath());
    if (wanted == !graphics.isWindowed())
        return;
    graphics.setFullscreen(wanted);
    graphics.toggleFullscreen();
    // Stores the mode the device is really in. If the switch did not happen the value falls back
    // too, so it is not tried again every frame.
    broker.setBool(fullscreenPath(), !graphics.isWindowed());
}

void wsRenderHost::drawFrame(float factor)
{
    followWindowMode();
    // Measured after followWindowMode, as a switch may change the client size.
    const win32::Size client = m_window.getClientSize();
    enCameraManager& cameras = enCameraManager::instance();
    const int views = cameras.getCamerasInUse();
    enHardware& renderer = enHardwareServices::instance().getRenderer();
    enEntitySorter& sorter = enEntityManager::instance().getSorter();

    renderer.beginFrame(factor);
    for (int view = 0; view < views; ++view)
    {
        enCamera& camera = cameras.getCamera(view);
        renderer.beginView();
        renderer.setCamera(&camera);
        setViewport(camera, viewRect(views, view, client.width, client.height));
        renderer.applyView();
        sorter.drawView(view, view == 0);
        renderer.endView();
    }
    // With several views the loop leaves the first camera only a part of the window; it gets the
    // whole again before the frame ends.
    enCamera& first = cameras.getCamera(0);
    setViewport(first, {0, 0, client.width, client.height});
    renderer.setCamera(&first);
    renderer.applyView();
    renderer.endFrame();
}

// A 640 by 480 window with two views gives both the full 640 width and a height of 240 - kViewGap,
// starting at y 0 and y 240. The gap comes off the far sides of a part, so its upper left corner
// stays on the half lines.
wsRenderHost::ViewRect wsRenderHost::viewRect(int views, int index, int width, int height)
{
    const int halfWidth = width / 2;
    const int halfHeight = height / 2;
    const ViewRect upper{0, 0, width, halfHeight - kViewGap};
    const ViewRect lower{0, halfHeight, width, halfHeight - kViewGap};
    // Clockwise from the upper left, which is why three views use entry 3 before entry 2.
    const ViewRect quarters[4] = {
        {0, 0, halfWidth - kViewGap, halfHeight - kViewGap},
        {halfWidth, 0, halfWidth - kViewGap, halfHeight - kViewGap},
        {halfWidth, halfHeight, halfWidth - kViewGap, halfHeight - kViewGap},
        {0, halfHeight, halfWidth - kViewGap, halfHeight - kViewGap},
    };
    switch (views)
    {
    case 2:
        return index == 0 ? upper : lower;
    case 3:
        // The upper half, then the lower quarters from left to right.
        if (index == 0)
            return upper;
        return index == 1 ? quarters[3] : quarters[2];
    case 4:
        return quarters[index & 3];
    default:
        // A single view takes the whole area, as does a count outside 2 to 4.
        return {0, 0, width, height};
    }
}
