// Animation channels wrap or clamp at their range ends, and a cross-fade
// keeps the previous channel playing until the blend ends.

#include "core/graphics/enAnimState.h"

#include <gtest/gtest.h>

namespace
{

// One row of the step table. The channel keeps its default range, whose end is 1.
struct StepCase
{
    const char* edge;
    float time;
    float speed;
    bool clamp;
    float expected;
};

TEST(enAnimChannel, OneStepWrapsOrClampsAtTheRangeEnds)
{
    // One step adds speed / 30. From 0.99 at speed 1 that gives 1.0233333, which wraps to
    // 0.0233333 or clamps to 1. The overshoot row reaches 0.9 + 2 = 2.9 and loses the range length
    // once, so 1.9 stays outside the range.
    const StepCase cases[] = {
        {"forward past the end, wrap", 0.99f, 1.0f, false, 0.0233333f},
        {"forward past the end, clamp", 0.99f, 1.0f, true, 1.0f},
        {"backward past the start, wrap", 0.01f, -1.0f, false, 0.9766667f},
        {"backward past the start, clamp", 0.01f, -1.0f, true, 0.0f},
        {"inside the range", 0.5f, 3.0f, false, 0.6f},
        {"speed 0 above the range stays", 1.5f, 0.0f, false, 1.5f},
        {"speed 0 below the range stays", -0.5f, 0.0f, true, -0.5f},
        {"an overshoot beyond the range wraps once", 0.9f, 60.0f, false, 1.9f},
    };
    for (const StepCase& c : cases)
    {
        SCOPED_TRACE(c.edge);
        enAnimChannel channel;
        channel.time = c.time;
        channel.speed = c.speed;
        channel.clamp = c.clamp;
        channel.step();
        EXPECT_NEAR(c.expected, channel.time, 1e-6f);
        EXPECT_EQ(c.time, channel.previousTime);
        EXPECT_EQ(c.speed, channel.previousSpeed);
    }
}

TEST(enAnimChannel, ResetRestoresTheDefaults)
{
    enAnimChannel channel;
    channel.time = 3.0f;
    channel.end = 5.0f;
    channel.animationName = enName("run");
    channel.blendDuration = 1.0f;
    channel.reset();
    EXPECT_EQ(0.0f, channel.time);
    EXPECT_EQ(1.0f, channel.end);
    EXPECT_EQ(enName(), channel.animationName);
    EXPECT_EQ(0.0f, channel.blendDuration);
}

// Counts the steps in which the previous channel moved.
int previousChannelSteps(enAnimState& state, int steps)
{
    int moved = 0;
    for (int i = 0; i < steps; ++i)
    {
        // Movement is seen as a change of time, so the previous channel needs a nonzero speed to
        // be counted.
        const float before = state.previous.time;
        state.step();
        moved += state.previous.time != before ? 1 : 0;
    }
    return moved;
}

// At 30 steps to the second, the previous channel moves one step fewer than the blend's length.
// The other 11 of the 40 steps leave it still.
TEST(enAnimState, CrossFadeOfOneSecondStepsThePreviousChannel29Times)
{
    enAnimState state;
    // Set before crossFade, which copies the current channel, so that the previous one moves
    // visibly.
    state.current.speed = 0.01f;
    state.crossFade(1.0f);
    EXPECT_EQ(1.0f, state.current.blendDuration);
    EXPECT_EQ(0.01f, state.previous.speed);
    EXPECT_EQ(29, previousChannelSteps(state, 40));
    // The end of the blend puts duration and timer back to 0.
    EXPECT_EQ(0.0f, state.current.blendDuration);
    EXPECT_EQ(0.0f, state.current.blendTimer);
}

TEST(enAnimState, NegativeDurationNeverStepsThePreviousChannel)
{
    enAnimState state;
    state.current.speed = 0.01f;
    // A negative duration starts no blend, while the current channel still plays on.
    state.crossFade(-1.0f);
    EXPECT_EQ(0, previousChannelSteps(state, 10));
    EXPECT_GT(state.current.time, 0.0f);
}

TEST(enAnimState, CrossFadeDuringACrossFadeCopiesTheCurrentChannelWithoutItsBlend)
{
    enAnimState state;
    state.current.animationName = enName("walk");
    state.crossFade(0.5f);
    state.current.animationName = enName("run");
    state.current.time = 0.25f;
    // Puts the first blend under way, so the second crossFade meets a current channel with blend
    // values to leave out of the copy. Speed is still the default, and time stays at 0.25.
    state.step();
    state.crossFade(0.8f);
    EXPECT_EQ(enName("run"), state.previous.animationName);
    EXPECT_EQ(0.25f, state.previous.time);
    EXPECT_EQ(0.0f, state.previous.blendTimer);
    EXPECT_EQ(0.0f, state.previous.blendDuration);
    EXPECT_EQ(0.8f, state.current.blendDuration);
    EXPECT_EQ(0.0f, state.current.blendTimer);
}

} // namespace
