/*
 * Runs tables of tick counts through the two static formatters and compares the texts, at 30 ticks
 * to the second. No counter object is needed, and a failing row is named by its trace while the
 * remaining rows still run.
 */
#include "core/sim/enTickCounter.h"

#include <gtest/gtest.h>

#include <climits>

namespace
{
struct TimeCase
{
    const char* name;
    int count;
    const char* text;
};

// Fields are cut, not rounded: 29 ticks are 96.67 hundredths and show 96. For INT_MAX the 71582788
// whole seconds leave 06:28, while 56 is the end of the rounded single-precision hundredths.
TEST(enTickCounter, FormatRaceTimeShowsMinutesSecondsAndHundredths)
{
    const TimeCase cases[] = {
        {"zero", 0, "00:00:00"},
        {"one tick truncates 3.33", 1, "00:00:03"},
        {"29 ticks truncate 96.67 to 96", 29, "00:00:96"},
        {"30 ticks make exactly one second", 30, "00:01:00"},
        {"59 ticks", 59, "00:01:96"},
        {"one minute", 1800, "01:00:00"},
        {"minutes wrap at 60", 108000, "00:00:00"},
        {"one tick before the hour", 107999, "59:59:96"},
        {"negative", -1, "--:--:--"},
        {"most negative", INT_MIN, "--:--:--"},
        // 7158278656 in single precision: no 32-bit overflow on the way.
        {"largest count", INT_MAX, "06:28:56"},
    };
    for (const TimeCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_STREQ(enTickCounter::formatRaceTime(c.count).getText(), c.text);
    }
}

// The last field counts ticks, 0 to 29 for counts from zero up. Division truncates towards zero,
// so -31 gives -1 second and -1 tick.
TEST(enTickCounter, FormatTimeShowsHoursMinutesSecondsAndTicks)
{
    const TimeCase cases[] = {
        {"zero", 0, "00:00:00:00"},
        {"29 ticks", 29, "00:00:00:29"},
        {"one second", 30, "00:00:01:00"},
        {"one minute and a tick", 1801, "00:01:00:01"},
        {"one hour", 108000, "01:00:00:00"},
        {"hours wrap at 60, not 24", 108000 * 61 + 31, "01:00:01:01"},
        {"negative counts give negative fields", -31, "00:00:-1:-1"},
    };
    for (const TimeCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_STREQ(enTickCounter::formatTime(c.count).getText(), c.text);
    }
}
}
