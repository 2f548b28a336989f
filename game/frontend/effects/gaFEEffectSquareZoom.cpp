/*
 * Keeps depth and angle for the first square, the farthest, and derives the others from it in each
 * update, every next one 3 nearer and turned further back. Scale goes with 1 / depth, so squares
 * swell quickly near the end. The effect ends when the first square reaches the end depth.
 */
#include "game/frontend/effects/gaFEEffectSquareZoom.h"

#include "game/frontend/effects/gaFEEffectRandom.h"

#include <cmath>

namespace
{
constexpr float kSquareZoomTwoPi = 6.28318531f;
constexpr float kQuarterTurn = 1.57079633f;
constexpr float kDepthStep = -1.16f;   // per update
constexpr float kAngleStep = 0.06f;    // radians per update
constexpr float kSquareGap = 3.0f;     // depth between squares
constexpr float kSizeAtDepth1 = 21.875f; // scale times depth
constexpr float kAlphaAtStart = 0.25f;
} // namespace

gaFEEffectSquareZoom::gaFEEffectSquareZoom(gaFEEffectPool& pool, gaFEEffectRandom& random) : gaFEEffect(pool, random)
{
    // Both coordinates in 0 to 480: the zoom keeps off the right of the screen.
    m_centre.y = random.getFloatRange(0.0f, 480.0f);
    m_centre.x = random.getFloatRange(0.0f, 480.0f);
    m_startDepth = random.getFloatRange(-33.0f, 33.0f) + 100.0f;
    m_depth = m_startDepth;
    m_angle = random.getFloatRange(0.0f, kQuarterTurn);
    m_count = random.getIntRange(2, 11);
    m_pool.acquire(gaFEEffectPool::kSquare, m_count, m_entities);
    m_spacing = random.getFloatRange(8.0f, 12.5f);
}

gaFEEffectSquareZoom::~gaFEEffectSquareZoom()
{
    releaseAll(gaFEEffectPool::kSquare);
}

void gaFEEffectSquareZoom::setStartDepth(float depth)
{
    // Brightness is measured against the start depth, so both must change together for the zoom to
    // begin at 0.25.
    m_startDepth = depth;
    m_depth = depth;
}

void gaFEEffectSquareZoom::update()
{
    float depth = m_depth;
    float angle = m_angle;
    // Nearer squares pass the end depth first; the loop stops there, before the scale divides by a
    // depth of zero or less.
    for (std::int32_t i = 0; i < m_count && depth > kEndDepth; ++i)
    {
        const float turn = std::fmod(angle, kSquareZoomTwoPi);
        const float k = kSizeAtDepth1 / depth;
        const float c = k * std::cos(turn);
        const float s = k * std::sin(turn);
        place(m_entities[static_cast<std::size_t>(i)].get(), kAlphaAtStart * depth / m_startDepth, geF3v(c, s, 0.0f),
              geF3v(-s, c, 0.0f), k, m_centre);
        depth -= kSquareGap;
        // The turn grows as depth shrinks: a spacing of 10 gives 0.2 radians at depth 50 but 2 at
        // depth 5.
        if (depth > kEndDepth)
            angle -= m_spacing / depth;
    }
    countUpdate(m_entities);
    m_depth += kDepthStep;
    m_angle += kAngleStep;
}
