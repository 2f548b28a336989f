/*
 * Makes face polygons from triangles, classifies them against planes and cuts them in two. The
 * tests and the cut treat a distance within the plane thickness as lying on the plane. Each
 * polygon carries its current outline, which cuts reshape, and the source triangle's corners,
 * which cuts pass on whole and from which a move recomputes the plane.
 */
#include "collision/bsp/moBspPolygon.h"

#include "collision/bsp/moBspBuild_local.h"

#include <cmath>
#include <utility>

namespace
{
// A corner must stand this many thicknesses clear of its opposite edge.
constexpr long double kSliverThicknesses = 10.0L;
} // namespace

using namespace moBspBuild;

std::unique_ptr<moBspPolygon> moBspPolygon::fromTriangle(const geF3v& p0, const geF3v& p1, const geF3v& p2,
                                                         std::int32_t faceId)
{
    auto polygon = std::make_unique<moBspPolygon>(planeOf(p0, p1, p2, faceId));
    polygon->outline = {p0, p1, p2};
    polygon->sourceCorners = {p0, p1, p2};
    return polygon;
}

// True only when no outline point reaches the thickness on either side; an empty outline passes.
bool moBspPolygon::isOnPlane(const moBspPlane& other) const
{
    const long double thickness = moPlaneThickness::get();
    for (const geF3v& point : outline)
    {
        if (std::fabs(signedDistance(other, point)) >= thickness)
            return false;
    }
    return true;
}

bool moBspPolygon::hasVertexOnSide(const moBspPlane& other, int wanted) const
{
    for (const geF3v& point : outline)
    {
        // A point within the thickness has side 0 and never matches.
        if (sideOf(other, point) == wanted)
            return true;
    }
    return false;
}

bool moBspPolygon::straddles(const moBspPlane& other) const
{
    return hasVertexOnSide(other, -1) && hasVertexOnSide(other, 1);
}

// Strict, so perpendicular planes and a zero normal give false.
bool moBspPolygon::facesSameWay(const moBspPlane& other) const
{
    return dotLd(plane.normal, other.normal) > 0.0L;
}

// Appends to both pieces without clearing them or setting their planes, so the caller hands in
// empty outlines and corners.
void moBspPolygon::split(const moBspPlane& other, moBspPolygon& behind, moBspPolygon& inFront) const
{
    // Without this, size() - 1 below would wrap round.
    if (outline.empty())
        return;
    auto appendBySide = [&](const geF3v& point, int side) {
        if (side <= 0)
            behind.outline.push_back(point);
        if (side >= 0)
            inFront.outline.push_back(point);
    };

    const std::size_t lastIndex = outline.size() - 1;
    const geF3v& last = outline[lastIndex];
    // The last point goes in first because the loop's first edge runs from it; the loop then skips
    // adding it again. With sides a +1, b -1, c -1, behind becomes c, x1, x2, b and inFront x1, a,
    // x2.
    appendBySide(last, sideOf(other, last));

    for (std::size_t i = 0; i < outline.size(); ++i)
    {
        const geF3v& p = outline[i];
        const geF3v& q = i == 0 ? last : outline[i - 1];
        const int sideP = sideOf(other, p);
        const int sideQ = sideOf(other, q);
        const bool isLast = i == lastIndex;
        if (sideQ != 0 && sideP != 0 && sideP != sideQ)
        {
            // Computed once and given to both pieces, so they share the exact same point along the
            // cut.
            const geF3v x = crossing(other, q, normalisedDifference(p, q));
            behind.outline.push_back(x);
            inFront.outline.push_back(x);
        }
        else if (sideQ == 0 && sideP == 0)
        {
            if (!inFront.outline.empty())
                inFront.outline.pop_back();
            if (!isLast)
                appendBySide(p, 0);
            continue;
        }
        if (!isLast)
            appendBySide(p, sideP);
    }

    behind.sourceCorners.insert(behind.sourceCorners.end(), sourceCorners.begin(), sourceCorners.end());
    inFront.sourceCorners.insert(inFront.sourceCorners.end(), sourceCorners.begin(), sourceCorners.end());
}

void moBspPolygon::translate(const geF3v& offset)
{
    for (geF3v& point : outline)
        point += offset;
    for (geF3v& corner : sourceCorners)
        corner += offset;
    // Taken from the source corners, since a cut outline may start with computed crossings; the
    // face id is kept.
    if (sourceCorners.size() == 3)
        plane = planeOf(sourceCorners[0], sourceCorners[1], sourceCorners[2], plane.faceId);
}

// Judges the first three outline points only.
bool moBspPolygon::isWellShaped() const
{
    if (outline.size() < 3)
        return false;
    const geF3v& a = outline[0];
    const geF3v& b = outline[1];
    const geF3v& c = outline[2];
    const long double clearance = kSliverThicknesses * moPlaneThickness::get();
    // An edge this short (a repeated corner) leaves the triangle without a
    // sound plane, however far its third corner stands.
    for (const auto& [from, to] : {std::pair{&a, &b}, std::pair{&b, &c}, std::pair{&c, &a}})
    {
        if (distanceLd(*from, *to) <= clearance)
            return false;
    }
    if (plane.normal == geF3v::zero)
        return false;
    struct Rotation
    {
        const geF3v& apex;
        const geF3v& from;
        const geF3v& to;
    };
    // One corner standing clear is enough. With a (1,3,0), b (0,0,0), c (4,0,0), the first round
    // gives t = 1 on an edge of length 4 and a distance of 3.
    for (const Rotation& r : {Rotation{a, b, c}, Rotation{c, a, b}, Rotation{b, c, a}})
    {
        const geF3v dir = normalisedDifference(r.to, r.from);
        const long double ex = static_cast<long double>(r.to.x) - r.from.x;
        const long double ey = static_cast<long double>(r.to.y) - r.from.y;
        const long double ez = static_cast<long double>(r.to.z) - r.from.z;
        const long double length = std::sqrt(ex * ex + ey * ey + ez * ez);
        const long double qx = static_cast<long double>(r.apex.x) - r.from.x;
        const long double qy = static_cast<long double>(r.apex.y) - r.from.y;
        const long double qz = static_cast<long double>(r.apex.z) - r.from.z;
        const long double t = qx * dir.x + qy * dir.y + qz * dir.z;
        // The apex's foot falls outside the edge, as it can in an obtuse triangle, so this edge
        // decides nothing.
        if (t < 0.0L || t > length)
            continue;
        const long double dx = qx - dir.x * t, dy = qy - dir.y * t, dz = qz - dir.z * t;
        if (std::sqrt(dx * dx + dy * dy + dz * dz) > clearance)
            return true;
    }
    return false;
}
