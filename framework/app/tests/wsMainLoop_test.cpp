#include "framework/app/wsMainLoop.h"

#include "core/tests/enLogCapture.h"
#include "platform/win32/PerformanceCounter.h"
#include "platform/win32/Thread.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <vector>

namespace
{

constexpr std::int64_t kCountsPerSecond = 600; // 1/30 s and 1/60 s are whole counts
constexpr std::int64_t kStep = 20;             // 1/30 s
constexpr std::int64_t kHalfStep = 10;         // 1/60 s

struct Frame
{
    float factor;
    int stepsBefore; // steps run in the same pass
    win32::ThreadPriority priority;
};

// A game whose step only moves the clock, so each test sees the timing alone.
class FakeGame : public wsMainLoop::Client
{
public:
    bool quitRequested() override { return quit; }
    std::int32_t stepCount() override { return count; }
    void step() override
    {
        if (advances)
            ++count;
        ++steps;
        if (onStep)
            onStep();
    }
    std::int32_t noDrawCount() override { return noDraw; }
    void setNoDrawCount(std::int32_t value) override { noDraw = value; }
    bool isPaused() override { return paused; }
    void drawFrame(float factor) override { frames.push_back({factor, 0, win32::currentThreadPriority()}); }

    bool quit = false;
    bool advances = true;
    bool paused = false;
    std::int32_t count = 0;
    std::int32_t noDraw = 0;
    int steps = 0;
    std::function<void()> onStep;
    std::vector<Frame> frames;
};

class wsMainLoopTest : public ::testing::Test
{
protected:
    wsMainLoopTest() : m_previous(win32::setPerformanceClock(&clock)), loop(std::make_unique<wsMainLoop>())
    {
        loop->begin();
    }
    ~wsMainLoopTest() override { win32::setPerformanceClock(m_previous); }

    // Advances the clock, then runs one pass; the steps it ran.
    int passAfter(std::int64_t counts)
    {
        clock.advance(counts);
        const int before = game.steps;
        EXPECT_TRUE(loop->pass(game));
        return game.steps - before;
    }

    // The first pass, then a steady second of frames: eight full samples. The
    // offset keeps the smoothed time clear of the step times (frames landing
    // on them would step or not by rounding): with it the steps of 1/30 s
    // fall 0.64 of a step, and of 1/60 s 0.32, after a step time.
    void warmUp(std::int64_t frame = kStep, int passes = 30, std::int64_t offset = kHalfStep)
    {
        passAfter(0);
        passAfter(offset);
        for (int i = 0; i < passes; ++i)
            passAfter(frame);
    }

    win32::TestClock clock{kCountsPerSecond};
    FakeGame game;

private:
    win32::PerformanceClock* m_previous;

protected:
    std::unique_ptr<wsMainLoop> loop;
};

} // namespace

TEST_F(wsMainLoopTest, FirstPassDropsTheTimeSinceStartAndResetsRealTime)
{
    enLogCapture log;
    clock.advance(5 * kCountsPerSecond); // set-up took five seconds
    EXPECT_EQ(passAfter(0), 1);
    EXPECT_EQ(log.text(), "Resetting real-time\n");
    EXPECT_EQ(game.count, 1);
    ASSERT_EQ(game.frames.size(), 1u);
    EXPECT_EQ(game.frames[0].factor, 0.0f);
    EXPECT_FLOAT_EQ(loop->getTimer().elapsed(), 0.0f);
}

TEST_F(wsMainLoopTest, AWorldResetInAStepResetsRealTimeAtTheNextStep)
{
    warmUp();
    enLogCapture log;
    int resets = 1;
    game.onStep = [&] {
        if (resets-- > 0)
            game.count = 0; // a world reset inside this step
    };
    EXPECT_EQ(passAfter(kStep), 2);
    EXPECT_EQ(log.text(), "Resetting real-time\n");
    EXPECT_EQ(game.count, 1);
    EXPECT_EQ(loop->getSmoother().getSmoothedTime(), 0.0f);
    EXPECT_EQ(passAfter(kStep), 1);
    EXPECT_EQ(log.text(), "Resetting real-time\n");
}

TEST_F(wsMainLoopTest, SteadyFramesOfAStepRunOneStepEach)
{
    warmUp();
    const int before = game.count;
    for (int i = 0; i < 300; ++i)
        EXPECT_EQ(passAfter(kStep), 1);
    EXPECT_EQ(game.count - before, 300);
}

