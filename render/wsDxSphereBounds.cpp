/*
 * Moves a sphere's centre into world space and asks the current camera whether the sphere is
 * visible.
 */
#include "render/wsDxSphereBounds.h"

#include "core/enCamera.h"
#include "core/geF44m.h"
#include "framework/en3d.h"
#include "render/wsDxHardware.h"

bool wsDxSphereBounds::isSeen(wsDxHardware& context, geF3v& world) const
{
    world = centre;
    // Without a current part the centre is used untransformed; the radius is never scaled.
    if (const en3d* part = context.currentEn3d())
        transformPointMatrix44(part->getMatrix(), centre, world);
    const enCamera* camera = context.getCamera();
    return camera != nullptr && camera->isSphereVisible(world, radius);
}
