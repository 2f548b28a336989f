/*
 * Carries out the set-wide steps of the BSP build on one node's polygons. A single test places a
 * polygon behind, in front of or across a plane, and both ways of partitioning and the side count
 * share it, so their results agree. Partitioning fills the two child sets and then derives their
 * bounds from this set's stored min and max, which have to be current by then. Merging and
 * splitter removal take coplanar polygons out and note their face ids in the face table.
 */
#include "collision/bsp/moBspPolygonSet.h"

#include "collision/bsp/moBspBuild_local.h"
#include "core/broker/enBroker.h"
#include "core/text/enLog.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

using namespace moBspBuild;

namespace
{
constexpr const char* kPolyCountPath = "BSP/PolyCount";
constexpr const char* kVertPathFormat = "BSP/Vert%d";

// Tested both ways because a small polygon can lie within the thickness of a large one's plane
// while the large one reaches far off the small one's. Facing plays no part, so back-to-back
// polygons pass too.
bool areCoplanar(const moBspPolygon& a, const moBspPolygon& b)
{
    return b.isOnPlane(a.plane) && a.isOnPlane(b.plane);
}

enum class Place
{
    kBehind,
    kInFront,
    kBoth, // split in two
};

// A polygon wholly on the plane goes behind when it faces the plane's way and in front otherwise.
// One without an outline has no point off the plane and is sorted by facing as well.
Place placeOf(const moBspPolygon& polygon, const moBspPlane& plane)
{
    // One side per point: on the plane (isOnPlane) is no point off it.
    bool behind = false;
    bool inFront = false;
    for (const geF3v& point : polygon.outline)
    {
        const int side = sideOf(plane, point);
        behind = behind || side < 0;
        inFront = inFront || side > 0;
    }
    if (!behind && !inFront)
        return polygon.facesSameWay(plane) ? Place::kBehind : Place::kInFront;
    if (behind && inFront)
        return Place::kBoth;
    return behind ? Place::kBehind : Place::kInFront;
}

// Sends the polygon to its side, whole (as `take` gives it: a copy or the
// polygon itself) or in two new pieces.
template <class Take>
void sendToSide(const moBspPolygon& polygon, const moBspPlane& plane, moBspPolygonSet& behind,
                moBspPolygonSet& inFront, Take take)
{
    switch (placeOf(polygon, plane))
    {
    case Place::kBehind:
        // The callback runs only for a whole polygon, so a split one costs no copy and, when
        // moving, stays owned by its set.
        behind.polygons.push_back(take());
        break;
    case Place::kInFront:
        inFront.polygons.push_back(take());
        break;
    case Place::kBoth:
        // Both pieces start with the polygon's plane, face id included, and no points; split then
        // fills in outline and source corners. They enter the children directly, without the shape
        // test that add applies.
        behind.polygons.push_back(std::make_unique<moBspPolygon>(polygon.plane));
        inFront.polygons.push_back(std::make_unique<moBspPolygon>(polygon.plane));
        polygon.split(plane, *behind.polygons.back(), *inFront.polygons.back());
        break;
    }
}

void appendToFace(moBspFaceTable& faceTable, std::int32_t face, std::int32_t merged)
{
    if (face >= 0 && static_cast<std::size_t>(face) < faceTable.size())
        faceTable[static_cast<std::size_t>(face)].push_back(merged);
}
} // namespace

bool moBspPolygonSet::add(std::unique_ptr<moBspPolygon> polygon)
{
    if (!polygon || !polygon->isWellShaped())
        return false;
    polygons.push_back(std::move(polygon));
    return true;
}

// A set without outline points keeps its old bounds, since min and max are written only from a
// point.
void moBspPolygonSet::updateBounds()
{
    bool first = true;
    for (const auto& polygon : polygons)
    {
        for (const geF3v& p : polygon->outline)
        {
            if (first)
            {
                min = max = p;
                first = false;
                continue;
            }
            min = {std::min(min.x, p.x), std::min(min.y, p.y), std::min(min.z, p.z)};
            max = {std::max(max.x, p.x), std::max(max.y, p.y), std::max(max.z, p.z)};
        }
    }
}

void moBspPolygonSet::exportToBroker(bool store)
{
    updateBounds();
    if (!store)
        return;
    enBroker& broker = enBroker::instance();
    broker.setInt(enName(kPolyCountPath), count());
    int index = 0;
    char path[32];
    for (const auto& polygon : polygons)
    {
        for (const geF3v& p : polygon->outline)
        {
            // The index runs on across polygons: with triangles, the second one's corners become
            // Vert3, Vert4 and Vert5.
            std::snprintf(path, sizeof(path), kVertPathFormat, index++);
            broker.setVector3(enName(path), p);
        }
    }
}

bool moBspPolygonSet::isConvex() const
{
    if (polygons.size() < 2)
        return true;
    for (const auto& planeOwner : polygons)
    {
        for (const auto& polygon : polygons)
        {
            if (polygon->hasVertexOnSide(planeOwner->plane, 1))
                return false;
        }
    }
    return true;
}

bool moBspPolygonSet::hasPolygonOn(const moBspPlane& plane) const
{
    return std::any_of(polygons.begin(), polygons.end(),
                       [&](const std::unique_ptr<moBspPolygon>& polygon) { return polygon->isOnPlane(plane); });
}

void moBspPolygonSet::partition(const moBspPlane& plane, moBspPolygonSet& behind, moBspPolygonSet& inFront) const
{
    for (const auto& polygon : polygons)
        sendToSide(*polygon, plane, behind, inFront, [&] { return std::make_unique<moBspPolygon>(*polygon); });
    splitBounds(plane, behind, inFront);
}

