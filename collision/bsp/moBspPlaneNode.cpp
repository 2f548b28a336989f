#include "collision/bsp/moBspPlaneNode.h"

#include "collision/bsp/moBspBuildNode.h"
#include "collision/bsp/moBspEmptyLeaf.h"
#include "collision/bsp/moBspSolidLeaf.h"
#include "collision/primitives/moPlaneThickness.h"
#include "collision/testers/moWorkPools.h"

#include <cmath>

bool moBspPlaneNode::isInside(const geF3v& point) const
{
    // Points within the thickness count as behind.
    const moBspNode* child = m_plane.signedDistance(point) >= moPlaneThickness::get() ? m_positive : m_negative;
    return child && child->isInside(point);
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

void moBspPlaneNode::collectSolid(const moSegment& segment, PieceList& pieces) const
{
    const int sideA = moPlaneThickness::sideOf(m_plane, *segment.a);
    const int sideB = moPlaneThickness::sideOf(m_plane, *segment.b);
    if (sideA != 0 && sideB != 0 && sideA != sideB)
    {
        moWorkPools& pools = moWorkPools::instance();
        geF3v* crossing = pools.points.acquire();
        moSegment* behind = pools.segments.acquire();
        moSegment* inFront = pools.segments.acquire();
        segment.splitAtPlane(m_plane, *behind, *inFront, *crossing);
        if (m_negative)
            m_negative->collectSolid(*behind, pieces);
        if (m_positive)
            m_positive->collectSolid(*inFront, pieces);
        return;
    }
    // A segment within the thickness at both ends goes to the positive side.
    const int side = sideA != 0 ? sideA : sideB;
    const moBspNode* child = side == -1 ? m_negative : m_positive;
    if (child)
        child->collectSolid(segment, pieces);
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
