#pragma once

#include <cmath>

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

// The cell index of a world coordinate along one axis, shared by the flow
// grids' point look-ups. Coordinates come from cars, data and files, so the
// quotient is checked before it becomes an int: beyond +-2^30 cells (or NaN)
// the index saturates there, far outside any grid, and clamps and "+ 1" on it
// cannot overflow.
namespace flowCellIndex
{
inline constexpr float kFarIndex = 1073741824.0f; // 2^30 cells

enum class Rounding
{
    towardZero,  // trunc
    nearestEven, // round half to even, as the FPU does
};

// static_cast<int>(std::nearbyint(value)) (half to even in the usual
// rounding mode) for |value| < 2^31, without a library call, which the
// drivers would make four times for every point they look ahead: the one
// conversion that rounds as the current mode does.
inline int nearestIndex(float value)
{
#if defined(__SSE__)
    return _mm_cvtss_si32(_mm_set_ss(value));
#else
    return static_cast<int>(std::nearbyint(value));
#endif
}

// (coordinate - origin) / cell size in single precision, made an index by the
// rounding; then one more when the coordinate lies more than half a cell past
// that index's sample point (coordinate - (origin + i * cell size) > cell
// size * 0.5).
inline int along(float coordinate, float origin, float cellSize, Rounding rounding)
{
    const float quotient = (coordinate - origin) / cellSize;
    if (!(quotient > -kFarIndex && quotient < kFarIndex))
        return quotient > 0.0f ? static_cast<int>(kFarIndex) : -static_cast<int>(kFarIndex);
    int index = rounding == Rounding::towardZero ? static_cast<int>(std::trunc(quotient)) : nearestIndex(quotient);
    if (coordinate - (origin + static_cast<float>(index) * cellSize) > cellSize * 0.5f)
        ++index;
    return index;
}

// The index kept within [low, high] (low <= high): above high it becomes
// high, else below low it becomes low.
inline int clamped(int index, int low, int high)
{
    return index > high ? high : (index < low ? low : index);
}

// The index of along() without the half-cell step, truncated.
inline int truncated(float coordinate, float origin, float cellSize)
{
    const float quotient = (coordinate - origin) / cellSize;
    if (!(quotient > -kFarIndex && quotient < kFarIndex))
        return quotient > 0.0f ? static_cast<int>(kFarIndex) : -static_cast<int>(kFarIndex);
    return static_cast<int>(quotient);
}
} // namespace flowCellIndex
