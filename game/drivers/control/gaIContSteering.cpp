#include "game/drivers/control/gaIContSteering.h"

#include "core/geometry/geTolerances.h"
#include "game/drivers/lookup/gaIContDriverLookUp.h"
#include "game/drivers/profile/gaIContDriverParams.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float kNearMemory = 0.2f;       // of the near direction kept for the next step
constexpr float kAvoidanceReach = 4.0f;   // m of avoidance vector counted
constexpr float kAvoidanceDeadZone = 0.05f;
constexpr float kAvoidanceWeight = 0.25f; // per metre
constexpr float kSidewaysSine = 0.6f;     // avoidance mostly sideways: weaker
constexpr int kReverseBlendSteps = 30;
constexpr float kReverseBlendScale = 15.0f;

// (x, z) as a unit vector, zero when it is too short (the engine's rule).
void normalise2(float& x, float& z)
{
    const float squared = x * x + z * z;
    if (squared <= geEpsilon)
    {
        x = z = 0.0f;
        return;
    }
    const float length = std::sqrt(squared);
    x /= length;
    z /= length;
}

geF3v flat(geF3v v)
{
    v.y = 0.0f;
    return v;
}
} // namespace

float gaIContSteering::signedSteer(const gaIContDriverLookUp& lookUp, const geF3v& forward, const geF3v& direction)
{
    const geF3v f = normalised(flat(forward));
    float tx = direction.x;
    float tz = direction.z;
    normalise2(tx, tz);
    const float cross = f.z * tx - f.x * tz;
    float error = std::pow(std::fabs(cross), lookUp.driverParams().get(gaIContDriverParams::SteerCurveMulti));
    if (f.x * tx + f.z * tz < 0.0f)
        error += 1.0f;
    return cross < 0.0f ? -error : error;
}

float gaIContSteering::avoidanceScale(const gaIContDriverLookUp& lookUp)
{
    return 1.0f - lookUp.sizeX() / lookUp.gearTopSpeed();
}

float gaIContSteering::steer(gaIContDriverLookUp& lookUp, const geF3v& nearDirection) const
{
    const geF3v target = normalised(lookUp.nearMemory + nearDirection);
    lookUp.nearMemory = nearDirection * kNearMemory;
    const geF3v forward = lookUp.forward();
    float s = signedSteer(lookUp, forward, target);

    const geF3v away = flat(lookUp.avoidance);
    const geF3v ahead = flat(forward);
    const float reach = std::min(away.length(), kAvoidanceReach);
    if (reach > kAvoidanceDeadZone)
    {
        const float k = avoidanceScale(lookUp);
        float weight = reach * kAvoidanceWeight * k;
        const float along = dot(away, ahead);
        // A push from ahead is turned to the side rather than followed back.
        const geF3v d = along >= 0.0f ? normalised(away) : normalised(away - ahead * (2.0f * std::fabs(along)));
        if (std::fabs(ahead.x * d.z - d.x * ahead.z) > kSidewaysSine)
            weight = weight * k * 0.5f;
        s = signedSteer(lookUp, forward, normalised(target * (1.0f - weight) + d * weight));
    }

    // The steering sense turns over within the blend steps of engaging
    // reverse, and back again after.
    const int counter = lookUp.stepCounter;
    if (lookUp.gearIndex() == -1)
    {
        if (counter < kReverseBlendSteps)
            ++lookUp.stepCounter;
        s = s * (1.0f - static_cast<float>(counter) / kReverseBlendScale);
    }
    else if (counter > 0)
    {
        --lookUp.stepCounter;
        s = s * (1.0f - static_cast<float>(counter) / kReverseBlendScale);
    }
    return std::clamp(s, -kSteerLimit, kSteerLimit);
}
