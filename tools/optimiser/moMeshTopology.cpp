/*
 * Stores faces as triples of corners, so face f owns corners 3f to 3f + 2, and corner c also
 * stands for the edge from c to next(c). Callers add faces, call clean() once the soup is
 * complete, then findGroups(), which follows the links that clean() set. From the weld on, two
 * corners are the same vertex when their handles are equal; positions are no longer compared. Any
 * negative link means an open edge, whether it has no twin or is shared by more than two faces.
 */
#include "tools/optimiser/moMeshTopology.h"

#include "core/text/enLog.h"

#include <algorithm>
#include <cmath>

namespace optimiserTopology
{
namespace
{
constexpr int32_t growthCorners = 36; // 12 more faces
// The search reaches 1.1 * 0.1 = 0.11 along x, a little past positionTolerance, so rounding cannot
// end it before a pair that is within tolerance.
constexpr float windowScale = 1.1f;
// Faces that share a vertex have spheres that at least touch; the margin makes them overlap
// clearly, as the test in linkEdges is strict.
constexpr float sphereMargin = 1.1f;
constexpr float oneThird = 0.33333334f;

struct WeldKey
{
    float x;
    int32_t corner;
};

struct FaceSphere
{
    geF3v centre;
    float radius;
    int32_t face;
};

// Tests each axis by itself, not the distance: an offset of 0.09 on all three axes passes at
// tolerance 0.1, though the points are about 0.156 apart.
bool within(const geF3v& a, const geF3v& b, float tolerance)
{
    return std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance && std::fabs(a.z - b.z) <= tolerance;
}
}

int32_t moMeshTopology::addFace(const moTopoVertexRef& a, const moTopoVertexRef& b, const moTopoVertexRef& c,
                                int32_t tag)
{
    // Grows as soon as the new face would fill the array: the first face takes it from 0 to 36
    // corners, the twelfth (33 + 3 >= 36) to 69. The tags grow with it, since they are indexed by
    // corner too.
    if (static_cast<size_t>(m_cornerCount) + 3 >= m_corners.size())
    {
        const moTopoCorner spare{notLinked, moTopoVertexRef()};
        m_corners.resize(static_cast<size_t>(m_cornerCount + growthCorners), spare);
        m_faceTags.resize(m_corners.size(), 0);
    }
    const int32_t first = m_cornerCount;
    m_cornerCount += 3;
    m_faceTags[static_cast<size_t>(first)] = tag;
    const moTopoVertexRef* vertices[3] = {&a, &b, &c};
    for (int32_t i = 0; i < 3; ++i)
    {
        // The slot may have held a face that was removed earlier, so both fields are set anew.
        corner(first + i).link = notLinked;
        corner(first + i).vertex = *vertices[i];
    }
    // The face's first corner, not its face number. It can go out of date in clean(), which moves
    // faces to fill gaps.
    return first;
}

int32_t moMeshTopology::addFace(const moTopoPoint& a, const moTopoPoint& b, const moTopoPoint& c, int32_t tag)
{
    return addFace(moTopoVertexRef(a), moTopoVertexRef(b), moTopoVertexRef(c), tag);
}

void moMeshTopology::clean()
{
    // The weld makes handles equal, which the degenerate test looks for. Linking comes last
    // because links are corner indices, and removing a face moves another face's corners.
    weld();
    removeDegenerateFaces();
    linkEdges();
}

void moMeshTopology::weld()
{
    std::vector<WeldKey> keys;
    keys.reserve(static_cast<size_t>(m_cornerCount));
    for (int32_t c = 0; c < m_cornerCount; ++c)
        keys.push_back({point(c).position.x, c});
    // Stable, so one soup always welds the same way.
    std::stable_sort(keys.begin(), keys.end(), [](const WeldKey& l, const WeldKey& r) { return l.x < r.x; });

    const float reach = windowScale * window;
    // Each corner looks back over those before it in x order, and a match takes the later corner's
    // vertex. With x at 0 and 0.05 and all else equal, both corners end up at 0.05.
    for (size_t m = 0; m < keys.size(); ++m)
    {
        moTopoCorner& outer = corner(keys[m].corner);
        for (size_t s = m; s-- > 0;)
        {
            // The keys are sorted by x, so every earlier one is at least as far away.
            if (!(std::fabs(keys[s].x - keys[m].x) <= reach))
                break;
            moTopoCorner& inner = corner(keys[s].corner);
            if (inner.vertex.handle() == outer.vertex.handle())
                continue;
            const moTopoPoint p = outer.vertex.point();
            const moTopoPoint q = inner.vertex.point();
            if (within(p.position, q.position, positionTolerance) && within(p.colour, q.colour, colourTolerance))
                inner.vertex = outer.vertex;
        }
    }
}

void moMeshTopology::removeDegenerateFaces()
{
    // Runs downwards because the last face fills the gap. With 5 faces and face 2 degenerate, face
    // 4 moves into slot 2, and it has already been tested.
    for (int32_t f = faceCount() - 1; f >= 0; --f)
    {
        const int32_t first = f * 3;
        const int32_t v0 = handle(first);
        const int32_t v1 = handle(first + 1);
        const int32_t v2 = handle(first + 2);
        if (v0 != v1 && v1 != v2 && v2 != v0)
            continue;
        const int32_t last = m_cornerCount - 3;
        for (int32_t i = 0; i < 3; ++i)
            corner(first + i) = corner(last + i);
        m_faceTags[static_cast<size_t>(first)] = m_faceTags[static_cast<size_t>(last)];
        m_cornerCount -= 3;
        logPrintf("degenerate face %d removed!\n", f);
    }
}

void moMeshTopology::linkEdges()
{
    std::vector<FaceSphere> spheres;
    spheres.reserve(static_cast<size_t>(faceCount()));
    for (int32_t f = faceCount() - 1; f >= 0; --f)
    {
        const geF3v p0 = point(f * 3).position;
        const geF3v p1 = point(f * 3 + 1).position;
        const geF3v p2 = point(f * 3 + 2).position;
        const geF3v centre = (p0 + p1 + p2) * oneThird;
        // The sphere sits on the centroid and reaches the farthest corner. For (0,0,0), (3,0,0),
        // (0,3,0) the centre is (1,1,0), the largest distance about 2.24 and the radius about
        // 2.46.
        const float largest =
            std::max({(centre - p0).length(), (centre - p1).length(), (centre - p2).length()});
        spheres.push_back({centre, sphereMargin * largest, f});
    }
    // Ordered by each sphere's lowest x, which lets the inner loop below stop at the first sphere
    // that starts beyond the end of si: all later ones start there or further on.
    std::stable_sort(spheres.begin(), spheres.end(), [](const FaceSphere& l, const FaceSphere& r) {
        return l.centre.x - l.radius < r.centre.x - r.radius;
    });

    for (size_t i = 0; i < spheres.size(); ++i)
        for (size_t j = i + 1; j < spheres.size(); ++j)
        {
            const FaceSphere& si = spheres[i];
            const FaceSphere& sj = spheres[j];
            if (sj.centre.x - sj.radius > si.centre.x + si.radius)
                break;
            const float reach = si.radius + sj.radius;
            if (reach * reach > (si.centre - sj.centre).lengthSquared())
                matchEdges(si.face, sj.face);
        }
}

void moMeshTopology::matchEdges(int32_t fi, int32_t fj)
{
    for (int32_t a = fi * 3; a < fi * 3 + 3; ++a)
        for (int32_t b = fj * 3; b < fj * 3 + 3; ++b)
        {
            // Twins run in opposite directions between the same two vertices. Two faces that run
            // along a shared edge the same way are not linked, and the edge stays open on both.
            if (handle(a) != handle(next(b)) || handle(next(a)) != handle(b))
                continue;
            // When a third face meets a linked pair, the pair stays linked and only the newcomer
            // is marked sharedByMore. That mark is negative, so the edge counts as unlinked and
            // can still pair with a free twin met later.
            const bool aLinked = link(a) >= 0;
            const bool bLinked = link(b) >= 0;
            if (!aLinked && !bLinked)
            {
                corner(a).link = b;
                corner(b).link = a;
            }
            else if (!aLinked)
                corner(a).link = sharedByMore;
            else if (!bLinked)
                corner(b).link = sharedByMore;
        }
}

void moMeshTopology::queueNeighbour(int32_t c)
{
    const int32_t twin = link(c);
    if (twin < 0)
        return;
    // Follows only links that point back. The twin's face goes in by its first corner, so twin 7
    // queues 6; pushing at the front while findGroups pops at the back spreads the search breadth
    // first.
    if (link(twin) == c)
        m_queue.push_front(twin / 3 * 3);
    else
        logPrintf("geometry fault: edge %d is incorrectly linked!\n", c);
}

std::vector<moTopoGroup> moMeshTopology::findGroups()
{
    m_queue.clear();
    std::vector<bool> visited(static_cast<size_t>(faceCount()), false);
    std::vector<moTopoGroup> groups;
    // Each unvisited face starts a new group, so groups come in order of their lowest face, and a
    // face without links forms a group alone.
    for (int32_t lowest = 0; lowest < faceCount(); ++lowest)
    {
        if (visited[static_cast<size_t>(lowest)])
            continue;
        moTopoGroup group;
        m_queue.push_back(lowest * 3);
        while (!m_queue.empty())
        {
            const int32_t f = m_queue.back() / 3;
            m_queue.pop_back();
            // A face can be queued by several neighbours before its turn comes.
            if (visited[static_cast<size_t>(f)])
                continue;
            visited[static_cast<size_t>(f)] = true;
            group.faces.push_back(f);
            for (int32_t c = f * 3; c < f * 3 + 3; ++c)
                queueNeighbour(c);
        }
        groups.push_back(std::move(group));
    }
    for (moTopoGroup& group : groups)
        group.loops = findLoops(group.faces);
    return groups;
}

moTopoBoundaryEdge moMeshTopology::boundaryEdge(int32_t c) const
{
    // The edge's start, its end, the corner opposite, and the tag of the face it belongs to.
    return {point(c), point(next(c)), point(prev(c)), faceTag(c / 3)};
}

std::vector<std::vector<moTopoBoundaryEdge>> moMeshTopology::findLoops(const std::vector<int32_t>& faces)
{
    std::vector<std::vector<moTopoBoundaryEdge>> loops;
    std::vector<bool> visited(static_cast<size_t>(m_cornerCount), false);
    for (int32_t f : faces)
        for (int32_t s = f * 3; s < f * 3 + 3; ++s)
        {
            if (visited[static_cast<size_t>(s)] || link(s) >= 0)
                continue;
            std::vector<moTopoBoundaryEdge> loop;
            int32_t c = s;
            for (;;)
            {
                loop.push_back(boundaryEdge(c));
                visited[static_cast<size_t>(c)] = true;
                // Finds the open edge that starts where c ends, by crossing linked edges around
                // that vertex. Take faces (A, B, C) and (C, B, D), where corner 1 is linked to
                // corner 3. From edge 0, A to B, next is 1, whose twin 3 leads to 4, B to D. The
                // full loop is 0, 4, 5, 2.
                int32_t p = next(c);
                // Turning about a vertex whose fan never opens can only come
                // from bad links; stop there rather than spin.
                int32_t turns = 0;
                while (link(p) >= 0 && turns++ <= m_cornerCount)
                    p = next(link(p));
                // A visited edge is normally the loop's own start, which closes it.
                if (link(p) >= 0 || visited[static_cast<size_t>(p)])
                    break;
                c = p;
            }
            loops.push_back(std::move(loop));
        }
    return loops;
}
}
