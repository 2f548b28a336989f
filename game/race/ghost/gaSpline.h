#pragma once

#include "game/race/ghost/gaSplineSample.h"

#include <array>
#include <cstdint>
#include <vector>

// A ghost's drive: samples at ascending race times, evaluated between them
// by Catmull-Rom. The cached index and weights make the lookups of a car and
// its four wheels at one time a short walk and one weight computation.
class gaSpline
{
public:
    std::vector<gaSplineSample> samples;
    std::vector<float> times;

    bool weightsValid = false;
    float cachedFraction = 0.0f;
    std::array<float, 4> cachedWeights{};
    std::int32_t cachedIndex = 0;
    bool cachedIndexValid = false;
    // The drive repeats in time; recorded drives do not.
    bool loop = false;

    // Fractional sample index of a time (0 without samples).
    float timeToIndex(float time);
    // A negative index gives the first sample, one beyond the end the last.
    const gaSplineSample& sampleClamped(std::int32_t index) const;
    // The index taken modulo the sample count, counting back when negative.
    const gaSplineSample& sampleWrapped(std::int32_t index) const;
    // The interpolated sample at a time; the first sample when there are
    // three or fewer (none: all zeros).
    gaSplineSample evaluate(float time);
    // Inserted in time order, after any samples of the same time.
    void insert(const gaSplineSample& sample, float time);
    // Forgets the cached index and weights.
    void clearCache();
};
