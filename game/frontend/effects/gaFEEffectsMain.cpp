/*
 * Runs a fixed set of effect slots over one shared pool. start makes the pool, and each update
 * either runs the slots or hides all shapes, leaving the effects' state untouched. Effects refer
 * to the pool and give their shapes back to it when deleted, so slots are emptied before the pool
 * is replaced or deleted.
 */
#include "game/frontend/effects/gaFEEffectsMain.h"

#include "framework/entities/enEntityManager.h"
#include "game/frontend/effects/gaFEEffect.h"
#include "game/frontend/effects/gaFEEffectBlockGrid.h"
#include "game/frontend/effects/gaFEEffectBlockSwirl.h"
#include "game/frontend/effects/gaFEEffectNumbers.h"
#include "game/frontend/effects/gaFEEffectPool.h"
#include "game/frontend/effects/gaFEEffectSquareLine.h"
#include "game/frontend/effects/gaFEEffectSquareZoom.h"
#include "game/race/data/gaFrontendSettings.h"

gaFEEffectsMain::gaFEEffectsMain() : enAI(enName(kClassName))
{
}

gaFEEffectsMain::~gaFEEffectsMain()
{
    // The effects give their shapes back first, so the pool kills them all.
    for (auto& slot : m_slots)
        slot.reset();
    // Without a start there is no pool, and the group is left alone.
    if (!m_pool)
        return;
    m_pool.reset();
    enEntityManager::instance().killGroup(gaFEEffectPool::kGroup);
}

std::unique_ptr<enAI> gaFEEffectsMain::create() const
{
    return std::make_unique<gaFEEffectsMain>();
}

void gaFEEffectsMain::start(enEntity&)
{
    for (auto& slot : m_slots)
        slot.reset();
    m_pool = std::make_unique<gaFEEffectPool>();
}

void gaFEEffectsMain::update(enEntity&)
{
    if (!m_pool)
        return;
    if (gaFrontendSettings::instance().getShowEffects())
        runEffects();
    else
        m_pool->hideAll();
}

void gaFEEffectsMain::runEffects()
{
    for (auto& slot : m_slots)
    {
        if (!slot)
            slot = chooseEffect(*m_pool);
        // A new effect gets its first update at once, even one that was finished on construction,
        // before the check below can remove it.
        slot->update();
        if (slot->isFinished())
            slot.reset();
    }
}

std::unique_ptr<gaFEEffect> gaFEEffectsMain::chooseEffect(gaFEEffectPool& pool)
{
    gaFEEffectRandom& random = *m_random;
    const float x = random.getFloatRange(0.0f, kTotalWeight);
    // The thresholds must ascend, as the first one above x wins: 1.12 passes 0.6 and 1.1 and gives
    // numbers, 1.15 gives a zoom.
    if (x < kThresholds[0])
        return std::make_unique<gaFEEffectSquareLine>(pool, random);
    if (x < kThresholds[1])
        return std::make_unique<gaFEEffectBlockSwirl>(pool, random);
    if (x < kThresholds[2])
        return std::make_unique<gaFEEffectNumbers>(pool, random);
    if (x < kThresholds[3])
        return std::make_unique<gaFEEffectSquareZoom>(pool, random);
    return std::make_unique<gaFEEffectBlockGrid>(pool, random);
}
