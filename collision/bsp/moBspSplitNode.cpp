/*
 * Answers point, sphere and segment queries on a BSP tree, from its root or, where one is given,
 * from a start node. The point queries guard against a root without both children and then hand
 * over to the plane walk. The segment queries meet in entryQuery, which gathers the solid pieces
 * of the segment, joins those that touch and picks the plane-bearing end nearest to p0. Its piece
 * list and the work pools are shared scratch, so one query has to finish before the next starts.
 */
#include "collision/bsp/moBspSplitNode.h"

#include "collision/primitives/moPlaneThickness.h"
#include "collision/testers/moWorkPools.h"

#include <cfloat>

namespace
{
constexpr float kNoneYet = FLT_MAX;
// Pieces whose ends lie closer than this many thicknesses are one piece.
constexpr float kJoinThicknesses = 10.0f;

float squaredDistance(const geF3v& a, const geF3v& b)
{
    return (a - b).lengthSquared();
}
} // namespace

moBspSplitNode::moBspSplitNode(const moBspBuildNode& source)
{
    buildFrom(source, m_owned);
}

bool moBspSplitNode::isInside(const moBspNode* start, const geF3v& point) const
{
    // The root given as the start is the root: a half-made root answers no.
    if (start && start != this)
        return start->isInside(point);
    return hasBothChildren() && moBspPlaneNode::isInside(point);
}

const moBspNode* moBspSplitNode::leafOf(const moBspNode* start, const geF3v& point, bool& clear) const
{
    clear = false;
    if (start && start != this)
    {
        // A start that does not split is the answer itself; one that splits can be cast to a plane
        // node.
        if (!start->splits())
        {
            clear = true;
            return start;
        }
        return static_cast<const moBspPlaneNode*>(start)->leafOf(point, clear);
    }
    return hasBothChildren() ? moBspPlaneNode::leafOf(point, clear) : nullptr;
}

const moBspNode* moBspSplitNode::enclosingNode(const geF3v& centre, float radius) const
{
    if (!hasBothChildren())
        return this;
    return moBspPlaneNode::enclosingNode(centre, radius);
}

void moBspSplitNode::nearestPlane(const geF3v& point, moBspPlane& nearest) const
{
    if (!hasBothChildren())
        return;
    float best = kNoneYet;
    moBspPlaneNode::nearestPlane(point, nearest, best);
}

bool moBspSplitNode::segmentQuery(const moBspNode* start, bool release, const geF3v& p0, const geF3v& p1,
                                  geF3v& point, geF3v& normal, std::int32_t& faceId)
{
    return entryQuery(start, release, p0, p1, true, point, normal, faceId);
}

// For a segment running along +x, a faceless plane with normal (1, 0, 0) gives a positive dot
// product and is reported as (-1, 0, 0); a real face keeps its own normal.
bool moBspSplitNode::boundaryQuery(const moBspNode* start, bool release, const geF3v& p0, const geF3v& p1,
                                   moBspHitRecord& hit)
{
    geF3v point;
    geF3v normal;
    std::int32_t faceId = moBspPlane::kNoFace;
    if (!entryQuery(start, release, p0, p1, false, point, normal, faceId))
        return false;
    // A split plane may face either way: the surface faces where the segment came from.
    if (faceId < 0 && dot(normal, p1 - p0) > 0.0f)
        normal = -normal;
    hit = {point, normal, faceId};
    return true;
}

