#pragma once
// The normalising rule of collision and physics: a vector shorter than
// 1e-6 becomes the zero vector. It differs from geF3v::normalise, which
// tests the squared length against 2^-23; each code path keeps its own.

#include "core/geometry/geF3v.h"

#include <cmath>

constexpr float moShortestUnitSource = 0.000001f;

// v / |v|, or zero when |v| < 1e-6. Inline: the segment walks cut with it
// by the million, and where it was made a call depended on what else its
// file's batch gave the compiler to inline.
inline geF3v moNormalise(const geF3v& v)
{
    const float length = std::sqrt(v.lengthSquared());
    if (length < moShortestUnitSource)
        return geF3v::zero;
    return v / length;
}
// The normalised a × b under the same rule.
geF3v moUnitCross(const geF3v& a, const geF3v& b);

// The unit direction from a to b under the same rule, and the distance.
void moDirectionAndLength(const geF3v& a, const geF3v& b, geF3v& direction, float& length);
