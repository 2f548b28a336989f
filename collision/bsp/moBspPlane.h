#pragma once
// The plane record that BSP trees, hulls, segments and clip polygons share:
// a unit normal (zero for a degenerate triangle's plane), a distance with
// n·p + d = 0 on the plane, and the id of the face whose plane it is.
// Plain value of five 32-bit fields, the layout the model caches use.

#include "core/geometry/geF3v.h"

#include <cstddef>
#include <cstdint>

struct moBspPlane
{
    static constexpr std::int32_t kNoFace = -1;

    geF3v normal;
    float distance = 0.0f;
    std::int32_t faceId = kNoFace; // -1: axis, edge or default plane

    // s = n·p + d: positive in front (out of a hull, out of BSP solid).
    float signedDistance(const geF3v& point) const { return dot(normal, point) + distance; }
};

static_assert(sizeof(moBspPlane) == 20);
static_assert(offsetof(moBspPlane, distance) == 12);
static_assert(offsetof(moBspPlane, faceId) == 16);

// A recycled plane record keeps its geometry and belongs to no face.
struct moBspPlaneReset
{
    void operator()(moBspPlane& plane) const { plane.faceId = moBspPlane::kNoFace; }
};