bool moBspSplitNode::entryQuery(const moBspNode* start, bool release, const geF3v& p0, const geF3v& p1,
                                bool facesOnly, geF3v& point, geF3v& normal, std::int32_t& faceId)
{
    // The pieces may point at these local copies of the ends, so the list must not be used after
    // the query returns.
    geF3v from = p0;
    geF3v to = p1;
    const moSegment segment(&from, &to);
    m_pieces.clear();
    if (start && start != this)
        start->collectSolid(segment, m_pieces);
    else if (hasBothChildren())
        collectSolid(segment, m_pieces);
    // Most walks meet one piece or none, with nothing to join: no call then.
    if (m_pieces.size() > 1)
        mergePieces();

    float best = kNoneYet;
    const geF3v* hitPoint = nullptr;
    const moBspPlane* hitPlane = nullptr;
    for (const moSegment* piece : m_pieces)
    {
        // Merging leaves null entries where a piece was absorbed.
        if (!piece)
            continue;
        for (const auto& [end, endPlane] : {std::pair{piece->a, piece->planeA}, std::pair{piece->b, piece->planeB}})
        {
            // An end without a plane is where the segment itself starts or stops, not a surface
            // crossing. A start inside the solid is passed over this way, and the exit is found
            // instead.
            if (!endPlane || (facesOnly && endPlane->faceId < 0))
                continue;
            // With p0 at 0 and solid from 3 to 5, the squares are 9 and 25, so the entry at 3
            // wins.
            const float distance = squaredDistance(p0, *end);
            if (distance < best)
            {
                best = distance;
                hitPoint = end;
                hitPlane = endPlane;
            }
        }
    }
    const bool hit = hitPoint != nullptr;
    if (hit)
    {
        // Copied out before the pools are recycled below, because the hit end may be a pooled
        // point.
        point = *hitPoint;
        normal = hitPlane->normal;
        faceId = hitPlane->faceId;
    }
    if (release)
    {
        moWorkPools& pools = moWorkPools::instance();
        pools.segments.recycleAll();
        pools.points.recycleAll();
    }
    m_pieces.clear();
    return hit;
}

bool moBspSplitNode::query(const moBspNode* start, bool release, const geF3v& p0, const geF3v& p1,
                           moBspHitRecord& hit)
{
    geF3v point;
    geF3v normal;
    std::int32_t faceId = moBspPlane::kNoFace;
    if (!segmentQuery(start, release, p0, p1, point, normal, faceId))
        return false;
    hit.point = point;
    hit.normal = normal;
    hit.faceId = faceId;
    return true;
}

void moBspSplitNode::mergePieces()
{
    const std::size_t count = m_pieces.size();
    // One piece or none has nothing to join.
    if (count < 2)
        return;
    // Repeats until a pass joins nothing, since a grown piece has new ends that may meet one
    // passed over earlier. Each join empties a slot, so this ends; the slots stay in place to keep
    // the indices valid.
    for (bool joined = true; joined;)
    {
        joined = false;
        for (std::size_t i = 0; i < count; ++i)
        {
            for (std::size_t j = 0; j < count && m_pieces[i]; ++j)
            {
                if (j == i || !m_pieces[j] || !m_pieces[i]->commonEndpoint(*m_pieces[j]))
                    continue;
                m_pieces[i]->merge(*m_pieces[j]);
                m_pieces[j] = nullptr;
                joined = true;
            }
        }
    }

    // Compared squared to spare a root: a thickness of 0.001 would give a reach of 0.01 and a
    // squared reach of 0.0001.
    const float reach = kJoinThicknesses * moPlaneThickness::get();
    const float reachSquared = reach * reach;
    for (bool joined = true; joined;)
    {
        joined = false;
        for (std::size_t i = 0; i < count; ++i)
        {
            moSegment* piece = m_pieces[i];
            if (!piece)
                continue;
            float nearest = kNoneYet;
            std::size_t other = count;
            for (std::size_t j = i + 1; j < count; ++j)
            {
                const moSegment* candidate = m_pieces[j];
                if (!candidate)
                    continue;
                for (const geF3v* mine : {piece->a, piece->b})
                {
                    for (const geF3v* theirs : {candidate->a, candidate->b})
                    {
                        const float distance = squaredDistance(*mine, *theirs);
                        if (distance < nearest)
                        {
                            nearest = distance;
                            other = j;
                        }
                    }
                }
            }
            // Either no later piece is left, or the closest one is too far away.
            if (other == count || !(nearest < reachSquared))
                continue;
            // The touching end of the piece is replaced by the far end of its neighbour, plane
            // included: 0 to 4 joined with 4.001 to 9 becomes 0 to 9. The planes at the gap vanish
            // with the touching ends, so entryQuery cannot report a hit inside the solid.
            const moSegment& near = *m_pieces[other];
            if (squaredDistance(*piece->a, *near.a) < reachSquared)
            {
                piece->a = near.b;
                piece->planeA = near.planeB;
            }
            else if (squaredDistance(*piece->a, *near.b) < reachSquared)
            {
                piece->a = near.a;
                piece->planeA = near.planeA;
            }
            else if (squaredDistance(*piece->b, *near.a) < reachSquared)
            {
                piece->b = near.b;
                piece->planeB = near.planeB;
            }
            else
            {
                piece->b = near.a;
                piece->planeB = near.planeA;
            }
            m_pieces[other] = nullptr;
            joined = true;
        }
    }
}
