/*
 * Serves sine and cosine from one shared table that fills itself on first access: the angle
 * becomes a whole step, a mask wraps it into the table and the entry there is the result.
 */
#include "resources/surfaces/wsDxSineTable.h"

#include <cmath>
#include <cstdint>

namespace
{
constexpr float kRadiansPerStep = 0.0015339808f; // one turn in 4096 steps
constexpr float kStepsPerRadian = 651.8986f;
constexpr int kQuarterTurn = 1024;
constexpr std::uint32_t kMask = wsDxSineTable::kSize - 1;
} // namespace

const std::array<float, wsDxSineTable::kSize>& wsDxSineTable::table()
{
    static const std::array<float, kSize> values = [] {
        std::array<float, kSize> made{};
        for (int i = 0; i < kSize; ++i)
            made[static_cast<std::size_t>(i)] = std::sin(static_cast<float>(i) * kRadiansPerStep);
        return made;
    }();
    return values;
}

void wsDxSineTable::buildSineTable()
{
    table();
}

int wsDxSineTable::step(float radians)
{
    // Truncated towards zero; an angle beyond the integers wraps like any other.
    const float steps = std::trunc(radians * kStepsPerRadian);
    // NaN fails this comparison too and so gives step 0 instead of an undefined cast.
    if (!(std::fabs(steps) < 2147483648.0f))
        return 0;
    return static_cast<int>(steps);
}

float wsDxSineTable::sinT(float radians)
{
    // The unsigned cast and the mask, which needs a power of two for kSize, wrap negative steps:
    // -1 reads entry 4095.
    return table()[static_cast<std::uint32_t>(step(radians)) & kMask];
}

float wsDxSineTable::cosT(float radians)
{
    // Cosine is the sine a quarter turn further on: angle 0 reads entry 1024.
    return table()[(static_cast<std::uint32_t>(step(radians)) + kQuarterTurn) & kMask];
}
