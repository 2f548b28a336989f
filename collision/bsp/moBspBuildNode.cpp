#include "collision/bsp/moBspBuildNode.h"

#include "collision/bsp/moBspBuild_local.h"
#include "collision/bsp/moBspSplitterSearch.h"

#include <cmath>
#include <utility>
#include <vector>

using namespace moBspBuild;

// A loop over the nodes still to split rather than a recursion: every
// node's work then runs at the same stack depth, so tools that record the
// stack of each allocation (the sanitizers) see a handful of stacks instead
// of one per path down the tree, which made a stage's build minutes long.
// The order is the recursion's: a back sub-tree whole before its front.
void moBspBuildNode::buildSubtree(moBspFaceTable& faceTable)
{
    std::vector<moBspBuildNode*> pending{this};
    while (!pending.empty())
    {
        moBspBuildNode* node = pending.back();
        pending.pop_back();
        if (!node->split(faceTable))
            continue;
        pending.push_back(node->m_front.get());
        pending.push_back(node->m_back.get());
    }
}

moBspBuildNode::~moBspBuildNode()
{
    // Taken apart level by level, at one depth, for the same reason.
    if (!m_back && !m_front)
        return;
    std::vector<std::unique_ptr<moBspBuildNode>> doomed;
    doomed.push_back(std::move(m_back));
    doomed.push_back(std::move(m_front));
    while (!doomed.empty())
    {
        std::unique_ptr<moBspBuildNode> node = std::move(doomed.back());
        doomed.pop_back();
        if (!node)
            continue;
        doomed.push_back(std::move(node->m_back));
        doomed.push_back(std::move(node->m_front));
    }
}

bool moBspBuildNode::split(moBspFaceTable& faceTable)
{
    if (!m_polygons)
        return false;
    const bool convex = m_polygons->isConvex();
    if (convex)
        m_polygons->mergeCoplanar(faceTable);
    if (m_polygons->isEmpty())
    {
        m_polygons.reset();
        return false;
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
    m_polygons->partitionAway(*m_plane, *behind, *inFront);
    // The split was chosen in the sub-tree's coordinates.
    m_plane->distance = static_cast<float>(m_plane->distance - dotLd(m_plane->normal, m_offset));
    m_polygons.reset();

    m_back = makeChild(std::move(behind), -1);
    m_front = makeChild(std::move(inFront), 1);
    return true;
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

moBspBuildNode::SplitterChoice moBspBuildNode::setSplitterChoice(SplitterChoice choice)
{
    return std::exchange(s_splitterChoice, choice);
}

std::unique_ptr<moBspPlane> moBspBuildNode::searchSplitter(moBspPolygonSet& polygons, moBspFaceTable& faceTable)
{
    std::int32_t chosen = -1;
    std::unique_ptr<moBspPlane> edge;
    {
        const moBspSplitterSearch search(polygons);
        chosen = search.chooseFacePlane();
        if (chosen < 0 && !polygons.isConvex())
        {
            edge = search.findEdgePlane();
        }
    }
    if (chosen >= 0)
    {
        auto plane = std::make_unique<moBspPlane>(polygons.polygons[static_cast<std::size_t>(chosen)]->plane);
        polygons.removeSplitter(chosen, faceTable);
        return plane;
    }
    if (edge)
        return edge;
    auto plane = std::make_unique<moBspPlane>(polygons.polygons.front()->plane);
    polygons.removeAt(0);
    return plane;
}

void moBspBuildNode::chooseSplitter(moBspFaceTable& faceTable)
{
    m_plane = (s_splitterChoice ? s_splitterChoice : &searchSplitter)(*m_polygons, faceTable);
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
