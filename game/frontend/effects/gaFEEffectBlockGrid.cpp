/*
 * Runs a grid of blocks that drifts across the menu background while each cell brightens and
 * darkens at its own rate. The constructor draws all the random values and takes one shape per
 * cell; each update poses the cells, moves their levels on, then shifts the grid and counts its
 * life down. The destructor gives the shapes back.
 */
#include "game/frontend/effects/gaFEEffectBlockGrid.h"

#include "framework/entities/en2d.h"
#include "framework/entities/enEntity.h"
#include "game/frontend/effects/gaFEEffectRandom.h"

#include <algorithm>

namespace
{
constexpr std::int32_t kFadeUpdates = 30;
constexpr float kBrightest = 0.3f;
constexpr float kFastestRate = 0.05f; // level per update
} // namespace

gaFEEffectBlockGrid::gaFEEffectBlockGrid(gaFEEffectPool& pool, gaFEEffectRandom& random) : gaFEEffect(pool, random)
{
    const float depth = random.getFloatRange(20.0f, 100.0f);
    m_centre.y = random.getFloatRange(0.0f, 480.0f);
    m_centre.x = random.getFloatRange(0.0f, 640.0f);
    // The upper bound is excluded, so 9 gives at most 8 columns; the same holds for the rows and
    // the life.
    m_columns = random.getIntRange(1, 9);
    m_rows = random.getIntRange(1, 9);
    const std::size_t cells = static_cast<std::size_t>(m_columns * m_rows);
    m_levels.resize(cells);
    m_rates.resize(cells);
    for (std::size_t cell = cells; cell-- > 0;)
    {
        m_levels[cell] = random.getFloatRange(kLowestLevel, kHighestLevel);
        m_rates[cell] = random.getFloatRange(-kFastestRate, kFastestRate);
    }
    m_life = random.getIntRange(60, 241);
    m_remaining = m_life;
    // One depth sets size, spacing and drift together, so near grids look larger and move faster:
    // depth 20 gives scale 0.5 and spacing 50, depth 100 gives 0.1 and 10.
    m_scale = 10.0f / depth;
    m_spacing = 1000.0f / depth;
    m_drift.y = random.getFloatRange(-40.0f, 40.0f) / depth;
    m_drift.x = random.getFloatRange(-40.0f, 40.0f) / depth;
    m_pool.acquire(gaFEEffectPool::kBlock, m_columns * m_rows, m_entities);
}

gaFEEffectBlockGrid::~gaFEEffectBlockGrid()
{
    releaseAll(gaFEEffectPool::kBlock);
}

float gaFEEffectBlockGrid::envelope() const
{
    // With 15 updates left the fade is 0.5. A life is at least 60 updates, so the two fades of 30
    // never overlap.
    if (m_remaining < kFadeUpdates)
        return static_cast<float>(m_remaining) / kFadeUpdates;
    if (m_life - m_remaining < kFadeUpdates)
        return static_cast<float>(m_life - m_remaining) / kFadeUpdates;
    return 1.0f;
}

void gaFEEffectBlockGrid::update()
{
    if (isFinished())
        return;
    const float fade = envelope();
    const float left = m_centre.x - static_cast<float>(m_columns) * m_spacing / 2.0f;
    const float bottom = m_centre.y - static_cast<float>(m_rows) * m_spacing / 2.0f;
    const geF3v xAxis(m_scale, 0.0f, 0.0f);
    const geF3v yAxis(0.0f, m_scale, 0.0f);
    for (std::int32_t i = m_columns - 1; i >= 0; --i)
    {
        const float x = left + static_cast<float>(m_columns - 1 - i) * m_spacing;
        for (std::int32_t j = m_rows - 1; j >= 0; --j)
        {
            const geF3v at(x, bottom + static_cast<float>(m_rows - 1 - j) * m_spacing, m_centre.z);
            // Levels are stored row by row but shapes column by column. In a grid of 2 columns and
            // 3 rows, i = 1 and j = 0 use level 1 and shape 3.
            float& level = m_levels[static_cast<std::size_t>(i + j * m_columns)];
            float& rate = m_rates[static_cast<std::size_t>(i + j * m_columns)];
            enEntity* entity = m_entities[static_cast<std::size_t>(j + i * m_rows)].get();
            const float shown = std::min(level, kHighestLevel);
            if (shown > 0.0f)
            {
                place(entity, shown * fade * kBrightest, xAxis, yAxis, m_scale, at);
            }
            else if (en2d* part = entity ? entity->get2d() : nullptr)
            {
                // A dark cell is hidden but still moved with the grid, so its position is current
                // when it lights up again.
                part->colour = geF4v(1.0f, 1.0f, 1.0f, 0.0f);
                part->raiseAppearanceRevision();
                part->matrix.setPosition(at);
                part->flags = static_cast<std::uint8_t>(part->flags & ~en2d::kVisible);
            }
            level += rate;
            if (level < kLowestLevel)
            {
                // At a limit the new rate points back inside: 0.98 + 0.05 passes 1, so the level
                // becomes 1 and the next rate lies between -0.05 and 0.
                level = kLowestLevel;
                rate = m_random.getFloatRange(0.0f, kFastestRate);
            }
            else if (level > kHighestLevel)
            {
                level = kHighestLevel;
                rate = m_random.getFloatRange(-kFastestRate, 0.0f);
            }
        }
    }
    countUpdate(m_entities);
    // Moved after drawing, so the first update shows the grid at its drawn centre.
    m_centre += m_drift;
    --m_remaining;
}
