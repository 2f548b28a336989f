/*
 * Rebuilds the entity's whole matrix from an angle kept in degrees, so any scale, tilt or position
 * it had is replaced on each update.
 */
#include "behaviours/scene/aiRotator.h"

#include "framework/entities/enEntity.h"

#include <cmath>

namespace
{
constexpr float kRadiansPerDegree = 0.017453292f;
}

void aiRotator::update(enEntity& entity)
{
    m_angle += kStep;
    const float c = std::cos(m_angle * kRadiansPerDegree);
    const float s = std::sin(m_angle * kRadiansPerDegree);
    geF44m& m = entity.get3d().transform;
    m = geF44m::identity;
    m.setRow(0, {c, 0.0f, -s});
    m.setRow(2, {s, 0.0f, c});
    m.setPosition(m_position);
}
