#pragma once
// The scalar-last quaternion form (x, y, z, w) held in a geF4v, used to
// orient frames for geF44m. It is distinct from geF4q (scalar first), and
// the two are never converted into each other implicitly.

#include "core/geometry/geF3v.h"
#include "core/geometry/geF44m.h"
#include "core/geometry/geF4v.h"

// (0, 0, 0, 1).
void setIdentityQuaternion(geF4v& q);
// Unit quaternion into dst (may alias src), all zero when the squared length
// is at or below geEpsilon; a squared length within the unit tolerance of 1
// is kept as it is.
void normaliseQuaternion(const geF4v& src, geF4v& dst);
// Rotation matrix of a unit quaternion for row vectors; fourth column and
// row 3 = (0, 0, 0, 1).
void quaternionToMatrix44(const geF4v& q, geF44m& out);
// Shortest-arc rotation that turns the unit direction from into to under
// p' = p·M; opposite directions give a half turn about a perpendicular axis.
void quaternionFromTo(const geF3v& from, const geF3v& to, geF4v& out);
