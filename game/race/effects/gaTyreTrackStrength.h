#pragma once
// The broker Float "Physics/<car entity>/Wheel<n>/TyreTrackStrength": how
// strongly a wheel marks the ground this tick, [0, 1], 0 for no track.
// Written by the effect coordinator; read by the tracks, the tyre smoke and
// the car sounds.

#include "core/text/enName.h"

#include <array>

class gaTyreTrackStrength
{
public:
    static constexpr int kWheelCount = 4;
    using Keys = std::array<enName, kWheelCount>;

    // The four wheels' keys of the car entity.
    static Keys keysOf(enName carEntity);
    // The value under the key; 0 when the broker holds none.
    static float read(enName key);
};