TEST_F(wsMainLoopTest, StallOfTwoSecondsIsDropped)
{
    warmUp();
    const int before = game.count;
    // Without the rule this pass would run 8 steps and the next 60 would be made up.
    EXPECT_EQ(passAfter(2 * kCountsPerSecond), 1);
    EXPECT_FLOAT_EQ(loop->getSmoother().getSmoothedTime(), wsMainLoop::stepTime(before));
    int steps = 0;
    for (int i = 0; i < 30; ++i)
        steps += passAfter(kStep);
    EXPECT_NEAR(steps, 30, 1);
}

TEST_F(wsMainLoopTest, StallOfHalfASecondIsMadeUpOverTheNextPasses)
{
    warmUp();
    const int before = game.count;
    // The stall enters the mean of eight: that pass and the seven after run two or three steps.
    int madeUp = 0;
    for (int i = 0; i < 8; ++i)
    {
        SCOPED_TRACE(i);
        const int steps = passAfter(i == 0 ? 15 * kStep : kStep);
        EXPECT_GE(steps, 2);
        EXPECT_LE(steps, 3);
        madeUp += steps;
    }
    EXPECT_NEAR(madeUp, 15 + 7, 1); // 0.5 s then seven frames of 1/30 s
    for (int i = 0; i < 10; ++i)
        EXPECT_LE(passAfter(kStep), 2);
    EXPECT_NEAR(game.count - before, 15 + 7 + 10, 1);
}

TEST_F(wsMainLoopTest, FramesAtSixtyHertzStepEverySecondPass)
{
    warmUp(kHalfStep, 20, kHalfStep / 2);
    game.frames.clear();
    std::vector<int> stepsPerPass;
    for (int i = 0; i < 40; ++i)
        stepsPerPass.push_back(passAfter(kHalfStep));
    ASSERT_EQ(game.frames.size(), 40u);
    int stepped = 0;
    for (std::size_t i = 0; i < 40; ++i)
    {
        SCOPED_TRACE(i);
        const float factor = game.frames[i].factor;
        EXPECT_GE(factor, 0.0f);
        EXPECT_LE(factor, 1.0f);
        stepped += stepsPerPass[i];
        if (i == 0)
            continue;
        // They alternate, and a frame without a step lies half a step after the frame before.
        EXPECT_EQ(stepsPerPass[i] + stepsPerPass[i - 1], 1);
        if (stepsPerPass[i] == 0)
        {
            EXPECT_NEAR(factor - game.frames[i - 1].factor, 0.5f, 0.01f);
        }
    }
    EXPECT_EQ(stepped, 20);
}

TEST_F(wsMainLoopTest, FramesAtSixtyHertzInPhaseWithTheStepsGiveNearZeroAndNearAHalf)
{
    // Frames a little after each step time.
    passAfter(0);
    passAfter(1);
    for (int i = 0; i < 40; ++i)
        passAfter(kHalfStep);
    for (std::size_t i = game.frames.size() - 20; i < game.frames.size(); ++i)
    {
        SCOPED_TRACE(i);
        const float factor = game.frames[i].factor;
        EXPECT_TRUE(factor < 0.3f || (factor >= 0.5f && factor < 0.8f)) << factor;
    }
}

TEST_F(wsMainLoopTest, PausedKeepsTheFactorOfTheLastFrameBeforeThePause)
{
    warmUp(kHalfStep, 20, kHalfStep / 2);
    const float before = game.frames.back().factor;
    game.paused = true;
    for (int i = 0; i < 4; ++i)
        passAfter(kHalfStep); // steps go on; the frames stand still
    for (std::size_t i = game.frames.size() - 4; i < game.frames.size(); ++i)
        EXPECT_EQ(game.frames[i].factor, before);
    game.paused = false;
    passAfter(kHalfStep); // the factors alternate, so this one differs
    EXPECT_NE(game.frames.back().factor, before);
    EXPECT_EQ(loop->getLastFactor(), game.frames.back().factor);
}

TEST_F(wsMainLoopTest, ThreeStepsWithoutFramesAfterASceneLoad)
{
    warmUp();
    int loads = 1;
    game.onStep = [&] {
        if (loads-- > 0)
            game.noDraw = 3; // a load requested in this step
    };
    std::vector<std::size_t> framesAfterPass;
    for (int i = 0; i < 5; ++i)
    {
        EXPECT_EQ(passAfter(kStep), 1);
        framesAfterPass.push_back(game.frames.size());
    }
    const std::size_t before = framesAfterPass[0];
    EXPECT_EQ(framesAfterPass, (std::vector<std::size_t>{before, before, before, before + 1, before + 2}));
    EXPECT_EQ(game.noDraw, 0);
}

