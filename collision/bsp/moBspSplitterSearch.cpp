/*
 * Searches a polygon set for a plane that splits it evenly, among the polygons' own planes or the
 * planes through their edges. The constructor arranges the polygons in a tree of boxes and lays
 * the leaf points out in flat arrays. A candidate goes through run, which counts boxes clear of
 * the plane whole, classifies the remaining leaves point by point and gives up early on a rejected
 * or too uneven split. The set is held by reference and must not change while the search lives,
 * and the scratch lists are shared, so runs must not overlap.
 */
#include "collision/bsp/moBspSplitterSearch.h"

#include "collision/bsp/moBspBuild_local.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>

using namespace moBspBuild;

namespace
{
constexpr float kNoSplitScoreYet = FLT_MAX;
// A split at least this even ends the search for a face plane.
constexpr float kGoodBalance = 1.5f;
// Straddling polygons this close to parallel rule a plane out.
constexpr long double kNearlyParallel = 0.01L;
// Boxes of at most this many polygons are classified polygon by polygon.
constexpr std::int32_t kLeafPolygons = 8;
// A face plane is first tried against the polygons of the box of about this
// many around its own: most planes are ruled out by a neighbour.
constexpr std::int32_t kNeighbourhoodPolygons = 4 * kLeafPolygons;
// Distances are first taken in doubles (each float product is exact, each
// sum rounds by half a unit in the last place of the largest term); a side
// is trusted only clear of its threshold by this share of the largest term,
// 32 times that rounding, else it is taken again in extended precision.
constexpr double kRoundingSlack = 0x1p-48;

// Around the parallel threshold the dot product in doubles is not trusted.
constexpr double kParallelMargin = 1e-9;

// Opposite normals count as parallel too. A dot product of -0.995 is off by 0.005 and passes; one
// of 0.98 is off by 0.02 and does not.
bool isNearlyParallel(const geF3v& a, const geF3v& b)
{
    // Float products are exact in doubles and the sum rounds far inside the
    // margin.
    const double off = std::fabs(
        1.0 - std::fabs((static_cast<double>(a.x) * b.x + static_cast<double>(a.y) * b.y) +
                        static_cast<double>(a.z) * b.z));
    if (std::fabs(off - static_cast<double>(kNearlyParallel)) > kParallelMargin)
        return off < static_cast<double>(kNearlyParallel);
    return std::fabs(1.0L - std::fabs(dotLd(a, b))) < kNearlyParallel;
}

// A point's side as two bits, so a polygon's sides are the OR of its points'.
constexpr std::uint8_t kBehindBit = 1;
constexpr std::uint8_t kInFrontBit = 2;

std::uint8_t sideBits(int side)
{
    return side < 0 ? kBehindBit : side > 0 ? kInFrontBit : 0;
}
} // namespace

