/*
 * Builds a chase view from the car's transform and from what the previous step left behind. Each
 * update blends travel and heading into a wanted direction, turns the look target toward it by a
 * limited angle, tilts it to the car's limited up axis, sets the camera behind and above, then
 * eases the height. The saved position, target, camera and rotation step feed the next update, so
 * start re-arms the first step before calling it. Angles are degrees in the parameters, but
 * radians or a cosine in memory.
 */
#include "behaviours/cameras/aiFollowCamera.h"

#include "core/broker/enParamNode.h"
#include "core/geometry/geTolerances.h"
#include "framework/entities/enEntity.h"
#include "render/model/wsDxModelBounds.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace
{
constexpr const char* kDistFrontKey = "DistFront";
constexpr const char* kDistBackKey = "DistBack";
constexpr const char* kDistUpKey = "DistUp";
constexpr const char* kMinRotKey = "MinRotAngle Deg";
constexpr const char* kMaxRotKey = "MaxRotAngle Deg";
constexpr const char* kMaxPitchKey = "MaxPitchAngle Deg";
constexpr const char* kPitchOnKey = "Pitch On";
constexpr const char* kSmoothKey = "Camera Smooth Multi";
constexpr const char* kBodyDirKey = "Body Dir Influence";
constexpr const char* kExtentsKey = "Use Model Extents";

constexpr float kToDegrees = 57.29578f;
constexpr float kToRadians = 0.017453292f;
constexpr float kDefaultAcceleration = 0.1f * kToRadians;
constexpr float kDefaultLimit = 2.0f * kToRadians;
constexpr float kDefaultPitchDegrees = 50.0f;

constexpr float kAiFollowCameraStepsPerSecond = 30.0f;
constexpr float kStandingStill = 0.1f;    // displacement per step
constexpr float kGainPerSpeed = 0.01f;
constexpr float kMinGain = 0.05f;
constexpr float kMaxGain = 0.5f;
constexpr float kUprightFlatten = 0.99f; // pitch rescaling on the wheels
constexpr float kRoofFlatten = 0.4f;     // and on the roof
constexpr float kNearestTarget = 0.1f;
constexpr float kHalfPi = std::numbers::pi_v<float> / 2.0f;
constexpr float kPi = std::numbers::pi_v<float>;

geF3v flat(const geF3v& v)
{
    return {v.x, 0.0f, v.z};
}
}

aiFollowCamera::aiFollowCamera()
    : aiCamera(kClassName), rotationAcceleration(kDefaultAcceleration), rotationLimit(kDefaultLimit),
      pitchLimit(std::cos(kDefaultPitchDegrees * kToRadians))
{
}

std::unique_ptr<enAI> aiFollowCamera::create() const
{
    return std::make_unique<aiFollowCamera>();
}

std::unique_ptr<enXmlElement> aiFollowCamera::writeParams() const
{
    auto element = std::make_unique<enXmlElement>(enName(kClassName));
    enParamNode node(element.get());
    node.setFloat(kDistFrontKey, distanceFront);
    node.setFloat(kDistBackKey, distanceBack);
    node.setFloat(kDistUpKey, distanceUp);
    node.setFloat(kMinRotKey, rotationAcceleration * kToDegrees);
    node.setFloat(kMaxRotKey, rotationLimit * kToDegrees);
    node.setFloat(kMaxPitchKey, std::acos(pitchLimit) * kToDegrees);
    node.setBool(kPitchOnKey, pitchOn);
    node.setFloat(kSmoothKey, heightSmoothing);
    node.setFloat(kBodyDirKey, bodyDirectionInfluence);
    node.setBool(kExtentsKey, useModelExtents);
    return element;
}

void aiFollowCamera::readParams(enEntity*, const enXmlElement& params)
{
    const enParamNode node(&params);
    node.getFloat(kDistFrontKey, distanceFront);
    node.getFloat(kDistBackKey, distanceBack);
    node.getFloat(kDistUpKey, distanceUp);
    node.getFloat(kMinRotKey, rotationAcceleration);
    rotationAcceleration *= kToRadians;
    node.getFloat(kMaxRotKey, rotationLimit);
    rotationLimit *= kToRadians;
    float pitchDegrees = 0.0f;
    node.getFloat(kMaxPitchKey, pitchDegrees);
    // Kept as a cosine so that limitUpAxis can compare it directly with the y of a unit axis: 50
    // degrees becomes about 0.643.
    pitchLimit = std::cos(pitchDegrees * kToRadians);
    node.getBool(kPitchOnKey, pitchOn);
    node.getFloat(kSmoothKey, heightSmoothing);
    node.getFloat(kBodyDirKey, bodyDirectionInfluence);
    node.getBool(kExtentsKey, useModelExtents);
}

