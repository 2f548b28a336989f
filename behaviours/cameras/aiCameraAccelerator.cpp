/*
 * Shifts a camera along its car's level direction of travel by how far the car's speed departs
 * from its recent mean. Each update measures the car's step, compares its speed with the ring of
 * past speeds, and moves the position found in the record. The shift adds to whatever the record
 * holds, so the placing camera has to rewrite the record before each update, or the shifts
 * accumulate.
 */
#include "behaviours/cameras/aiCameraAccelerator.h"

#include "core/graphics/enCamera.h"
#include "core/broker/enParamNode.h"
#include "framework/entities/enEntity.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr const char* kMaxKey = "MaxDist";
constexpr const char* kMinKey = "MinDist";
constexpr const char* kSpeedKey = "Speed multi 0.0 - 1.0";
constexpr const char* kDistKey = "DistMulti 0.0 - 1.0";
constexpr const char* kCameraKey = "CameraID";

constexpr float kStepsPerSecond = 30.0f;
constexpr float kMoving = 0.001f; // displacement per step
}

aiCameraAccelerator::aiCameraAccelerator()
    : aiCamera(kClassName)
{
}

std::unique_ptr<enAI> aiCameraAccelerator::create() const
{
    return std::make_unique<aiCameraAccelerator>();
}

std::unique_ptr<enXmlElement> aiCameraAccelerator::writeParams() const
{
    auto element = std::make_unique<enXmlElement>(enName(kClassName));
    enParamNode node(element.get());
    node.setFloat(kMaxKey, maxDistance);
    node.setFloat(kMinKey, minDistance);
    node.setFloat(kSpeedKey, speedMultiplier);
    node.setFloat(kDistKey, distanceMultiplier);
    node.setInt(kCameraKey, cameraIndex);
    return element;
}

void aiCameraAccelerator::readParams(enEntity*, const enXmlElement& params)
{
    const enParamNode node(&params);
    node.getFloat(kMaxKey, maxDistance);
    node.getFloat(kMinKey, minDistance);
    node.getFloat(kSpeedKey, speedMultiplier);
    node.getFloat(kDistKey, distanceMultiplier);
    node.getInt(kCameraKey, cameraIndex);
}

// The ring starts at zero, so a car already moving at 20 has a mean of 0 on the first step: 20 *
// 0.9 = 18 is limited to 10. At constant speed the shift dies away as the ring fills.
void aiCameraAccelerator::start(enEntity& entity)
{
    m_writeIndex = 0;
    m_speeds.fill(0.0f);
    const geF3v position = entity.get3d().transform.row(3);
    m_previousPosition = {position.x, 0.0f, position.z};
    m_offset = 0.0f;
}

void aiCameraAccelerator::update(enEntity& entity)
{
    enCamera* record = getRecord();
    if (editorsOpen() || record == nullptr)
        return;

    const geF3v position = entity.get3d().transform.row(3);
    const geF3v moved{position.x - m_previousPosition.x, 0.0f, position.z - m_previousPosition.z};
    const float distance = moved.length();
    geF3v direction;
    if (distance > kMoving)
    {
        direction = normalised(moved);
    }
    else
    {
        // A car at rest has no direction of travel, so the camera's own level view stands in for
        // it.
        direction = viewDirection(record->current);
        direction.y = 0.0f;
    }

    const float speed = kStepsPerSecond * distance;
    float sum = 0.0f;
    for (float entry : m_speeds)
        sum += entry;
    // The mean covers the 60 steps before this one; the current speed enters the ring only
    // afterwards.
    const float average = sum / static_cast<float>(kHistorySteps);

    m_offset = (speed - average) * distanceMultiplier;
    if (std::fabs(m_offset) < minDistance)
        m_offset = 0.0f;
    // Not std::clamp: a bad maximum from data must not trip its precondition.
    m_offset = std::min(std::max(m_offset, -maxDistance), maxDistance);

    const geF3v placed = record->current.row(3);
    // A positive offset moves the camera back: speed 20 over a mean of 10 gives 9, and 9 * 0.15 =
    // 1.35 units.
    const geF3v camera = placed - direction * m_offset * speedMultiplier;

    // The history advances before the early return, so steps without a shift count too.
    m_previousPosition = {position.x, 0.0f, position.z};
    m_speeds[static_cast<std::size_t>(m_writeIndex)] = speed;
    m_writeIndex = (m_writeIndex + 1) % kHistorySteps;

    if (camera == placed)
        return;
    record->current = cameraLookAt(camera, camera + viewDirection(record->current));
}
