// Numbers from a damaged file brought into the shown range before they
// become integers (the sanitized build aborts on an overflowing cast).

#include "game/race/data/gaShownNumber.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInfinity = std::numeric_limits<float>::infinity();

struct ShownPercentCase
{
    const char* edge;
    float fraction;
    std::int32_t percent;
};
} // namespace

TEST(gaShownNumberTest, AFractionShowsAsAWholePercentageWithinZeroToAHundred)
{
    const ShownPercentCase cases[] = {
        {"none", 0.0f, 0},          {"a quarter", 0.25f, 25},      {"most", 0.999f, 99},
        {"whole", 1.0f, 100},       {"above whole", 1.5f, 100},    {"huge", 3.0e38f, 100},
        {"infinite", kInfinity, 100}, {"negative", -0.5f, 0},      {"minus infinity", -kInfinity, 0},
        {"not a number", kNaN, 0},
    };
    for (const ShownPercentCase& c : cases)
        EXPECT_EQ(gaShownNumber::percent(c.fraction), c.percent) << c.edge;
}

TEST(gaShownNumberTest, SecondsStayWithinTheLongestTimeAndNaNIsZero)
{
    const float longest = gaShownNumber::kLongestTime;
    EXPECT_EQ(gaShownNumber::seconds(83.5f), 83.5f);
    EXPECT_EQ(gaShownNumber::seconds(-1.0f), -1.0f);
    EXPECT_EQ(gaShownNumber::seconds(kNaN), 0.0f);
    EXPECT_EQ(gaShownNumber::seconds(kInfinity), longest);
    EXPECT_EQ(gaShownNumber::seconds(-kInfinity), -longest);
    EXPECT_EQ(gaShownNumber::seconds(1.0e20f), longest);
    // Its hundredths fit a 32-bit integer, as the time text needs.
    EXPECT_LT(static_cast<double>(longest) * 100.0, static_cast<double>(std::numeric_limits<std::int32_t>::max()));
}
