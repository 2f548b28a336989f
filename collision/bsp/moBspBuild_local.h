#pragma once
// Arithmetic the BSP build shares. The build runs under moPrecisionGuard and
// computes in long double, storing only into the float fields of its records.

#include "collision/bsp/moBspPlane.h"
#include "collision/primitives/moPlaneThickness.h"
#include "core/geometry/geF3v.h"

#include <cmath>

namespace moBspBuild
{
constexpr long double kShortestUnitSource = 0.000001L;

inline long double dotLd(const geF3v& a, const geF3v& b)
{
    return static_cast<long double>(a.x) * b.x + static_cast<long double>(a.y) * b.y +
           static_cast<long double>(a.z) * b.z;
}

inline long double distanceLd(const geF3v& a, const geF3v& b)
{
    const long double x = static_cast<long double>(a.x) - b.x, y = static_cast<long double>(a.y) - b.y,
                      z = static_cast<long double>(a.z) - b.z;
    return std::sqrt(x * x + y * y + z * z);
}

inline long double signedDistance(const moBspPlane& plane, const geF3v& point)
{
    return dotLd(plane.normal, point) + plane.distance;
}

inline int side(long double s)
{
    const long double thickness = moPlaneThickness::get();
    if (s >= thickness)
        return 1;
    if (s <= -thickness)
        return -1;
    return 0;
}

inline int sideOf(const moBspPlane& plane, const geF3v& point)
{
    return side(signedDistance(plane, point));
}

// The collision normalising rule in extended precision: shorter than 1e-6
// gives the zero vector.
inline geF3v normalise(long double x, long double y, long double z)
{
    const long double length = std::sqrt(x * x + y * y + z * z);
    if (length < kShortestUnitSource)
        return geF3v::zero;
    return {static_cast<float>(x / length), static_cast<float>(y / length), static_cast<float>(z / length)};
}

inline geF3v normalisedDifference(const geF3v& to, const geF3v& from)
{
    return normalise(static_cast<long double>(to.x) - from.x, static_cast<long double>(to.y) - from.y,
                     static_cast<long double>(to.z) - from.z);
}

inline geF3v unitCross(const geF3v& a, const geF3v& b)
{
    const long double ax = a.x, ay = a.y, az = a.z, bx = b.x, by = b.y, bz = b.z;
    return normalise(ay * bz - az * by, az * bx - ax * bz, ax * by - ay * bx);
}

// The plane through three corners: n = unit (p0 - p1) × (p0 - p2), d = -n·p1.
inline moBspPlane planeOf(const geF3v& p0, const geF3v& p1, const geF3v& p2, std::int32_t faceId)
{
    const long double ux = static_cast<long double>(p0.x) - p1.x, uy = static_cast<long double>(p0.y) - p1.y,
                      uz = static_cast<long double>(p0.z) - p1.z;
    const long double vx = static_cast<long double>(p0.x) - p2.x, vy = static_cast<long double>(p0.y) - p2.y,
                      vz = static_cast<long double>(p0.z) - p2.z;
    moBspPlane plane;
    plane.normal = normalise(uy * vz - uz * vy, uz * vx - ux * vz, ux * vy - uy * vx);
    plane.distance = static_cast<float>(-dotLd(plane.normal, p1));
    plane.faceId = faceId;
    return plane;
}

// Where the line from start along the unit direction dir meets the plane.
inline geF3v crossing(const moBspPlane& plane, const geF3v& start, const geF3v& dir)
{
    const long double t = -signedDistance(plane, start) / dotLd(plane.normal, dir);
    return {static_cast<float>(start.x + dir.x * t), static_cast<float>(start.y + dir.y * t),
            static_cast<float>(start.z + dir.z * t)};
}
} // namespace moBspBuild
