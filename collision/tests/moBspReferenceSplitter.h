/*
 * Chooses the plane that splits a polygon set, trying the set's own face planes first, then planes
 * raised on the polygons' edges, and at last the first polygon's plane. Face and edge planes alike
 * have to pass isCandidatePlane and are then ranked by balanceOf, where the lower ratio wins. A
 * face plane takes its polygon out of the set, while an edge plane leaves the set whole. Scope
 * installs choose in the builder and puts the former choice back when it ends.
 */
#pragma once
// The plane choice of a build node as a plain scan: every polygon of the set
// classified for every candidate plane, quadratic in the set. The fast
// search must give the same plane, so the same tree, byte for byte: tests
// and the bench build with this one beside it (moBspBuildNode's choice
// seam). Keep it as it is.

#include "collision/bsp/moBspBuildNode.h"
#include "collision/bsp/moBspBuild_local.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <memory>

namespace moBspReferenceSplitter
{
// The larger side over the smaller, so 1 is an even split. The added 1 keeps an empty side from
// dividing by zero: 3 behind and 1 in front give 4 / 2 = 2, 5 and 0 give 6 / 1 = 6.
inline float balanceOf(const moBspPolygonSet& set, const moBspPlane& plane)
{
    std::int32_t behind = 0;
    std::int32_t inFront = 0;
    set.countSides(plane, behind, inFront);
    const float b = static_cast<float>(behind + 1);
    const float f = static_cast<float>(inFront + 1);
    return std::max(b, f) / std::min(b, f);
}

// Refuses a plane that another polygon lies on, or that cuts a polygon nearly parallel to it (unit
// normals within about 8° of each other, either way round). skipIndex spares the polygon the plane
// came from; -1 spares none.
inline bool isCandidatePlane(const moBspPolygonSet& set, const moBspPlane& plane, std::int32_t skipIndex)
{
    for (std::int32_t i = 0; i < set.count(); ++i)
    {
        if (i == skipIndex)
            continue;
        const moBspPolygon& polygon = *set.polygons[static_cast<std::size_t>(i)];
        if (polygon.isOnPlane(plane))
            return false;
        if (polygon.straddles(plane) &&
            std::fabs(1.0L - std::fabs(moBspBuild::dotLd(polygon.plane.normal, plane.normal))) < 0.01L)
            return false;
    }
    return true;
}

inline bool isEdgePlaneAcceptable(const moBspPolygonSet& set, const moBspPlane& plane, std::int32_t ownIndex,
                                  bool strict)
{
    if (!isCandidatePlane(set, plane, -1))
        return false;
    int behind = 0;
    int ahead = 0;
    for (std::int32_t i = 0; i < set.count(); ++i)
    {
        const moBspPolygon& polygon = *set.polygons[static_cast<std::size_t>(i)];
        if (polygon.straddles(plane))
        {
            // A strict plane may cut no polygon but the one whose edge it stands on, and that one
            // is still counted below. The loose search passes over cut polygons, so they count for
            // neither side.
            if (strict && i != ownIndex)
                return false;
            if (!strict)
                continue;
        }
        if (polygon.hasVertexOnSide(plane, -1))
            ++behind;
        else if (polygon.hasVertexOnSide(plane, 1))
            ++ahead;
        if (behind >= 1 && ahead >= 1)
            return true;
    }
    return false;
}

inline std::unique_ptr<moBspPlane> findEdgePlane(const moBspPolygonSet& set, bool strict)
{
    using namespace moBspBuild;
    float best = FLT_MAX;
    std::unique_ptr<moBspPlane> found;
    for (std::int32_t i = 0; i < set.count(); ++i)
    {
        const moBspPolygon& polygon = *set.polygons[static_cast<std::size_t>(i)];
        const std::vector<geF3v>& outline = polygon.outline;
        for (std::size_t k = 0; k < outline.size(); ++k)
        {
            const geF3v& previous = outline[k == 0 ? outline.size() - 1 : k - 1];
            const geF3v& current = outline[k];
            moBspPlane edge;
            // The plane stands on the edge at right angles to the polygon. For k = 0 the edge is
            // the one that closes the outline, from the last point to the first.
            edge.normal = unitCross(normalisedDifference(previous, current), polygon.plane.normal);
            edge.distance = static_cast<float>(-dotLd(edge.normal, previous));
            edge.faceId = moBspPlane::kNoFace;
            moBspPlane flipped = edge;
            flipped.normal = -edge.normal;
            flipped.distance = -edge.distance;
            for (const moBspPlane& tried : {edge, flipped})
            {
                if (!isEdgePlaneAcceptable(set, tried, i, strict))
                    continue;
                const float ratio = balanceOf(set, tried);
                // Of equal ratios the first stays, so the order of polygons, edges and the two
                // facings decides ties.
                if (ratio < best)
                {
                    best = ratio;
                    found = std::make_unique<moBspPlane>(tried);
                }
            }
        }
    }
    return found;
}

// The node's plane; takes the splitter and its coplanar faces out of the set.
inline std::unique_ptr<moBspPlane> choose(moBspPolygonSet& set, moBspFaceTable& faceTable)
{
    float best = FLT_MAX;
    std::int32_t chosen = -1;
    for (std::int32_t i = 0; i < set.count(); ++i)
    {
        const moBspPlane candidate = set.polygons[static_cast<std::size_t>(i)]->plane;
        if (!isCandidatePlane(set, candidate, i))
            continue;
        const float ratio = balanceOf(set, candidate);
        // A ratio below 1.5 ends the scan even if a later plane would be more even: 2 behind and 3
        // in front give 4 / 3 and stop it. The polygons' order is therefore part of the result.
        if (ratio < 1.5f)
        {
            chosen = i;
            break;
        }
        if (ratio < best)
        {
            best = ratio;
            chosen = i;
        }
    }
    if (chosen >= 0)
    {
        auto plane = std::make_unique<moBspPlane>(set.polygons[static_cast<std::size_t>(chosen)]->plane);
        set.removeSplitter(chosen, faceTable);
        return plane;
    }
    if (!set.isConvex())
    {
        std::unique_ptr<moBspPlane> plane = findEdgePlane(set, true);
        if (!plane)
            plane = findEdgePlane(set, false);
        if (plane)
            return plane;
    }
    // The last resort for a convex set, or when no edge plane passed. Only the first polygon goes,
    // so the set still shrinks; it must not be empty here.
    auto plane = std::make_unique<moBspPlane>(set.polygons.front()->plane);
    set.removeAt(0);
    return plane;
}

// Builds with the reference choice while it lives.
class Scope
{
public:
    // Scopes have to end in the reverse order of their making, or an outer one's choice is put
    // back too early.
    Scope() : m_previous(moBspBuildNode::setSplitterChoice(&choose)) {}
    ~Scope() { moBspBuildNode::setSplitterChoice(m_previous); }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

private:
    moBspBuildNode::SplitterChoice m_previous;
};
} // namespace moBspReferenceSplitter
