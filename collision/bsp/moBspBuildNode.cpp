#include "collision/bsp/moBspBuildNode.h"

#include "collision/bsp/moBspBuild_local.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

using namespace moBspBuild;

namespace
{
constexpr float kNoneYet = FLT_MAX;
// A split at least this even ends the search for a face plane.
constexpr float kGoodBalance = 1.5f;
// Straddling polygons this close to parallel rule a plane out.
constexpr long double kNearlyParallel = 0.01L;
} // namespace

float moBspBuildNode::balanceOf(const moBspPlane& plane) const
{
    // The counts of a partition, without making its polygons.
    std::int32_t behind = 0;
    std::int32_t inFront = 0;
    m_polygons->countSides(plane, behind, inFront);
    const float b = static_cast<float>(behind + 1);
    const float f = static_cast<float>(inFront + 1);
    return std::max(b, f) / std::min(b, f);
}

void moBspBuildNode::buildSubtree(moBspFaceTable& faceTable)
{
    if (!m_polygons)
        return;
    const bool convex = m_polygons->isConvex();
    if (convex)
        m_polygons->mergeCoplanar(faceTable);
    if (m_polygons->isEmpty())
    {
        m_polygons.reset();
        return;
    }

    const std::int64_t axisDepth = s_axisSplitDepth;
    if (m_depth > axisDepth)
    {
        if (m_depth == axisDepth + 1)
            m_polygons->centre(m_offset);
        chooseSplitter(faceTable);
    }
    else if (m_polygons->count() < 2 || convex)
    {
        chooseSplitter(faceTable);
    }
    else
    {
        chooseAxisPlane();
        // A wall lying in the axis plane would never be cut by its own face
        // plane below, and segments would pass through it unreported.
        if (m_polygons->hasPolygonOn(*m_plane))
            chooseSplitter(faceTable);
    }

    auto behind = std::make_unique<moBspPolygonSet>();
    auto inFront = std::make_unique<moBspPolygonSet>();
    m_polygons->partition(*m_plane, *behind, *inFront);
    // The split was chosen in the sub-tree's coordinates.
    m_plane->distance = static_cast<float>(m_plane->distance - dotLd(m_plane->normal, m_offset));
    m_polygons.reset();

    m_back = makeChild(std::move(behind), -1);
    m_back->buildSubtree(faceTable);
    m_front = makeChild(std::move(inFront), 1);
    m_front->buildSubtree(faceTable);
}

std::unique_ptr<moBspBuildNode> moBspBuildNode::makeChild(std::unique_ptr<moBspPolygonSet> polygons,
                                                          std::int32_t side)
{
    auto child = std::make_unique<moBspBuildNode>();
    child->m_polygons = std::move(polygons);
    child->m_parent = this;
    child->m_depth = m_depth + 1;
    child->m_side = side;
    child->m_offset = m_offset;
    return child;
}

void moBspBuildNode::chooseSplitter(moBspFaceTable& faceTable)
{
    float best = kNoneYet;
    std::int32_t chosen = -1;
    for (std::int32_t i = 0; i < m_polygons->count(); ++i)
    {
        const moBspPlane candidate = m_polygons->polygons[static_cast<std::size_t>(i)]->plane;
        if (!isCandidatePlane(candidate, i))
            continue;
        const float ratio = balanceOf(candidate);
        if (ratio < kGoodBalance)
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
        m_plane = std::make_unique<moBspPlane>(m_polygons->polygons[static_cast<std::size_t>(chosen)]->plane);
        m_polygons->removeSplitter(chosen, faceTable);
        return;
    }
    if (!m_polygons->isConvex())
    {
        m_plane = findEdgePlane(true);
        if (!m_plane)
            m_plane = findEdgePlane(false);
        if (m_plane)
            return;
    }
    m_plane = std::make_unique<moBspPlane>(m_polygons->polygons.front()->plane);
    m_polygons->removeAt(0);
}

void moBspBuildNode::chooseAxisPlane()
{
    const geF3v& lo = m_polygons->min;
    const geF3v& hi = m_polygons->max;
    const bool alongZ = std::fabs(hi.z - lo.z) >= std::fabs(hi.x - lo.x);
    auto plane = std::make_unique<moBspPlane>();
    plane->normal = alongZ ? geF3v::unitZ : geF3v::unitX;
    const geF3v centre{(lo.x + hi.x) / 2.0f, (lo.y + hi.y) / 2.0f, (lo.z + hi.z) / 2.0f};
    plane->distance = static_cast<float>(-dotLd(plane->normal, centre));
    plane->faceId = moBspPlane::kNoFace;
    m_plane = std::move(plane);
}

std::unique_ptr<moBspPlane> moBspBuildNode::findEdgePlane(bool strict) const
{
    float best = kNoneYet;
    std::unique_ptr<moBspPlane> found;
    for (std::int32_t i = 0; i < m_polygons->count(); ++i)
    {
        const moBspPolygon& polygon = *m_polygons->polygons[static_cast<std::size_t>(i)];
        const std::vector<geF3v>& outline = polygon.outline;
        for (std::size_t k = 0; k < outline.size(); ++k)
        {
            const geF3v& previous = outline[k == 0 ? outline.size() - 1 : k - 1];
            const geF3v& current = outline[k];
            moBspPlane edge;
            edge.normal = unitCross(normalisedDifference(previous, current), polygon.plane.normal);
            edge.distance = static_cast<float>(-dotLd(edge.normal, previous));
            edge.faceId = moBspPlane::kNoFace;
            moBspPlane flipped = edge;
            flipped.normal = -edge.normal;
            flipped.distance = -edge.distance;
            for (const moBspPlane& tried : {edge, flipped})
            {
                if (!isEdgePlaneAcceptable(tried, i, strict))
                    continue;
                const float ratio = balanceOf(tried);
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

bool moBspBuildNode::isCandidatePlane(const moBspPlane& plane, std::int32_t skipIndex) const
{
    for (std::int32_t i = 0; i < m_polygons->count(); ++i)
    {
        if (i == skipIndex)
            continue;
        const moBspPolygon& polygon = *m_polygons->polygons[static_cast<std::size_t>(i)];
        if (polygon.isOnPlane(plane))
            return false;
        if (polygon.straddles(plane) &&
            std::fabs(1.0L - std::fabs(dotLd(polygon.plane.normal, plane.normal))) < kNearlyParallel)
            return false;
    }
    return true;
}

bool moBspBuildNode::isEdgePlaneAcceptable(const moBspPlane& plane, std::int32_t ownIndex, bool strict) const
{
    if (!isCandidatePlane(plane, -1))
        return false;
    int behind = 0;
    int ahead = 0;
    for (std::int32_t i = 0; i < m_polygons->count(); ++i)
    {
        const moBspPolygon& polygon = *m_polygons->polygons[static_cast<std::size_t>(i)];
        if (polygon.straddles(plane))
        {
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
