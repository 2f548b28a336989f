/*
 * Finds, in double precision, the line shared by two planes and the point where a segment's line
 * meets one plane. Both queries build on the small vector helpers and give up with kParallel when
 * the value they would divide by is near machine epsilon. They do so before writing their outputs,
 * so a caller has to look at the return code first.
 */
#include "collision/devtools/moTestPlane.h"

#include <cmath>
#include <limits>

namespace
{
constexpr double kEpsilon = std::numeric_limits<double>::epsilon();
constexpr double kParallelLimit = 10.0 * kEpsilon;

moPointD crossProduct(const moPointD& a, const moPointD& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

double lengthSquared(const moPointD& v)
{
    return v.x * v.x + v.y * v.y + v.z * v.z;
}

// The unit vector, or zero for a (nearly) zero one.
moPointD unit(const moPointD& v)
{
    const double squared = lengthSquared(v);
    if (squared <= kEpsilon)
        return {};
    const double length = std::sqrt(squared);
    return {v.x / length, v.y / length, v.z / length};
}
}

int moTestPlane::intersectionLine(const moTestPlane& a, const moTestPlane& b, moPointD& point, moPointD& direction)
{
    const moPointD& na = a.normal;
    const moPointD& nb = b.normal;
    const double da = a.offset;
    const double db = b.offset;
    const moPointD dir = crossProduct(na, nb);
    const double x2 = dir.x * dir.x;
    const double y2 = dir.y * dir.y;
    const double z2 = dir.z * dir.z;
    // Sets the coordinate of a largest component of dir to zero and solves both plane equations
    // for the other two. For x = 2 (offset -2) and y = 3 (offset -3), dir is (0, 0, 1) and point
    // becomes (2, 3, 0).
    if (z2 > y2 && z2 > x2 && z2 > kEpsilon)
        point = {(db * na.y - da * nb.y) / dir.z, (da * nb.x - db * na.x) / dir.z, 0.0};
    else if (y2 > x2 && y2 > kEpsilon)
        point = {-(db * na.z - da * nb.z) / dir.y, 0.0, -(da * nb.x - db * na.x) / dir.y};
    else if (x2 <= kEpsilon)
        return kParallel;
    else
        point = {0.0, (db * na.z - da * nb.z) / dir.x, (da * nb.y - db * na.y) / dir.x};
    direction = unit(dir);
    return 0;
}

int moTestPlane::intersectSegment(const moPointD& start, const moPointD& end, moPointD& crossing, double& t) const
{
    const moPointD span{end.x - start.x, end.y - start.y, end.z - start.z};
    const double length = std::sqrt(lengthSquared(span));
    const moPointD u = unit(span);
    const double denominator = normal.x * u.x + normal.y * u.y + normal.z * u.z;
    // A segment too short for unit() has a zero u, so it leaves here as kParallel, before the
    // division.
    if (denominator >= -kParallelLimit && denominator <= kParallelLimit)
        return kParallel;
    t = -distance(start) / denominator;
    crossing = {start.x + t * u.x, start.y + t * u.y, start.z + t * u.z};
    if (t > 0.0 && t < length)
        return kCrossing;
    if (t == 0.0)
    {
        crossing = start;
        return kAtEnd;
    }
    if (t == length)
    {
        crossing = end;
        return kAtEnd;
    }
    return kOutside;
}
