/*
 * Checks how the render host splits its window into views, draws a frame and follows the
 * fullscreen setting. The graphics parts and a recording renderer write their calls into one
 * shared trace, so a test can compare the order of calls across both. A test that draws first
 * calls start(), which opens the window, starts the devices and empties the trace. The camera
 * manager and hardware services are shared instances, so the fixture sets them up and restores
 * them around each test.
 */
#include "framework/shell/wsRenderHost.h"

#include "core/graphics/enCameraManager.h"
#include "core/graphics/enHardwareServices.h"
#include "framework/entities/enEntity.h"
#include "framework/entities/enEntityManager.h"
#include "framework/app/tests/wsApplicationFixture.h"

#include <gtest/gtest.h>

using appTest::ApplicationTest;
using appTest::Trace;
using ViewRect = wsRenderHost::ViewRect;

namespace
{

// One window size and view count, with the rectangles expected in order of view index.
struct RectCase
{
    const char* name;
    int views;
    int width;
    int height;
    std::vector<ViewRect> expected;
};

// Writes each call, with the current camera's viewport at applyView, into the trace.
class TraceRenderer : public enHardware
{
public:
    explicit TraceRenderer(Trace& trace) : m_trace(trace) {}

    void beginFrame(float factor) override { m_trace.push_back("begin frame " + std::to_string(factor)); }
    void beginView() override { m_trace.push_back("begin view"); }
    // Keeps the camera for applyView and logs its index as the distance from camera 0, which works
    // because the cameras lie in one array.
    void setCamera(enCamera* camera) override
    {
        m_camera = camera;
        m_trace.push_back("camera " + std::to_string(camera - &enCameraManager::instance().getCamera(0)));
    }
    // Reads the camera given to the latest setCamera, so that call has to come first; the viewport
    // is read now, not when the camera was set.
    void applyView() override
    {
        m_trace.push_back("apply " + std::to_string(m_camera->viewportLeft) + "," +
                          std::to_string(m_camera->viewportTop) + " " + std::to_string(m_camera->viewportWidth) +
                          "x" + std::to_string(m_camera->viewportHeight));
    }
    void drawEntity(enEntity*, bool firstView) override
    {
        m_trace.push_back(firstView ? "entity, first view" : "entity");
    }
    void endView() override { m_trace.push_back("end view"); }
    void endFrame() override { m_trace.push_back("end frame"); }

private:
    // Refers to the fixture's trace, which must outlive this renderer.
    Trace& m_trace;
    enCamera* m_camera = nullptr;
};

class RenderHostTest : public ApplicationTest
{
protected:
    // The trace comes from the base fixture, which is built before this member.
    RenderHostTest() : traceRenderer(parts.trace)
    {
        enHardwareServices::instance().install(&traceRenderer, nullptr);
        enCameraManager::instance().reset();
    }
    // Runs before the members are destroyed, so the services let go of traceRenderer while it
    // still exists.
    ~RenderHostTest() override
    {
        enHardwareServices::instance().restoreDefaults();
        enCameraManager::instance().reset();
    }

    // A render window with its devices started, and a clean trace.
    void start()
    {
        // A window object without a handle stands in as the parent.
        wsWindow none;
        // A failed ASSERT here leaves start() alone; the calling test carries on.
        ASSERT_TRUE(host.createWindow(none));
        ASSERT_TRUE(host.startDevices());
        parts.trace.clear();
    }

    TraceRenderer traceRenderer;
    wsRenderHost host;
};

} // namespace

TEST(wsRenderHostViews, SplitScreenRectangles)
{
    // The expected sizes are half the window, rounded down, less 2 for the gap: 480 / 2 - 2 = 238,
    // with the second row starting at 240. For 641x481 the halves are still 320 and 240, so the
    // odd pixel goes unused. Four views run clockwise from the top left, so index 2 is bottom
    // right; with three, the first takes the full width and the others go left then right below
    // it.
    const std::vector<RectCase> cases = {
        {"one view", 1, 640, 480, {{0, 0, 640, 480}}},
        {"two views", 2, 640, 480, {{0, 0, 640, 238}, {0, 240, 640, 238}}},
        {"four views", 4, 640, 480, {{0, 0, 318, 238}, {320, 0, 318, 238}, {320, 240, 318, 238}, {0, 240, 318, 238}}},
        {"two views, odd height", 2, 641, 481, {{0, 0, 641, 238}, {0, 240, 641, 238}}},
        {"four views, odd size", 4, 641, 481,
         {{0, 0, 318, 238}, {320, 0, 318, 238}, {320, 240, 318, 238}, {0, 240, 318, 238}}},
        {"three views", 3, 640, 480, {{0, 0, 640, 238}, {0, 240, 318, 238}, {320, 240, 318, 238}}},
    };
    for (const RectCase& test : cases)
    {
        SCOPED_TRACE(test.name);
        for (int i = 0; i < static_cast<int>(test.expected.size()); ++i)
        {
            SCOPED_TRACE(i);
            EXPECT_EQ(wsRenderHost::viewRect(test.views, i, test.width, test.height),
                      test.expected[static_cast<std::size_t>(i)]);
        }
    }
}

