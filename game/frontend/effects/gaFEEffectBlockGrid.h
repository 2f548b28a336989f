#pragma once

#include "game/frontend/effects/gaFEEffect.h"

#include <vector>

// A drifting grid of 1 to 8 by 1 to 8 blocks whose cells fade in and out on
// their own, each level wandering between -1.8 and 1 (shown above 0); the
// whole grid fades in over its first 30 updates and out over its last 30.
// Lives 60 to 240 updates.
class gaFEEffectBlockGrid : public gaFEEffect
{
public:
    static constexpr float kLowestLevel = -1.8f;
    static constexpr float kHighestLevel = 1.0f;

    gaFEEffectBlockGrid(gaFEEffectPool& pool, gaFEEffectRandom& random);
    ~gaFEEffectBlockGrid() override;

    void update() override;
    bool isFinished() const override { return m_remaining <= 0; }

    std::int32_t getColumns() const { return m_columns; }
    std::int32_t getRows() const { return m_rows; }
    std::int32_t getLife() const { return m_life; }
    // Cell levels, column + row × columns.
    const std::vector<float>& levels() const { return m_levels; }
    // The fade of the coming update, 0 to 1.
    float envelope() const;

private:
    std::int32_t m_columns = 0;
    std::int32_t m_rows = 0;
    std::vector<float> m_levels;
    std::vector<float> m_rates; // level per update
    std::int32_t m_life = 0;    // updates
    std::int32_t m_remaining = 0;
    float m_scale = 0.0f;
    float m_spacing = 0.0f; // 2D units
    geF3v m_centre;
    geF3v m_drift; // 2D units per update
};
