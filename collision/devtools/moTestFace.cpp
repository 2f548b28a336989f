/*
 * Keeps a triangle listed in the registry for as long as it lives and decides whether two
 * triangles pass through each other. The intersection test finds the line shared by both planes,
 * the stretch of it inside each triangle, and the overlap of the two stretches. It relies on
 * stored planes, so computePlane() must have run on both faces first; construction from corners
 * does not do it.
 */
#include "collision/devtools/moTestFace.h"

#include <algorithm>
#include <cmath>

namespace
{
// Corners this close to a plane count as on neither side, so faces that merely share an edge or
// touch are not reported.
constexpr double kSideTolerance = 1e-6;
constexpr double kMinimumOverlap = 1e-6;

moPointD minus(const moPointD& a, const moPointD& b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

double dotProduct(const moPointD& a, const moPointD& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// Where the face's edges cross the other plane, in edge order: an edge
// crosses when one end is below it and the other on or above it.
std::vector<moPointD> crossings(const moTestFace& face, const moTestPlane& plane)
{
    std::vector<moPointD> points;
    for (int j = 0; j < 3; ++j)
    {
        // The edges run 2 to 0, 0 to 1 and 1 to 2.
        const moPointD& start = face.corner(j == 0 ? 2 : j - 1);
        const moPointD& end = face.corner(j);
        const double s1 = plane.distance(start);
        const double s2 = plane.distance(end);
        // Counting a corner on the plane as above keeps it from being counted twice. Corner
        // distances -1, 0 and 2 give crossings on edges 2-0 and 0-1 but none on 1-2, so exactly
        // two points.
        if ((s1 < 0.0 && s2 >= 0.0) || (s2 < 0.0 && s1 >= 0.0))
        {
            moPointD crossing;
            double t = 0.0;
            if (plane.intersectSegment(start, end, crossing, t) == moTestPlane::kParallel)
                crossing = start;
            points.push_back(crossing);
        }
    }
    return points;
}
}

moTestFace::moTestFace(std::int32_t index, const moPointRef& c0, const moPointRef& c1, const moPointRef& c2)
    : m_entry(moTestFaceRegistry::instance().add(this)), m_corners{c0, c1, c2}, m_index(index)
{
}

// A copy gets its own registry entry. Sharing the other's iterator would make both destructors
// erase the same entry.
moTestFace::moTestFace(const moTestFace& other)
    : m_entry(moTestFaceRegistry::instance().add(this)), m_corners(other.m_corners), m_plane(other.m_plane),
      m_index(other.m_index)
{
}

moTestFace::~moTestFace()
{
    moTestFaceRegistry::instance().remove(m_entry);
}

void moTestFace::computePlane()
{
    const moPointD& c0 = corner(0);
    const moPointD e1 = minus(corner(1), c0);
    const moPointD e2 = minus(corner(2), c0);
    const moPointD n{e1.y * e2.z - e1.z * e2.y, e1.z * e2.x - e1.x * e2.z, e1.x * e2.y - e1.y * e2.x};
    // A degenerate face divides by zero into NaNs on purpose: every
    // comparison with its plane then fails and it is never reported.
    const double length = std::sqrt(dotProduct(n, n));
    m_plane.normal = {n.x / length, n.y / length, n.z / length};
    m_plane.offset = -dotProduct(m_plane.normal, c0);
}

bool moTestFace::straddles(const moTestPlane& plane) const
{
    bool above = false;
    bool below = false;
    for (int i = 0; i < 3; ++i)
    {
        const double d = plane.distance(corner(i));
        above = above || d > kSideTolerance;
        below = below || d < -kSideTolerance;
    }
    return above && below;
}

bool moTestFace::intersect(const moTestFace& a, const moTestFace& b, float& depth)
{
    // Set first so that every early return leaves a depth of 0.
    depth = 0.0f;
    moPointD point;
    moPointD direction;
    if (moTestPlane::intersectionLine(a.m_plane, b.m_plane, point, direction) == moTestPlane::kParallel)
        return false;
    // Both ways are needed: a face can cross the other's plane far away from the other face.
    if (!a.straddles(b.m_plane) || !b.straddles(a.m_plane))
        return false;
    const std::vector<moPointD> onA = crossings(a, b.m_plane);
    const std::vector<moPointD> onB = crossings(b, a.m_plane);
    if (onA.size() != 2 || onB.size() != 2)
        return false;
    // Turns each crossing into a position along the shared line, so the rest is a comparison of
    // two intervals.
    auto along = [&](const moPointD& x) { return dotProduct(minus(x, point), direction); };
    const double a1 = along(onA[0]);
    const double a2 = along(onA[1]);
    const double b1 = along(onB[0]);
    const double b2 = along(onB[1]);
    const double minA = std::min(a1, a2);
    const double maxA = std::max(a1, a2);
    const double minB = std::min(b1, b2);
    const double maxB = std::max(b1, b2);
    if (!(minB < maxA && minA < maxB))
        return false;
    // If A covers 1 to 4 and B covers 3 to 6, the overlap is 4 - 3 = 1. Intervals that only meet
    // at an end were rejected above.
    const double overlap = std::min(maxA, maxB) - std::max(minA, minB);
    if (!(overlap > kMinimumOverlap))
        return false;
    depth = static_cast<float>(overlap);
    return true;
}
