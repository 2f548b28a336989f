#pragma once
// Small geometric routines shared by the renderer and the race code: the
// line where two planes meet and the area of a triangle. Planes are
// (a, b, c, d) with a·x + b·y + c·z + d = 0.

#include "core/geometry/geF3v.h"
#include "core/geometry/geF4v.h"

// True with a point of the common line and its unit direction; false, with
// the point (0, 0, 0) and a zero direction, when the planes are parallel.
// Inline: a car's wheels ask it at every force evaluation.
inline bool planeIntersectionLine(const geF4v& plane1, const geF4v& plane2, geF3v& point, geF3v& direction)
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

// Area from the first edge onto which the opposite corner projects; 0 when
// none of the three does (degenerate triangles).
float triangleArea(const geF3v& a, const geF3v& b, const geF3v& c);
