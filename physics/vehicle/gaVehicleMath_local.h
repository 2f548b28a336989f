#pragma once
// Small vector helpers the vehicle model's parts share.

#include "core/geometry/geF3v.h"
#include "core/geometry/geTolerances.h"

#include <cmath>
#include <cstring>

// The same bits: -0 and +0, or two NaNs, are not the same input.
template <typename T> bool gaSameBits(const T& a, const T& b)
{
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// Shorter vectors have no usable direction.
inline constexpr float gaMinimumUnitLength = 1e-6f;

// The unit vector along v; the zero vector when v is shorter than 1e-6.
// The same operations as a length test followed by normalised(v), with the
// square root taken once.
inline geF3v gaUnitOrZero(const geF3v& v)
{
    const float s = v.lengthSquared();
    const float length = std::sqrt(s);
    if (length < gaMinimumUnitLength || !(s > geEpsilon))
        return geF3v();
    const float f = 1.0f / length;
    return {v.x * f, v.y * f, v.z * f};
}
