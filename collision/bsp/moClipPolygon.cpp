#include "collision/bsp/moClipPolygon.h"

#include "collision/primitives/moPlaneThickness.h"
#include "collision/testers/moWorkPools.h"
#include "core/geometry/geAlgorithms.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace
{
const moSegment* sourceOf(const moSegment* segment)
{
    return segment->source ? segment->source : segment;
}

bool isFacePlane(const moBspPlane* plane)
{
    return plane && plane->faceId >= 0;
}
} // namespace

geF3v* moClipPolygon::vertex(int k) const
{
    const int n = segmentCount();
    const moSegment* previous = segments[static_cast<std::size_t>((k + n - 1) % n)];
    const moSegment* current = segments[static_cast<std::size_t>(k % n)];
    geF3v* shared = current->commonEndpoint(*previous);
    return shared ? shared : current->a;
}

namespace
{
// Four corners' coordinates side by side: one plane's signed distances of
// all four are a few vector operations, each lane doing a scalar signed
// distance's operations in its order.
using Lane = float __attribute__((vector_size(4 * sizeof(float))));
using LaneMask = std::int32_t __attribute__((vector_size(4 * sizeof(std::int32_t))));

// The lanes' sign bits, lane k as bit k.
int laneBits(LaneMask m)
{
#if defined(__SSE__)
    return __builtin_ia32_movmskps(reinterpret_cast<Lane>(m));
#else
    return (m[0] < 0 ? 1 : 0) | (m[1] < 0 ? 2 : 0) | (m[2] < 0 ? 4 : 0) | (m[3] < 0 ? 8 : 0);
#endif
}
} // namespace

void moClipPolygon::growCorners(std::size_t n)
{
    const std::size_t lanes = (n + kLanes - 1) / kLanes * kLanes;
    m_corners.resize(lanes);
    m_xs.resize(lanes);
    m_ys.resize(lanes);
    m_zs.resize(lanes);
    m_sides.resize(lanes);
}

void moClipPolygon::takeCorners()
{
    const std::size_t n = segments.size();
    if (m_corners.size() < n)
        growCorners(n);
    m_cornerCount = n;
    if (n == 0)
        return;
    moSegment* const* loop = segments.data();
    geF3v** corners = m_corners.data();
    // vertex(k) for each k in turn, without its index arithmetic.
    const moSegment* previous = loop[n - 1];
    for (std::size_t k = 0; k < n; ++k)
    {
        const moSegment* current = loop[k];
        geF3v* shared = current->commonEndpoint(*previous);
        corners[k] = shared ? shared : current->a;
        previous = current;
    }
    // The lanes past the last corner repeat the first, and each group's
    // lanes are stored whole: a load of four lanes just after four single
    // stores would wait for them.
    for (std::size_t k = n; k % kLanes != 0; ++k)
        corners[k] = corners[0];
    for (std::size_t k = 0; k < n; k += kLanes)
    {
        const geF3v& a = *corners[k];
        const geF3v& b = *corners[k + 1];
        const geF3v& c = *corners[k + 2];
        const geF3v& d = *corners[k + 3];
        const Lane x = {a.x, b.x, c.x, d.x};
        const Lane y = {a.y, b.y, c.y, d.y};
        const Lane z = {a.z, b.z, c.z, d.z};
        __builtin_memcpy(m_xs.data() + k, &x, sizeof x);
        __builtin_memcpy(m_ys.data() + k, &y, sizeof y);
        __builtin_memcpy(m_zs.data() + k, &z, sizeof z);
    }
}

