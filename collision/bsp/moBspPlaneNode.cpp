#include "collision/bsp/moBspPlaneNode.h"

#include "collision/bsp/moBspBuildNode.h"
#include "collision/bsp/moBspEmptyLeaf.h"
#include "collision/bsp/moBspSolidLeaf.h"
#include "collision/primitives/moPlaneThickness.h"
#include "collision/testers/moWorkPools.h"

#include <cmath>

bool moBspPlaneNode::isInside(const geF3v& point) const
{
    const moBspPlaneNode* node = this;
    for (;;)
    {
        // Points within the thickness count as behind.
        const moBspNode* child =
            node->m_plane.signedDistance(point) >= moPlaneThickness::get() ? node->m_positive : node->m_negative;
        if (!child)
            return false;
        if (!child->splits())
            return child->isInside(point);
        node = static_cast<const moBspPlaneNode*>(child);
    }
}

const moBspNode* moBspPlaneNode::leafOf(const geF3v& point, bool& clear) const
{
    const float thickness = moPlaneThickness::get();
    const moBspPlaneNode* node = this;
    bool beyond = true;
    for (;;)
    {
        const float s = node->m_plane.signedDistance(point);
        const bool inFront = s >= thickness;
        beyond = beyond && (inFront || s <= -thickness);
        const moBspNode* child = inFront ? node->m_positive : node->m_negative;
        if (!child || !child->splits())
        {
            clear = beyond;
            return child;
        }
        node = static_cast<const moBspPlaneNode*>(child);
    }
}

void moBspPlaneNode::nearestPlane(const geF3v& point, moBspPlane& nearest, float& best) const
{
    const float s = m_plane.signedDistance(point);
    const float thickness = moPlaneThickness::get();
    if (s >= thickness)
    {
        if (m_positive)
            m_positive->nearestPlane(point, nearest, best);
        return;
    }
    if (m_plane.faceId >= 0 && std::fabs(s) < best)
    {
        best = std::fabs(s);
        nearest = m_plane;
    }
    if (s <= -thickness && m_negative)
        m_negative->nearestPlane(point, nearest, best);
}

void moBspPlaneNode::collectSolid(const moSegment& whole, PieceList& pieces) const
{
    moWorkPools& pools = moWorkPools::instance();
    const moBspPlaneNode* node = this;
    const moSegment* segment = &whole;
    for (;;)
    {
        const moBspPlane& plane = node->m_plane;
        const float distanceA = plane.signedDistance(*segment->a);
        const int sideA = moPlaneThickness::side(distanceA);
        const int sideB = moPlaneThickness::sideOf(plane, *segment->b);
        const moBspNode* next = nullptr;
        if (sideA != 0 && sideB != 0 && sideA != sideB)
        {
            geF3v* crossing = pools.points.acquire();
            moSegment* behind = pools.segments.acquire();
            moSegment* inFront = pools.segments.acquire();
            segment->splitAtPlane(plane, distanceA, *behind, *inFront, *crossing);
            // The piece behind first, then the one in front, as a recursion would.
            if (const moBspNode* negative = node->m_negative)
            {
                if (negative->splits())
                    static_cast<const moBspPlaneNode*>(negative)->moBspPlaneNode::collectSolid(*behind, pieces);
                else
                    negative->collectSolid(*behind, pieces);
            }
            next = node->m_positive;
            segment = inFront;
        }
        else
        {
            // A segment within the thickness at both ends goes to the positive side.
            const int side = sideA != 0 ? sideA : sideB;
            next = side == -1 ? node->m_negative : node->m_positive;
        }
        if (!next)
            return;
        if (!next->splits())
        {
            next->collectSolid(*segment, pieces);
            return;
        }
        node = static_cast<const moBspPlaneNode*>(next);
    }
}

const moBspNode* moBspPlaneNode::enclosingNode(const geF3v& centre, float radius) const
{
    const float s = m_plane.signedDistance(centre);
    if (std::fabs(s) < radius)
        return this;
    const float thickness = moPlaneThickness::get();
    if (s >= thickness && m_positive)
        return m_positive->enclosingNode(centre, radius);
    if (s <= -thickness && m_negative)
        return m_negative->enclosingNode(centre, radius);
    return this;
}

namespace
{
// A plane node where the builder's child has a plane, else the leaf of its
// place; null where there is no child.
template <class Leaf>
moBspNode* copyChild(const moBspBuildNode* source, moBspNode::Owner& owner)
{
    if (!source)
        return nullptr;
    std::unique_ptr<moBspNode> child;
    if (source->plane())
        child = std::make_unique<moBspPlaneNode>();
    else
        child = std::make_unique<Leaf>();
    moBspNode* made = child.get();
    owner.push_back(std::move(child));
    made->buildFrom(*source, owner);
    return made;
}
} // namespace

void moBspPlaneNode::buildFrom(const moBspBuildNode& source, Owner& owner)
{
    if (source.plane())
        m_plane = *source.plane();
    m_negative = copyChild<moBspSolidLeaf>(source.backChild(), owner);
    m_positive = copyChild<moBspEmptyLeaf>(source.frontChild(), owner);
}
