/*
 * Places one wheel of the ghost car straight from the recorded drive, without reading the car
 * entity's transform. The constructor copies the recorded car's dimensions, and each update
 * advances the wheel's own clock, samples the drive there and builds position and orientation from
 * the sample. The clock starts at the ghost car's start time and uses its step, and must stay
 * equal to the car's or the wheels would drift off the body.
 */
#include "game/race/ghost/gaWheelSplinePlaybackAI.h"

#include "core/broker/enBroker.h"
#include "framework/entities/en3d.h"
#include "framework/entities/enEntity.h"
#include "game/race/ghost/gaSplineManager.h"
#include "game/race/ghost/gaVehicleSplinePlaybackAI.h"

#include <algorithm>
#include <numbers>

namespace
{
const geF3v kVertical{0.0f, 1.0f, 0.0f};

// The axis is given in the space of the orientation's rows, so a row of the matrix itself can
// serve as axis.
geF44m turned(const geF44m& orientation, const geF3v& axis, float angle)
{
    geF44m rotation;
    rotation.setRotation(axis, angle);
    geF44m result;
    geF44m::mul(orientation, rotation, result);
    return result;
}
} // namespace

gaWheelSplinePlaybackAI::gaWheelSplinePlaybackAI(std::int32_t ghost, std::int32_t wheel)
    : enAI(enName(kClassName)), m_ghost(ghost), m_wheel(wheel), m_time(gaVehicleSplinePlaybackAI::kStartTime)
{
    gaSplineManager& manager = gaSplineManager::instance();
    if (manager.playbackCount() == 0)
        return;
    const gaSplineRecord& record = manager.getPlaybackRecord(ghost);
    m_wheelBase = record.wheelBase;
    m_frontRideHeight = record.frontRideHeight;
    m_rearRideHeight = record.rearRideHeight;
    m_frontTrackWidth = record.frontTrackWidth;
    m_rearTrackWidth = record.rearTrackWidth;
    m_frontMaxDroop = record.frontMaxDroop;
}

void gaWheelSplinePlaybackAI::update(enEntity& entity)
{
    gaSplineManager& manager = gaSplineManager::instance();
    if (m_ghost < 0 || static_cast<std::size_t>(m_ghost) >= manager.playbackCount())
        return; // the ghosts were cleared under the race
    if (!enBroker::instance().getBool(enName("Race/Car0/StartLock")))
        m_time += gaVehicleSplinePlaybackAI::kStep;
    const gaSplineSample sample = manager.getPlaybackSpline(m_ghost).evaluate(m_time);

    // Wheels 0 and 1 are front, 2 and 3 rear; odd ones lie on the positive side of row 0.
    const bool front = m_wheel < 2;
    const bool positiveSide = m_wheel % 2 == 1;
    const float along = front ? m_wheelBase / 2.0f : -m_wheelBase / 2.0f;
    const float track = front ? m_frontTrackWidth : m_rearTrackWidth;
    const float side = positiveSide ? track / 2.0f : -track / 2.0f;
    const float rideHeight = front ? m_frontRideHeight : m_rearRideHeight;
    // The front droop limit bounds the rear wheels too: offset -0.5 with limit 0.2 counts as -0.2.
    const float height = -rideHeight + std::max(sample.suspension(m_wheel), -m_frontMaxDroop);
    const geF3v position = sample.position() + sample.row(2) * along + sample.row(0) * side + sample.row(1) * height;

    geF44m orientation = geF44m::identity;
    for (int i = 0; i < 3; ++i)
        orientation.setRow(i, sample.row(i));
    if (front)
        orientation = turned(orientation, kVertical, -sample.steering());
    // Row 0 is read after the steering turn, so a steered wheel spins about its turned axle.
    orientation = turned(orientation, orientation.row(0), sample.spin(m_wheel));
    if (positiveSide)
        orientation = turned(orientation, orientation.row(1), std::numbers::pi_v<float>);

    geF44m& transform = entity.get3d().transform;
    transform = orientation;
    transform.m[0][3] = transform.m[1][3] = transform.m[2][3] = 0.0f;
    transform.setRow(3, position);
    transform.m[3][3] = 1.0f;
}