TEST_F(RenderHostTest, FrameDrawsEachViewThenCameraZeroOverTheWholeWindow)
{
    start();
    // Two cameras in use give two passes, the upper and lower halves of the window.
    enCameraManager::instance().setCamerasInUse(2);
    new enEntity; // the manager owns it
    enEntityManager::instance().tick();
    host.drawFrame(0.25f);
    enEntityManager::instance().clear();
    // std::to_string writes six decimals, so a factor of 0.25 reads 0.250000. The entity is drawn
    // once per view and flagged as first view in the first pass only, and the closing camera 0
    // gets the full 640x480 back.
    EXPECT_EQ(parts.trace, (Trace{
                               "begin frame 0.250000",
                               "begin view",
                               "camera 0",
                               "apply 0,0 640x238",
                               "camera 0", // the sorter's, before the view's entities
                               "entity, first view",
                               "end view",
                               "begin view",
                               "camera 1",
                               "apply 0,240 640x238",
                               "camera 1",
                               "entity",
                               "end view",
                               "camera 0",
                               "apply 0,0 640x480",
                               "end frame",
                           }));
    // The frame resets camera 0 to the whole window at its end, but camera 1 keeps the rectangle
    // of its view.
    EXPECT_EQ(enCameraManager::instance().getCamera(1).viewportTop, 240);
}

TEST_F(RenderHostTest, FrameFollowsTheWindowModeInTheBroker)
{
    start();
    const enName fullscreen("DirectX/Mode/Fullscreen");
    enBroker::instance().setBool(fullscreen, true);
    host.drawFrame(0.0f);
    // The mode is set first and then toggled, both ahead of any drawing calls of the frame.
    EXPECT_EQ(Trace(parts.trace.begin(), parts.trace.begin() + 2), (Trace{"set fullscreen", "toggle fullscreen"}));
    EXPECT_TRUE(enBroker::instance().getBool(fullscreen));

    // With the setting unchanged, a second frame must not toggle again.
    parts.trace.clear();
    host.drawFrame(0.0f);
    EXPECT_FALSE(appTest::contains(parts.trace, "toggle fullscreen"));

    enBroker::instance().setBool(fullscreen, false);
    parts.trace.clear();
    host.drawFrame(0.0f);
    EXPECT_EQ(Trace(parts.trace.begin(), parts.trace.begin() + 2), (Trace{"set windowed", "toggle fullscreen"}));
    EXPECT_TRUE(parts.graphics.windowed);
}

TEST_F(RenderHostTest, AModeThatDidNotChangeIsWrittenBack)
{
    struct StuckGraphics : appTest::TraceGraphics
    {
        using TraceGraphics::TraceGraphics;
        void toggleFullscreen() override {} // the device cannot leave windowed mode
    } stuck(parts);
    // Installed before start() so that the host starts and draws with this device.
    wsSubsystems::instance().install(&stuck);
    start();
    const enName fullscreen("DirectX/Mode/Fullscreen");
    enBroker::instance().setBool(fullscreen, true);
    host.drawFrame(0.0f);
    // The request for fullscreen had no effect, so the setting is turned back to the mode the
    // device is really in.
    EXPECT_FALSE(enBroker::instance().getBool(fullscreen));
    // stuck is a local, so the fixture's graphics go back in before it is destroyed.
    wsSubsystems::instance().install(&parts.graphics);
}

TEST_F(RenderHostTest, StartWithoutAWindowFailsAndStopWithoutOneDoesNothing)
{
    EXPECT_FALSE(host.startDevices());
    host.stopDevices();
    EXPECT_TRUE(parts.trace.empty());
}

TEST_F(RenderHostTest, CreatingAgainBringsTheWindowToTheFront)
{
    wsWindow none;
    ASSERT_TRUE(host.createWindow(none));
    // Kept to show that the second createWindow reuses the window instead of making another.
    const win32::WindowHandle window = host.getWindow().handle();
    ASSERT_TRUE(host.createWindow(none));
    EXPECT_EQ(host.getWindow().handle(), window);
    EXPECT_EQ(win32::getForegroundWindow(), window);
}
