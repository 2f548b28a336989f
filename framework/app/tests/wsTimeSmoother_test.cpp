/*
 * Checks that wsTimeSmoother turns uneven clock readings into a time that advances by the mean of
 * the latest durations. add() takes a reading, not a duration: the smoother subtracts the reading
 * before it and keeps as many differences as its capacity allows, the oldest leaving first. The
 * self test's log is compared with the same sums worked out separately.
 */
#include "framework/app/wsTimeSmoother.h"

#include "core/sim/enRandom.h"
#include "core/tests/enLogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <string>

TEST(wsTimeSmoother, AdvancesByTheMeanOfTheKeptDurations)
{
    wsTimeSmoother smoother(2);
    smoother.add(0.1f); // durations 0.1
    EXPECT_FLOAT_EQ(smoother.getSmoothedTime(), 0.1f);
    // The smoothed time goes from 0.1 to 0.1 + 0.2 = 0.3, so it lags the reading of 0.4 until the
    // next add.
    smoother.add(0.4f); // 0.1, 0.3: mean 0.2
    EXPECT_FLOAT_EQ(smoother.getSmoothedTime(), 0.3f);
    smoother.add(0.5f); // 0.3, 0.1: the oldest fell out, mean 0.2
    EXPECT_FLOAT_EQ(smoother.getSmoothedTime(), 0.5f);
    EXPECT_FLOAT_EQ(smoother.getLastTime(), 0.5f);
    EXPECT_EQ(smoother.getSampleCount(), 2);
}

TEST(wsTimeSmoother, CapacityBelowOneKeepsOneSample)
{
    for (int capacity : {0, -3})
    {
        SCOPED_TRACE(capacity);
        wsTimeSmoother smoother(capacity);
        EXPECT_EQ(smoother.getCapacity(), 1);
        smoother.add(1.0f);
        // The durations are 1.0 and 0.5. With one sample the mean is the last duration, so 1.0 +
        // 0.5 gives the reading itself.
        smoother.add(1.5f); // only the last duration counts
        EXPECT_FLOAT_EQ(smoother.getSmoothedTime(), 1.5f);
        EXPECT_EQ(smoother.getSampleCount(), 1);
    }
}

TEST(wsTimeSmoother, SetAndResetForgetTheSamples)
{
    wsTimeSmoother smoother(8);
    smoother.add(10.0f); // one long duration that must not come back
    smoother.set(2.0f);
    EXPECT_EQ(smoother.getSampleCount(), 0);
    EXPECT_EQ(smoother.getLastTime(), 2.0f);
    EXPECT_EQ(smoother.getSmoothedTime(), 2.0f);
    // The duration is 2.5 - 2.0 = 0.5. Had the 10.0 been kept, the mean would be 5.25 and the
    // smoothed time 7.25.
    smoother.add(2.5f);
    EXPECT_FLOAT_EQ(smoother.getSmoothedTime(), 2.5f);

    smoother.reset();
    EXPECT_EQ(smoother.getSampleCount(), 0);
    EXPECT_EQ(smoother.getLastTime(), 0.0f);
    EXPECT_EQ(smoother.getSmoothedTime(), 0.0f);
}

TEST(wsTimeSmoother, SelfTestLogsFiftyReadingsFromTheStartingGenerator)
{
    enLogCapture log;
    wsTimeSmoother::selfTest();

    // The same readings, worked out here from a fresh generator and a plain mean of four.
    enRandom random;
    float samples[4] = {};
    int count = 0;
    float last = 0.0f;
    float smooth = 0.0f;
    std::string expected;
    for (int round = 0; round < 50; ++round)
    {
        char line[160];
        // Written before the round's reading is added, so the first line is all zeros and the
        // fiftieth reading is never logged.
        std::snprintf(line, sizeof line, "RealTime %f SmoothTime %f Delta %f\n", last, smooth, last - smooth);
        expected += line;
        const float next = last + random.getFloatRange(0.1f, 0.4f);
        if (count == 4)
        {
            // Shifting keeps the samples in order of age, with the newest last.
            samples[0] = samples[1];
            samples[1] = samples[2];
            samples[2] = samples[3];
            samples[3] = next - last;
        }
        else
        {
            samples[count++] = next - last;
        }
        // Summed afresh, oldest first. Float sums depend on their order, and the texts must agree
        // to six decimals.
        float sum = 0.0f;
        for (int i = 0; i < count; ++i)
            sum += samples[i];
        smooth += sum / static_cast<float>(count);
        last = next;
    }
    EXPECT_EQ(log.text(), expected);
    EXPECT_EQ(std::count(expected.begin(), expected.end(), '\n'), 50);
}
