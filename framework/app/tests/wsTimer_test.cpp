/*
 * Checks wsTimer against a clock the test moves by hand, and once against the real counter. The
 * fixture puts its TestClock in place of the performance clock before each test body and the
 * earlier one back afterwards, so a timer made in the body reads only counts that advance() added.
 * At 1000 counts per second every expected time can be worked out exactly: 1500 counts are 1.5 s.
 */
#include "framework/app/wsTimer.h"

#include "platform/win32/PerformanceCounter.h"

#include <gtest/gtest.h>

#include <chrono>
#include <limits>

namespace {

constexpr std::int64_t frequency = 1000;  // counts per second

class wsTimerTest : public ::testing::Test {
protected:
    void SetUp() override { previous_ = win32::setPerformanceClock(&clock); }
    void TearDown() override { win32::setPerformanceClock(previous_); }

    // Starts away from 0, so a timer that read the raw count instead of the distance from its
    // start would fail.
    win32::TestClock clock{frequency, 123456};

private:
    win32::PerformanceClock* previous_ = nullptr;
};

TEST_F(wsTimerTest, CountsSecondsFromItsMaking)
{
    wsTimer timer;
    EXPECT_EQ(timer.elapsed(), 0.0f);
    clock.advance(1500);
    EXPECT_EQ(timer.elapsed(), 1.5f);
}

TEST_F(wsTimerTest, SetElapsedMovesTheStart)
{
    wsTimer timer;
    clock.advance(98765);
    timer.setElapsed(0.0f);
    EXPECT_EQ(timer.elapsed(), 0.0f);
    timer.setElapsed(2.5f);
    EXPECT_EQ(timer.elapsed(), 2.5f);
    clock.advance(500);
    EXPECT_EQ(timer.elapsed(), 3.0f);
    timer.setElapsed(0.0019f);  // 1.9 counts, truncated to 1
    EXPECT_EQ(timer.elapsed(), 0.001f);
    timer.setElapsed(-1.0f);
    EXPECT_EQ(timer.elapsed(), -1.0f);
}

TEST_F(wsTimerTest, UnusableTimesReadAsZero)
{
    wsTimer timer;
    clock.advance(5000);
    // NaN and infinity have no count, and 1e30 s at 1000 counts per second is far beyond 64 bits.
    for (const float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), 1e30f}) {
        SCOPED_TRACE(bad);
        timer.setElapsed(bad);
        EXPECT_EQ(timer.elapsed(), 0.0f);
    }
}

TEST_F(wsTimerTest, FrequencyIsReadOnceWhenMade)
{
    wsTimer timer;
    // Starts at the same count, so only the frequency differs: 1000 counts read 1.0 s at the old
    // one and would read 0.5 s at the new.
    win32::TestClock faster(frequency * 2, clock.count());
    win32::setPerformanceClock(&faster);
    faster.advance(1000);
    EXPECT_EQ(timer.elapsed(), 1.0f) << "the counts since the start, at the frequency it was made with";
    // faster dies with this body, before TearDown runs, so it must not stay installed.
    win32::setPerformanceClock(&clock);
}

// On the system's counter: what the timer reads after being set to 0 is
// the time that really passed in between, however long that was.
TEST(wsTimerMonotonic, SetElapsedZeroReadsTheTimeSinceThen)
{
    constexpr float kRounding = 1e-4f; // s, the float reading of the counts
    wsTimer timer;
    const auto before = std::chrono::steady_clock::now();
    timer.setElapsed(0.0f);
    const float now = timer.elapsed();
    const float passed = std::chrono::duration<float>(std::chrono::steady_clock::now() - before).count();
    EXPECT_GE(now, 0.0f);
    EXPECT_LE(now, passed + kRounding);
}

}  // namespace