// The order matters: build needs the centres and reorders m_order, and the point arrays are then
// laid out in that final order. From then on a place is a position in m_order and an index a
// position in the set; the two must not be mixed.
moBspSplitterSearch::moBspSplitterSearch(const moBspPolygonSet& polygons)
    : m_set(polygons), m_thickness(moPlaneThickness::get())
{
    const std::int32_t count = polygons.count();
    m_centres.resize(static_cast<std::size_t>(count));
    m_normalOf.resize(static_cast<std::size_t>(count));
    m_neighbourhoodOf.assign(static_cast<std::size_t>(count), -1);
    m_leafOf.assign(static_cast<std::size_t>(count), -1);
    m_order.reserve(static_cast<std::size_t>(count));
    std::size_t corners = 0;
    for (std::int32_t i = 0; i < count; ++i)
    {
        const std::vector<geF3v>& outline = polygons.polygons[static_cast<std::size_t>(i)]->outline;
        m_normalOf[static_cast<std::size_t>(i)] = polygons.polygons[static_cast<std::size_t>(i)]->plane.normal;
        if (outline.empty())
        {
            // A polygon without points has no box to lie in; run tallies these apart.
            m_loose.push_back(i);
            continue;
        }
        geF3v sum;
        for (const geF3v& p : outline)
            sum += p;
        corners += outline.size();
        m_centres[static_cast<std::size_t>(i)] = sum / static_cast<float>(outline.size());
        m_order.push_back(i);
    }
    // With 100 polygons there are at most 25 leaves and so at most 49 boxes, which the reserve of
    // 51 holds.
    if (!m_order.empty())
    {
        // Leaves hold at least half a leaf's polygons.
        m_boxes.reserve(4 * m_order.size() / kLeafPolygons + 1);
        build(0, static_cast<std::int32_t>(m_order.size()), -1);
    }
    m_corners.reserve(m_boxes.size());
    for (const Box& box : m_boxes)
        m_corners.push_back({box.lo.x, box.lo.y, box.lo.z, box.hi.x, box.hi.y, box.hi.z});
    m_centres.clear();

    m_cornerStart.reserve(m_order.size() + 1);
    m_cornerPoint.reserve(corners);
    m_leafPointStart.resize(m_order.size() + 1);
    m_points.reserve(corners);
    for (const Box& box : m_boxes) // leaves in the order of their places
    {
        // Depth-first building put the left half before the right, so the leaves come by rising
        // place and the starts pushed here match places 0, 1, 2 and on.
        if (box.children[0] < 0)
            addLeafPoints(box.first, box.count);
    }
    // Closing entries, so that the end of the last place or leaf can be read as the start of the
    // next.
    m_cornerStart.push_back(static_cast<std::int32_t>(m_cornerPoint.size()));
    m_leafPointStart.back() = static_cast<std::int32_t>(m_points.size());
    m_xs.reserve(m_points.size());
    m_ys.reserve(m_points.size());
    m_zs.reserve(m_points.size());
    for (const geF3v& p : m_points)
    {
        m_xs.push_back(p.x);
        m_ys.push_back(p.y);
        m_zs.push_back(p.z);
        m_reach = {std::max(m_reach.x, std::fabs(p.x)), std::max(m_reach.y, std::fabs(p.y)),
                   std::max(m_reach.z, std::fabs(p.z))};
    }
    m_sides.resize(m_points.size());
}

// Two triangles sharing an edge store 4 points and 6 corner entries. The match is exact and
// reaches back only to the leaf's first point, so a leaf's points stay in one run that
// classifyPoints can go through alone.
void moBspSplitterSearch::addLeafPoints(std::int32_t first, std::int32_t count)
{
    // Neighbouring polygons share corners: each is classified once per plane.
    const auto leafStart = static_cast<std::int32_t>(m_points.size());
    for (std::int32_t k = first; k < first + count; ++k)
    {
        m_leafPointStart[static_cast<std::size_t>(k)] = leafStart;
        m_cornerStart.push_back(static_cast<std::int32_t>(m_cornerPoint.size()));
        for (const geF3v& p : m_set.polygons[static_cast<std::size_t>(m_order[static_cast<std::size_t>(k)])]->outline)
        {
            auto at = static_cast<std::int32_t>(m_points.size());
            for (std::int32_t u = leafStart; u < at; ++u)
            {
                if (m_points[static_cast<std::size_t>(u)] == p)
                {
                    at = u;
                    break;
                }
            }
            if (at == static_cast<std::int32_t>(m_points.size()))
                m_points.push_back(p);
            m_cornerPoint.push_back(at);
        }
    }
}

// Prepares the plane once for many tests. For a normal of (0.6, -0.8, 0) the lowest distance lies
// at positions 0, 4, 2 of a box's corners and the highest at 3, 1, 5.
moBspSplitterSearch::Probe moBspSplitterSearch::probeFor(const moBspPlane& plane) const
{
    Probe probe{plane.normal.x, plane.normal.y, plane.normal.z, plane.distance,
                static_cast<double>(static_cast<float>(m_thickness)), 0.0, {}, {}};
    // Bounds the size of the terms in the distance sum over all stored points; a largest of 1000
    // gives a slack of about 3.6e-12.
    const double largest = std::fabs(probe.d) + std::fabs(probe.nx) * m_reach.x + std::fabs(probe.ny) * m_reach.y +
                           std::fabs(probe.nz) * m_reach.z;
    probe.slack = largest * kRoundingSlack;
    // Where each axis's lowest and highest distance lie in a box's corners.
    probe.low[0] = probe.nx >= 0.0 ? 0 : 3;
    probe.low[1] = probe.ny >= 0.0 ? 1 : 4;
    probe.low[2] = probe.nz >= 0.0 ? 2 : 5;
    for (int axis = 0; axis < 3; ++axis)
        probe.high[axis] = probe.low[axis] < 3 ? probe.low[axis] + 3 : probe.low[axis] - 3;
    return probe;
}

