/*
 * Turns one integer state into floats and ranges: the float and integer draws all go through step,
 * which advances the state and hands out 24 bits, so a draw costs one step whatever its range.
 */
#include "core/sim/enRandom.h"

#include <cmath>

namespace
{
constexpr std::int32_t kMultiplier = 48271;
constexpr std::int32_t kModulus = 2147483647; // 2^31 - 1
// Schrage's decomposition of the modulus keeps every product in 32 bits.
constexpr std::int32_t kQuotient = kModulus / kMultiplier; // 44488
constexpr std::int32_t kRemainder = kModulus % kMultiplier; // 3399
constexpr std::int32_t kLow24Bits = 0xFFFFFF;
constexpr float kFractionScale = 1.0f / 16777216.0f; // 2^-24
constexpr double kFractionScaleDouble = 1.0 / 16777216.0;

static_assert(kQuotient == 44488 && kRemainder == 3399);
}

enRandom& enRandom::instance()
{
    static enRandom shared;
    return shared;
}

std::int32_t enRandom::step()
{
    // From the seed 12345 the division gives 0, so the state becomes 48271 * 12345 = 595905495 and
    // the result 8702935.
    m_state = kMultiplier * (m_state % kQuotient) - kRemainder * (m_state / kQuotient);
    if (m_state <= 0)
        m_state += kModulus;
    return m_state & kLow24Bits;
}

float enRandom::getFloat()
{
    // 24 bits fit a float exactly, so the largest result stays below 1.
    return static_cast<float>(step()) * kFractionScale;
}

float enRandom::getFloatRange(float a, float b)
{
    return a + (b - a) * getFloat();
}

std::int32_t enRandom::getIntRange(std::int32_t lo, std::int32_t hi)
{
    // 64-bit difference: a range wider than 2^31 must not overflow.
    const std::int64_t range = static_cast<std::int64_t>(hi) - lo;
    const double x = static_cast<double>(range) * static_cast<double>(step()) * kFractionScaleDouble;
    const std::int32_t r = static_cast<std::int32_t>(lo + static_cast<std::int64_t>(std::floor(x)));
    // With hi below lo, floor can land on hi: for 0 and -3 a fraction of 0.9 gives -2.7, then -3,
    // which becomes 0.
    return r == hi ? lo : r;
}
