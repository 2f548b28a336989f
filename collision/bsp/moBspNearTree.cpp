#include "collision/bsp/moBspNearTree.h"

#include "collision/bsp/moBspSplitNode.h"
#include "collision/primitives/moPlaneThickness.h"

const moBspNode* moBspNearTree::build(
    const moBspSplitNode& tree, const moBspNode* start, const geF3v& centre, float radius)
{
    m_planes.used = 0;
    m_empties.used = 0;
    m_centre = centre;
    m_radius = radius;
    m_reach = radius + moPlaneThickness::get() + kMargin;
    const moBspNode* from = start ? start : &tree;
    // A half-made root answers nothing from itself; its walks stay its own.
    if (from == &tree && !tree.hasBothChildren())
        return from;
    const moBspNode* near = copyNear(const_cast<moBspNode*>(from));
    // A missing child answers as nothing does; a null start would mean the root.
    return near ? near : &m_nothing;
}

moBspNode* moBspNearTree::copyNear(moBspNode* node)
{
    // Plane nodes are read through their own type, whose accessors are
    // final: no virtual call per node copied or passed over.
    while (node && node->splits())
    {
        const moBspPlaneNode& split = static_cast<const moBspPlaneNode&>(*node);
        const float s = split.plane()->signedDistance(m_centre);
        if (s >= m_reach)
            node = split.positiveChild();
        else if (s <= -m_reach)
            node = split.negativeChild();
        else
            break;
    }
    if (!node || !node->splits())
        return node;
    const moBspPlaneNode& split = static_cast<const moBspPlaneNode&>(*node);
    // The empty leaves the copy of this part makes come after this mark.
    const std::size_t emptiesBefore = m_empties.used;
    moBspPlaneNode& copy = m_planes.take();
    // A leaf or a missing child is its own copy: no call for it.
    moBspNode* negative = split.negativeChild();
    moBspNode* positive = split.positiveChild();
    negative = negative && negative->splits() ? copyNear(negative) : negative;
    positive = positive && positive->splits() ? copyNear(positive) : positive;
    if (!holdsSolid(negative) && !holdsSolid(positive))
    {
        // Below a part holding nothing no plane node is kept: only this
        // node's own is given back.
        --m_planes.used;
        m_empties.used = emptiesBefore;
        return &m_empties.take();
    }
    copy.setPlane(*split.plane());
    copy.setNegativeChild(negative);
    copy.setPositiveChild(positive);
    return &copy;
}