// Three tests settle a distance clear of both thresholds; only the narrow bands around plus and
// minus the thickness go on to the extended-precision distance. If the slack exceeds the
// thickness, the on-plane test cannot pass and such points take the exact way too.
int moBspSplitterSearch::sideOf(const Request& request, const geF3v& point) const
{
    const Probe& q = request.probe;
    const double s = (q.nx * point.x + q.ny * point.y) + q.nz * point.z + q.d;
    if (s >= q.thickness + q.slack)
        return 1;
    if (s <= -q.thickness - q.slack)
        return -1;
    if (std::fabs(s) <= q.thickness - q.slack)
        return 0;
    return side(signedDistance(*request.plane, point));
}

// Builds the box over count places from first and returns its position. A parent takes its slot
// before its children, which makes the root box 0, the one run starts from.
std::int32_t moBspSplitterSearch::build(std::int32_t first, std::int32_t count, std::int32_t neighbourhood)
{
    const std::int32_t at = static_cast<std::int32_t>(m_boxes.size());
    m_boxes.emplace_back();
    // The first box on the way down with at most 32 polygons serves everything below it: 100
    // polygons split into 50 and then 25, and the box of 25 is the neighbourhood.
    if (neighbourhood < 0 && count <= kNeighbourhoodPolygons)
        neighbourhood = at;
    // Filled as a local because the recursive calls append to m_boxes, which can move its
    // elements.
    Box box;
    box.first = first;
    box.count = count;
    if (count > kLeafPolygons)
    {
        splitAtMedian(first, count);
        box.children[0] = build(first, count / 2, neighbourhood);
        box.children[1] = build(first + count / 2, count - count / 2, neighbourhood);
        // The children's bounds are exact, so their union is too.
        const Box& a = m_boxes[static_cast<std::size_t>(box.children[0])];
        const Box& b = m_boxes[static_cast<std::size_t>(box.children[1])];
        box.lo = {std::min(a.lo.x, b.lo.x), std::min(a.lo.y, b.lo.y), std::min(a.lo.z, b.lo.z)};
        box.hi = {std::max(a.hi.x, b.hi.x), std::max(a.hi.y, b.hi.y), std::max(a.hi.z, b.hi.z)};
        box.minIndex = std::min(a.minIndex, b.minIndex);
    }
    else
    {
        box.minIndex = INT32_MAX;
        bool started = false;
        for (std::int32_t k = first; k < first + count; ++k)
        {
            const std::int32_t index = m_order[static_cast<std::size_t>(k)];
            box.minIndex = std::min(box.minIndex, index);
            m_neighbourhoodOf[static_cast<std::size_t>(index)] = neighbourhood;
            m_leafOf[static_cast<std::size_t>(index)] = at;
            for (const geF3v& p : m_set.polygons[static_cast<std::size_t>(index)]->outline)
            {
                if (!started)
                {
                    box.lo = box.hi = p;
                    started = true;
                }
                box.lo = {std::min(box.lo.x, p.x), std::min(box.lo.y, p.y), std::min(box.lo.z, p.z)};
                box.hi = {std::max(box.hi.x, p.x), std::max(box.hi.y, p.y), std::max(box.hi.z, p.z)};
            }
        }
    }
    m_boxes[static_cast<std::size_t>(at)] = box;
    return at;
}

// Reorders the range so the lower half of the centres along the widest axis comes first. Equal
// centres are ordered by index, which fixes who lands in which half, and the cut goes by count, so
// even polygons sharing one centre are divided and the recursion ends.
void moBspSplitterSearch::splitAtMedian(std::int32_t first, std::int32_t count)
{
    const auto begin = m_order.begin() + first;
    const auto end = begin + count;
    geF3v lo = m_centres[static_cast<std::size_t>(*begin)];
    geF3v hi = lo;
    for (auto k = begin; k != end; ++k)
    {
        const geF3v& c = m_centres[static_cast<std::size_t>(*k)];
        lo = {std::min(lo.x, c.x), std::min(lo.y, c.y), std::min(lo.z, c.z)};
        hi = {std::max(hi.x, c.x), std::max(hi.y, c.y), std::max(hi.z, c.z)};
    }
    const geF3v extent = hi - lo;
    float geF3v::*const axis =
        extent.x >= extent.y && extent.x >= extent.z ? &geF3v::x : extent.y >= extent.z ? &geF3v::y : &geF3v::z;
    std::nth_element(begin, begin + count / 2, end, [&](std::int32_t a, std::int32_t b) {
        const float ca = m_centres[static_cast<std::size_t>(a)].*axis;
        const float cb = m_centres[static_cast<std::size_t>(b)].*axis;
        return ca < cb || (ca == cb && a < b);
    });
}

