/*
 * Creates a second entity whose test camera starts at the top of the model's bounding sphere;
 * without bounds, nothing is created.
 */
#include "game/race/testers/gaTestTexturesAi.h"

#include "behaviours/cameras/aiTestCamera.h"
#include "framework/entities/en3d.h"
#include "framework/entities/enEntity.h"
#include "render/model/wsDxModelBounds.h"

void gaTestTexturesAi::start(enEntity& entity)
{
    const wsDxModelBounds* bounds = entity.get3d().getBounds();
    if (!bounds)
        return;
    auto* viewer = new enEntity; // the entity manager owns it
    // Centre y 2 and radius 4 give height 6.
    viewer->get3d().transform.setPosition(
        {bounds->centre.x, bounds->centre.y + bounds->radius, bounds->centre.z});
    auto camera = std::make_unique<aiTestCamera>();
    camera->speed = kCameraSpeed;
    viewer->setAI(0, std::move(camera));
}
