/*
 * Circles the camera round its entity: each step turns a horizontal bearing a little, sets a place
 * along it at a distance and height, and looks from there at the entity. start() has to run first,
 * since it seeds the bearing, the camera position and the view to blend from. update() then
 * advances that state, sending the ideal place through smoothPlace() when smooth movement is on.
 * Speeds are stored in degrees per second but held in radians per step.
 */
#include "behaviours/cameras/aiRotateCamera.h"

#include "behaviours/cameras/aiFollowCamera.h"
#include "core/graphics/enCamera.h"
#include "core/broker/enParamNode.h"
#include "framework/entities/enEntity.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr const char* kAutoSpinKey = "Auto Spin";
constexpr const char* kAiRotateCameraSmoothKey = "Smooth Movement";
constexpr const char* kSmoothSpeedKey = "Smooth Speed";
constexpr const char* kAiRotateCameraSpeedKey = "Speed deg";
constexpr const char* kAiRotateCameraMinKey = "min Dist Away";
constexpr const char* kAiRotateCameraMaxKey = "max Dist Away";
constexpr const char* kAiRotateCameraDistanceKey = "Dist Away";
constexpr const char* kAiRotateCameraUpKey = "Dist Up";
constexpr const char* kAiRotateCameraCameraKey = "Camera No";

constexpr float kToDegreesPerSecond = 1718.8734f;
constexpr float kToRadiansPerStep = 0.00058177643f;
constexpr float kDefaultSpinDegrees = 10.0f; // per second
constexpr float kSettled = 0.00001f;
constexpr float kHeightEase = 0.01f;
constexpr float kAboveSlope = 1.0f;

float horizontalDistance(const geF3v& a, const geF3v& b)
{
    return geF3v(a.x - b.x, 0.0f, a.z - b.z).length();
}
}

aiRotateCamera::aiRotateCamera()
    : aiCamera(kClassName), spinSpeed(kDefaultSpinDegrees * kToRadiansPerStep)
{
}

std::unique_ptr<enAI> aiRotateCamera::create() const
{
    return std::make_unique<aiRotateCamera>();
}

std::unique_ptr<enXmlElement> aiRotateCamera::writeParams() const
{
    auto element = std::make_unique<enXmlElement>(enName(kClassName));
    enParamNode node(element.get());
    node.setBool(kAutoSpinKey, autoSpin);
    node.setBool(kAiRotateCameraSmoothKey, smoothMovement);
    node.setFloat(kSmoothSpeedKey, smoothSpeed);
    node.setFloat(kAiRotateCameraSpeedKey, spinSpeed * kToDegreesPerSecond);
    node.setFloat(kAiRotateCameraMinKey, minDistance);
    node.setFloat(kAiRotateCameraMaxKey, maxDistance);
    node.setFloat(kAiRotateCameraDistanceKey, distance);
    node.setFloat(kAiRotateCameraUpKey, height);
    node.setInt(kAiRotateCameraCameraKey, cameraIndex);
    return element;
}

void aiRotateCamera::readParams(enEntity*, const enXmlElement& params)
{
    const enParamNode node(&params);
    node.getBool(kAutoSpinKey, autoSpin);
    node.getBool(kAiRotateCameraSmoothKey, smoothMovement);
    node.getFloat(kSmoothSpeedKey, smoothSpeed);
    node.getFloat(kAiRotateCameraSpeedKey, spinSpeed);
    spinSpeed *= kToRadiansPerStep;
    node.getFloat(kAiRotateCameraMinKey, minDistance);
    node.getFloat(kAiRotateCameraMaxKey, maxDistance);
    node.getFloat(kAiRotateCameraDistanceKey, distance);
    node.getFloat(kAiRotateCameraUpKey, height);
    node.getInt(kAiRotateCameraCameraKey, cameraIndex);
}