void aiFollowCamera::start(enEntity& entity)
{
    m_firstStep = true;
    m_rotationStep = 0.0f;
    if (useModelExtents)
    {
        // A model without bounds leaves both extents as they were.
        if (const wsDxModelBounds* bounds = entity.get3d().getBounds())
        {
            extentBack = std::fabs(bounds->boxMaximum.z - bounds->boxMinimum.z) * 0.5f;
            extentUp = std::fabs(bounds->boxMaximum.y - bounds->boxMinimum.y);
        }
    }
    else
    {
        extentBack = 0.0f;
        extentUp = 0.0f;
    }
    update(entity);
}

void aiFollowCamera::update(enEntity& entity)
{
    if (editorsOpen())
        return;

    const geF44m& transform = entity.get3d().transform;
    const geF3v position = transform.row(3);
    geF3v heading = transform.row(2);
    const geF3v up = transform.row(1);

    // The first step has no previous position to measure travel from, so it uses the body's
    // heading alone.
    if (!m_firstStep)
    {
        geF3v travel = flat(position - m_previousPosition);
        // Below this displacement the direction of travel is too unsteady to use, so a nearly
        // still car is viewed along its heading.
        if (travel.length() > kStandingStill)
        {
            travel = normalised(travel);
            travel.y = heading.y;
            // With an influence of 0.6, a car reversing straight back gives -1 + 0.6 = -0.4 along
            // its heading, so the view turns to face the way it travels.
            heading = normalised(travel + heading * bodyDirectionInfluence);
        }
    }

    geF3v target = position + flat(heading) * distanceFront;

    if (!m_firstStep)
    {
        // Must come before the pitch step: it replaces only x and z, leaving the target level with
        // the car for pitchTarget to raise or lower.
        limitRotation(position, target);
        if (pitchOn)
        {
            const geF3v pitched = pitchTarget(target, position, limitUpAxis(up, pitchLimit));
            const geF3v d = normalised(pitched - position);
            const float k = up.y > 0.0f ? kUprightFlatten : kRoofFlatten;
            // Normalised again because scaling y shortens the direction; the target ends up
            // distanceFront from the car on any slope.
            target = position + normalised({d.x, d.y * k, d.z}) * distanceFront;
        }
    }
    else if (pitchOn)
    {
        target = pitchTarget(target, position, limitUpAxis(up, pitchLimit));
    }

    const geF3v view = normalised(target - position);
    geF3v ideal = position - view * (distanceBack + extentBack);
    ideal.y += distanceUp + extentUp;

    geF3v camera = ideal;
    if (!m_firstStep)
    {
        // Only the height is eased; x and z take their ideal place at once. With smoothing 0.1, a
        // camera at height 5 whose ideal is 6 moves to 5.1.
        camera.y = m_previousCamera.y - (m_previousCamera.y - ideal.y) * heightSmoothing;
        // A camera lagging below its place looks farther ahead, one above nearer.
        const geF3v lag = ideal - camera;
        float e = lag.length();
        // In that example the lag is 0.9 and becomes -0.9, which puts the target 12.9 ahead
        // instead of 12.
        if (ideal.y > camera.y)
            e = -e;
        // Keeps a large lag from pushing the target behind the car: it ends 0.1 ahead at the
        // nearest and twice distanceFront at the farthest.
        if (std::fabs(e) > distanceFront)
            e = e > 0.0f ? distanceFront - kNearestTarget : -distanceFront;
        target = position + normalised(target - position) * (distanceFront - e);
    }

    if (enCamera* record = getRecord())
    {
        if (rearView)
            buildLookAtMatrix44(camera, target, geF3v::unitY, record->current);
        else
            record->current = cameraLookAt(camera, target);
    }

    // Saved even when there is no camera record, so the limits and easing carry on from the latest
    // step.
    m_previousPosition = position;
    m_previousTarget = target;
    m_previousCamera = camera;
    m_firstStep = false;
}

