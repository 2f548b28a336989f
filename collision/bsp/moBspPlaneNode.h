#pragma once
// The runtime BSP tree's split: a plane with solid space behind it (s < 0)
// and two children. Points and segments within the plane thickness T of the
// plane are classified by the side rule. A missing child answers as if the
// subtree held nothing, so a half-made tree never crashes a query.

#include "collision/bsp/moBspNode.h"
#include "collision/primitives/moPlaneThickness.h"

class moBspPlaneNode : public moBspNode
{
public:
    moBspPlaneNode() : moBspNode(true) {}

    // Both walk down the plane nodes below in a loop: a node that derives
    // from this one keeps these two as they are.
    bool isInside(const geF3v& point) const override;
    // The leaf isInside's walk ends in (null for a missing child), and
    // whether every plane on the way lay beyond the thickness from the
    // point: a segment between two such points of one leaf walks to it
    // without a cut.
    // Inline: the box's corners ask it from another file for every test.
    const moBspNode* leafOf(const geF3v& point, bool& clear) const;
    void nearestPlane(const geF3v& point, moBspPlane& nearest, float& best) const override;
    void collectSolid(const moSegment& segment, PieceList& pieces) const override;
    const moBspNode* enclosingNode(const geF3v& centre, float radius) const override;

    const moBspPlane* plane() const final { return &m_plane; }
    moBspNode* negativeChild() const final { return m_negative; }
    moBspNode* positiveChild() const final { return m_positive; }
    int leafKind() const final { return kPlaneNode; }

    // Final, so that a caller holding a plane node sets it without a
    // virtual call (the near trees' copies set every node they make).
    void setPlane(const moBspPlane& plane) final { m_plane = plane; }
    void setNegativeChild(moBspNode* child) final { m_negative = child; }
    void setPositiveChild(moBspNode* child) final { m_positive = child; }

    void buildFrom(const moBspBuildNode& source, Owner& owner) override;

    bool hasBothChildren() const { return m_negative && m_positive; }

private:
    moBspPlane m_plane;
    moBspNode* m_negative = nullptr;
    moBspNode* m_positive = nullptr;
};

inline const moBspNode* moBspPlaneNode::leafOf(const geF3v& point, bool& clear) const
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
