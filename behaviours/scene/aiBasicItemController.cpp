/*
 * Poses an entity's 3D part from an aiItemMotion, which holds position, angles and scale between
 * updates. The entity's own position is read once, by setUp; after that each update overwrites the
 * transform, so other movement of the entity is lost.
 */
#include "behaviours/scene/aiBasicItemController.h"

#include "core/broker/enParamNode.h"
#include "core/xml/enXmlElement.h"
#include "framework/entities/enEntity.h"

namespace
{
constexpr const char* kProjectionKey = "Projection";
constexpr const char* kStartingRotationKey = "Starting Rotation";
}

std::unique_ptr<enXmlElement> aiBasicItemController::writeParams() const
{
    auto element = std::make_unique<enXmlElement>(enName(kClassName));
    enParamNode node(element.get());
    node.setBool(kProjectionKey, projection);
    node.setVector3(kStartingRotationKey, startingRotation);
    motion.write(node);
    return element;
}

void aiBasicItemController::readParams(enEntity*, const enXmlElement& params)
{
    const enParamNode node(&params);
    node.getBool(kProjectionKey, projection);
    node.getVector3(kStartingRotationKey, startingRotation);
    motion.read(node);
}

void aiBasicItemController::setUp(enEntity& entity)
{
    motion.setUp(entity.get3d().transform.position());
}

void aiBasicItemController::update(enEntity& entity)
{
    if (!motion.started)
        setUp(entity);
    en3d& part = entity.get3d();
    part.flags = projection ? part.flags & ~en3d::kNoProjection : part.flags | en3d::kNoProjection;
    // This replaces the whole matrix, translation included, so the position has to be set after
    // it.
    part.transform = motion.rotationMatrix();
    part.transform.setPosition(motion.movingPoint);
    // Advancing last lets the first update show the starting pose before anything has moved.
    motion.advance();
}
