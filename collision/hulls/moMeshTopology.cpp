/*
 * Triangles are stored as three consecutive half-edges, face f at 3f to 3f + 2, and compile()
 * turns them into a linked mesh. Welding comes first because the degenerate test and the linking
 * both compare vertex handles, not positions. Removal packs the array by moving the last face into
 * the gap, so face numbers are stable only once it is done. findGroups() then floods across links,
 * findLoops() follows the half-edges left without one, and analyse() copies both into a result.
 */
#include "collision/hulls/moMeshTopology.h"

#include "core/text/enLog.h"

#include <algorithm>
#include <cmath>

namespace collisionTopology
{
namespace
{
constexpr int32_t growthEdges = 36; // room for 12 more triangles
constexpr float weldWindow = 1.1f;
constexpr float sphereMargin = 1.1f;
constexpr float oneThird = 0.33333334f;

struct SortKey
{
    float x;
    int32_t index;
};

struct FaceSphere
{
    geF3v centre;
    float radius;
    int32_t face;
};

float distance(const geF3v& a, const geF3v& b) { return (a - b).length(); }
}

int32_t moMeshTopology::allocateFace()
{
    // Grows while one triangle would still fit: with 36 slots the twelfth triangle, at m_count 33,
    // already enlarges the array to 69.
    if (static_cast<size_t>(m_count) + 3 >= m_edges.size())
    {
        // Spares share one zero position until a triangle takes them.
        const moHalfEdge spare{neverLinked, moVertexRef(geF3v{})};
        m_edges.resize(static_cast<size_t>(m_count + growthEdges), spare);
        m_attributes.resize(m_edges.size(), 0);
    }
    const int32_t first = m_count;
    m_count += 3;
    return first;
}

int32_t moMeshTopology::addFace(const moVertexRef& a, const moVertexRef& b, const moVertexRef& c, int32_t attribute)
{
    const int32_t first = allocateFace();
    m_attributes[static_cast<size_t>(first)] = attribute;
    const moVertexRef* corners[3] = {&a, &b, &c};
    for (int32_t i = 0; i < 3; ++i)
    {
        // A slot freed by removeFace() keeps its old link, so it has to be reset when it is used
        // again.
        edge(first + i).link = neverLinked;
        edge(first + i).vertex = *corners[i];
    }
    return first;
}

int32_t moMeshTopology::addFace(const geF3v& a, const geF3v& b, const geF3v& c, int32_t attribute)
{
    const moVertexRef ra(a);
    const moVertexRef rb(b);
    const moVertexRef rc(c);
    return addFace(ra, rb, rc, attribute);
}

void moMeshTopology::compile()
{
    logPrintf("compiling topology with %d faces...\n", faceCount());
    logPrintf("welding vertices...\n");
    weld();
    logPrintf("removing degenerate faces...\n");
    removeDegenerateFaces();
    logPrintf("linking adjacent faces...\n");
    linkAdjacentFaces();
}

void moMeshTopology::weld()
{
    std::vector<SortKey> keys;
    keys.reserve(static_cast<size_t>(m_count));
    for (int32_t h = 0; h < m_count; ++h)
        keys.push_back({position(h).x, h});
    // Sorting by x means each corner need only be compared with near neighbours in the list. The
    // sort is stable, so corners with equal x keep their half-edge order and the weld gives the
    // same result each run.
    std::stable_sort(keys.begin(), keys.end(), [](const SortKey& l, const SortKey& r) { return l.x < r.x; });

    // The keys keep the x from before the weld, so this window only limits the walk; the exact
    // test on current positions decides. A tolerance of 0.01 gives a window of 0.011.
    const float window = weldWindow * m_tolerance;
    for (size_t k = 0; k < keys.size(); ++k)
    {
        moHalfEdge& a = edge(keys[k].index);
        for (size_t pos = k; pos-- > 0;)
        {
            if (!(std::fabs(keys[pos].x - keys[k].x) <= window))
                break;
            moHalfEdge& b = edge(keys[pos].index);
            if (b.vertex.sameHandle(a.vertex))
                continue;
            // Copies: re-pointing may free a slot and move the others.
            const geF3v pa = a.vertex.position();
            const geF3v pb = b.vertex.position();
            // Tested per axis, so corners a full tolerance apart on all three axes still merge. A
            // tolerance of zero merges only equal positions. The earlier corner in the sort takes
            // the later one's handle; other half-edges on its old handle are compared in their own
            // turn.
            if (std::fabs(pa.x - pb.x) <= m_tolerance && std::fabs(pa.y - pb.y) <= m_tolerance &&
                std::fabs(pa.z - pb.z) <= m_tolerance)
                b.vertex = a.vertex;
        }
    }
}

void moMeshTopology::removeDegenerateFaces()
{
    // Runs downwards because removeFace() fills the gap with the last face. Of five faces,
    // removing face 2 brings face 4 into its place, and face 4 has already been checked; an upward
    // walk would skip it.
    for (int32_t f = faceCount() - 1; f >= 0; --f)
    {
        const int32_t h = f * 3;
        const int32_t v0 = handle(h);
        const int32_t v1 = handle(h + 1);
        const int32_t v2 = handle(h + 2);
        if (v0 == v1 || v1 == v2 || v2 == v0)
        {
            removeFace(f);
            logPrintf("degenerate face %d removed!\n", f);
        }
    }
}

// Removes a face in constant time by moving the last one into its slot, so any face or half-edge
// index held for that last face is stale afterwards.
void moMeshTopology::removeFace(int32_t face)
{
    const int32_t first = face * 3;
    // Neighbours are marked before the move below. If the last face is itself a neighbour, the
    // mark is then copied along with its link.
    for (int32_t h = first; h < first + 3; ++h)
        if (link(h) >= 0)
            edge(link(h)).link = twinRemoved;
    m_count -= 3;
    const int32_t last = m_count;
    if (first == last)
        return;
    m_attributes[static_cast<size_t>(first)] = m_attributes[static_cast<size_t>(last)];
    for (int32_t i = 0; i < 3; ++i)
    {
        moHalfEdge& moved = edge(last + i);
        moHalfEdge& hole = edge(first + i);
        hole.link = moved.link;
        hole.vertex = moved.vertex;
        // The moved half-edge has a new index, so its twin must point back to it. With four faces,
        // removing face 1 moves half-edges 9 to 11 into 3 to 5, and the twin of 10 now links to 4.
        if (hole.link >= 0)
            edge(hole.link).link = first + i;
    }
}

// Finds neighbours without trying every pair: each face gets a sphere around its centroid that
// encloses its corners, and only faces whose spheres overlap have their edges compared. Faces that
// share an edge both enclose it, so their spheres meet.
void moMeshTopology::linkAdjacentFaces()
{
    std::vector<FaceSphere> spheres;
    spheres.reserve(static_cast<size_t>(faceCount()));
    for (int32_t f = faceCount() - 1; f >= 0; --f)
    {
        const geF3v p0 = position(f * 3);
        const geF3v p1 = position(f * 3 + 1);
        const geF3v p2 = position(f * 3 + 2);
        const geF3v c = (p0 + p1 + p2) * oneThird;
        const float r = sphereMargin * std::max({distance(c, p0), distance(c, p1), distance(c, p2)});
        spheres.push_back({c, r, f});
    }
    std::stable_sort(spheres.begin(), spheres.end(), [](const FaceSphere& l, const FaceSphere& r) {
        return l.centre.x - l.radius < r.centre.x - r.radius;
    });

    for (size_t i = 0; i < spheres.size(); ++i)
    {
        const FaceSphere& si = spheres[i];
        for (size_t j = i + 1; j < spheres.size(); ++j)
        {
            const FaceSphere& sj = spheres[j];
            // The spheres are sorted by their lowest x, so once one starts beyond the right end of
            // si, all later ones do too. A sphere at x = 5 with radius 2 ends the scan at the
            // first one starting above 7.
            if (sj.centre.x - sj.radius > si.centre.x + si.radius)
                break;
            const float reach = si.radius + sj.radius;
            if ((si.centre - sj.centre).lengthSquared() < reach * reach)
                linkEdges(si.face, sj.face);
        }
    }
}

// Half-edge aPrev runs from corner aPrev to corner a, and bPrev likewise to b. They are twins when
// one runs opposite to the other, as 1→2 and 2→1 do in faces wound the same way; two edges in the
// same direction stay unlinked. An edge already linked is left alone, so where three faces share
// an edge the first matching pair keeps it.
void moMeshTopology::linkEdges(int32_t fi, int32_t fj)
{
    for (int32_t a = 0; a < 3; ++a)
    {
        const int32_t aPrev = (a + 2) % 3;
        for (int32_t b = 0; b < 3; ++b)
        {
            const int32_t bPrev = (b + 2) % 3;
            const int32_t hA = fi * 3 + aPrev;
            const int32_t hB = fj * 3 + bPrev;
            if (handle(fj * 3 + bPrev) == handle(fi * 3 + a) && handle(fj * 3 + b) == handle(fi * 3 + aPrev) &&
                link(hA) < 0 && link(hB) < 0)
            {
                edge(hA).link = hB;
                edge(hB).link = hA;
            }
        }
    }
}

std::vector<std::vector<int32_t>> moMeshTopology::findGroups()
{
    logPrintf("finding isolated triangle groups...\n");
    m_queue.clear();
    std::vector<bool> visited(static_cast<size_t>(faceCount()), false);
    std::vector<std::vector<int32_t>> groups;
    int32_t lowest = 0;
    for (;;)
    {
        // Visited faces are never cleared, so this index only moves forward, and each group starts
        // at its lowest-numbered face.
        while (lowest < faceCount() && visited[static_cast<size_t>(lowest)])
            ++lowest;
        if (lowest == faceCount())
            break;
        std::vector<int32_t> group;
        m_queue.push_front(lowest * 3);
        while (!m_queue.empty())
        {
            const int32_t f = m_queue.back() / 3;
            m_queue.pop_back();
            // A face is marked when taken from the queue, not when added, so several neighbours
            // may have queued it.
            if (visited[static_cast<size_t>(f)])
                continue;
            visited[static_cast<size_t>(f)] = true;
            group.push_back(f);
            for (int32_t h = f * 3; h < f * 3 + 3; ++h)
            {
                const int32_t t = link(h);
                if (t < 0)
                    continue;
                // Only mutual links are followed; a one-way link is logged and does not join two
                // groups.
                if (link(t) == h)
                    m_queue.push_front(t / 3 * 3);
                else
                    logPrintf("geometry fault: edge %d is incorrectly linked!\n", h);
            }
        }
        groups.push_back(std::move(group));
    }
    return groups;
}

moTopologyFace moMeshTopology::faceRecord(int32_t face) const
{
    return {position(face * 3), position(face * 3 + 1), position(face * 3 + 2), attribute(face)};
}

// The record is rotated so that the open edge h comes first, as p0 to p1, whichever side of the
// triangle it is.
moTopologyFace moMeshTopology::loopRecord(int32_t h) const
{
    return {position(h), position(next(h)), position(prev(h)), attribute(h / 3)};
}

std::vector<std::vector<moTopologyFace>> moMeshTopology::findLoops(const std::vector<int32_t>& group)
{
    std::vector<std::vector<moTopologyFace>> loops;
    std::vector<bool> visited(static_cast<size_t>(m_count), false);
    bool started = true;
    while (started)
    {
        started = false;
        for (int32_t f : group)
            for (int32_t start = f * 3; start < f * 3 + 3; ++start)
            {
                if (visited[static_cast<size_t>(start)] || link(start) >= 0)
                    continue;
                started = true;
                std::vector<moTopologyFace> loop;
                int32_t h = start;
                bool broken = false;
                do
                {
                    loop.push_back(loopRecord(h));
                    visited[static_cast<size_t>(h)] = true;
                    // next(h) starts at the corner where h ends. If it is linked, its twin runs
                    // back into that same corner, so the twin's next half-edge leaves it again,
                    // one triangle further round the fan.
                    h = next(h);
                    // Turn about the shared corner to the next open edge; a
                    // fan that never opens can only come from bad links.
                    int32_t turns = 0;
                    while (link(h) >= 0 && turns++ <= m_count)
                        h = next(link(h));
                    broken = link(h) >= 0;
                } while (!broken && !visited[static_cast<size_t>(h)]);
                // The walk stops at any visited half-edge, which may not be the one it began with.
                // Such a boundary is logged but still added to the loops.
                if (broken || h != start)
                    logPrintf("moMeshTopology: boundary from edge %d does not close on itself\n", start);
                loops.push_back(std::move(loop));
            }
    }
    return loops;
}

void moMeshTopology::analyse(moTopologyResult& result)
{
    logPrintf("performing topological analysis...\n");
    // Clears what an earlier analysis left, as the groups and the total below are added up.
    result = {};
    for (const std::vector<int32_t>& group : findGroups())
    {
        moTopologyGroup out;
        for (int32_t f : group)
            out.faces.push_back(faceRecord(f));
        result.total += static_cast<int32_t>(group.size());
        out.loops = findLoops(group);
        result.groups.push_back(std::move(out));
    }
}
}
