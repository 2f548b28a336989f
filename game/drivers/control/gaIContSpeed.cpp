#include "game/drivers/control/gaIContSpeed.h"

#include "game/drivers/control/gaIContSteering.h"
#include "game/drivers/lookup/gaIContDriverLookUp.h"

#include <algorithm>
#include <cmath>

namespace
{
// Crests: a change of slope over the path above kCrestFree metres slows the
// car by kCrestBase percent plus up to kCrestRange more at kCrestMost.
constexpr std::size_t kCrestPoints = gaIContSpeed::kCrestPoints;
constexpr float kCrestFree = 3.0f;
constexpr float kCrestMost = 20.0f;
constexpr float kCrestBase = 5.0f;
constexpr float kCrestRange = 50.0f;
constexpr float kCrestSpan = kCrestMost - kCrestFree;

// Avoidance: a push changes the speed by up to kPushShare of it.
constexpr float kPushReach = 20.0f; // m counted
constexpr float kPushShare = 0.01f * 60.0f;
constexpr float kPushPerMetre = 0.05f;

float slowedOverCrest(float v, const std::vector<geF3v>& path)
{
    if (path.size() < kCrestPoints)
        return v;
    const std::size_t n = path.size();
    float h = std::fabs((path[0].y - path[1].y) - (path[n - 2].y - path[n - 1].y));
    if (!(h > kCrestFree))
        return v;
    h = std::min(h, kCrestMost);
    return v - v * (kCrestBase + kCrestRange * (h - kCrestFree) / kCrestSpan) / 100.0f;
}
} // namespace

float gaIContSpeed::targetSpeed(gaIContDriverLookUp& lookUp, const geF3v& farDirection,
                                const std::vector<geF3v>& path) const
{
    const geF3v smoothed = normalised(lookUp.direction1 + lookUp.direction2 + farDirection);
    lookUp.direction2 = lookUp.direction1;
    lookUp.direction1 = smoothed;

    float v = lookUp.speedCurve(gaIContSteering::signedSteer(lookUp, lookUp.forward(), smoothed));
    v = slowedOverCrest(v, path);

    const geF3v& push = lookUp.avoidance;
    const float pushLength = push.length();
    if (pushLength > 0.0f)
    {
        const float a = std::min(pushLength, kPushReach);
        const float change = v * kPushShare * (1.0f - a * kPushPerMetre * gaIContSteering::avoidanceScale(lookUp));
        // Pushed along the way it goes: faster; against it: slower.
        v = dot(normalised(push), normalised(lookUp.velocity())) >= 0.0f ? v + change : v - change;
    }
    v = v * (1.0f - lookUp.yieldFactor);
    return std::max(v, lookUp.gearLowSpeed());
}
