#include "collision/bsp/moBspPlaneNode.h"

#include "collision/bsp/moBspBuildNode.h"
#include "collision/bsp/moBspEmptyLeaf.h"
#include "collision/bsp/moBspSolidLeaf.h"
#include "collision/primitives/moPlaneThickness.h"
#include "collision/testers/moWorkPools.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

bool moBspPlaneNode::isInside(const geF3v& point) const
{
    const moBspPlaneNode* node = this;
    for (;;)
    {
        // Points within the thickness count as behind.
        const moBspNode* child =
            node->m_plane.signedDistance(point) >= moPlaneThickness::get() ? node->positiveChild() : node->negativeChild();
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
        if (positiveChild())
            positiveChild()->nearestPlane(point, nearest, best);
        return;
    }
    if (m_plane.faceId >= 0 && std::fabs(s) < best)
    {
        best = std::fabs(s);
        nearest = m_plane;
    }
    if (s <= -thickness && negativeChild())
        negativeChild()->nearestPlane(point, nearest, best);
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

// What a walk does at a plane node: go on down one child or cut there.
constexpr int kCut = 2;

// The step at a plane node for the ends' sides, as moPlaneThickness::side
// would tell them, decided from a's side first: an end beyond the thickness
// on each side cuts; else a's side leads, and b's where a lies within the
// thickness, which goes to the positive child unless b is behind.
constexpr int stepFor(bool aInFront, bool aBehind, bool bInFront, bool bBehind)
{
    if (aInFront)
        return bBehind ? kCut : moBspPlaneNode::kPositiveSide;
    if (aBehind)
        return bInFront ? kCut : moBspPlaneNode::kNegativeSide;
    return bBehind ? moBspPlaneNode::kNegativeSide : moBspPlaneNode::kPositiveSide;
}

#if defined(__SSE2__)
// The step for each set of the four side flags, by the bits a in front,
// b in front, a behind, b behind (lowest first).
constexpr std::array<std::uint8_t, 16> kSteps = [] {
    std::array<std::uint8_t, 16> steps{};
    for (int code = 0; code < 16; ++code)
        steps[code] = static_cast<std::uint8_t>(stepFor(code & 1, code & 4, code & 2, code & 8));
    return steps;
}();

// A stretch's two ends in vector lanes for the walk, a in lanes 0 and 2, b
// in lanes 1 and 3, one coordinate a vector. Each lane of signedDistances
// does moBspPlane::signedDistance's float operations in its order:
// ((n.x·x + n.y·y) + n.z·z) + d.
struct moBspStretchLanes
{
    __m128 x;
    __m128 y;
    __m128 z;
};

// Reads x and y with one load, z with another, and spreads them by shuffles.
moBspStretchLanes lanesOf(const geF3v& a, const geF3v& b)
{
    static_assert(offsetof(geF3v, y) == sizeof(float) && offsetof(geF3v, z) == 2 * sizeof(float));
    const __m128i xyA = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(&a.x));
    const __m128i xyB = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(&b.x));
    const __m128i xy = _mm_unpacklo_epi32(xyA, xyB); // a.x, b.x, a.y, b.y
    const __m128i z = _mm_unpacklo_epi32(_mm_castps_si128(_mm_load_ss(&a.z)), _mm_castps_si128(_mm_load_ss(&b.z)));
    return {_mm_castsi128_ps(_mm_shuffle_epi32(xy, _MM_SHUFFLE(1, 0, 1, 0))),
            _mm_castsi128_ps(_mm_shuffle_epi32(xy, _MM_SHUFFLE(3, 2, 3, 2))),
            _mm_castsi128_ps(_mm_shuffle_epi32(z, _MM_SHUFFLE(1, 0, 1, 0)))};
}

