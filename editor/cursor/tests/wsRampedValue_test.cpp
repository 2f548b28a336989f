/*
 * Checks how wsRampedValue picks a target from its input and moves towards it without passing it.
 */
#include "editor/cursor/wsRampedValue.h"

#include <gtest/gtest.h>

namespace
{

// Uneven rates and limits show which one was used, and put the middle at 1 instead of 0.
wsRampedValue ramp()
{
    wsRampedValue value;
    value.riseRate = 10.0f;
    value.fallRate = 20.0f;
    value.low = -4.0f;
    value.high = 6.0f;
    return value;
}

TEST(wsRampedValueTest, RisesToHighAndStops)
{
    wsRampedValue value = ramp();
    value.setInput(1.0f);
    EXPECT_EQ(value.target, 6.0f);
    EXPECT_EQ(value.direction, 1);
    value.advance(0.5f);
    EXPECT_EQ(value.current, 5.0f);
    // Another 5 would give 10, so the value stops at 6 and the direction drops to 0.
    value.advance(0.5f);
    EXPECT_EQ(value.current, 6.0f);
    EXPECT_EQ(value.direction, 0);
    value.advance(1.0f);
    EXPECT_EQ(value.current, 6.0f);
}

TEST(wsRampedValueTest, FallsAtItsOwnRate)
{
    wsRampedValue value = ramp();
    value.setInput(-1.0f);
    EXPECT_EQ(value.direction, -1);
    // 20 * 0.1 = 2 downwards; the full second after it would overshoot and is cut at -4.
    value.advance(0.1f);
    EXPECT_EQ(value.current, -2.0f);
    value.advance(1.0f);
    EXPECT_EQ(value.current, -4.0f);
    EXPECT_EQ(value.direction, 0);
}

TEST(wsRampedValueTest, AtTheTargetNothingMoves)
{
    wsRampedValue value = ramp();
    value.current = 1.0f;
    value.setInput(0.0f); // the middle of -4 and 6
    EXPECT_EQ(value.target, 1.0f);
    EXPECT_EQ(value.direction, 0);
    value.advance(1.0f);
    EXPECT_EQ(value.current, 1.0f);
}

} // namespace
