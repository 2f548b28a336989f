/*
 * Blends an entity's previous matrix towards its current one by the fraction, into out.
 */
#include "physics/simulation/gaTransformModifier.h"

#include "framework/entities/enEntity.h"
#include "render/model/wsDxPoseBlend.h"

void gaTransformModifier::blend(enEntity& entity, float fraction, const geF44m& previous, geF44m& out)
{
    wsDxBlendPose(previous, entity.get3d().getMatrix(), fraction, out);
}