// Works on directions from the car, so the car's own movement does not count as turning. Needs the
// previous target and position, which the first step does not have.
void aiFollowCamera::limitRotation(const geF3v& position, geF3v& target)
{
    const geF3v wanted = normalised(target - position);
    const geF3v previous = normalised(m_previousTarget - m_previousPosition);
    const float speed = std::max(kAiFollowCameraStepsPerSecond * flat(position - m_previousPosition).length(), 1.0f);
    // The share of the remaining angle wanted in one step grows with speed: 0.05 up to 5 units per
    // second, 0.2 at 20, and 0.5 from 50 upwards.
    const float gain = std::clamp(kGainPerSpeed * speed, kMinGain, kMaxGain);
    float step = gain * signedAngleXZ(wanted, previous);
    // A turn may only build up by one acceleration increment per step, while a smaller turn is
    // taken at once. From rest, a wanted 2 degrees gives 0.1 with the default acceleration.
    if (std::fabs(m_rotationStep) < std::fabs(step))
        step = step >= 0.0f ? m_rotationStep + rotationAcceleration : m_rotationStep - rotationAcceleration;
    if (std::fabs(step) > rotationLimit)
        step = step > 0.0f ? rotationLimit : -rotationLimit;

    const float c = std::cos(step);
    const float s = std::sin(step);
    float qx = c * previous.x - s * previous.z;
    float qz = s * previous.x + c * previous.z;
    // The previous direction may have a vertical part, so its flat length is below 1; rescaling
    // restores the full distance. A direction with no flat part leaves the target on the car's own
    // x and z.
    const float squared = qx * qx + qz * qz;
    if (squared > geEpsilon)
    {
        const float inverse = 1.0f / std::sqrt(squared);
        qx *= inverse;
        qz *= inverse;
    }
    else
    {
        qx = 0.0f;
        qz = 0.0f;
    }
    target.x = position.x + qx * distanceFront;
    target.z = position.z + qz * distanceFront;
    m_rotationStep = step;
}

float signedAngleXZ(const geF3v& a, const geF3v& b)
{
    const geF3v fa = normalised(flat(a));
    const geF3v fb = normalised(flat(b));
    const float s = fa.x * fb.z - fa.z * fb.x;
    const float c = fa.x * fb.x + fa.z * fb.z;
    // This is the arcsine of the sine's size, 0 to a quarter turn. The test keeps a value rounded
    // past 1 out of acos, which would return NaN.
    const float m = std::fabs(s) >= 1.0f ? kHalfPi : kHalfPi - std::acos(std::fabs(s));
    // The sine alone cannot tell 30 degrees from 150; a negative cosine picks the larger angle.
    const float magnitude = c >= 0.0f ? m : kPi - m;
    return s >= 0.0f ? -magnitude : magnitude;
}

geF3v limitUpAxis(const geF3v& up, float pitchLimit)
{
    geF3v n = normalised(up);
    const float side = 1.0f - pitchLimit;
    if (std::fabs(n.x) > side)
        n.x = n.x > 0.0f ? side : -side;
    // Raising y also turns the axis of a car on its roof upwards. With a limit of 0.643, an axis
    // of (0, 0.5, 0.866) becomes (0, 0.643, 0.357) before normalising, a slope of about 29 degrees
    // instead of 60.
    if (n.y < pitchLimit)
        n.y = pitchLimit;
    if (std::fabs(n.z) > side)
        n.z = n.z > 0.0f ? side : -side;
    return normalised(n);
}

geF3v pitchTarget(const geF3v& target, const geF3v& position, const geF3v& normal)
{
    const float plane = dot(normal, position);
    // Signed distance of the target from the plane, positive on the side the normal points to.
    const float h = dot(normal, target) - plane;
    const geF3v lower{target.x, target.y - h, target.z};
    const geF3v higher{target.x, target.y + h, target.z};
    const float lowerDistance = std::fabs(dot(normal, lower) - plane);
    const float higherDistance = std::fabs(dot(normal, higher) - plane);
    // Moving by h leaves |h| * (1 - normal.y) of the distance for lower and |h| * (1 + normal.y)
    // for higher, so an upward normal selects lower, which also wins a tie.
    return higherDistance < lowerDistance ? higher : lower;
}
