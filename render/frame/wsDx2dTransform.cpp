/*
 * Gives a 2D part's matrix for drawing between two steps; rememberPose has to run before a step
 * moves the part, so that compute has an older matrix to blend from.
 */
#include "render/frame/wsDx2dTransform.h"

#include "framework/entities/enEntity.h"
#include "render/model/wsDxPoseBlend.h"

void wsDx2dTransform::rememberPose(enEntity& entity)
{
    if (const en2d* part = entity.get2d())
        m_previous = part->matrix;
}

void wsDx2dTransform::compute(const enEntity& entity, float fraction, geF44m& out) const
{
    const en2d* part = entity.get2d();
    if (!part)
    {
        out = geF44m::identity;
        return;
    }
    if (!(part->flags & en2d::kInterpolated))
    {
        out = part->matrix;
        return;
    }
    wsDxBlendPose(m_previous, part->matrix, fraction, out);
}
