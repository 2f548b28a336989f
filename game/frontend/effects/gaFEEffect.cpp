/*
 * Shared steps for the menu effects: showing and posing a shape, switching on its interpolation
 * and returning shapes to the pool. A derived effect places its shapes and then calls
 * countUpdate() once per update.
 */
#include "game/frontend/effects/gaFEEffect.h"

#include "framework/entities/en2d.h"
#include "framework/entities/enEntity.h"

void gaFEEffect::markEntities(const gaFEEntityList& list)
{
    for (const enEntityRef& entity : list)
    {
        if (entity && entity->get2d())
            entity->get2d()->flags |= en2d::kInterpolated;
    }
}

void gaFEEffect::place(enEntity* entity, float alpha, const geF3v& xAxis, const geF3v& yAxis, float zScale,
                       const geF3v& position)
{
    en2d* part = entity ? entity->get2d() : nullptr;
    if (!part)
        return;
    part->flags |= en2d::kVisible;
    part->colour = geF4v(1.0f, 1.0f, 1.0f, alpha);
    part->raiseAppearanceRevision();
    part->matrix.setRow(0, xAxis);
    part->matrix.setRow(1, yAxis);
    // Only the z term of row 2 is written; its other terms keep their values.
    part->matrix.m[2][2] = zScale;
    part->matrix.setPosition(position);
}

void gaFEEffect::countUpdate(const gaFEEntityList& list)
{
    // The count is still 1 during the second update, because it rises afterwards.
    if (m_updates == 1)
        markEntities(list);
    ++m_updates;
}

void gaFEEffect::releaseAll(gaFEEffectPool::Kind kind)
{
    m_pool.release(kind, m_entities);
    m_entities.clear();
}
