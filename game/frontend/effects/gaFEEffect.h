#pragma once

#include "core/geometry/geF3v.h"
#include "game/frontend/effects/gaFEEffectPool.h"

#include <cstdint>

class enEntity;
class gaFEEffectRandom;

// One background effect of the menus: it takes its shapes from the pool when
// made, moves and fades them once per update (30 a second), says when it is
// over and gives its shapes back when deleted. All shapes are white; only
// alpha, place, size and turn change, in the 640 x 480 frontend space.
class gaFEEffect
{
public:
    gaFEEffect(gaFEEffectPool& pool, gaFEEffectRandom& random) : m_pool(pool), m_random(random) {}
    virtual ~gaFEEffect() = default;

    gaFEEffect(const gaFEEffect&) = delete;
    gaFEEffect& operator=(const gaFEEffect&) = delete;

    virtual void update() = 0;
    virtual bool isFinished() const = 0;

    const gaFEEntityList& entities() const { return m_entities; }
    std::int32_t getUpdateCount() const { return m_updates; }

    // Interpolation on for the list's shapes: from its second frame an
    // effect's shapes move smoothly, never from a pose of an earlier effect.
    static void markEntities(const gaFEEntityList& list);
    // Shows the shape, white at the alpha, with its axes, z scale and place.
    static void place(enEntity* entity, float alpha, const geF3v& xAxis, const geF3v& yAxis, float zScale,
                      const geF3v& position);

protected:
    // Marks the list in the second update, then counts the update.
    void countUpdate(const gaFEEntityList& list);
    // Gives the effect's own list back and empties it.
    void releaseAll(gaFEEffectPool::Kind kind);

    gaFEEffectPool& m_pool;
    gaFEEffectRandom& m_random;
    gaFEEntityList m_entities;
    std::int32_t m_updates = 0;
};
