/*
 * Moves an entity up and down by steps, tracking the height in a field of its own so that the
 * entity's starting y does not matter.
 */
#include "behaviours/scene/aiBounce.h"

#include "core/broker/enParamNode.h"
#include "core/xml/enXmlElement.h"
#include "framework/entities/enEntity.h"

namespace
{
constexpr const char* kAiBounceSpeedKey = "Speed";
constexpr const char* kMaxHeightKey = "MaxHeight";
}

std::unique_ptr<enXmlElement> aiBounce::writeParams() const
{
    auto element = std::make_unique<enXmlElement>(enName(kClassName));
    enParamNode node(element.get());
    node.setFloat(kAiBounceSpeedKey, speed);
    node.setFloat(kMaxHeightKey, maxHeight);
    return element;
}

void aiBounce::readParams(enEntity*, const enXmlElement& params)
{
    const enParamNode node(&params);
    node.getFloat(kAiBounceSpeedKey, speed);
    node.getFloat(kMaxHeightKey, maxHeight);
}

void aiBounce::update(enEntity& entity)
{
    // The turn is decided before the entity moves: with speed 1 and maxHeight 3, height reaches 4,
    // speed becomes -1 and the entity already goes down 1.
    height += speed;
    if (height > maxHeight || height < 0.0f)
        speed = -speed;
    entity.get3d().transform.m[3][1] += speed;
}