// The slack is kept clear, so a verdict here is the one each point of the box would get. With a
// thickness of 0.01, distances from 0.5 to 2 mean in front, while -0.3 to 2 decides nothing.
moBspSplitterSearch::Clear moBspSplitterSearch::clearance(std::int32_t at, const Probe& q) const
{
    // The box's lowest and highest distance: float products are exact in
    // doubles, and every point of the box lies between the two.
    const double* const c = m_corners[static_cast<std::size_t>(at)].data();
    const double lo = (q.nx * c[q.low[0]] + q.ny * c[q.low[1]]) + q.nz * c[q.low[2]] + q.d;
    const double hi = (q.nx * c[q.high[0]] + q.ny * c[q.high[1]]) + q.nz * c[q.high[2]] + q.d;
    if (lo - q.slack >= q.thickness)
        return Clear::kInFront;
    if (hi + q.slack <= -q.thickness)
        return Clear::kBehind;
    return Clear::kNone;
}

// Expects a decided box: anything but in front is counted as behind, so kNone has to be sorted out
// before the call, as run does.
void moBspSplitterSearch::tallyClear(const Box& box, Clear clear, Tally& out)
{
    if (clear == Clear::kInFront)
    {
        out.inFront += box.count;
        out.firstAhead = std::min(out.firstAhead, box.minIndex);
    }
    else
    {
        out.behind += box.count;
        out.firstBehind = std::min(out.firstBehind, box.minIndex);
    }
}

// Writes m_sides for the points from first up to end. One doubtful point sends the whole range
// through sideOf, which turns to extended precision just for the doubtful ones.
void moBspSplitterSearch::classifyPoints(std::int32_t first, std::int32_t end, const Request& request) const
{
    // Without a branch per point: the sides are unpredictable.
    const Probe q = request.probe;
    const double clear = q.thickness + q.slack;
    const double within = q.thickness - q.slack;
    std::uint8_t* const sides = m_sides.data();
    const double* const xs = m_xs.data();
    const double* const ys = m_ys.data();
    const double* const zs = m_zs.data();
    bool unsure = false;
    for (std::int32_t k = first; k < end; ++k)
    {
        const auto at = static_cast<std::size_t>(k);
        const double s = (q.nx * xs[at] + q.ny * ys[at]) + q.nz * zs[at] + q.d;
        const bool inFront = s >= clear;
        const bool behind = s <= -clear;
        unsure |= !inFront & !behind & !(std::fabs(s) <= within);
        sides[at] = static_cast<std::uint8_t>((behind ? kBehindBit : 0) | (inFront ? kInFrontBit : 0));
    }
    if (!unsure)
        return;
    for (std::int32_t k = first; k < end; ++k)
        sides[static_cast<std::size_t>(k)] = sideBits(sideOf(request, m_points[static_cast<std::size_t>(k)]));
}

// Takes a place, not a set index. It reads m_sides, so classifyPoints must have run on that leaf
// for the same plane first.
std::uint8_t moBspSplitterSearch::sidesOf(std::int32_t place) const
{
    std::uint8_t sides = 0;
    const std::int32_t end = m_cornerStart[static_cast<std::size_t>(place) + 1];
    for (std::int32_t k = m_cornerStart[static_cast<std::size_t>(place)]; k < end; ++k)
        sides |= m_sides[static_cast<std::size_t>(m_cornerPoint[static_cast<std::size_t>(k)])];
    return sides;
}

// First and end must be leaf boundaries, since the places of a leaf share one point start. False
// means a rejection, and the tally is then incomplete.
bool moBspSplitterSearch::tallyPlaces(std::int32_t first, std::int32_t end, const Request& request, Tally& out) const
{
    classifyPoints(m_leafPointStart[static_cast<std::size_t>(first)], m_leafPointStart[static_cast<std::size_t>(end)],
                   request);
    for (std::int32_t k = first; k < end; ++k)
    {
        const std::int32_t index = m_order[static_cast<std::size_t>(k)];
        const std::uint8_t sides = sidesOf(k);
        // Wholly on one side, the common case, is counted here.
        if (sides == kBehindBit)
        {
            ++out.behind;
            out.firstBehind = std::min(out.firstBehind, index);
            continue;
        }
        if (sides == kInFrontBit)
        {
            ++out.inFront;
            out.firstAhead = std::min(out.firstAhead, index);
            continue;
        }
        tallyPolygon(index, sides, request, out);
        if (out.rejected)
            return false;
    }
    return true;
}

