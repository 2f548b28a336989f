#pragma once
// A line segment with its direction and unit direction precomputed, for
// repeated sphere tests against the same segment. Plain value.

#include "core/geometry/geF3v.h"

struct geSegment
{
    geF3v direction; // end - start
    geF3v unit;      // direction normalised; zero for a degenerate segment
    geF3v start;
    geF3v end;

    void set(const geF3v& from, const geF3v& to);
    // True when the sphere around centre with the squared radius touches the
    // segment (the boundary counts as touching).
    bool touchesSphere(const geF3v& centre, float radiusSquared) const;
};