TEST_F(wsMainLoopTest, QuitSetDuringAStepEndsBeforeTheNextStep)
{
    warmUp();
    game.onStep = [this] { game.quit = true; };
    passAfter(kStep);
    const int steps = game.steps;
    const std::size_t frames = game.frames.size();
    clock.advance(10 * kStep);
    EXPECT_FALSE(loop->pass(game));
    EXPECT_EQ(game.steps, steps);
    EXPECT_EQ(game.frames.size(), frames);
}

TEST_F(wsMainLoopTest, DrawsBelowNormalFromTheThirdFrameOfAStep)
{
    warmUp();
    game.frames.clear();
    // Frames at 1/120 s: four frames per step.
    for (int i = 0; i < 16; ++i)
    {
        const int steps = passAfter(kStep / 4);
        game.frames.back().stepsBefore = steps;
        EXPECT_EQ(win32::currentThreadPriority(), win32::ThreadPriority::Normal);
    }
    int lowered = 0;
    int drawsSinceStep = 0;
    for (const Frame& frame : game.frames)
    {
        if (frame.stepsBefore > 0)
            drawsSinceStep = 0;
        const auto expected =
            drawsSinceStep >= 2 ? win32::ThreadPriority::BelowNormal : win32::ThreadPriority::Normal;
        EXPECT_EQ(frame.priority, expected);
        lowered += frame.priority == win32::ThreadPriority::BelowNormal;
        ++drawsSinceStep;
    }
    EXPECT_GE(lowered, 4);
}

TEST_F(wsMainLoopTest, AStepThatLeavesTheClockEndsThePassInsteadOfHanging)
{
    game.advances = false;
    EXPECT_EQ(passAfter(0), 1);
    EXPECT_EQ(passAfter(kStep), 1);
    EXPECT_EQ(game.frames.size(), 2u);
}

TEST_F(wsMainLoopTest, AtMostOneFrameAStepWaitsTowardTheNextStepInsteadOfDrawing)
{
    std::vector<float> waits;
    loop->setMostFramesPerStep(1, [&](float seconds) { waits.push_back(seconds); });
    // Passes at 1/120 s from the start, so the smoothed time keeps to them.
    warmUp(kStep / 4, 40);
    game.frames.clear();
    waits.clear();
    // Four passes a step: the one that steps draws, the others wait.
    int stepped = 0;
    for (int i = 0; i < 16; ++i)
    {
        const std::size_t frames = game.frames.size();
        const int steps = passAfter(kStep / 4);
        stepped += steps;
        EXPECT_EQ(game.frames.size() - frames, steps > 0 ? 1u : 0u) << "pass " << i;
    }
    EXPECT_EQ(stepped, 4) << "the steps keep to real time";
    EXPECT_EQ(game.frames.size(), 4u);
    ASSERT_EQ(waits.size(), 12u);
    for (float seconds : waits)
    {
        EXPECT_GT(seconds, 0.0f);
        EXPECT_LE(seconds, wsMainLoop::kStepSeconds);
    }
    // Without the limit every pass draws again.
    loop->setMostFramesPerStep(0);
    for (int i = 0; i < 4; ++i)
        passAfter(kStep / 4);
    EXPECT_EQ(game.frames.size(), 8u);
    EXPECT_EQ(waits.size(), 12u);
}

TEST_F(wsMainLoopTest, AFasterClockRunsTheSameStepsSoonerAndWaitsLess)
{
    std::vector<float> waits;
    loop->setClockRate(4.0f);
    loop->setMostFramesPerStep(1, [&](float seconds) { waits.push_back(seconds); });
    // A pass every 1/120 s of real time is a step of game time each.
    warmUp(kStep / 4, 40, 1);
    const int before = game.count;
    waits.clear();
    for (int i = 0; i < 120; ++i)
        passAfter(kStep / 4);
    EXPECT_NEAR(game.count - before, 120, 1) << "a second of real time runs four of the game's";
    // Half-step passes: the wait toward the next step is half a step of game
    // time, an eighth of a step of real time.
    for (int i = 0; i < 20; ++i)
        passAfter(kStep / 8);
    ASSERT_FALSE(waits.empty());
    for (float seconds : waits)
        EXPECT_LE(seconds, wsMainLoop::kStepSeconds / 4.0f + 1e-6f);
}

TEST_F(wsMainLoopTest, ARateBelowOneOrNotANumberLeavesRealTime)
{
    for (float rate : {0.0f, -2.0f, 0.5f, std::numeric_limits<float>::quiet_NaN(),
                       std::numeric_limits<float>::infinity()})
    {
        loop = std::make_unique<wsMainLoop>();
        loop->begin();
        loop->setClockRate(rate);
        game.count = 0;
        warmUp();
        const int before = game.count;
        for (int i = 0; i < 30; ++i)
            passAfter(kStep);
        EXPECT_EQ(game.count - before, 30) << "rate " << rate;
    }
}