void moBspSplitterSearch::tallyPolygon(std::int32_t index, std::uint8_t sides, const Request& request,
                                       Tally& out) const
{
    const moBspPlane& plane = *request.plane;
    const bool anyBehind = (sides & kBehindBit) != 0;
    const bool anyInFront = (sides & kInFrontBit) != 0;
    const bool onPlane = !anyBehind && !anyInFront;
    const bool straddles = anyBehind && anyInFront;
    // A polygon lying on the plane, or crossing it at a small angle, rules the plane out.
    // skipIndex exempts the polygon whose own plane is tried, as it would otherwise reject itself.
    if (request.rejects && index != request.skipIndex &&
        (onPlane || (straddles && isNearlyParallel(m_normalOf[static_cast<std::size_t>(index)], plane.normal))))
    {
        out.rejected = true;
        return;
    }

    if (onPlane)
    {
        // Coplanar polygons add to a side count but set no first index, so accepts does not take
        // them for polygons clear of the plane.
        if (m_set.polygons[static_cast<std::size_t>(index)]->facesSameWay(plane))
            ++out.behind;
        else
            ++out.inFront;
    }
    else
    {
        out.behind += anyBehind;
        out.inFront += anyInFront;
    }

    if (straddles)
    {
        if (index != request.ownIndex)
            out.firstStraddler = std::min(out.firstStraddler, index);
        else
            out.ownStraddles = true; // behind, when strict
    }
    else if (anyBehind)
    {
        out.firstBehind = std::min(out.firstBehind, index);
    }
    else if (anyInFront)
    {
        out.firstAhead = std::min(out.firstAhead, index);
    }
}

// With 60 behind, none in front and 10 undecided, the best outcome is 60 to 10, a balance of 61 /
// 11 or about 5.5, which is hopeless against a limit of 1.5. If the undecided could still level
// the sides, nothing is ruled out.
bool moBspSplitterSearch::cannotBeat(const Tally& tally, std::int32_t undecided, float mustBeat)
{
    // Undecided polygons add at most one to each side, so the split is at
    // best this even.
    const std::int32_t larger = std::max(tally.behind, tally.inFront);
    const std::int32_t smaller = std::min(tally.behind, tally.inFront) + undecided;
    return larger > smaller && balance(larger, smaller) >= mustBeat;
}

// When rejected or hopeless is set, the counts and firsts are partial, so callers have to look at
// the flags before using them.
moBspSplitterSearch::Tally moBspSplitterSearch::run(const moBspPlane& plane, std::int32_t skipIndex,
                                                    std::int32_t ownIndex, bool rejects, float mustBeat) const
{
    const Request request{&plane, probeFor(plane), skipIndex, ownIndex, rejects};
    Tally out;
    out.ownIndex = ownIndex;
    // A rejection found anywhere is the verdict, whatever the counts.
    if (rejects && skipIndex >= 0 && rejectedNearby(request))
    {
        out.rejected = true;
        return out;
    }
    // First the boxes clear of the plane, counted whole, a level at a time
    // so that an uneven split is given up as soon as it shows.
    std::int32_t undecided = static_cast<std::int32_t>(m_loose.size());
    m_near.clear();
    m_level.clear();
    if (!m_boxes.empty())
    {
        m_level.push_back(0);
        undecided += m_boxes.front().count;
    }
    // At the start of each level, undecided equals the polygons not yet counted: those in the
    // boxes waiting here, in the leaves put aside in m_near and the loose ones.
    while (!m_level.empty())
    {
        m_nextLevel.clear();
        for (const std::int32_t at : m_level)
        {
            const Box& box = m_boxes[static_cast<std::size_t>(at)];
            const Clear clear = clearance(at, request.probe);
            if (clear != Clear::kNone)
            {
                tallyClear(box, clear, out);
                undecided -= box.count;
            }
            else if (box.children[0] < 0)
            {
                m_near.push_back(at);
            }
            else
            {
                m_nextLevel.push_back(box.children[0]);
                m_nextLevel.push_back(box.children[1]);
            }
        }
        m_level.swap(m_nextLevel);
        if (cannotBeat(out, undecided, mustBeat))
        {
            out.hopeless = true;
            return out;
        }
    }

    // The order of the polygons left near the plane changes no verdict:
    // counts add up, firsts are minima, and any rejection rejects.
    for (const std::int32_t index : m_loose)
    {
        // No points means no sides, so a loose polygon counts as lying on the plane: it rejects
        // when rejections are on, unless it is the skipped one, and otherwise goes by its facing.
        tallyPolygon(index, 0, request, out);
        if (out.rejected)
            return out;
        --undecided;
    }
    for (const std::int32_t at : m_near)
    {
        const Box& box = m_boxes[static_cast<std::size_t>(at)];
        if (!tallyPlaces(box.first, box.first + box.count, request, out))
            return out;
        undecided -= box.count;
        if (cannotBeat(out, undecided, mustBeat))
        {
            out.hopeless = true;
            return out;
        }
    }
    return out;
}

