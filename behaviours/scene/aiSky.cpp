/*
 * Copies camera 0's position into the entity's transform on each update.
 */
#include "behaviours/scene/aiSky.h"

#include "core/graphics/enCameraManager.h"
#include "framework/entities/enEntity.h"

void aiSky::update(enEntity& entity)
{
    entity.get3d().transform.setPosition(enCameraManager::instance().getCamera(0).current.position());
}