bool moClipPolygon::classifyCorners(const moBspPlane& plane)
{
    const std::size_t n = m_cornerCount;
    m_sideCount = n;
    onPlanePoints.clear();
    const float thickness = moPlaneThickness::get();
    const Lane ahead = {thickness, thickness, thickness, thickness};
    const Lane behind = -ahead;
    const Lane nx = {plane.normal.x, plane.normal.x, plane.normal.x, plane.normal.x};
    const Lane ny = {plane.normal.y, plane.normal.y, plane.normal.y, plane.normal.y};
    const Lane nz = {plane.normal.z, plane.normal.z, plane.normal.z, plane.normal.z};
    const Lane d = {plane.distance, plane.distance, plane.distance, plane.distance};
    const float* xs = m_xs.data();
    const float* ys = m_ys.data();
    const float* zs = m_zs.data();
    int* sides = m_sides.data();
    int back = 0;
    int front = 0;
    int on = 0;
    for (std::size_t k = 0; k < n; k += kLanes)
    {
        Lane x, y, z;
        __builtin_memcpy(&x, xs + k, sizeof x);
        __builtin_memcpy(&y, ys + k, sizeof y);
        __builtin_memcpy(&z, zs + k, sizeof z);
        // The signed distance's sum in its order: x, y, z products, then d.
        const Lane s = x * nx + y * ny + z * nz + d;
        // Front where s >= T, else back where s <= -T, as
        // moPlaneThickness::side decides; a NaN is neither.
        const LaneMask inFront = s >= ahead;
        const LaneMask behindIt = (s <= behind) & ~inFront;
        const LaneMask side = behindIt - inFront;
        __builtin_memcpy(sides + k, &side, sizeof side);
        // A lane past the last corner repeats the first: it adds no side
        // and no on-plane corner that the first lacks.
        const int frontBits = laneBits(inFront);
        const int backBits = laneBits(behindIt);
        front |= frontBits;
        back |= backBits;
        on |= ~(frontBits | backBits) & ((1 << kLanes) - 1);
    }
    if (on != 0) [[unlikely]]
        rememberOnPlaneCorners();
    return back != 0 && front != 0;
}

void moClipPolygon::rememberOnPlaneCorners()
{
    for (std::size_t k = 0; k < m_sideCount; ++k)
        if (m_sides[k] == 0)
            rememberOnPlane(m_corners[k]);
}

int moClipPolygon::firstSide() const
{
    for (std::size_t k = 0; k < m_sideCount; ++k)
        if (m_sides[k] != 0)
            return m_sides[k];
    return 0;
}

bool moClipPolygon::split(const moBspPlane& plane, moClipPolygon& back, moClipPolygon& front, geF3v** cutEnds)
{
    if (splitInto(plane, back, front, cutEnds))
        return true;
    // Unfinished halves may hold the empty slot kept for the closing
    // segment: none is left for a caller to meet.
    back.segments.clear();
    front.segments.clear();
    return false;
}

bool moClipPolygon::splitInto(const moBspPlane& plane, moClipPolygon& back, moClipPolygon& front, geF3v** cutEnds)
{
    const int n = segmentCount();
    if (n == 0 || static_cast<int>(m_sideCount) != n)
        return false;
    const int* sides = m_sides.data();
    moWorkPools& pools = moWorkPools::instance();
    geF3v* cuts[2] = {nullptr, nullptr};
    // Where the back and the front loop took the halves of the crossed
    // segments.
    std::size_t backHalves[2] = {0, 0};
    std::size_t frontHalves[2] = {0, 0};
    int crossings = 0;
    // Each half keeps its first slot for the closing segment, where it goes
    // most often; filled or given up once the crossings are known.
    back.appendSegment(nullptr);
    front.appendSegment(nullptr);
    for (int i = 0; i < n; ++i)
    {
        // The last segment first; segment k ends at vertex k + 1, which is i.
        const int k = i == 0 ? n - 1 : i - 1;
        moSegment* segment = segments[static_cast<std::size_t>(k)];
        const int s0 = sides[k];
        const int s1 = sides[i];
        if (s0 == 0 && s1 == 0)
            return false;
        if (s0 == 0 || s1 == 0 || s0 == s1)
        {
            const int side = s0 != 0 ? s0 : s1;
            (side < 0 ? back : front).appendSegment(segment);
            continue;
        }
        if (crossings == 2)
            return false;
        moSegment* behind = pools.segments.acquire();
        moSegment* inFront = pools.segments.acquire();
        geF3v* crossing = pools.points.acquire();
        segment->splitAtPlane(plane, *behind, *inFront, *crossing);
        back.appendSegment(behind);
        front.appendSegment(inFront);
        backHalves[crossings] = back.segments.size() - 1;
        frontHalves[crossings] = front.segments.size() - 1;
        cuts[crossings++] = crossing;
    }
    if (crossings == 1)
    {
        if (onPlanePoints.size() != 1)
            return false;
        cuts[1] = onPlanePoints[0];
    }
    else if (crossings == 0)
    {
        if (onPlanePoints.size() != 2)
            return false;
        cuts[0] = onPlanePoints[0];
        cuts[1] = onPlanePoints[1];
    }
    if (cutEnds)
    {
        cutEnds[0] = cuts[0];
        cutEnds[1] = cuts[1];
    }
    for (moClipPolygon* half : {&back, &front})
    {
        moSegment* closing = pools.segments.acquire();
        closing->set(cuts[0], cuts[1]);
        closing->setCutPlane(&plane);
        const std::size_t* at = half == &back ? backHalves : frontHalves;
        if (crossings != 2)
            half->segments.erase(half->segments.begin());
        const bool closed =
            crossings == 2 ? half->insertClosingBetween(closing, at[0], at[1]) : half->insertClosing(closing);
        if (!closed)
            return false;
    }
    return true;
}

