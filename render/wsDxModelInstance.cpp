/*
 * Mixes an entity's pose of the last step with its current one into the world matrix; rememberPose
 * has to run before the part's matrix moves on, or the blend has no earlier pose to start from.
 */
#include "render/wsDxModelInstance.h"

#include "framework/en3d.h"
#include "framework/enEntity.h"
#include "render/wsDxPoseBlend.h"

wsDxModelInstance::wsDxModelInstance(bool fog) : fogAllowed(fog ? 1 : 0)
{
}

void wsDxModelInstance::rememberPose(enEntity& entity)
{
    previousPose = entity.get3d().getMatrix();
}

void wsDxModelInstance::interpolate(enEntity& entity, float blend)
{
    const en3d& part = entity.get3d();
    fraction = blend;
    // Tested before the callback, so a part without this flag never has its callback run.
    if ((part.flags & en3d::kInterpolated) == 0)
    {
        world = part.getMatrix();
        return;
    }
    if (en3d::InterpolationCallback* callback = part.getInterpolationCallback())
    {
        callback->blend(entity, blend, previousPose, world);
        return;
    }
    wsDxBlendPose(previousPose, part.getMatrix(), blend, world);
}
