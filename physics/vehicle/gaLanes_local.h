#pragma once
// Four floats in the lanes of one vector, for the car's four wheels (or a
// vector's x, y, z) worked out at once. Each lane's add, subtract, multiply,
// divide and square root round as the scalar float operation does (contraction
// is off), so a lane that takes the scalar code's operations in its order gives
// its result bit for bit, whatever the other lanes hold.

#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

inline constexpr std::size_t gaLaneCount = 4;

using gaLanes = float __attribute__((vector_size(gaLaneCount * sizeof(float))));
using gaLaneFlags = std::int32_t __attribute__((vector_size(gaLaneCount * sizeof(std::int32_t))));

inline gaLanes gaLanesAt(const float* from)
{
    gaLanes lanes;
    std::memcpy(&lanes, __builtin_assume_aligned(from, sizeof lanes), sizeof lanes);
    return lanes;
}

inline void gaPutLanes(float* to, gaLanes lanes)
{
    std::memcpy(__builtin_assume_aligned(to, sizeof lanes), &lanes, sizeof lanes);
}

inline gaLanes gaEveryLane(float v)
{
    return gaLanes{v, v, v, v};
}

// a where the flag is set, b elsewhere, bit for bit.
inline gaLanes gaPick(gaLaneFlags flags, gaLanes a, gaLanes b)
{
    return reinterpret_cast<gaLanes>((reinterpret_cast<gaLaneFlags>(a) & flags) |
                                     (reinterpret_cast<gaLaneFlags>(b) & ~flags));
}

// Each lane's std::min(v, hi), as it chooses, NaN included.
inline gaLanes gaCapLanes(gaLanes v, float hi)
{
    return gaPick(gaEveryLane(hi) < v, gaEveryLane(hi), v);
}

// Each lane's std::fabs.
inline gaLanes gaLaneMagnitude(gaLanes v)
{
    constexpr std::int32_t kMagnitudeBits = 0x7fffffff;
    return reinterpret_cast<gaLanes>(reinterpret_cast<gaLaneFlags>(v) & kMagnitudeBits);
}

// f(lane) where wanted, otherwise's lane elsewhere: a library function a lane
// at a time.
template <typename Function> gaLanes gaPerLane(gaLanes v, gaLaneFlags wanted, gaLanes otherwise, Function f)
{
    alignas(16) float in[gaLaneCount];
    alignas(16) float out[gaLaneCount];
    gaPutLanes(in, v);
    gaPutLanes(out, otherwise);
    for (std::size_t i = 0; i < gaLaneCount; ++i)
        if (wanted[i] != 0)
            out[i] = f(in[i]);
    return gaLanesAt(out);
}

// Each lane's square root, as std::sqrt rounds it.
inline gaLanes gaLaneRoots(gaLanes v)
{
#if defined(__SSE__)
    return reinterpret_cast<gaLanes>(_mm_sqrt_ps(reinterpret_cast<__m128>(v)));
#else
    const gaLaneFlags all = {-1, -1, -1, -1};
    return gaPerLane(v, all, v, [](float x) { return __builtin_sqrtf(x); });
#endif
}
