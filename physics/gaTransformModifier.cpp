/*
 * Hands the entity's current matrix and a previous pose to the renderer's pose blend.
 */
#include "physics/gaTransformModifier.h"

#include "framework/enEntity.h"
#include "render/wsDxPoseBlend.h"

void gaTransformModifier::blend(enEntity& entity, float fraction, const geF44m& previous, geF44m& out)
{
    wsDxBlendPose(previous, entity.get3d().getMatrix(), fraction, out);
}