void moBspPolygonSet::partitionAway(const moBspPlane& plane, moBspPolygonSet& behind, moBspPolygonSet& inFront)
{
    for (auto& polygon : polygons)
        sendToSide(*polygon, plane, behind, inFront, [&] { return std::move(polygon); });
    // Only moved-from null slots and the originals of split polygons are left. The bounds survive
    // the clearing, and splitBounds needs them next.
    polygons.clear();
    splitBounds(plane, behind, inFront);
}

void moBspPolygonSet::countSides(const moBspPlane& plane, std::int32_t& behind, std::int32_t& inFront) const
{
    behind = 0;
    inFront = 0;
    for (const auto& polygon : polygons)
    {
        const Place place = placeOf(*polygon, plane);
        // A straddler counts on both sides: 3 behind, 1 in front and 2 across give 5 and 3.
        behind += place != Place::kInFront;
        inFront += place != Place::kBehind;
    }
}

// Tests min and max against the corner that shares z with min and x with max. Opposite sides for
// min and that corner mean a cut in x, for max and that corner a cut in z. If neither pair
// differs, or the corner lies on the plane, the children's bounds are not written.
void moBspPolygonSet::splitBounds(const moBspPlane& plane, moBspPolygonSet& behind, moBspPolygonSet& inFront) const
{
    // Only the horizontal extent matters to the children.
    const geF3v corner(max.x, 0.0f, min.z);
    const int cornerSide = sideOf(plane, corner);
    auto differ = [cornerSide](int side) { return side != 0 && cornerSide != 0 && side != cornerSide; };
    if (differ(sideOf(plane, min)))
    {
        const geF3v x = crossing(plane, min, normalisedDifference(corner, min));
        behind.min = min;
        behind.max = {x.x, 0.0f, max.z};
        inFront.min = {x.x, 0.0f, min.z};
        inFront.max = max;
    }
    else if (differ(sideOf(plane, max)))
    {
        const geF3v x = crossing(plane, max, normalisedDifference(corner, max));
        behind.min = min;
        behind.max = {max.x, 0.0f, x.z};
        inFront.min = {min.x, 0.0f, x.z};
        inFront.max = max;
    }
}

void moBspPolygonSet::mergeCoplanar(moBspFaceTable& faceTable)
{
    const long double thickness = moPlaneThickness::get();
    std::vector<std::unique_ptr<moBspPolygon>> kept;
    for (std::size_t i = 0; i < polygons.size(); ++i)
    {
        if (!polygons[i])
            continue;
        // A candidate must match every member so far, not just the first, or small deviations
        // could add up along a chain of neighbours.
        std::vector<const moBspPolygon*> group{polygons[i].get()};
        for (std::size_t j = i + 1; j < polygons.size(); ++j)
        {
            const moBspPolygon* candidate = polygons[j].get();
            if (!candidate)
                continue;
            const bool joins = std::all_of(group.begin(), group.end(), [&](const moBspPolygon* member) {
                // The dot product has to be near +1, so an opposite-facing polygon is off by 2 and
                // stays out.
                return areCoplanar(*member, *candidate) &&
                       std::fabs(1.0L - dotLd(member->plane.normal, candidate->plane.normal)) < thickness &&
                       std::fabs(static_cast<long double>(member->plane.distance) - candidate->plane.distance) <
                           thickness;
            });
            if (!joins)
                continue;
            appendToFace(faceTable, polygons[i]->plane.faceId, candidate->plane.faceId);
            group.push_back(candidate);
            // Kept alive in the group until the pass ends, out of the set.
            kept.push_back(std::move(polygons[j]));
        }
    }
    std::erase_if(polygons, [](const auto& polygon) { return !polygon; });
}

void moBspPolygonSet::removeSplitter(std::int32_t index, moBspFaceTable& faceTable)
{
    if (index < 0 || index >= count())
        return;
    // Taken out of the list before the scan, so the splitter is alive for the comparison but
    // cannot meet itself or leave a null slot.
    const std::unique_ptr<moBspPolygon> splitter = std::move(polygons[static_cast<std::size_t>(index)]);
    polygons.erase(polygons.begin() + index);
    std::erase_if(polygons, [&](const std::unique_ptr<moBspPolygon>& polygon) {
        if (!areCoplanar(*splitter, *polygon))
            return false;
        appendToFace(faceTable, splitter->plane.faceId, polygon->plane.faceId);
        return true;
    });
}

void moBspPolygonSet::centre(geF3v& offset)
{
    updateBounds();
    // With x from 2 to 6 the offset is 4 and the polygons end at -2 to 2. The stored bounds stay
    // those from before the move.
    offset = {(min.x + max.x) / 2.0f, (min.y + max.y) / 2.0f, (min.z + max.z) / 2.0f};
    for (const auto& polygon : polygons)
        polygon->translate(-offset);
}

void moBspPolygonSet::removeAt(std::int32_t index)
{
    if (index >= 0 && index < count())
        polygons.erase(polygons.begin() + index);
}

void moBspPolygonSet::dump(const geF3v& offset) const
{
    logPrintf("Offset: %f %f %f \n", offset.x, offset.y, offset.z);
    int face = 0;
    for (const auto& polygon : polygons)
    {
        logPrintf("Face %d \n", face++);
        const geF3v& n = polygon->plane.normal;
        logPrintf("Normal : %f %f %f \n", n.x, n.y, n.z);
        int vertex = 0;
        for (const geF3v& p : polygon->outline)
        {
            // Adding back the offset that centre returned shows the points where they were before
            // the move.
            const geF3v shown = p + offset;
            logPrintf("Vertex %d  : %f %f %f \n", vertex++, shown.x, shown.y, shown.z);
        }
    }
}
