/*
 * Circles an entity by keeping an angle and turning it into an x and z offset from the centre,
 * leaving y alone.
 */
#include "behaviours/scene/aiCircle.h"

#include "core/broker/enParamNode.h"
#include "core/xml/enXmlElement.h"
#include "framework/entities/enEntity.h"

#include <cmath>

namespace
{
constexpr const char* kAngleKey = "AngleInc";
constexpr const char* kRadiusKey = "Radius";
constexpr float kTwoPi = 6.2831855f;
}

std::unique_ptr<enXmlElement> aiCircle::writeParams() const
{
    auto element = std::make_unique<enXmlElement>(enName(kClassName));
    enParamNode node(element.get());
    node.setFloat(kAngleKey, angleStep);
    node.setFloat(kRadiusKey, radius);
    return element;
}

void aiCircle::readParams(enEntity*, const enXmlElement& params)
{
    const enParamNode node(&params);
    node.getFloat(kAngleKey, angleStep);
    node.getFloat(kRadiusKey, radius);
}

void aiCircle::update(enEntity& entity)
{
    m_angle += angleStep;
    if (m_angle >= kTwoPi)
        m_angle -= kTwoPi;
    const float dx = radius * std::sin(m_angle);
    const float dz = -radius * std::cos(m_angle);
    geF44m& transform = entity.get3d().transform;
    // Only the change since the last offset is added, which keeps movement made by others. The
    // stored offset starts at (0, 0), so with radius 1 the first update shifts the entity by
    // almost -1 in z, onto the circle.
    transform.m[3][0] += dx - m_offsetX;
    transform.m[3][2] += dz - m_offsetZ;
    m_offsetX = dx;
    m_offsetZ = dz;
}
