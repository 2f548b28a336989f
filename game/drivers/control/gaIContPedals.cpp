/*
 * Compares the car's speed with a target, and its travel cosine with the profile's slide limits,
 * to get a throttle and a brake value.
 */
#include "game/drivers/control/gaIContPedals.h"

#include "game/drivers/lookup/gaIContDriverLookUp.h"
#include "game/drivers/profile/gaIContDriverParams.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float kLeastSpeed = 0.0001f; // m/s, keeps the brake's division finite
constexpr float kSlideMargin = 0.05f;  // of the travel cosine before sliding counts
constexpr float kMostBrake = 0.9f;

float speedOf(const gaIContDriverLookUp& lookUp)
{
    return std::max(lookUp.speed(), kLeastSpeed);
}

// A slide limit in percent as the travel cosine it allows.
float cosineLimit(const gaIContDriverLookUp& lookUp, gaIContDriverParams::Value limit)
{
    return 1.0f - lookUp.driverParams().get(limit) * 0.01f;
}
} // namespace

float gaIContPedals::throttle(const gaIContDriverLookUp& lookUp, float targetSpeed) const
{
    const float s = speedOf(lookUp);
    const float q = lookUp.travelCosine();
    float r = s < targetSpeed ? 1.0f : 0.0f;
    // A slide replaces the speed comparison, also above the target: a travel cosine of 0.6 gives a
    // throttle of 0.4.
    if (1.0f - std::fabs(q) > kSlideMargin)
        r = 1.0f - std::fabs(q);
    return q < cosineLimit(lookUp, gaIContDriverParams::AccelSlideLimit) ? 1.0f : r;
}

float gaIContPedals::brake(const gaIContDriverLookUp& lookUp, float targetSpeed, float steering) const
{
    const float s = speedOf(lookUp);
    const float q = lookUp.travelCosine();
    float excess = s - (lookUp.driverParams().get(gaIContDriverParams::ModifireBrake) + targetSpeed);
    // Speed 20 against target 10 and a margin of 2.4 leaves an excess of 7.6, so the brake is 7.6
    // / 20 = 0.38.
    excess = excess <= 0.0f ? 0.0f : std::min(excess / s, kMostBrake);
    const float r = excess * (1.0f - std::fabs(steering));
    if (q >= cosineLimit(lookUp, gaIContDriverParams::BrakeSlideLimit))
        return r;
    // Between the two limits the brake is scaled down, a cosine of 0.35 leaving 0.65 of it; past
    // both it is released.
    if (q >= cosineLimit(lookUp, gaIContDriverParams::AccelSlideLimit))
        return r * (1.0f - q);
    return 0.0f;
}
