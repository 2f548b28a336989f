#pragma once
// A double-precision plane for the face-intersection test: unit normal and
// offset, with the signed distance normal . P + offset.

#include "collision/primitives/moPointTable.h"

class moTestPlane
{
public:
    static constexpr int kCrossing = 0;   // inside the segment
    static constexpr int kOutside = 1;    // on the segment's line beyond its ends
    static constexpr int kAtEnd = 3;      // exactly at an end
    static constexpr int kParallel = 4;

    double distance(const moPointD& p) const { return normal.x * p.x + normal.y * p.y + normal.z * p.z + offset; }

    // A point on the line where the planes meet and its unit direction; 0,
    // or kParallel when they do not meet.
    static int intersectionLine(const moTestPlane& a, const moTestPlane& b, moPointD& point, moPointD& direction);
    // Where the segment's line crosses the plane, with t the distance from
    // start along it: kCrossing, kOutside, kAtEnd (crossing is that end) or kParallel.
    int intersectSegment(const moPointD& start, const moPointD& end, moPointD& crossing, double& t) const;

    moPointD normal;
    double offset = 0.0;
};
