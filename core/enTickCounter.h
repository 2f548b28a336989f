#pragma once

#include "core/enString.h"

#include <cstdint>

// Game time in ticks of 1/30 s, and its two text forms. The counting itself
// (a registered, enabled counter that the main loop ticks) joins this class
// later; the text forms need only a count and work on any.
class enTickCounter
{
public:
    static constexpr std::int32_t kTicksPerSecond = 30;

    // "hh:mm:ss:tt" with the ticks 0 to 29; the hours wrap at 60.
    static enString formatTime(std::int32_t count);

    // "mm:ss:hh" with hundredths; the minutes wrap at 60; a negative count
    // gives "--:--:--".
    static enString formatRaceTime(std::int32_t count);
};
