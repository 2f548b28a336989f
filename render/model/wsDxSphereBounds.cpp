/*
 * Places a model-space sphere in the world and asks the current camera whether it is visible.
 */
#include "render/model/wsDxSphereBounds.h"

#include "core/graphics/enCamera.h"
#include "core/geometry/geF44m.h"
#include "framework/entities/en3d.h"
#include "render/frame/wsDxHardware.h"

bool wsDxSphereBounds::isSeen(wsDxHardware& context, geF3v& world) const
{
    // Without a current entity the centre is taken as already in world space.
    world = centre;
    if (const en3d* part = context.currentEn3d())
        transformPointMatrix44(part->getMatrix(), centre, world);
    const enCamera* camera = context.getCamera();
    return camera != nullptr && camera->isSphereVisible(world, radius);
}
