#pragma once

#include "framework/entities/enAI.h"
#include "game/frontend/effects/gaFEEffectRandom.h"

#include <array>
#include <memory>

class gaFEEffect;
class gaFEEffectPool;

// The menus' animated background: up to nine effects at once, drawn with a
// pool of 320 entities made at start; when one ends, an effect of a kind
// drawn by weight (line 0.6, swirl 0.5, numbers 0.035, zoom 0.05, grid 0.6)
// takes its slot in the next update. It runs only while
// "Frontend/ShowEffects" holds, which screen controllers clear while the
// screen changes: the shapes then vanish and the effects wait where they
// are. On the entity "Frontend" it outlives every screen; its destroy kills
// entity group 1.
class gaFEEffectsMain : public enAI
{
public:
    static constexpr const char* kClassName = "gaFEEffectsMain";
    static constexpr int kSlotCount = 9;
    // Cumulative weights of line, swirl, numbers, zoom; grid up to the total.
    static constexpr std::array<float, 4> kThresholds = {0.6f, 1.1f, 1.135f, 1.185f};
    static constexpr float kTotalWeight = 1.785f;

    gaFEEffectsMain();
    ~gaFEEffectsMain() override;

    std::unique_ptr<enAI> create() const override;
    void start(enEntity& entity) override;
    void update(enEntity& entity) override;

    // A new effect of a kind drawn by weight.
    std::unique_ptr<gaFEEffect> chooseEffect(gaFEEffectPool& pool);
    // One update of every slot, filling the empty ones first.
    void runEffects();

    // For tests: the random sources, before start.
    void setRandom(std::unique_ptr<gaFEEffectRandom> random) { m_random = std::move(random); }
    gaFEEffectPool* getPool() const { return m_pool.get(); }
    gaFEEffect* getSlot(int slot) const { return m_slots[static_cast<std::size_t>(slot)].get(); }

private:
    std::unique_ptr<gaFEEffectRandom> m_random = std::make_unique<gaFEEffectRandom>();
    std::unique_ptr<gaFEEffectPool> m_pool;
    std::array<std::unique_ptr<gaFEEffect>, kSlotCount> m_slots;
};
