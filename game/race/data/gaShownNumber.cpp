/*
 * Brings a float into a screen's range, testing NaN and the limits first, because converting an
 * out-of-range float to an integer is undefined.
 */
#include "game/race/data/gaShownNumber.h"

#include <cmath>

namespace
{
constexpr float kPercent = 100.0f;
constexpr std::int32_t kMostPercent = 100;
} // namespace

std::int32_t gaShownNumber::percent(float fraction)
{
    if (!(fraction > 0.0f)) // also NaN
        return 0;
    if (fraction >= 1.0f)
        return kMostPercent;
    // Truncates: 0.999 gives 99.
    return static_cast<std::int32_t>(fraction * kPercent);
}

float gaShownNumber::seconds(float value)
{
    if (std::isnan(value))
        return 0.0f;
    if (value > kLongestTime)
        return kLongestTime;
    if (value < -kLongestTime)
        return -kLongestTime;
    return value;
}
