/*
 * Turns a race time into a blended sample of a recorded drive. Evaluate asks timeToIndex for a
 * fractional index, whose whole part picks four neighbouring samples and whose fraction gives
 * their weights. Samples and times are parallel arrays that must keep equal length and ascending
 * times, as insert does; the cached index and weights carry over between calls, so even a lookup
 * changes the object.
 */
#include "game/race/ghost/gaSpline.h"

#include <algorithm>
#include <cmath>

namespace
{
// Catmull-Rom needs a sample on each side of the two it lies between.
constexpr std::size_t kMinInterpolatedSamples = 4;

std::array<float, 4> catmullRomWeights(float u)
{
    const float u2 = u * u;
    const float u3 = u2 * u;
    // The weights sum to 1. At u = 0 they are 0, 1, 0, 0, so the curve passes through the samples;
    // at 0.5 they are -1/16, 9/16, 9/16, -1/16.
    return {-u3 / 2.0f + u2 - u / 2.0f, 3.0f * u3 / 2.0f - 5.0f * u2 / 2.0f + 1.0f,
            -3.0f * u3 / 2.0f + 2.0f * u2 + u / 2.0f, u3 / 2.0f - u2 / 2.0f};
}

// A time past the period wraps by the exact remainder in one step (a period
// of microseconds would take millions of subtractions); the period itself
// stays at the end.
float wrapTime(float time, float period)
{
    if (!(period > 0.0f) || !(time > period))
        return time;
    const float wrapped = std::fmod(time, period);
    return wrapped == 0.0f ? period : wrapped;
}
} // namespace

float gaSpline::timeToIndex(float time)
{
    const std::int32_t n = static_cast<std::int32_t>(times.size());
    if (n == 0)
        return 0.0f;
    if (loop)
    {
        weightsValid = false;
        time = wrapTime(time, times.back());
    }
    if (!cachedIndexValid || cachedIndex < 0 || cachedIndex >= n)
    {
        cachedIndex = 0;
        cachedIndexValid = true;
    }
    std::int32_t i = cachedIndex;
    float cur = 0.0f;
    float next = 0.0f;
    // Walks from the last index found. A step back means time is below the next entry at the new
    // place, so the walk can't turn round and must end.
    for (;;)
    {
        cur = times[i];
        next = times[std::min(i + 1, n - 1)];
        if (time < cur)
        {
            if (--i < 0)
            {
                i = 0;
                break;
            }
        }
        else if (time >= next)
        {
            if (++i >= n)
            {
                i = n - 1;
                break;
            }
        }
        else
            break;
    }
    cur = times[i];
    next = times[std::min(i + 1, n - 1)];
    while (i > 0 && times[i - 1] == cur)
        --i;
    cachedIndex = i;
    // Written as a negation so that a NaN time also falls back to the current sample's time.
    if (!(time >= cur))
        time = cur;
    if (time > next)
        time = next;
    // On the last sample, or between equal times, the division below would be by zero.
    if (next == cur)
        return static_cast<float>(i);
    return static_cast<float>(i) + (time - cur) / (next - cur);
}

const gaSplineSample& gaSpline::sampleClamped(std::int32_t index) const
{
    const std::int32_t last = static_cast<std::int32_t>(samples.size()) - 1;
    return samples[std::clamp(index, 0, last)];
}

const gaSplineSample& gaSpline::sampleWrapped(std::int32_t index) const
{
    const std::int32_t n = static_cast<std::int32_t>(samples.size());
    std::int32_t wrapped = index % n;
    // The remainder of a negative index is negative or zero: with 14 samples, -1 becomes 13.
    if (wrapped < 0)
        wrapped += n;
    return samples[wrapped];
}

gaSplineSample gaSpline::evaluate(float time)
{
    if (samples.size() < kMinInterpolatedSamples)
    {
        gaSplineSample first = samples.empty() ? gaSplineSample{} : samples.front();
        first.setFourthColumn();
        return first;
    }
    float x = timeToIndex(time);
    if (!std::isfinite(x))
        x = 0.0f; // a read drive's times may hold anything
    // An index of 5.25 gives k = 5 and u = 0.25, and blends samples 4 to 7.
    const std::int32_t k = static_cast<std::int32_t>(std::floor(x));
    const float u = x - static_cast<float>(k);
    if (!weightsValid || u != cachedFraction)
    {
        cachedWeights = catmullRomWeights(u);
        cachedFraction = u;
        weightsValid = true;
    }
    gaSplineSample result;
    for (int j = 0; j < 4; ++j)
    {
        gaSplineSample term = loop ? sampleWrapped(k - 1 + j) : sampleClamped(k - 1 + j);
        term.scale(cachedWeights[j]);
        result.add(term);
    }
    result.setFourthColumn();
    return result;
}

void gaSpline::insert(const gaSplineSample& sample, float time)
{
    const auto at = std::upper_bound(times.begin(), times.end(), time);
    // The offset is taken before the insertion, which invalidates the iterator, and puts the
    // sample at the same place as its time.
    const auto offset = at - times.begin();
    times.insert(at, time);
    samples.insert(samples.begin() + offset, sample);
}

void gaSpline::clearCache()
{
    weightsValid = false;
    cachedIndexValid = false;
}