// One of a plane's four floats in every lane; a shuffle into another
// register, so the plane is loaded once for all four.
template <int Index>
__m128 spread(__m128 plane)
{
    return _mm_castsi128_ps(_mm_shuffle_epi32(_mm_castps_si128(plane), _MM_SHUFFLE(Index, Index, Index, Index)));
}

// Both ends' signed distances to the plane, a's in lane 0 and b's in lane 1.
__m128 signedDistances(const moBspPlane& plane, const moBspStretchLanes& ends)
{
    static_assert(offsetof(moBspPlane, normal) == 0 && offsetof(moBspPlane, distance) == 3 * sizeof(float));
    const __m128 n = _mm_loadu_ps(&plane.normal.x);
    const __m128 xy = _mm_add_ps(_mm_mul_ps(spread<0>(n), ends.x), _mm_mul_ps(spread<1>(n), ends.y));
    return _mm_add_ps(_mm_add_ps(xy, _mm_mul_ps(spread<2>(n), ends.z)), spread<3>(n));
}

// Steps down from the node while the segment from a to b lies on one side of
// each plane or within its thickness. Gives the plane node whose plane cuts
// it, with a's signed distance to that plane, or else null, with next the
// leaf it ends in (null for a missing child). No call on the way: the ends
// stay in registers; and the caller tells a cut from a leaf without looking
// at the node again.
const moBspPlaneNode* stepDown(const moBspNode*& next, const geF3v& a, const geF3v& b, float thickness,
                               float& distanceA)
{
    const moBspStretchLanes ends = lanesOf(a, b);
    // The lanes hold a, b, a, b: turning the last two over asks s ≤ −T of
    // them as −s ≥ T, exactly, so one compare gives all four flags.
    const __m128 thicknesses = _mm_set1_ps(thickness);
    const __m128 turnLast = _mm_setr_ps(0.0f, 0.0f, -0.0f, -0.0f);
    while (next && next->splits())
    {
        const moBspPlaneNode& node = static_cast<const moBspPlaneNode&>(*next);
        // a's signed distance stays as it is in lane 0.
        const __m128 turned = _mm_xor_ps(signedDistances(*node.plane(), ends), turnLast);
        const int step = kSteps[_mm_movemask_ps(_mm_cmpge_ps(turned, thicknesses))];
        if (step == kCut)
        {
            distanceA = _mm_cvtss_f32(turned);
            return &node;
        }
        next = node.childOn(step);
    }
    return nullptr;
}
#else
// As above, one end at a time.
const moBspPlaneNode* stepDown(const moBspNode*& next, const geF3v& a, const geF3v& b, float thickness,
                               float& distanceA)
{
    while (next && next->splits())
    {
        const moBspPlaneNode& node = static_cast<const moBspPlaneNode&>(*next);
        const moBspPlane& plane = *node.plane();
        distanceA = plane.signedDistance(a);
        const float distanceB = plane.signedDistance(b);
        const int step = stepFor(distanceA >= thickness, distanceA <= -thickness, distanceB >= thickness,
                                 distanceB <= -thickness);
        if (step == kCut)
            return &node;
        next = node.childOn(step);
    }
    return nullptr;
}
#endif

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
        // A stretch that starts at a leaf needs no look at its ends.
        const moBspPlaneNode* cutting = nullptr;
        float distanceA = 0.0f;
        if (next && next->splits())
            cutting = stepDown(next, *stretch.a, *stretch.b, thickness, distanceA);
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
        const geF3v a = *stretch.a;
        const geF3v b = *stretch.b;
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
        // A stretch in front that goes straight to an empty leaf or to no
        // child keeps nothing: it need not wait.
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
        if (s >= thickness && node->positiveChild())
            child = node->positiveChild();
        else if (s <= -thickness && node->negativeChild())
            child = node->negativeChild();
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
    m_children[kNegativeSide] = copyChild<moBspSolidLeaf>(source.backChild(), owner);
    m_children[kPositiveSide] = copyChild<moBspEmptyLeaf>(source.frontChild(), owner);
}
