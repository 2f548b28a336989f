/*
 * Advances an angle by a fixed step per update, keeps it within one turn and writes it as a
 * rotation about y into the entity's transform; both parameters are saved and loaded under the
 * same two keys.
 */
#include "game/race/sky/gaAiCloudScroller.h"

#include "core/xml/enXmlElement.h"
#include "framework/entities/enEntity.h"
#include "core/broker/enParamNode.h"

#include <cmath>

namespace
{
constexpr const char* kAngleKey = "Initial Angle";
constexpr const char* kRateKey = "rotation rate (rads/sec)";
}

std::unique_ptr<enXmlElement> gaAiCloudScroller::writeParams() const
{
    auto element = std::make_unique<enXmlElement>(enName(kClassName));
    enParamNode node(element.get());
    node.setFloat(kAngleKey, angle);
    node.setFloat(kRateKey, rate);
    return element;
}

void gaAiCloudScroller::readParams(enEntity*, const enXmlElement& params)
{
    const enParamNode node(&params);
    node.getFloat(kAngleKey, angle);
    node.getFloat(kRateKey, rate);
}

void gaAiCloudScroller::update(enEntity& entity)
{
    angle += rate * kTick;
    // One correction per update is enough while a step, rate * kTick, stays under a full turn; the
    // default rate gives about 0.0027 rad.
    if (angle > kTurn)
        angle -= kTurn;
    if (angle < 0.0f)
        angle += kTurn;
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    geF44m& m = entity.get3d().transform;
    m = geF44m::identity;
    m.setRow(0, {c, 0.0f, s});
    m.setRow(2, {-s, 0.0f, c});
}
