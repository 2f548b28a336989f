/*
 * Empties the world, then builds the scene in it: one model entity that carries the camera's
 * behaviour.
 */
#include "editor/commands/wsMainCmdPelmar.h"

#include "behaviours/cameras/aiTestCamera.h"
#include "core/graphics/enCameraManager.h"
#include "framework/entities/enEntity.h"
#include "framework/scene/enWorldReset.h"

#include <memory>

namespace
{

constexpr int kMainCmdPelmarCameraSlot = 3;

} // namespace

bool wsMainCmdPelmar::run()
{
    // Comes before the entity is made, so that the reset cannot take the new figure with it.
    resetWorld();
    auto* figure = new enEntity; // joins the entity manager, which owns it
    figure->get3d().setModelName(enName(kModel));
    enCameraManager::instance().getCamera(0).dolly(kCameraDolly);
    figure->setAI(kMainCmdPelmarCameraSlot, std::make_unique<aiTestCamera>());
    return true;
}
