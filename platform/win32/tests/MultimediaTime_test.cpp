/*
 * Checks that timeGetTime turns the performance count into whole milliseconds, cutting off the
 * remainder and wrapping at 32 bits.
 */
#include "platform/win32/MultimediaTime.h"

#include <gtest/gtest.h>

#include "platform/win32/PerformanceCounter.h"

TEST(MultimediaTime, MillisecondsOfThePerformanceClock)
{
    win32::TestClock clock(1'000'000'000, 5'000'000'000);
    win32::PerformanceClock* previous = win32::setPerformanceClock(&clock);
    EXPECT_EQ(win32::timeGetTime(), 5000u);
    // 6,250,999,999 counts at a billion per second are 6250.999999 ms, which is cut to 6250.
    clock.advance(1'250'999'999);
    EXPECT_EQ(win32::timeGetTime(), 6250u);
    // 2^32 ms and 7 ms later wraps to 7.
    clock.set(4'294'967'303'000'000);
    EXPECT_EQ(win32::timeGetTime(), 7u);
    win32::setPerformanceClock(previous);
}
