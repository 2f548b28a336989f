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

namespace
{
// A stretch of a segment on its way down the tree: its ends (a cut's
// crossing point or the segment's own) and the planes of the cuts that made
// them. It lives on the stack: only a stretch that reaches a solid leaf
// becomes a segment record.
struct moBspStretch
{
    geF3v* a;
    geF3v* b;
    const moBspPlane* planeA;
    const moBspPlane* planeB;
};

// The solid leaf's piece of the whole segment, kept as moBspSolidLeaf::keep
// keeps a piece; made in the record itself, not copied there.
void keepStretch(moWorkPools& pools, const moBspStretch& stretch, const moSegment& whole,
                 moBspNode::PieceList& pieces)
{
    moSegment* piece = pools.segments.acquire();
    *piece = whole;
    piece->a = stretch.a;
    piece->b = stretch.b;
    piece->planeA = stretch.planeA;
    piece->planeB = stretch.planeB;
    pieces.push_back(piece);
}

// A stretch in front of a cut, waiting for the walk of the one behind: plain
// pointers, so that a walk's list of them costs nothing to set up.
struct moBspPendingStretch
{
    const moBspNode* node;
    moBspStretch stretch;
};
// Cuts a walk keeps waiting at once before it calls itself for the rest.
constexpr int kPendingStretches = 32;

// Steps down from the node while the segment from a to b lies on one side of
// each plane or within its thickness (then it goes to the positive side).
// Gives the plane node whose plane cuts it, with a's signed distance to that
// plane, or else null, with next the leaf it ends in (null for a missing
// child). No call on the way: the ends stay in registers; and the caller
// tells a cut from a leaf without looking at the node again.
const moBspPlaneNode* stepDown(const moBspNode*& next, const geF3v a, const geF3v b, float thickness,
                               float& distanceA)
{
    while (next && next->splits())
    {
        const moBspPlaneNode& node = static_cast<const moBspPlaneNode&>(*next);
        const moBspPlane& plane = *node.plane();
        distanceA = plane.signedDistance(a);
        const float distanceB = plane.signedDistance(b);
        // moPlaneThickness::side of each end, decided from a's side first:
        // an end beyond the thickness on each side cuts; else a's side
        // leads, and b's where a lies within the thickness, which goes to
        // the positive child unless b is behind.
        if (distanceA >= thickness)
        {
            if (distanceB <= -thickness)
                return &node;
            next = node.positiveChild();
        }
        else if (distanceA <= -thickness)
        {
            if (distanceB >= thickness)
                return &node;
            next = node.negativeChild();
        }
        else
        {
            next = distanceB <= -thickness ? node.negativeChild() : node.positiveChild();
        }
    }
    return nullptr;
}

// Walks the stretch down from the node, cutting it where its ends lie on
// both sides of a plane: the piece behind goes down the negative child
// first, the one in front waits, as a recursion would order them.
void collectStretch(const moBspNode* next, moBspStretch stretch, const moSegment& whole,
                    moBspNode::PieceList& pieces)
{
    moWorkPools& pools = moWorkPools::instance();
    const float thickness = moPlaneThickness::get();
    moBspPendingStretch pending[kPendingStretches];
    // One past the last waiting stretch: a pointer, not a count, saves the
    // scaling of an index at every wait.
    moBspPendingStretch* top = pending;
    for (;;)
    {
        const geF3v a = *stretch.a;
        const geF3v b = *stretch.b;
        float distanceA = 0.0f;
        const moBspPlaneNode* cutting = stepDown(next, a, b, thickness, distanceA);
        if (!cutting)
        {
            if (next && next->keepsPieces())
                keepStretch(pools, stretch, whole, pieces);
            if (top == pending)
                return;
            --top;
            next = top->node;
            stretch = top->stretch;
            continue;
        }
        // Cut as moSegment::splitAtPlane does: the piece behind keeps the end behind.
        const moBspPlaneNode& node = *cutting;
        const moBspPlane& plane = *node.plane();
        geF3v* crossing = pools.points.acquire();
        *crossing = moSegment::crossingOf(a, b, plane, distanceA);
        const bool startInFront = distanceA > -thickness;
        const moBspStretch behind{startInFront ? stretch.b : stretch.a, crossing,
                                  startInFront ? stretch.planeB : stretch.planeA, &plane};
        const moBspStretch inFront{startInFront ? stretch.a : stretch.b, crossing,
                                   startInFront ? stretch.planeA : stretch.planeB, &plane};
        if (top == pending + kPendingStretches)
        {
            collectStretch(node.negativeChild(), behind, whole, pieces);
            next = node.positiveChild();
            stretch = inFront;
            continue;
        }
        // A stretch in front bound for an empty leaf or no child keeps
        // nothing and makes no crossing: it need not wait.
        const moBspNode* front = node.positiveChild();
        if (front && (front->splits() || front->keepsPieces()))
            *top++ = {front, inFront};
        next = node.negativeChild();
        stretch = behind;
    }
}
} // namespace

void moBspPlaneNode::collectSolid(const moSegment& whole, PieceList& pieces) const
{
    collectStretch(this, {whole.a, whole.b, whole.planeA, whole.planeB}, whole, pieces);
}

const moBspNode* moBspPlaneNode::enclosingNode(const geF3v& centre, float radius) const
{
    // Down the plane nodes in a loop, as the recursion through each node's
    // own answer went; a leaf answers for itself.
    const float thickness = moPlaneThickness::get();
    const moBspPlaneNode* node = this;
    for (;;)
    {
        const float s = node->m_plane.signedDistance(centre);
        if (std::fabs(s) < radius)
            return node;
        const moBspNode* child = nullptr;
        if (s >= thickness && node->m_positive)
            child = node->m_positive;
        else if (s <= -thickness && node->m_negative)
            child = node->m_negative;
        else
            return node;
        if (!child->splits())
            return child->enclosingNode(centre, radius);
        node = static_cast<const moBspPlaneNode*>(child);
    }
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
