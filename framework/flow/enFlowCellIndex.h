#pragma once

#include <cmath>

#if defined(__SSE__)
#include <xmmintrin.h>
#endif
#if defined(__SSE2__)
#include <emmintrin.h>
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

// along() with Rounding::nearestEven for four coordinates at once (the
// drivers' two flow samples, x and z of each), each lane the same single
// precision operations and the same conversions in the same rounding mode;
// false, with nothing written, where a quotient lies out of range or is no
// number (or without SSE2): then along() answers each.
inline bool nearestFour(const float (&coordinates)[4], const float (&origins)[4], float cellSize, int (&indices)[4])
{
#if defined(__SSE2__)
    const __m128 coordinate = _mm_loadu_ps(coordinates);
    const __m128 origin = _mm_loadu_ps(origins);
    const __m128 size = _mm_set1_ps(cellSize);
    const __m128 quotient = _mm_div_ps(_mm_sub_ps(coordinate, origin), size);
    const __m128 inRange = _mm_and_ps(_mm_cmpgt_ps(quotient, _mm_set1_ps(-kFarIndex)),
                                      _mm_cmplt_ps(quotient, _mm_set1_ps(kFarIndex)));
    if (_mm_movemask_ps(inRange) != 0xF)
        return false;
    __m128i index = _mm_cvtps_epi32(quotient);
    const __m128 sample = _mm_add_ps(origin, _mm_mul_ps(_mm_cvtepi32_ps(index), size));
    const __m128 past = _mm_cmpgt_ps(_mm_sub_ps(coordinate, sample), _mm_mul_ps(size, _mm_set1_ps(0.5f)));
    // A true lane is all ones: -1, so subtracting it adds the one more.
    index = _mm_sub_epi32(index, _mm_castps_si128(past));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(indices), index);
    return true;
#else
    (void)coordinates;
    (void)origins;
    (void)cellSize;
    (void)indices;
    return false;
#endif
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
