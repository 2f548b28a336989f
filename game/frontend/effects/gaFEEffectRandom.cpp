/*
 * Passes range draws to the engine's shared generator, keeps a private state for the plain one,
 * and builds skewed draws from two range draws.
 */
#include "game/frontend/effects/gaFEEffectRandom.h"

#include "core/sim/enRandom.h"

namespace
{
constexpr std::uint32_t kPlainMultiplier = 1103515245u;
constexpr std::uint32_t kPlainIncrement = 12345u;
constexpr std::uint32_t kPlainShift = 16;
constexpr std::uint32_t kPlainMask = 0x7FFFu;
} // namespace

float gaFEEffectRandom::getFloatRange(float a, float b)
{
    return enRandom::instance().getFloatRange(a, b);
}

std::int32_t gaFEEffectRandom::getIntRange(std::int32_t lo, std::int32_t hi)
{
    return enRandom::instance().getIntRange(lo, hi);
}

std::int32_t gaFEEffectRandom::nextPlain()
{
    // Unsigned arithmetic wraps at 32 bits as the generator needs; from state 1 the first result
    // is 16838, a coin flip of false.
    m_plain = m_plain * kPlainMultiplier + kPlainIncrement;
    return static_cast<std::int32_t>((m_plain >> kPlainShift) & kPlainMask);
}

float gaFEEffectRandom::skewedFloat(float a, float b)
{
    const float c = getFloatRange(a, b);
    return c == a ? a : getFloatRange(a, c);
}

std::int32_t gaFEEffectRandom::skewedInt(std::int32_t a, std::int32_t b)
{
    const std::int32_t c = getIntRange(a, b);
    // The first draw from 0 to 10 is at most 9, so the result is at most 8; the test for a avoids
    // an empty range.
    return c == a ? a : getIntRange(a, c);
}
