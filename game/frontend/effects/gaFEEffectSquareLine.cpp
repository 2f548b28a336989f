/*
 * Derives size, speed and spacing from one random depth, lets the crossing helper work out start
 * and travel, and spreads the fade over the resulting life. Each update draws the squares from the
 * head backwards, then advances brightness, position and life. The squares go back to the pool in
 * the destructor.
 */
#include "game/frontend/effects/gaFEEffectSquareLine.h"

#include "game/frontend/effects/gaFEEffectCrossing.h"
#include "game/frontend/effects/gaFEEffectRandom.h"
#include "game/frontend/screens/gaFrontendSharedNames.h"

#include <cmath>

namespace
{
constexpr float kStartAlpha = 0.25f;
constexpr float kEndAlpha = 0.1f;
constexpr float kShapeSide = 64.0f; // 2D units at scale 1
using gaFrontendSharedNames::kScreenWidth;
using gaFrontendSharedNames::kScreenHeight;
} // namespace

gaFEEffectSquareLine::gaFEEffectSquareLine(gaFEEffectPool& pool, gaFEEffectRandom& random) : gaFEEffect(pool, random)
{
    m_count = random.getIntRange(1, 10);
    const float depth = random.getFloatRange(10.0f, 60.0f);
    // Dividing by depth gives the perspective: depth 20 means scale 0.5, speed 5, spacing 50 and a
    // side of 32.
    m_scale = 10.0f / depth;
    m_speed = 100.0f / depth;
    const float spacing = 1000.0f / depth;
    m_size = kShapeSide * m_scale;
    const float low = -m_size / 2.0f;
    const float highX = kScreenWidth + m_size / 2.0f;
    const float highY = kScreenHeight + m_size / 2.0f;

    const bool horizontal = random.coinFlip();
    const bool forward = random.coinFlip();
    const float trailing = static_cast<float>(m_count - 1);
    gaFEEffectCrossing crossing =
        gaFEEffectCrossing::make(horizontal, forward, m_speed, spacing, trailing, low, highX, highY);
    if (horizontal)
        crossing.position.y = random.getFloatRange(low, highY);
    else
        crossing.position.x = random.getFloatRange(low, highX);
    m_position = crossing.position;
    m_velocity = crossing.velocity;
    if (crossing.distance == 0.0f)
    {
        m_finished = true;
        return;
    }
    // Three squares at depth 20 crossing 640 units travel 672 + 100 at 5 per update, which
    // truncates to a life of 154.
    m_life = static_cast<std::int32_t>(crossing.distance / m_speed);
    m_alpha = kStartAlpha;
    // The division needs a life above 0; a shorter crossing keeps the starting brightness.
    m_alphaStep = m_life > 0 ? -(kStartAlpha - kEndAlpha) / static_cast<float>(m_life) : 0.0f;
    m_trail = crossing.trailStep(spacing);
    m_pool.acquire(gaFEEffectPool::kSquare, m_count, m_entities);
}

gaFEEffectSquareLine::~gaFEEffectSquareLine()
{
    releaseAll(gaFEEffectPool::kSquare);
}

void gaFEEffectSquareLine::update()
{
    if (m_finished)
        return;
    const geF3v xAxis(m_scale, 0.0f, 0.0f);
    const geF3v yAxis(0.0f, m_scale, 0.0f);
    for (std::size_t i = 0; i < m_entities.size(); ++i)
        place(m_entities[i].get(), m_alpha, xAxis, yAxis, m_scale, m_position + m_trail * static_cast<float>(i));
    countUpdate(m_entities);
    m_alpha += m_alphaStep;
    m_position += m_velocity;
    --m_life;
    // Ending below 0 rather than at 0 gives one draw more than the life, and that last draw is the
    // one that reaches the end brightness.
    m_finished = m_life < 0;
}
