/*
 * Chooses between one strip and a pair, then passes each update on to the strips. The strips own
 * their digits and return them when the effect is deleted, so one that ends early keeps its digits
 * until the other is done too.
 */
#include "game/frontend/effects/gaFEEffectNumbers.h"

#include "game/frontend/effects/gaFEEffectRandom.h"

namespace
{
constexpr float kPairSideBySide = 0.1f; // largest offset of the second strip's fraction
}

gaFEEffectNumbers::gaFEEffectNumbers(gaFEEffectPool& pool, gaFEEffectRandom& random) : gaFEEffect(pool, random)
{
    if (random.coinFlip())
    {
        const bool horizontal = random.coinFlip();
        const bool forward = random.coinFlip();
        const float depth = random.getFloatRange(4.0f, 10.0f);
        const float fraction = random.getFloatRange(0.0f, 1.0f);
        m_strips.push_back(std::make_unique<gaFEEffectNumberStrip>(pool, random, horizontal, forward, depth, fraction));
        return;
    }
    const bool horizontal = random.coinFlip();
    const bool forward = random.coinFlip();
    const float nearDepth = random.getFloatRange(4.0f, 6.0f);
    const float fraction = random.getFloatRange(0.0f, 1.0f);
    m_strips.push_back(std::make_unique<gaFEEffectNumberStrip>(pool, random, horizontal, forward, nearDepth, fraction));
    // Drawn after the first strip has made its own draws, so a scripted sequence must hold those
    // in between.
    const float farDepth = random.getFloatRange(8.0f, 10.0f);
    const float offset = random.getFloatRange(0.0f, kPairSideBySide);
    // Moving towards the middle keeps the fraction within 0 to 1: 0.95 with an offset of 0.1
    // becomes 0.85, and 0.05 becomes 0.15.
    const float beside = fraction >= 0.5f ? fraction - offset : fraction + offset;
    m_strips.push_back(std::make_unique<gaFEEffectNumberStrip>(pool, random, horizontal, !forward, farDepth, beside));
}

void gaFEEffectNumbers::update()
{
    for (auto& strip : m_strips)
        strip->update();
    ++m_updates;
}

bool gaFEEffectNumbers::isFinished() const
{
    for (const auto& strip : m_strips)
    {
        if (!strip->isFinished())
            return false;
    }
    return true;
}
