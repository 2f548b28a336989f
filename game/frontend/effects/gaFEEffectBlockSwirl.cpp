/*
 * Draws a trail of faint blocks that swings through a centre point while each block also circles
 * on a small ellipse. The constructor picks the path, speed, length and life and takes the blocks
 * from the pool; each update poses the trail from the current phase, ripple and envelope and then
 * advances them.
 */
#include "game/frontend/effects/gaFEEffectBlockSwirl.h"

#include "game/frontend/effects/gaFEEffectRandom.h"

#include <cmath>

namespace
{
constexpr float kPi = 3.14159265f;
constexpr float kTwoPi = 2.0f * kPi;
constexpr float kBlockScale = 0.3f;
constexpr float kWideSwingChance = 0.75f;
constexpr float kWideAlong = 0.066f;
constexpr float kWideAcross = 0.66f;
constexpr float kNarrowAlong = 0.266f;
constexpr float kNarrowAcross = 0.0133f;
constexpr float kRippleStep = 0.09f; // radians per update
constexpr float kBlockSwirlBrightest = 0.1f;
} // namespace

gaFEEffectBlockSwirl::gaFEEffectBlockSwirl(gaFEEffectPool& pool, gaFEEffectRandom& random) : gaFEEffect(pool, random)
{
    m_centre.y = static_cast<float>(random.getIntRange(-240, 240) + 240);
    m_centre.x = static_cast<float>(random.getIntRange(-320, 320) + 320);
    const float phi = random.getFloatRange(0.0f, kTwoPi);
    const float sinPhi = std::sin(phi);
    const float cosPhi = std::cos(phi);
    if (random.coinFlip())
    {
        // Half of the swirls, by the coin, turn their blocks to line up with the swing; the others
        // stay upright.
        m_xAxis = geF3v(kBlockScale * sinPhi, kBlockScale * cosPhi, 0.0f);
        m_yAxis = geF3v(-kBlockScale * cosPhi, kBlockScale * sinPhi, 0.0f);
    }
    else
    {
        m_xAxis = geF3v(kBlockScale, 0.0f, 0.0f);
        m_yAxis = geF3v(0.0f, kBlockScale, 0.0f);
    }
    const float reach = random.getFloatRange(60.0f, 160.0f);
    m_swing = geF3v(reach * sinPhi, reach * cosPhi, 0.0f);
    const bool wide = random.getFloat() >= kWideSwingChance;
    // With a reach of 100, a wide ellipse measures 6.6 along the swing and 66 across it; a narrow
    // one 26.6 and 1.33, almost a line.
    m_ellipse1 = m_swing * (wide ? kWideAlong : kNarrowAlong);
    m_ellipse2 = geF3v(-reach * cosPhi, reach * sinPhi, 0.0f) * (wide ? kWideAcross : kNarrowAcross);

    m_angularSpeed = random.getFloatRange(0.01f, 0.06f);
    m_trailStep = -random.skewedFloat(0.2f, 1.0f);
    m_phase = random.getFloatRange(0.0f, kTwoPi);
    m_count = random.skewedInt(1, 30);
    // The life is half a swing: a speed of 0.01 gives 314 updates, 0.06 gives 52. The envelope
    // falls by 2 over that time.
    m_life = static_cast<std::int32_t>(kPi / m_angularSpeed);
    m_envelopeStep = m_life > 0 ? -2.0f / static_cast<float>(m_life) : 0.0f;
    m_pool.acquire(gaFEEffectPool::kBlock, m_count, m_entities);
}

gaFEEffectBlockSwirl::~gaFEEffectBlockSwirl()
{
    releaseAll(gaFEEffectPool::kBlock);
}

float gaFEEffectBlockSwirl::getBrightness() const
{
    // Brightest, at 0.1, when the envelope passes 0, and dark at 1 and -1.
    return (1.0f - std::fabs(m_envelope)) * kBlockSwirlBrightest;
}

void gaFEEffectBlockSwirl::update()
{
    const geF3v head = m_centre + m_swing * std::sin(m_phase);
    m_phase += m_angularSpeed;
    const float brightness = getBrightness();
    const float count = static_cast<float>(m_count);
    // Stops at the first empty reference, which leaves a shorter trail.
    for (std::int32_t i = 0; i < m_count && m_entities[static_cast<std::size_t>(i)]; ++i)
    {
        // The step is negative, so later blocks lag: at -0.5, block 3 is 1.5 radians behind the
        // head.
        const float at = m_ripple + static_cast<float>(i) * m_trailStep;
        // Fades evenly along the trail: four blocks at brightness 0.1 get 0.1, 0.075, 0.05 and
        // 0.025.
        const float alpha = brightness - static_cast<float>(i) * brightness / count;
        place(m_entities[static_cast<std::size_t>(i)].get(), alpha, m_xAxis, m_yAxis, kBlockScale,
              head + m_ellipse1 * std::sin(at) + m_ellipse2 * std::cos(at));
    }
    countUpdate(m_entities);
    --m_life;
    m_ripple += kRippleStep;
    m_envelope += m_envelopeStep;
}