// Tries a face plane on the polygons around its own before the whole tree is walked. The scratch
// tally is dropped, because run counts these polygons again.
bool moBspSplitterSearch::rejectedNearby(const Request& request) const
{
    const std::int32_t at = m_neighbourhoodOf[static_cast<std::size_t>(request.skipIndex)];
    if (at < 0)
        return false;
    // The polygon's own leaf first, then the rest around it.
    const Box& leaf = m_boxes[static_cast<std::size_t>(m_leafOf[static_cast<std::size_t>(request.skipIndex)])];
    const Box& around = m_boxes[static_cast<std::size_t>(at)];
    Tally scratch;
    // Three ranges cover the neighbourhood once: the leaf, the places before it and those after.
    // The chain stops at the first rejection.
    return !tallyPlaces(leaf.first, leaf.first + leaf.count, request, scratch) ||
           !tallyPlaces(around.first, leaf.first, request, scratch) ||
           !tallyPlaces(leaf.first + leaf.count, around.first + around.count, request, scratch);
}

// A tally of 5 behind and 3 in front becomes 3 and 5. Straddlers are across either way, so
// firstStraddler and ownStraddles stay.
moBspSplitterSearch::Tally moBspSplitterSearch::mirrored(const Tally& tally)
{
    Tally out = tally;
    std::swap(out.behind, out.inFront);
    std::swap(out.firstBehind, out.firstAhead);
    return out;
}

// With both choices wanted and no strict plane found, bestStrict is still FLT_MAX, so no plane is
// given up for its balance: a strict one would win at whatever ratio it turns up.
float moBspSplitterSearch::mustBeatFor(bool strict, bool loose, float bestStrict, float bestLoose, bool foundStrict)
{
    // A tally that cannot beat this changes neither choice.
    if (!loose)
        return bestStrict;
    if (!strict)
        return bestLoose;
    return foundStrict ? bestStrict : std::max(bestStrict, bestLoose);
}

// Strict wants, in set order, a polygon wholly behind and one wholly in front before the first
// straddler; loose wants just one of each. Firsts of 0 behind, 2 ahead and 5 straddling pass both,
// while a straddler at 1 passes only loose. INT32_MAX stands for none, so strict too fails when a
// side is empty.
bool moBspSplitterSearch::accepts(const Tally& tally, bool strict)
{
    if (tally.rejected)
        return false;
    if (strict)
    {
        // An own polygon that straddles its edge plane is taken as wholly behind, for the flipped
        // plane too.
        const std::int32_t firstBehind = tally.ownStraddles ? std::min(tally.firstBehind, tally.ownIndex)
                                                             : tally.firstBehind;
        return firstBehind < tally.firstStraddler && tally.firstAhead < tally.firstStraddler;
    }
    return tally.firstBehind != INT32_MAX && tally.firstAhead != INT32_MAX;
}

// A result of 1 is perfectly even. Adding one to each count avoids division by zero: 9 against 0
// gives 10, and 5 against 3 gives 6 / 4 = 1.5.
float moBspSplitterSearch::balance(std::int32_t behind, std::int32_t inFront)
{
    const float b = static_cast<float>(behind + 1);
    const float f = static_cast<float>(inFront + 1);
    return std::max(b, f) / std::min(b, f);
}

