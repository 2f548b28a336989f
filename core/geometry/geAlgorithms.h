#pragma once
// Small geometric routines shared by the renderer and the race code: the
// line where two planes meet and the area of a triangle. Planes are
// (a, b, c, d) with a·x + b·y + c·z + d = 0.

#include "core/geometry/geF3v.h"
#include "core/geometry/geF4v.h"

// True with a point of the common line and its unit direction; false, with
// the point (0, 0, 0) and a zero direction, when the planes are parallel.
bool planeIntersectionLine(
    const geF4v& plane1, const geF4v& plane2, geF3v& point, geF3v& direction);
// Area from the first edge onto which the opposite corner projects; 0 when
// none of the three does (degenerate triangles).
float triangleArea(const geF3v& a, const geF3v& b, const geF3v& c);
