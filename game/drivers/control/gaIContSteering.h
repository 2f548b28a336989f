#pragma once

#include "core/geometry/geF3v.h"

class gaIContDriverLookUp;

// The steering law of the computer drivers: toward the smoothed near flow
// direction, bent away from cars that overlap, its sense turned over
// smoothly in reverse, clamped to the 25-degree limit. Stateless; the
// memories live in the look-up.
class gaIContSteering
{
public:
    static constexpr float kSteerLimit = 0.43633232f; // rad

    virtual ~gaIContSteering() = default;

    float steer(gaIContDriverLookUp& lookUp, const geF3v& nearDirection) const;

    // The steering error toward a direction on the ground plane: the sine of
    // the angle raised to the profile's curve exponent, 1 more when the
    // direction lies behind; negative to the one side.
    static float signedSteer(const gaIContDriverLookUp& lookUp, const geF3v& forward, const geF3v& direction);
    // 1 - sizeX / the gear's top speed: how much room the car leaves for
    // avoiding others.
    static float avoidanceScale(const gaIContDriverLookUp& lookUp);
};