void aiRotateCamera::start(enEntity& entity)
{
    m_reachedMin = false;
    m_reachedMax = false;
    m_stepCount = 0;
    const geF3v car = entity.get3d().transform.row(3);
    // Without a record, the position and direction already held are used for the rest of start().
    if (const enCamera* record = getRecord())
    {
        m_cameraPosition = record->current.row(3);
        m_blendDirection = viewDirection(record->current);
    }
    // This still has a vertical part, which the pull-in below needs; the first update() flattens
    // it.
    m_horizontal = normalised(m_cameraPosition - car);
    const float farthest = 2.0f * maxDistance;
    if ((car - m_cameraPosition).length() > farthest)
    {
        // With maxDistance 15, a camera 100 units away moves along the same line to 30, and the
        // blend then starts from a view of the car.
        m_cameraPosition = car + m_horizontal * farthest;
        m_blendDirection = normalised(car - m_cameraPosition);
        writeLookAt(m_cameraPosition, m_cameraPosition + m_blendDirection);
    }
}

void aiRotateCamera::update(enEntity& entity)
{
    // The bearing and the blend count pause too, so the motion resumes where it stopped.
    if (editorsOpen())
        return;
    const geF44m& transform = entity.get3d().transform;
    const geF3v car = transform.row(3);

    const float c = std::cos(spinSpeed);
    const float s = std::sin(spinSpeed);
    // A positive speed turns the bearing from +x toward +z. Normalising keeps rounding errors from
    // slowly changing the radius.
    m_horizontal = normalised({c * m_horizontal.x - s * m_horizontal.z, 0.0f, s * m_horizontal.x + c * m_horizontal.z});

    geF3v place = car + m_horizontal * distance;
    place.y += height;
    if (smoothMovement)
    {
        place = smoothPlace(place, car, transform.row(1));
        m_cameraPosition = place;
    }

    geF3v view = normalised(car - place);
    if (blendIn && m_stepCount < blendInSteps)
    {
        // Step 0 gives t = 0, the old view alone. Each result becomes the next starting direction,
        // so the blend compounds and runs ahead of a linear one. The count test above also rules
        // out a division by zero.
        const float t = static_cast<float>(m_stepCount) / static_cast<float>(blendInSteps);
        view = normalised(view * t + m_blendDirection * (1.0f - t));
        m_blendDirection = view;
        ++m_stepCount;
    }
    writeLookAt(place, place + view);
}

geF3v aiRotateCamera::smoothPlace(const geF3v& ideal, const geF3v& car, const geF3v& carUp)
{
    // m_cameraPosition is still the previous step's place here; update() replaces it after this
    // returns.
    const float current = horizontalDistance(m_cameraPosition, car);
    const float wanted = horizontalDistance(ideal, car);
    const float error = current - wanted;
    if (std::fabs(error) <= kSettled)
        return ideal;

    // From 20 units out with 10 wanted and a smoothSpeed of 0.06, the reach becomes 19.4.
    float reach = current - error * smoothSpeed;
    if (!m_reachedMin)
    {
        // Until the band is first entered, a camera outside it is eased in, not snapped: at 2 with
        // a minimum of 4 it goes to 3.2. Once the flag is set, the limit is a hard clamp until
        // start() runs again.
        if (reach > minDistance)
            m_reachedMin = true;
        else
            reach = current + (minDistance - current) * approachBelowMin;
    }
    else
    {
        reach = std::max(reach, minDistance);
    }
    if (!m_reachedMax)
    {
        if (reach >= maxDistance)
            reach = current - (current - maxDistance) * approachAboveMax;
        else
            m_reachedMax = true;
    }
    else
    {
        reach = std::min(reach, maxDistance);
    }

    // The bearing comes from the ideal place, so only distance and height lag behind the spin.
    const geF3v towardCar = normalised(geF3v(car.x - ideal.x, 0.0f, car.z - ideal.z));
    geF3v place = car - towardCar * reach;
    // A distance of 0 (or one too small to divide by) has no height to ease
    // towards: the height stays rather than becoming NaN.
    const float heightWanted = car.y + std::fabs(current / distance * height);
    // The wanted height grows with distance: at 20 units, with distance 10 and height 4, it is 8
    // above the car. Each step closes a hundredth of the gap.
    place.y = m_cameraPosition.y;
    if (std::isfinite(heightWanted))
        place.y -= (m_cameraPosition.y - heightWanted) * kHeightEase;
    // Never below the car's slope through its position.
    const float slopeY = pitchTarget(place, car, normalised(carUp)).y;
    place.y = std::max(place.y, slopeY + kAboveSlope);
    return place;
}
