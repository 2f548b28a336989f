#pragma once
// The graphics root started on a 640 by 480 render window of the standard
// headless machine, with an empty broker and a message-box recorder; the
// root is shut down again after each test. wsDxStartedRoot is the same for
// fixtures that need a base of their own.
#include <gtest/gtest.h>

#include <vector>

#include "core/broker/enBroker.h"
#include "framework/shell/wsWindow.h"
#include "platform/d3d8/headless/d3dHeadlessDevice.h"
#include "platform/d3d8/headless/d3dHeadlessMachine.h"
#include "platform/win32/Message.h"
#include "platform/win32/Window.h"
#include "platform/win32/MessageBox.h"
#include "render/device/wsDxApplication.h"
#include "render/frame/wsDxGraphics.h"
#include "render/frame/wsDxHardware.h"
#include "render/device/wsDxRendererHooks.h"

struct wsDxStartedRoot
{
    struct Handler : wsMessageHandler
    {
        void handleMessage(win32::WindowHandle, win32::MessageId, win32::WParam, win32::LParam) override {}
    };

    // A shown window for devices that draw on a real display.
    void start(bool shown = false)
    {
        d3dHeadlessMachine::restoreStandard();
        enBroker::instance().clear();
        ASSERT_TRUE(window.create(&handler, nullptr, win32::style::overlappedWindow));
        window.setClientSize(640, 480);
        if (shown)
            window.show();
        root().shutdown();
        root().makeFramework(true);
        ASSERT_TRUE(root().init(&window));
        root().framework()->setWait([](float) {}); // frames paced without sleeping
    }

    void stop()
    {
        root().shutdown();
        d3dHeadlessMachine::restoreStandard();
        window.destroy();
        win32::Message m;
        while (win32::peekMessage(m, win32::Peek::Remove))
        {
            if (m.id == win32::message::paint)
                win32::beginPaint(m.window);
        }
    }

    static wsDxGraphics& root() { return wsDxGraphics::instance(); }
    // One frame of one view through the camera, each entity drawn as the
    // first camera's.
    static void drawOneView(enCamera& camera, const std::vector<enEntity*>& entities)
    {
        wsDxHardware& renderer = *root().renderer();
        renderer.beginFrame(1.0f);
        renderer.beginView();
        renderer.setCamera(&camera);
        renderer.applyView();
        for (enEntity* entity : entities)
            renderer.drawEntity(entity, true);
        renderer.endView();
        renderer.endFrame();
    }

    Handler handler;
    wsWindow window;
    win32::MessageBoxRecorder boxes;
};

class wsDxGraphicsFixture : public ::testing::Test, protected wsDxStartedRoot
{
protected:
    void SetUp() override { start(); }
    void TearDown() override { stop(); }

    d3dHeadlessDevice* device() { return d3dHeadlessDevice::from(root().getDevice()); }
};
