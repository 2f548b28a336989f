/*
 * Drives the renderer through whole frames on a headless device and checks the recorded calls, the
 * device state left behind and the window title. The fixture's frame() keeps the order the
 * renderer needs: begin the frame, then for each view set the camera, apply it, draw the entities
 * and end the view, and finally return to the first camera before the frame ends. Tests that must
 * act between two entities, or read state in mid-view, make these calls themselves. A test clock
 * replaces the performance counter, so the frame rate depends only on the ticks a test adds.
 */
#include "render/frame/wsDxHardware.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/graphics/enCamera.h"
#include "core/text/enLog.h"
#include "core/text/enMemoryWriter.h"
#include "framework/scene/enSceneListenerList.h"
#include "framework/app/wsSubsystems.h"
#include "framework/entities/enEntity.h"
#include "framework/entities/enEntityManager.h"
#include "platform/win32/PerformanceCounter.h"
#include "render/tests/wsDxCallOrder.h"
#include "render/tests/wsDxGraphicsFixture.h"
#include "render/frame/wsDx2dTransform.h"
#include "render/frame/wsDxDrawList.h"
#include "render/frame/wsDxDrawListNode.h"
#include "render/frame/wsDxMatrix.h"

namespace
{
constexpr const char* kOverlayDraw = "SetRenderState(27, 1)"; // alpha blending on: one per 2D draw

// Counts its passes in the caller's variable, which must outlive the node. Tests add it to the
// draw list by hand, so the count shows exactly when the list is drawn or dropped.
class LoggingNode : public wsDxDrawListNode
{
public:
    explicit LoggingNode(int& draws) : m_draws(draws) {}
    bool isBlended() const override { return false; }
    enName shaderName() const override { return enName(); }
    std::uint32_t firstTexture() const override { return 0; }
    void drawPass(wsDxModelInstance*, int) override { ++m_draws; }

private:
    int& m_draws;
};

// The started root, two cameras side by side and a test clock.
class Renderer : public wsDxGraphicsFixture
{
protected:
    void SetUp() override
    {
        // The clock is replaced before the base fixture starts the root, so nothing started there
        // reads the real counter. TearDown() undoes this in reverse, giving the old clock back
        // last.
        previousClock = win32::setPerformanceClock(&clock);
        wsDxGraphicsFixture::SetUp();
        for (int i = 0; i < 2; ++i)
        {
            // The views start at x 0 and 320 and are 318 wide, so their SetViewport calls differ
            // and can be told apart in a recording.
            cameras[i].viewportLeft = 320 * i;
            cameras[i].viewportWidth = 318;
            cameras[i].viewportHeight = 480;
        }
    }
    void TearDown() override
    {
        enEntityManager::instance().clear();
        wsDxGraphicsFixture::TearDown();
        win32::setPerformanceClock(previousClock);
    }

    wsDxHardware& renderer() { return *root().renderer(); }

    // The mode decides when the part is drawn: per view, once at the frame's end, or in the scene.
    // The entity is not deleted by the tests; TearDown() clears the entity manager.
    enEntity* make2d(std::int32_t mode, std::int8_t priority = 3)
    {
        auto* entity = new enEntity();
        entity->set2d(std::make_unique<en2d>());
        entity->get2d()->drawMode = mode;
        entity->setDrawPriority(priority);
        return entity;
    }

    // One frame as the render host draws it.
    void frame(int views, const std::vector<enEntity*>& entities, float factor = 1.0f)
    {
        renderer().beginFrame(factor);
        for (int view = 0; view < views; ++view)
        {
            renderer().beginView();
            renderer().setCamera(&cameras[view]);
            renderer().applyView();
            // The flag is true in the first view only. With it the renderer can take an overlay
            // once per frame although each view passes the same entities.
            for (enEntity* entity : entities)
                renderer().drawEntity(entity, view == 0);
            renderer().endView();
        }
        // After the loop the last view's camera is still set, so the first one is applied again
        // before the frame ends.
        renderer().setCamera(&cameras[0]);
        renderer().applyView();
        renderer().endFrame();
    }

    // Counts calls whose whole text matches, so arguments must agree too.
    std::size_t count(const std::string& text)
    {
        const std::vector<std::string> calls = device()->callTexts();
        return static_cast<std::size_t>(std::count(calls.begin(), calls.end(), text));
    }

