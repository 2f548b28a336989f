// The frame of a loaded scene from end to end: the render host starts the
// graphics root through the application's graphics part, the scene manager
// loads the game's fixture scene (a camera holder and a 2D label), and each
// frame the host draws reaches the headless device in the frame's order.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/files/enASyncFileQueue.h"
#include "core/broker/enBroker.h"
#include "core/collision/enCollisionServices.h"
#include "core/graphics/enHardwareServices.h"
#include "core/tests/fileTestFolder.h"
#include "framework/entities/enAIList.h"
#include "framework/scene/enEggListManager.h"
#include "framework/entities/enEntityManager.h"
#include "framework/entities/enMarkerManager.h"
#include "framework/scene/enSceneManager.h"
#include "framework/shell/wsRenderHost.h"
#include "framework/app/wsSubsystems.h"
#include "render/tests/wsDxCallOrder.h"
#include "platform/d3d8/headless/d3dHeadlessDevice.h"
#include "platform/d3d8/headless/d3dHeadlessMachine.h"
#include "platform/win32/Message.h"
#include "platform/win32/MessageBox.h"
#include "platform/win32/Window.h"
#include "render/device/wsDxApplication.h"
#include "render/frame/wsDxGraphics.h"
#include "render/frame/wsDxGraphicsDevice.h"

namespace
{
// Takes the parent window's messages and ignores them; the window needs a handler to be created.
struct Handler : wsMessageHandler
{
    void handleMessage(win32::WindowHandle, win32::MessageId, win32::WParam, win32::LParam) override {}
};

// Brings up the application's own chain of parent window, render host and graphics root, so that a
// test can draw through the host as the program does. The managers are singletons and outlive a
// test, so they are emptied both before and after.
class SceneFrame : public fileTest::TempFolder
{
protected:
    void SetUp() override
    {
        TempFolder::SetUp();
        // The scene is copied under the same relative path inside the test's folder, from where
        // the scene manager loads it.
        fileTest::writeAll("DataScene/RenderFixture.xml",
                           fileTest::readAll(KORLAN_SOURCE_DIR "/program/tests/testdata/DataScene/RenderFixture.xml"));
        d3dHeadlessMachine::restoreStandard();
        enBroker::instance().clear();
        clearWorld();
        // The graphics part must be installed before the host starts its devices, because the host
        // reaches the graphics root through it.
        wsSubsystems::instance().install(&graphics);
        // If one of these steps fails, the test body is skipped, but TearDown still runs, so it
        // has to cope with a half-finished start.
        ASSERT_TRUE(parent.create(&handler, nullptr, win32::style::overlappedWindow));
        ASSERT_TRUE(host.createWindow(parent));
        ASSERT_TRUE(host.startDevices());
        // The framework's wait becomes empty, so frames are drawn without pausing. It is reached
        // through the started root and therefore set last.
        wsDxGraphics::instance().framework()->setWait([](float) {});
    }

    void TearDown() override
    {
        host.stopDevices();
        wsSubsystems::instance().restoreDefaults();
        clearWorld();
        parent.destroy();
        win32::Message m;
        // Empties the message queue, so that messages of this test's windows do not reach the next
        // test.
        while (win32::peekMessage(m, win32::Peek::Remove))
        {
            // A paint message stays pending until its window is validated, which beginPaint does.
            // Without it the loop would find the same message again and never end.
            if (m.id == win32::message::paint)
                win32::beginPaint(m.window);
        }
        d3dHeadlessMachine::restoreStandard();
        TempFolder::TearDown();
    }

    static void clearWorld()
    {
        enEggListManager::instance().clear();
        enMarkerManager::instance().clear();
        enEntityManager::instance().clear();
        enCameraManager::instance().reset();
    }

    // Runs the file queue by hand and then removes the requests that are done.
    static void serveFiles()
    {
        enASyncFileQueue::instance().process();
        enASyncFileQueue::instance().deleteFinished();
    }

    d3dHeadlessDevice* device() { return d3dHeadlessDevice::from(wsDxGraphics::instance().getDevice()); }

    wsDxGraphicsDevice graphics;
    Handler handler;
    wsWindow parent;
    wsRenderHost host;
    win32::MessageBoxRecorder boxes;
};

TEST_F(SceneFrame, EachFrameClearsBeginsSetsUpTheViewAndTheScreenEndsAndPresents)
{
    ASSERT_NE(device(), nullptr);
    enSceneManager::instance().loadSceneFresh(enName("RenderFixture"));
    // The scene file arrives through the queue, so it is served before the tick and the searches
    // for its entities.
    serveFiles();
    enEntityManager::instance().tick(); // the hatched entities join the draw lists
    enEntity* label = enEntityManager::instance().findEntity(enName("Label"));
    ASSERT_NE(label, nullptr);
    ASSERT_NE(label->get2d(), nullptr);
    ASSERT_NE(enEntityManager::instance().findEntity(enName("Camera")), nullptr);

    // Several frames show that the whole sequence is issued anew each time, even when nothing in
    // the scene has changed.
    for (int frame = 0; frame < 3; ++frame)
    {
        SCOPED_TRACE(frame);
        // Recording starts inside the loop, before the host draws, so each frame is checked on its
        // own calls.
        device()->startRecording();
        host.drawFrame(0.5f);
        const std::vector<std::string> calls = device()->callTexts();
        // The view's transform and the 2D screen's states, in either order.
        EXPECT_TRUE(callsInOrder(
            calls, {"Clear(0x3, 0xff000000, 1, 0)", "BeginScene()", "SetTransform(2)", "EndScene()", "Present()"}));
        EXPECT_TRUE(callsInOrder(calls, {"BeginScene()", "SetRenderState(27, 1)", "EndScene()"}));
    }
    // Three frames give three presents, so neither the start nor the loading of the scene
    // presented anything.
    EXPECT_EQ(device()->presentCount(), 3u);
}
} // namespace
