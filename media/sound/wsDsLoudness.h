#pragma once

#include "core/geometry/geF3v.h"

#include <cstdint>

// How loud a positional sound is for the listeners (the cameras in use): per
// listener the volume inside the near distance, nothing beyond the far one,
// a straight line between; several listeners add up as g = c + 0.65 g, at
// most 1. Below 0.05 a sound is silent.
class wsDsLoudness
{
public:
    static constexpr float kSilentBelow = 0.05f;

    // [0, 1].
    static float gain(const geF3v& position, float volume, float nearDistance, float farDistance,
                      const geF3v* listeners, int listenerCount);
    // Hundredths of a decibel: -10000 below kSilentBelow, else the curve.
    static std::int32_t attenuation(float gain);
};
