#pragma once

#include <cstdint>

// Numbers from the broker made whole for a screen. The values come from
// files a player can edit, so NaN, infinities and huge numbers are brought
// into the shown range before any conversion to an integer.
class gaShownNumber
{
public:
    // The longest time a screen shows, in seconds (more than 99 days): its
    // hundredths still fit a 32-bit integer.
    static constexpr float kLongestTime = 9999999.0f;

    // A fraction 0 to 1 as a whole percentage 0 to 100, rounded down; NaN is 0.
    static std::int32_t percent(float fraction);
    // Seconds within +-kLongestTime; NaN is 0.
    static float seconds(float value);
};
