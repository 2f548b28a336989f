#include "game/drivers/flow/enFlowColourRamp.h"

#include <cmath>

namespace
{
constexpr float kThird = 0.33333334f;
// A ramp takes steps + 1 counts at most; the cap only guards against a range
// whose step does not move its count down (a huge or odd range).
constexpr int kMaxCounts = 4096;

// 1 / steps for each T = top, top - step, ... while T >= floor and T >= x,
// stopping once T falls below 0.
float countDown(float top, float step, float floor, float x, float steps)
{
    float count = 0.0f;
    float t = top;
    for (int n = 0; n < kMaxCounts && t >= floor && t >= x && t >= 0.0f; ++n)
    {
        count += 1.0f / steps;
        t -= step;
    }
    return count;
}

std::uint32_t channel(float c)
{
    const float kept = c > 1.0f ? 1.0f : (c > 0.0f ? c : 0.0f); // NaN becomes 0
    return static_cast<std::uint32_t>(std::trunc(kept * 255.0f + 0.5f));
}
} // namespace

enFlowColour flowColourRamp::colourOf(float x, float steps, float minimum, float maximum)
{
    if (x <= kBlocked)
        return {1.0f, 1.0f, 1.0f};
    const float t = ((maximum - minimum) / steps) * steps * kThird;
    const float step = t / steps;
    if (x < t)
        return {1.0f, 0.0f, countDown(t, step, 0.0f, x, steps)};
    if (x < 2.0f * t)
        return {0.0f, countDown(2.0f * t, step, t, x, steps), 1.0f};
    return {countDown(3.0f * t, step, 2.0f * t, x, steps), 1.0f, 0.0f};
}

std::uint32_t flowColourRamp::pack(const enFlowColour& colour)
{
    return 0xFF000000u | (channel(colour.blue) << 16) | (channel(colour.green) << 8) | channel(colour.red);
}