bool moClipPolygon::insertClosingBetween(moSegment* closing, std::size_t first, std::size_t second)
{
    // The first place whose segment and its predecessor both share an end
    // with the closing segment, as insertClosing finds it: only the two
    // halves do, the cut points being new. The loop starts with the slot
    // kept for it, so the halves sit one further on.
    moSegment** loop = segments.data();
    if (first == 1 && second == segments.size() - 1)
    {
        loop[0] = closing;
        return true;
    }
    if (second != first + 1)
        return false;
    // Between the halves: the ones before move up into the slot.
    for (std::size_t k = 0; k + 1 < second; ++k)
        loop[k] = loop[k + 1];
    loop[first] = closing;
    return true;
}

void moClipPolygon::insertAt(std::size_t place, moSegment* segment)
{
    // Carried along by hand: the loops are a few segments long, shorter than
    // a general insertion's set-up and block move.
    moSegment* carried = segment;
    for (std::size_t k = place; k < segments.size(); ++k)
        std::swap(carried, segments[k]);
    segments.push_back(carried);
}

bool moClipPolygon::insertClosing(moSegment* closing)
{
    const std::size_t n = segments.size();
    for (std::size_t m = 0; m < n; ++m)
    {
        const moSegment* previous = segments[m == 0 ? n - 1 : m - 1];
        if (previous->commonEndpoint(*closing) && segments[m]->commonEndpoint(*closing))
        {
            insertAt(m, closing);
            return true;
        }
    }
    return false;
}

void moClipPolygon::collectPlanePairs(std::vector<const moBspPlane*>& out)
{
    const std::size_t n = segments.size();
    if (n == 0)
        return;
    // A loop whose every segment sits between a face plane and another has
    // no place to start; after one full turn the corners are left out.
    bool stopped = false;
    for (std::size_t turns = 0; turns < n; ++turns)
    {
        if (!segments.back()->hasPlanes())
        {
            stopped = true;
            break;
        }
        std::rotate(segments.begin(), segments.begin() + 1, segments.end());
    }

    const std::size_t before = out.size();
    if (stopped)
    {
        const moBspPlane* previousPlane = segments.back()->cutPlane();
        for (std::size_t k = 0; k < n; ++k)
        {
            const moSegment* segment = segments[k];
            const geF3v* shared = segment->commonEndpoint(*segments[(k + n - 1) % n]);
            const moBspPlane* plane = shared == segment->a ? segment->planeA : segment->planeB;
            if (isFacePlane(previousPlane) && isFacePlane(plane) && previousPlane->faceId != plane->faceId)
            {
                out.push_back(previousPlane);
                out.push_back(plane);
            }
            previousPlane = plane;
        }
    }
    if (out.size() != before)
        return;
    for (const moSegment* segment : segments)
        if (segment->hasBothPlanes())
        {
            out.push_back(segment->planeA);
            out.push_back(segment->planeB);
        }
}