// The first ratio below 1.5 ends the search: 5 against 4 gives 1.2 and returns, while 5 against 3
// gives exactly 1.5 and is only remembered. Equal ratios keep the earlier polygon, and -1 means no
// plane qualified.
std::int32_t moBspSplitterSearch::chooseFacePlane() const
{
    float best = kNoSplitScoreYet;
    std::int32_t chosen = -1;
    for (std::int32_t i = 0; i < m_set.count(); ++i)
    {
        const moBspPlane candidate = m_set.polygons[static_cast<std::size_t>(i)]->plane;
        const Tally t = run(candidate, i, -1, true, std::max(kGoodBalance, best));
        if (t.rejected || t.hopeless)
            continue;
        const float ratio = balance(t.behind, t.inFront);
        if (ratio < kGoodBalance)
            return i;
        if (ratio < best)
        {
            best = ratio;
            chosen = i;
        }
    }
    return chosen;
}

std::unique_ptr<moBspPlane> moBspSplitterSearch::findEdgePlane(bool strict) const
{
    return strict ? findEdgePlanes(true, false) : findEdgePlanes(false, true);
}

std::unique_ptr<moBspPlane> moBspSplitterSearch::findEdgePlane() const
{
    return findEdgePlanes(true, true);
}

std::unique_ptr<moBspPlane> moBspSplitterSearch::findEdgePlanes(bool strict, bool loose) const
{
    // One walk for both choices: the tallies are the same, only the
    // acceptance differs. The strict choice wins when there is one, so once
    // it is found only it needs beating.
    float bestStrict = kNoSplitScoreYet;
    float bestLoose = kNoSplitScoreYet;
    std::unique_ptr<moBspPlane> foundStrict;
    std::unique_ptr<moBspPlane> foundLoose;
    for (std::int32_t i = 0; i < m_set.count(); ++i)
    {
        const moBspPolygon& polygon = *m_set.polygons[static_cast<std::size_t>(i)];
        const std::vector<geF3v>& outline = polygon.outline;
        for (std::size_t k = 0; k < outline.size(); ++k)
        {
            const geF3v& previous = outline[k == 0 ? outline.size() - 1 : k - 1];
            const geF3v& current = outline[k];
            moBspPlane edge;
            // Crossing the edge direction with the polygon's normal gives a plane that stands
            // upright on the polygon and holds the edge; the distance is chosen so that the
            // previous point comes out at zero.
            edge.normal = unitCross(normalisedDifference(previous, current), polygon.plane.normal);
            edge.distance = static_cast<float>(-dotLd(edge.normal, previous));
            edge.faceId = moBspPlane::kNoFace;
            moBspPlane flipped = edge;
            flipped.normal = -edge.normal;
            flipped.distance = -edge.distance;
            const auto offer = [&](const moBspPlane& tried, const Tally& t) {
                const float ratio = balance(t.behind, t.inFront);
                if (strict && accepts(t, true) && ratio < bestStrict)
                {
                    bestStrict = ratio;
                    foundStrict = std::make_unique<moBspPlane>(tried);
                }
                if (loose && !foundStrict && accepts(t, false) && ratio < bestLoose)
                {
                    bestLoose = ratio;
                    foundLoose = std::make_unique<moBspPlane>(tried);
                }
            };
            const Tally t = run(edge, -1, i, true, mustBeatFor(strict, loose, bestStrict, bestLoose, foundStrict != nullptr));
            // The flipped plane's tally is this one mirrored (every distance
            // changes sign exactly); hopeless or rejected, so is the mirror.
            if (t.hopeless || t.rejected)
                continue;
            offer(edge, t);
            offer(flipped, mirrored(t));
        }
    }
    // Null when no plane was accepted.
    return foundStrict ? std::move(foundStrict) : std::move(foundLoose);
}

bool moBspSplitterSearch::isCandidatePlane(const moBspPlane& plane, std::int32_t skipIndex) const
{
    return !run(plane, skipIndex, -1).rejected;
}

bool moBspSplitterSearch::isEdgePlaneAcceptable(const moBspPlane& plane, std::int32_t ownIndex, bool strict) const
{
    return accepts(run(plane, -1, ownIndex), strict);
}

// Rejections are off here, so coplanar polygons count by facing and near-parallel straddlers on
// both sides instead of ending the tally.
void moBspSplitterSearch::countSides(const moBspPlane& plane, std::int32_t& behind, std::int32_t& inFront) const
{
    const Tally t = run(plane, -1, -1, false);
    behind = t.behind;
    inFront = t.inFront;
}
