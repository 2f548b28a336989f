/*
 * Checks that counts come from a monotonic clock until setPerformanceClock installs another, and
 * that each call hands back the clock it replaces. Clocks are installed by pointer, so a test has
 * to put the old one back before its TestClock goes out of scope.
 */
#include "platform/win32/PerformanceCounter.h"

#include <gtest/gtest.h>

namespace win32 {
namespace {

TEST(PerformanceCounter, MonotonicByDefault)
{
    EXPECT_EQ(performanceFrequency(), 1'000'000'000);
    const std::int64_t first = performanceCount();
    const std::int64_t second = performanceCount();
    EXPECT_GE(second, first);
    EXPECT_GT(first, 0);
}

TEST(PerformanceCounter, ATestClockReplacesItAndHandsItBack)
{
    TestClock clock(250, 1000);
    EXPECT_EQ(setPerformanceClock(&clock), nullptr) << "the monotonic clock was current";
    EXPECT_EQ(performanceFrequency(), 250);
    EXPECT_EQ(performanceCount(), 1000);
    clock.advance(25);
    EXPECT_EQ(performanceCount(), 1025);
    // A test clock may also be set backwards, and a negative count passes through unchanged.
    clock.set(-7);
    EXPECT_EQ(performanceCount(), -7);

    TestClock other(0);
    EXPECT_EQ(other.frequency(), 1) << "a frequency of 0 would divide by zero";
    EXPECT_EQ(setPerformanceClock(&other), &clock);
    // Null selects the monotonic clock again.
    EXPECT_EQ(setPerformanceClock(nullptr), &other);
    EXPECT_EQ(performanceFrequency(), 1'000'000'000);
}

}  // namespace
}  // namespace win32