bool moClipPolygon::findSharedCut(const moClipPolygon& other, moSegment*& mine, moSegment*& theirs) const
{
    for (moSegment* segment : segments)
    {
        if (!segment->cutPlane())
            continue;
        for (moSegment* candidate : other.segments)
            if (candidate->cutPlane() == segment->cutPlane())
            {
                mine = segment;
                theirs = candidate;
                return true;
            }
    }
    mine = nullptr;
    theirs = nullptr;
    return false;
}

bool moClipPolygon::turnUntilLast(const moSegment* segment)
{
    auto at = std::find(segments.begin(), segments.end(), segment);
    if (at == segments.end())
        return false;
    std::rotate(segments.begin(), at + 1, segments.end());
    return true;
}

bool moClipPolygon::turnUntilFirst(const moSegment* segment)
{
    auto at = std::find(segments.begin(), segments.end(), segment);
    if (at == segments.end())
        return false;
    std::rotate(segments.begin(), at, segments.end());
    return true;
}

bool moClipPolygon::merge(moClipPolygon& other)
{
    moSegment* mine = nullptr;
    moSegment* theirs = nullptr;
    if (&other == this || !findSharedCut(other, mine, theirs))
        return false;
    turnUntilLast(mine);
    other.turnUntilFirst(theirs);
    // Each loop needs two segments beside its cut to join at both ends.
    if (segments.size() < 3 || other.segments.size() < 3)
        return false;
    segments.pop_back();
    other.segments.erase(other.segments.begin());

    moSegment* last = segments.back();
    moSegment* first = segments.front();
    moSegment* otherLast = other.segments.back();
    moSegment* otherFirst = other.segments.front();
    if (sourceOf(last) == sourceOf(otherFirst) && sourceOf(first) == sourceOf(otherLast))
    {
        if (!last->merge(*otherFirst))
            return false;
        other.segments.erase(other.segments.begin());
        if (!first->merge(*otherLast))
            return false;
        other.segments.pop_back();
        segments.insert(segments.end(), other.segments.begin(), other.segments.end());
    }
    else if (sourceOf(last) == sourceOf(otherLast) && sourceOf(first) == sourceOf(otherFirst))
    {
        if (!last->merge(*otherLast))
            return false;
        other.segments.pop_back();
        if (!first->merge(*otherFirst))
            return false;
        other.segments.erase(other.segments.begin());
        segments.insert(segments.end(), other.segments.rbegin(), other.segments.rend());
    }
    else
    {
        segments.push_back(mine);
        other.segments.insert(other.segments.begin(), theirs);
        return false;
    }
    other.segments.clear();
    return true;
}

void moClipPolygon::addTurnedPlanes()
{
    const std::size_t n = segments.size();
    for (std::size_t i = 0; i < n; ++i)
    {
        moSegment* segment = segments[i];
        const moBspPlane* cut = segment->cutPlane();
        if (!cut)
            continue;
        for (std::size_t k = 0; k < n; ++k)
        {
            const std::size_t previous = (k + n - 1) % n;
            if (k == i || previous == i)
                continue;
            const geF3v* corner = segments[k]->commonEndpoint(*segments[previous]);
            if (!corner || moPlaneThickness::sideOf(*cut, *corner) != 1)
                continue;
            moBspPlane* turned = moWorkPools::instance().planes.acquire();
            *turned = {-cut->normal, -cut->distance, moBspPlane::kNoFace};
            segment->planeB = turned;
            break;
        }
    }
}

float moClipPolygon::area() const
{
    const int n = segmentCount();
    if (n == 0)
        return 0.0f;
    const geF3v* apex = vertex(n - 1);
    float sum = 0.0f;
    for (const moSegment* segment : segments)
    {
        if (segment->a == apex || segment->b == apex)
            break;
        sum += triangleArea(*apex, *segment->a, *segment->b);
    }
    return sum;
}

geF3v moClipPolygon::centroid() const
{
    const int n = segmentCount();
    geF3v sum;
    for (int k = 0; k < n; ++k)
        sum = sum + *vertex(k);
    return n > 0 ? sum / static_cast<float>(n) : sum;
}
