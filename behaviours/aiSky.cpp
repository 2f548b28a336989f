/*
 * Keeps its entity centred on camera 0 by copying that camera's position at every update.
 */
#include "behaviours/aiSky.h"

#include "core/enCameraManager.h"
#include "framework/enEntity.h"

void aiSky::update(enEntity& entity)
{
    entity.get3d().transform.setPosition(enCameraManager::instance().getCamera(0).current.position());
}