    // The first value is the ticks per second, which makes one tick a millisecond in the title
    // test.
    win32::TestClock clock{1000, 5000};
    win32::PerformanceClock* previousClock = nullptr;
    enCamera cameras[2];
};

// The pointer is fetched once and read after each change, so the renderer must keep updating the
// same object.
TEST_F(Renderer, ViewRangeDistancesByModeAndFogFraction)
{
    const enViewRange* range = renderer().getViewRange();
    ASSERT_NE(range, nullptr);
    EXPECT_EQ(range->mode, 2);
    EXPECT_FLOAT_EQ(range->farDistance, 500.0f);

    struct Case
    {
        const char* name;
        std::int32_t mode;
        bool fog;
        float fraction;
        float far;
        float reduced;
        float storedFraction;
    };
    // Modes 0, 1 and 2 bring their own far distance of 300, 400 or 500. With fog the reduced
    // distance is far * (1 - fraction), after the fraction is clamped to 0..1: 500 * 0.75 = 375,
    // and 1.5 becomes 1, giving 400 * 0 = 0. Without fog it equals the far distance, though the
    // fraction is still stored.
    const Case cases[] = {
        {"mode 0", 0, false, 0.5f, 300.0f, 300.0f, 0.5f},
        {"mode 1", 1, false, 0.0f, 400.0f, 400.0f, 0.0f},
        {"mode 1, fog 1.5 clamped", 1, true, 1.5f, 400.0f, 0.0f, 1.0f},
        {"mode 2, fog 0.25", 2, true, 0.25f, 500.0f, 375.0f, 0.25f},
        {"fog -1 clamped to 0", 0, true, -1.0f, 300.0f, 300.0f, 0.0f},
        {"other mode keeps its far", 7, false, 0.0f, 123.0f, 123.0f, 0.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        enViewRange asked;
        asked.mode = c.mode;
        asked.fog = c.fog;
        asked.fraction = c.fraction;
        // Shows whether the mode's distance replaces the asked one; only mode 7 keeps 123.
        asked.farDistance = 123.0f;
        asked.fogColour[1] = 0.5f;
        renderer().setViewRange(asked);
        EXPECT_FLOAT_EQ(range->nearDistance, 0.2f);
        EXPECT_FLOAT_EQ(range->farDistance, c.far);
        EXPECT_FLOAT_EQ(range->reducedFarDistance, c.reduced);
        EXPECT_FLOAT_EQ(range->fraction, c.storedFraction);
        EXPECT_FLOAT_EQ(range->fogColour[1], 0.5f);
    }
    renderer().resetViewRange();
    EXPECT_EQ(range->mode, 2);
    EXPECT_FALSE(range->fog);
    EXPECT_FLOAT_EQ(range->farDistance, 500.0f);
}

TEST_F(Renderer, FrameClearsBeginsEndsAndPresents)
{
    device()->startRecording();
    frame(1, {});
    // Flags 0x3 clear the colour target and the depth buffer together, to opaque black and depth
    // 1, before the scene begins.
    EXPECT_TRUE(callsInOrder(device()->callTexts(), {"Clear(0x3, 0xff000000, 1, 0)", "BeginScene()",
                                                     "SetViewport(0, 0, 318, 480, 0, 1)", "EndScene()", "Present()"}));
    EXPECT_EQ(device()->presentCount(), 1u);
    EXPECT_FALSE(device()->inScene());
}

// The caller still goes through the full sequence of frame calls, so each of them must cope with a
// frame that never started.
TEST_F(Renderer, LostDeviceDrawsNothing)
{
    device()->loseDevice();
    device()->startRecording();
    frame(1, {make2d(en2d::kDrawOnView)});
    EXPECT_FALSE(renderer().isDrawing());
    EXPECT_EQ(device()->countCalls(d3dCallOp::Clear), 0u);
    EXPECT_EQ(device()->countCalls(d3dCallOp::SetRenderState), 0u);
    EXPECT_EQ(device()->presentCount(), 0u);
}

// An overlay passed in two views is held back and drawn once; a part on the view plane is drawn in
// each view, so twice.
TEST_F(Renderer, OverlayIsDrawnOnceAfterEveryViewWhileViewPlanePartsAreDrawnPerView)
{
    enEntity* overlay = make2d(en2d::kDrawOnFrame);
    device()->startRecording();
    frame(2, {overlay});
    EXPECT_EQ(count(kOverlayDraw), 1u);
    // The list of held-back parts must be empty again, or the overlay would be drawn once more in
    // the next frame.
    EXPECT_EQ(renderer().deferred2dCount(), 0u);
    // Drawn at the frame's end: after the second view's viewport.
    const std::vector<std::string> calls = device()->callTexts();
    const auto blend = std::find(calls.begin(), calls.end(), kOverlayDraw);
    const auto secondView = std::find(calls.begin(), calls.end(), "SetViewport(320, 0, 318, 480, 0, 1)");
    // The count above already proved that the blend call exists. A missing second viewport would
    // give end() and fail here.
    EXPECT_LT(secondView, blend);

    enEntity* label = make2d(en2d::kDrawOnView);
    device()->startRecording();
    frame(2, {label});
    EXPECT_EQ(count(kOverlayDraw), 2u);

    // Clearing all flags also clears visibility. The count of 0 relies on startRecording()
    // dropping the calls of the recording before it.
    overlay->get2d()->flags = 0; // hidden
    device()->startRecording();
    frame(2, {overlay});
    EXPECT_EQ(count(kOverlayDraw), 0u);
}

// The first frame makes the controller and stores the pose 100 as the previous one. The second
// moves the part to 200 at factor 0.25, so the world x is 100 + 0.25 * 100 = 125.
TEST_F(Renderer, TwoDPartGetsItsStatesScreenSpaceAndBlendedPose)
{
    // The particle pass sets the world transform after the view; the part's is read here.
    enBroker::instance().setBool(enName("DirectX/Particles/Enable"), false);
    enEntity* label = make2d(en2d::kDrawOnView);
    label->get2d()->matrix.setPosition({100.0f, 50.0f, 0.0f});
    frame(1, {label});
    auto* transform = dynamic_cast<wsDx2dTransform*>(label->get2d()->getController());
    ASSERT_NE(transform, nullptr) << "made on first use";
    EXPECT_EQ(transform->previous().position(), (geF3v{100.0f, 50.0f, 0.0f}));

    label->get2d()->matrix.setPosition({200.0f, 50.0f, 0.0f});
    frame(1, {label}, 0.25f);
    EXPECT_FLOAT_EQ(device()->transform(d3dTransform::World)->m[3][0], 125.0f);
    EXPECT_EQ(device()->vertexShader(), d3dFvf::Xyz | d3dFvf::Diffuse | d3dFvf::Tex1);
    EXPECT_EQ(device()->stageState(0, d3dStageState::ColourOp), d3dTextureOp::Modulate);
    EXPECT_EQ(device()->stageState(0, d3dStageState::ColourArg1), d3dTextureArg::Diffuse);
    EXPECT_EQ(device()->stageState(0, d3dStageState::MinFilter), d3dFilter::Point);
    EXPECT_EQ(device()->stageState(0, d3dStageState::AddressU), d3dAddress::Wrap) << "clamped only while drawing";
    // Read after the frame, so this shows blending switched off again once the part was drawn.
    EXPECT_EQ(device()->renderState(d3dRenderState::AlphaBlendEnable), d3dValue::False);
    EXPECT_EQ(device()->renderState(d3dRenderState::ZEnable), d3dZBuffer::Off) << "the part is not z-buffered";
}

// Entities of one priority share a batch in the draw list, and a different priority draws the
// batch before the new entity joins. The calls are made one by one because meshes must be added
// between entities.
TEST_F(Renderer, PriorityChangeDrawsTheEarlierBatch)
{
    int draws = 0;
    LoggingNode node(draws);
    enEntity* high = make2d(en2d::kDrawOnView, 5);
    enEntity* sameHigh = make2d(en2d::kDrawOnView, 5);
    enEntity* low = make2d(en2d::kDrawOnView, 1);

    renderer().beginFrame(1.0f);
    renderer().beginView();
    renderer().setCamera(&cameras[0]);
    renderer().drawEntity(high, true);
    EXPECT_EQ(renderer().drawPriority(), 5);
    root().drawList()->addMeshes(nullptr, &node, 1);
    renderer().drawEntity(sameHigh, true);
    EXPECT_EQ(draws, 0) << "same priority joins the batch";
    renderer().drawEntity(low, true);
    // Going from priority 5 to 1 draws the single mesh added so far.
    EXPECT_EQ(draws, 1);
    root().drawList()->addMeshes(nullptr, &node, 2);
    renderer().endView();
    // The two meshes added after the change are still waiting when the view ends: 1 + 2 = 3.
    EXPECT_EQ(draws, 3) << "the view's end flushes";
    renderer().endFrame();

    renderer().beginFrame(1.0f);
    // The last priority, 1, must not carry over from the frame before.
    EXPECT_EQ(renderer().drawPriority(), -1);
    // Added before beginView(), so this mesh has to be thrown away; were it kept, endView() would
    // raise the count to 4.
    root().drawList()->addMeshes(nullptr, &node, 1);
    renderer().beginView();
    renderer().endView();
    EXPECT_EQ(draws, 3) << "a view starts with an empty list";
    renderer().endFrame();
}

// The title changes only when more than 1000 ticks have passed, so the frame at exactly 1000
// leaves it alone. The next one counts 4 frames in 1.001 s, which is 3.996 and prints as 4.00.
TEST_F(Renderer, TitleShowsTheRateAfterMoreThanASecond)
{
    const std::string before = win32::getWindowText(window.handle());
    frame(1, {});
    clock.advance(500);
    frame(1, {});
    clock.advance(500); // exactly one second
    frame(1, {});
    EXPECT_EQ(win32::getWindowText(window.handle()), before);
    clock.advance(1);
    frame(1, {});
    EXPECT_EQ(win32::getWindowText(window.handle()), "Korlan (4.00 Hz)"); // 4 frames in 1001 ms

    struct Game : wsGameServices
    {
        const char* title() override { return "Rally"; }
    } game;
    wsSubsystems::instance().install(&game);
    // Frames and time are counted afresh after each title change: 1 frame in 2 s gives 0.50.
    clock.advance(2000);
    frame(1, {});
    // The game object is local, so it is taken out before it goes out of scope. The cast gives the
    // null pointer the service's type.
    wsSubsystems::instance().install(static_cast<wsGameServices*>(nullptr));
    EXPECT_EQ(win32::getWindowText(window.handle()), "Rally (0.50 Hz)");
}

// With no entities drawn, the particle pass alone writes the view transform. Once it is disabled,
// moving the camera to 80 leaves the 50 of the earlier frame on the device.
TEST_F(Renderer, ParticlePassSetsTheViewUnlessDisabled)
{
    cameras[0].current.setPosition({0.0f, 0.0f, 50.0f});
    // Equal previous and current poses leave nothing to blend, so the expected value does not
    // depend on the frame's factor.
    cameras[0].previous = cameras[0].current;
    frame(1, {});
    EXPECT_FLOAT_EQ(device()->transform(d3dTransform::View)->m[3][2], 50.0f);

    enBroker::instance().setBool(enName("DirectX/Particles/Enable"), false);
    cameras[0].current.setPosition({0.0f, 0.0f, 80.0f});
    cameras[0].previous = cameras[0].current;
    frame(1, {});
    EXPECT_FLOAT_EQ(device()->transform(d3dTransform::View)->m[3][2], 50.0f);
}
TEST_F(Renderer, HearsOfLoadedScenes)
{
    // The log is local, so the former sink must be back in place before this test ends.
    enMemoryWriter log(256);
    enWriter* previous = enLog::getSink();
    enLog::setSink(&log);
    enSceneListenerList::instance().notifyLoaded(enName("DataScene/Forest.xml"));
    enSceneListenerList::instance().notifySaved(enName("DataScene/Forest.xml"));
    enLog::setSink(previous);
    // One exact line is expected for two notifications: loading is reported, saving is not.
    EXPECT_EQ(std::string(log.getData(), log.getLength()),
              "Hardware was informed that scene [DataScene/Forest.xml] has been loaded\n");
}
// The first frame is not recorded and leaves the device states already set. The recorded frames
// must still set the view (2) and projection (3) transforms again and not rely on what was left
// over.
TEST_F(Renderer, EveryFrameSetsUpTheViewAndTheScreenAgain)
{
    enEntity* label = make2d(en2d::kDrawOnView);
    frame(1, {label});
    for (int round = 0; round < 2; ++round)
    {
        SCOPED_TRACE(round);
        device()->startRecording();
        frame(1, {label});
        const std::vector<std::string> calls = device()->callTexts();
        EXPECT_TRUE(callsInOrder(calls, {"BeginScene()", "SetRenderState(27, 1)", "EndScene()", "Present()"}));
        EXPECT_TRUE(callsInOrder(calls, {"BeginScene()", "SetTransform(2)", "EndScene()"}));
        EXPECT_TRUE(callsInOrder(calls, {"BeginScene()", "SetTransform(3)", "EndScene()"}));
    }
}
// The part takes over the camera's three rotation rows but keeps its own position. Its third
// render word is set so that the fourth alone can cause the turn.
TEST_F(Renderer, PartInTheSceneFacesTheCameraByItsFourthRenderWord)
{
    cameras[0].current.setRotation(normalised({1.0f, 1.0f, 0.0f}), 0.7f); // tilted: upright would differ
    cameras[0].current.setPosition({0.0f, 1.0f, 9.0f});
    cameras[0].previous = cameras[0].current;
    enEntity* sign = make2d(en2d::kDrawIn3d);
    sign->get2d()->matrix.setPosition({5.0f, 0.0f, 0.0f});
    sign->get2d()->renderWords[2] = 1; // not a billboard type
    sign->get2d()->renderWords[3] = 2; // facing the camera

    renderer().beginFrame(1.0f);
    renderer().beginView();
    renderer().setCamera(&cameras[0]);
    renderer().drawEntity(sign, true);
    // Read before the view ends, because the particle pass sets the world transform again later.
    const geF44m world = wsDxFromDevice(*device()->transform(d3dTransform::World));
    renderer().endView();
    renderer().endFrame();
    for (int i = 0; i < 3; ++i)
    {
        // Rotation is compared within a small tolerance since it is computed; the position below
        // must match exactly.
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(world.m[i][c], cameras[0].current.m[i][c], 1e-6f) << "row " << i << " column " << c;
    }
    EXPECT_EQ(world.position(), (geF3v{5.0f, 0.0f, 0.0f}));
}
} // namespace
