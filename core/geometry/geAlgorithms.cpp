#include "core/geometry/geAlgorithms.h"

namespace
{
constexpr float kMinimumBaseLength = 1e-6f;
constexpr int kTriangleEdges = 3;
} // namespace

bool planeIntersectionLine(const geF4v& plane1, const geF4v& plane2, geF3v& point, geF3v& direction)
{
    const geF3v a{plane1.x, plane1.y, plane1.z};
    const geF3v b{plane2.x, plane2.y, plane2.z};
    const float da = plane1.w, db = plane2.w;
    const geF3v e = cross(a, b);
    const float ex2 = e.x * e.x, ey2 = e.y * e.y, ez2 = e.z * e.z;

    // Zero the coordinate along which the line runs most steeply and solve
    // the two plane equations for the other two (Cramer's rule).
    if (ez2 > ey2 && ez2 > ex2 && ez2 > 0.0f)
    {
        point = {(db * a.y - da * b.y) / e.z, (da * b.x - db * a.x) / e.z, 0.0f};
    }
    else if (ey2 > ex2 && ey2 > 0.0f)
    {
        point = {(da * b.z - db * a.z) / e.y, 0.0f, (db * a.x - da * b.x) / e.y};
    }
    else if (ex2 > 0.0f)
    {
        point = {0.0f, (db * a.z - da * b.z) / e.x, (da * b.y - db * a.y) / e.x};
    }
    else
    {
        point = geF3v::zero;
        direction = geF3v::zero;
        return false;
    }
    direction = e / e.length();
    return true;
}

float triangleArea(const geF3v& a, const geF3v& b, const geF3v& c)
{
    // Each attempt takes the edge b -> c as the base; the next turns the
    // corners to (c, a, b).
    geF3v apex = a, baseStart = b, baseEnd = c;
    for (int attempt = 0; attempt < kTriangleEdges; ++attempt)
    {
        const geF3v base = baseEnd - baseStart;
        const float length = base.length();
        const geF3v unit = length >= kMinimumBaseLength ? base / length : geF3v::zero;
        const float t = dot(apex - baseStart, unit);
        if (t >= 0.0f && t <= length)
            return length * (baseStart + unit * t - apex).length() / 2.0f;
        const geF3v previousApex = apex;
        apex = baseEnd;
        baseEnd = baseStart;
        baseStart = previousApex;
    }
    return 0.0f;
}
