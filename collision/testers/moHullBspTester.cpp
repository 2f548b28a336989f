#include "collision/testers/moHullBspTester.h"

#include "collision/bsp/moBspSplitNode.h"
#include "collision/bsp/moClipPolygon.h"
#include "collision/testers/moContactRules_local.h"
#include "collision/hulls/moHullInstance.h"
#include "collision/primitives/moNormalise.h"
#include "collision/primitives/moPlaneThickness.h"
#include "collision/testers/moWorkPools.h"
#include "core/collision/enContactSink.h"
#include "core/collision/enSurfaceCache.h"
#include "core/collision/enSurfaceTypeParser.h"
#include "core/geometry/geAlgorithms.h"
#include "core/geometry/geSameBits.h"
#include "framework/entities/enEntityManager.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float kLineLength = 100.0f;
// The midpoint of an edge pair lies on a face of the hull whenever the
// landscape's edge runs square to it (a car sliding along a wall): rounding
// must not lose the contact, or the wall's edge cuts into the hull unopposed.
constexpr float kMidpointSlack = 0.005f; // m
// A hull's near tree is made for a sphere this much larger than the hull's,
// and at least as much again as the hull moved since its last test, so it
// lasts a few sub-steps; planes the wider sphere keeps cost a little on every walk.
constexpr float kNearPadding = 0.5f;    // m
constexpr float kNearMotionTimes = 5.0f;
constexpr float kNearMostPadding = 6.0f; // m
// The wider sphere is centred that many last moves ahead, as far as the
// padding past its base allows: a hull that goes on the same way passes
// through the middle and stays inside about twice as long.
constexpr float kNearLeadTimes = 5.0f;
// The sphere of a walk must lie inside the cached one by this much: far
// above the rounding of the containment sum at a stage's coordinates.
constexpr float kNearInsideSlack = 0.001f; // m

template <class T>
bool isListed(const std::vector<T*>& list, const T* element)
{
    return std::find(list.begin(), list.end(), element) != list.end();
}

template <class T>
void addOnce(std::vector<T*>& list, T* element)
{
    if (element && !isListed(list, element))
        list.push_back(element);
}

bool hasEntry(moBspSplitNode& tree, const moBspNode* start, const geF3v& a, const geF3v& b)
{
    geF3v point, normal;
    std::int32_t faceId = moBspPlane::kNoFace;
    return tree.segmentQuery(start, false, a, b, point, normal, faceId);
}

// The vertex lies behind (closer than T in front of) every face plane the
// piece was cut along.
bool behindCuts(const moBspPlane* const* cuts, const moBspPlane* const* end, const geF3v& point)
{
    const float thickness = moPlaneThickness::get();
    for (; cuts != end; ++cuts)
        if (!((*cuts)->signedDistance(point) < thickness))
            return false;
    return true;
}

// What survives of the edge after clipping by every face plane the piece was
// cut along, in the piece's order; false when nothing does.
bool passesThrough(const moBspPlane* const* cuts, const moBspPlane* const* end, geF3v a, geF3v b)
{
    for (; cuts != end; ++cuts)
    {
        const moBspPlane* cut = *cuts;
        const float da = cut->signedDistance(a);
        const float db = cut->signedDistance(b);
        const int sa = moPlaneThickness::side(da);
        const int sb = moPlaneThickness::side(db);
        if (sa == 1 && sb == 1)
            return false;
        if (sa == 1 && sb == -1)
        {
            const geF3v u = moNormalise(b - a);
            a = a + u * (-da / dot(cut->normal, u));
        }
        else if (sa == -1 && sb == 1)
        {
            b = a + (b - a) * (da / (da - db));
        }
    }
    return true;
}

// A box's corners by coordinate, in two vectors of four: one plane's
// distances to all of them are a few vector operations.
constexpr int kBoxLanes = 8;
using BoxLane = float __attribute__((vector_size(4 * sizeof(float))));
using BoxMask = std::int32_t __attribute__((vector_size(4 * sizeof(std::int32_t))));
struct BoxLanes
{
    BoxLane x[2];
    BoxLane y[2];
    BoxLane z[2];
};

BoxLane splat(float value)
{
    return BoxLane{value, value, value, value};
}

bool allSet(BoxMask mask)
{
    return (mask[0] & mask[1] & mask[2] & mask[3]) != 0;
}

// Whether the box may meet a solid leaf below the node, going down both
// sides of a plane unless every corner lies beyond the reach on one side
// (a NaN corner lies on neither).
bool boxReachesSolid(const moBspNode* node, const BoxLanes& box, float reach)
{
    const BoxLane ahead = splat(reach);
    const BoxLane back = splat(-reach);
    while (node && node->splits())
    {
        const moBspPlaneNode& split = static_cast<const moBspPlaneNode&>(*node);
        const moBspPlane& plane = *split.plane();
        const BoxLane nx = splat(plane.normal.x);
        const BoxLane ny = splat(plane.normal.y);
        const BoxLane nz = splat(plane.normal.z);
        const BoxLane d = splat(plane.distance);
        const BoxLane s0 = box.x[0] * nx + box.y[0] * ny + box.z[0] * nz + d;
        const BoxLane s1 = box.x[1] * nx + box.y[1] * ny + box.z[1] * nz + d;
        if (allSet((s0 >= ahead) & (s1 >= ahead)))
        {
            node = split.positiveChild();
        }
        else if (allSet((s0 <= back) & (s1 <= back)))
        {
            node = split.negativeChild();
        }
        else
        {
            if (boxReachesSolid(split.negativeChild(), box, reach))
                return true;
            node = split.positiveChild();
        }
    }
    return node && node->keepsPieces();
}

// The distance from the centre to the farthest of the hull's world vertices.
float reachOf(moConvexHull& hull, const geF3v& centre)
{
    float farthest = 0.0f;
    for (int i = 0; i < hull.vertexCount(); ++i)
        farthest = std::max(farthest, (*hull.vertex(i)->position - centre).lengthSquared());
    return std::sqrt(farthest);
}

// The vertex is the hull's own, at the place its index names.
bool isHullVertex(moConvexHull& hull, const moHullVertex* vertex)
{
    const std::int32_t index = vertex ? vertex->index : -1;
    return index >= 0 && index < hull.vertexCount() && hull.vertex(index) == vertex;
}

geF4v asPlane(const moBspPlane& plane)
{
    return {plane.normal.x, plane.normal.y, plane.normal.z, plane.distance};
}
} // namespace

bool moHullBspTester::vertexInside(
    moConvexHull& hull, moBspSplitNode& tree, const moBspNode* start, const moHullVertex& vertex)
{
    if (!isHullVertex(hull, &vertex))
        return tree.isInside(start, *vertex.position);
    const std::size_t index = static_cast<std::size_t>(vertex.index);
    signed char& known = m_vertexInside[index];
    if (known == kNotAsked)
    {
        // The walk of isInside, keeping the empty leaf it reached clear of
        // every plane for the edges' queries.
        bool clear = false;
        const moBspNode* leaf = tree.leafOf(start, *vertex.position, clear);
        if (leaf && leaf->leafKind() == moBspNode::kEmptyLeaf)
        {
            known = 0;
            if (clear)
                m_vertexLeaf[index] = leaf;
        }
        else
        {
            known = leaf && leaf->isInside(*vertex.position) ? 1 : 0;
        }
    }
    return known != 0;
}

bool moHullBspTester::edgeEnters(moConvexHull& hull, moBspSplitNode& tree, const moBspNode* start, std::size_t index)
{
    signed char& known = m_edgeEnters[index];
    if (known == kNotAsked)
    {
        // Ends in one empty leaf, each clear of every plane on the way: the
        // edge's walk goes there uncut, as the box's edges do.
        const moHullEdge& edge = *hull.edge(static_cast<int>(index));
        if (inOneEmptyLeaf(hull, m_vertexLeaf, edge))
            known = 0;
        else if ((known = boxEdgeAnswer(hull, edge)) == kNotAsked)
            known = hasEntry(tree, start, *edge.a->position, *edge.b->position) ? 1 : 0;
    }
    return known != 0;
}

bool moHullBspTester::moreToKeep(moConvexHull& hull, moBspSplitNode& tree, const moBspNode* start)
{
    // The end filters keep a listed vertex inside solid space, and a listed
    // edge whose ends both lie outside it (an end inside is listed by now,
    // if the vertices pass) and whose segment enters it.
    // Each answer is asked once a test and listing only grows, so what a
    // scan passed without an answer stays passed: the next scan goes on from
    // where the last one found its answer, vertices first, then edges.
    const std::size_t vertices = static_cast<std::size_t>(hull.vertexCount());
    const std::size_t end = vertices + static_cast<std::size_t>(hull.edgeCount());
    // An answer asked already is read in place; a hull vertex is taken as
    // the edge's end.
    auto inside = [&](const moHullVertex& vertex) {
        const signed char known = m_vertexInside[static_cast<std::size_t>(vertex.index)];
        return known == kNotAsked ? vertexInside(hull, tree, start, vertex) : known != 0;
    };
    std::size_t at = m_keepScan;
    for (; at < vertices; ++at)
        if (!m_insideListed[at] && vertexInside(hull, tree, start, *hull.vertex(static_cast<int>(at))))
        {
            m_keepScan = at;
            return true;
        }
    for (; at < end; ++at)
    {
        const std::size_t i = at - vertices;
        if (m_crossingListed[i])
            continue;
        const moHullEdge& edge = *hull.edge(static_cast<int>(i));
        if (!isHullVertex(hull, edge.a) || !isHullVertex(hull, edge.b) ||
            (!inside(*edge.a) && !inside(*edge.b) && edgeEnters(hull, tree, start, i)))
        {
            m_keepScan = at;
            return true;
        }
    }
    m_keepScan = at;
    return false;
}

void moHullBspTester::clearLists()
{
    m_touchedFaces.clear();
    m_boxPieces.clear();
    m_edgePieces.clear();
    m_inside.clear();
    m_crossing.clear();
    m_crossingAt.clear();
    m_planePairs.clear();
    m_lines.clear();
    m_surfaces = nullptr;
    m_surfacesFound = false;
}

bool moHullBspTester::test(moHullInstance& instance, moBspSplitNode& tree, enContactSink& contacts)
{
    moWorkPools& pools = moWorkPools::instance();
    clearLists();
    pools.recycleAll();
    if (!instance.hull || !instance.boxHull || !instance.sphere)
        return false;

    instance.sphere->update();
    const geF3v centre = instance.sphere->centre();
    const moBspNode* whole = tree.enclosingNode(centre, instance.sphere->radius);

    // Every walk below starts from the part of the tree near the box, or,
    // once the hull's own vertices are tested, near the hull.
    // The box's corners and rings are all this test reads of it.
    moConvexHull& box = *instance.boxHull;
    box.updateWorld(moConvexHull::World::kPoints);
    NearCache& near = nearCacheOf(instance);
    const moBspNode* start = nearStart(near, tree, whole, centre, reachOf(box, centre));
    const std::size_t boxBuilds = m_nearBuilds;
    // The corners' walks and the edges' walks start where the corners part.
    geF3v corners[kMostBoxCorners];
    const int cornerCount = cornersOf(box, corners);
    const moBspNode* parted = partingNode(tree, start, corners, cornerCount);
    if (!m_walkEveryBox && cornerCount > 0 && !reachesSolid(parted, corners, cornerCount))
    {
        // No corner lies in solid space and no edge meets it: nothing touched.
        ++m_boxesClear;
        for (int i = 0; i < box.vertexCount(); ++i)
            box.vertex(i)->side = 1;
    }
    else
    {
        touchedByBox(box, tree, parted);
    }

    moConvexHull& hull = *instance.hull;
    if (!m_touchedFaces.empty())
    {
        // Planes and edge directions wait for the contacts that read them.
        hull.updateWorld(moConvexHull::World::kPoints);
        start = nearStart(near, tree, whole, centre, reachOf(hull, centre));
        m_insideListed.assign(static_cast<std::size_t>(hull.vertexCount()), 0);
        m_crossingListed.assign(static_cast<std::size_t>(hull.edgeCount()), 0);
        m_vertexInside.assign(static_cast<std::size_t>(hull.vertexCount()), kNotAsked);
        m_vertexLeaf.assign(static_cast<std::size_t>(hull.vertexCount()), nullptr);
        m_edgeEnters.assign(static_cast<std::size_t>(hull.edgeCount()), kNotAsked);
        // The box's walks went down the same near tree from where its
        // corners part, which every walk from its start passes through
        // uncut: a hull vertex or edge at the box's corners, walked the same
        // way, has the answer the box's walk found.
        m_boxEdgesTaken = false;
        if (m_nearBuilds == boxBuilds && cornerCount > 0 && m_takeBoxAnswers)
        {
            takeBoxAnswers(box, corners, cornerCount, hull, near.cornerGuesses);
            ++m_boxAnswersTaken;
        }
        m_keepScan = 0;
        for (std::size_t f = 0; f < m_touchedFaces.size(); ++f)
        {
            // Listing only grows: once nothing unlisted could be kept, no
            // face left lists anything that is.
            if (!m_clipEveryFace && !moreToKeep(hull, tree, start))
            {
                m_facesLeft += m_touchedFaces.size() - f;
                break;
            }
            const moHullFace* face = m_touchedFaces[f];
            m_boxPieces.clear();
            clipFace(tree, start, *face, m_boxPieces);
            // collect reads only the pieces' cuts, not their turned planes.
            mergePieces(m_boxPieces);
            collect(m_boxPieces, hull);
        }
    }

    for (moHullVertex*& vertex : m_inside)
        if (!vertexInside(hull, tree, start, *vertex))
            vertex = nullptr;
    for (int i = 0; i < hull.vertexCount(); ++i)
    {
        moHullVertex* vertex = hull.vertex(i);
        if (std::find(m_inside.begin(), m_inside.end(), vertex) != m_inside.end())
        {
            vertex->side = -1;
        }
        else
        {
            vertex->side = 1;
            vertex->work = moHullVertex::Work();
        }
    }
    for (std::size_t k = 0; k < m_crossing.size(); ++k)
    {
        moHullEdge*& edge = m_crossing[k];
        if (edge->a->side == -1 || edge->b->side == -1 || !edgeEnters(hull, tree, start, m_crossingAt[k]))
            edge = nullptr;
    }

    bool appended = false;
    for (moHullVertex* vertex : m_inside)
        if (vertex)
            appended = vertexContact(*vertex, hull, tree, contacts) || appended;
    for (const moHullEdge* edge : m_crossing)
        if (edge)
            appended = edgeContacts(*edge, hull, tree, start, contacts) || appended;

    clearLists();
    pools.recycleAll();
    return appended;
}

int moHullBspTester::cornersOf(moConvexHull& box, geF3v* corners)
{
    const int count = box.vertexCount();
    if (count > kMostBoxCorners)
        return 0;
    for (int i = 0; i < count; ++i)
        corners[i] = *box.vertex(i)->position;
    return count;
}

void moHullBspTester::touchedByBox(moConvexHull& box, moBspSplitNode& tree, const moBspNode* parted)
{
    // A corner's leaf is kept where the corner passed every plane clear of
    // the thickness: an edge between two corners of one empty leaf walks to
    // that leaf uncut and enters nothing, as its query would find.
    m_boxLeaves.assign(static_cast<std::size_t>(box.vertexCount()), nullptr);
    for (int i = 0; i < box.vertexCount(); ++i)
    {
        moHullVertex& corner = *box.vertex(i);
        bool clear = false;
        const moBspNode* leaf = tree.leafOf(parted, *corner.position, clear);
        corner.side = leaf && leaf->isInside(*corner.position) ? -1 : 1;
        if (clear && leaf && leaf->leafKind() == moBspNode::kEmptyLeaf)
            m_boxLeaves[static_cast<std::size_t>(i)] = leaf;
    }
    m_boxEdgeEnters.assign(static_cast<std::size_t>(box.edgeCount()), kNotAsked);
    m_boxEdgesWalked = false;
    for (int i = 0; i < box.edgeCount(); ++i)
    {
        const moHullEdge& edge = *box.edge(i);
        bool touched = edge.a->side == -1 || edge.b->side == -1;
        if (!touched && !inOneEmptyLeaf(box, m_boxLeaves, edge))
        {
            touched = hasEntry(tree, parted, *edge.a->position, *edge.b->position);
            m_boxEdgeEnters[static_cast<std::size_t>(i)] = touched ? 1 : 0;
            m_boxEdgesWalked = true;
        }
        if (touched)
        {
            addOnce(m_touchedFaces, edge.face1);
            addOnce(m_touchedFaces, edge.face2);
        }
    }
}

void moHullBspTester::takeBoxAnswers(
    moConvexHull& box, const geF3v* corners, int count, moConvexHull& hull, std::vector<int>& cornerGuesses)
{
    // By the hull's vertex index: the box corner at the same point, or -1;
    // a hull keeps its vertices' corners from pose to pose, so the corner
    // found last time is tried first.
    const std::size_t vertices = static_cast<std::size_t>(hull.vertexCount());
    m_cornerOf.resize(vertices);
    cornerGuesses.resize(vertices, 0);
    for (std::size_t i = 0; i < vertices; ++i)
    {
        const geF3v& point = *hull.vertex(static_cast<int>(i))->position;
        int corner = cornerGuesses[i];
        if (corner >= count || !geSameBits(point, corners[corner]))
        {
            corner = 0;
            while (corner < count && !geSameBits(point, corners[corner]))
                ++corner;
            if (corner == count)
            {
                m_cornerOf[i] = -1;
                continue;
            }
            cornerGuesses[i] = corner;
        }
        m_cornerOf[i] = corner;
        m_vertexInside[i] = box.vertex(corner)->side == -1 ? 1 : 0;
        m_vertexLeaf[i] = m_boxLeaves[static_cast<std::size_t>(corner)];
    }
    // The walked box edges' answers by their corners, start then end.
    if (!m_boxEdgesWalked)
        return;
    std::fill(std::begin(m_boxEdgeByCorners), std::end(m_boxEdgeByCorners), kNotAsked);
    for (int k = 0; k < box.edgeCount(); ++k)
    {
        const signed char answer = m_boxEdgeEnters[static_cast<std::size_t>(k)];
        const moHullEdge& edge = *box.edge(k);
        if (answer != kNotAsked && isHullVertex(box, edge.a) && isHullVertex(box, edge.b))
            m_boxEdgeByCorners[edge.a->index * kMostBoxCorners + edge.b->index] = answer;
    }
    m_boxEdgesTaken = true;
}

signed char moHullBspTester::boxEdgeAnswer(moConvexHull& hull, const moHullEdge& edge) const
{
    if (!m_boxEdgesTaken || !isHullVertex(hull, edge.a) || !isHullVertex(hull, edge.b))
        return kNotAsked;
    const int a = m_cornerOf[static_cast<std::size_t>(edge.a->index)];
    const int b = m_cornerOf[static_cast<std::size_t>(edge.b->index)];
    // Only a walk the same way: a cut's crossing is reckoned from the
    // segment's start.
    return a >= 0 && b >= 0 ? m_boxEdgeByCorners[a * kMostBoxCorners + b] : kNotAsked;
}

bool moHullBspTester::reachesSolid(const moBspNode* node, const geF3v* corners, int count)
{
    // Every point the corners' and edges' walks compare lies in the box, up
    // to the rounding of a cut's crossing: far less than the margin.
    static_assert(kBoxLanes >= kMostBoxCorners);
    BoxLanes box;
    for (int i = 0; i < kBoxLanes; ++i)
    {
        // A box of fewer corners repeats its first in the lanes left.
        const geF3v& corner = corners[i < count ? i : 0];
        box.x[i / 4][i % 4] = corner.x;
        box.y[i / 4][i % 4] = corner.y;
        box.z[i / 4][i % 4] = corner.z;
    }
    return boxReachesSolid(node, box, moPlaneThickness::get() + moBspNearTree::kMargin);
}

const moBspNode* moHullBspTester::partingNode(
    const moBspSplitNode& tree, const moBspNode* start, const geF3v* corners, int count)
{
    // The root given as the start is a half-made one: its walks stay as they are.
    if (!start || start == &tree || count == 0)
        return start;
    const float thickness = moPlaneThickness::get();
    const moBspNode* node = start;
    while (node && node->splits())
    {
        const moBspPlaneNode& split = static_cast<const moBspPlaneNode&>(*node);
        const moBspPlane& plane = *split.plane();
        bool front = true;
        bool behind = true;
        for (int i = 0; i < count; ++i)
        {
            const float s = plane.signedDistance(corners[i]);
            front = front && s >= thickness;
            behind = behind && s <= -thickness;
        }
        // Both stay set only without corners; a corner within the thickness
        // or corners on both sides end the shared way.
        if (front == behind)
            return node;
        const moBspNode* child = front ? split.positiveChild() : split.negativeChild();
        if (!child)
            return node;
        node = child;
    }
    return node;
}

inline bool moHullBspTester::inOneEmptyLeaf(moConvexHull& hull, const std::vector<const moBspNode*>& leaves,
                                            const moHullEdge& edge)
{
    if (!isHullVertex(hull, edge.a) || !isHullVertex(hull, edge.b))
        return false;
    const moBspNode* leaf = leaves[static_cast<std::size_t>(edge.a->index)];
    return leaf && leaf == leaves[static_cast<std::size_t>(edge.b->index)];
}

moHullBspTester::NearCache& moHullBspTester::nearCacheOf(const moHullInstance& instance)
{
    for (const std::unique_ptr<NearCache>& cache : m_nearTrees)
        if (cache->instance == &instance)
            return *cache;
    m_nearTrees.push_back(std::make_unique<NearCache>());
    m_nearTrees.back()->instance = &instance;
    return *m_nearTrees.back();
}

const moBspNode* moHullBspTester::nearStart(
    NearCache& cache, const moBspSplitNode& tree, const moBspNode* whole, const geF3v& centre, float reach)
{
    const float thickness = moPlaneThickness::get();
    const bool same = cache.start && cache.tree == &tree && cache.whole == whole && cache.thickness == thickness;
    const float moved = same ? (centre - cache.near.centre()).length() : 0.0f;
    if (same && moved + reach <= cache.near.radius() - kNearInsideSlack)
    {
        cache.lastCentre = centre;
        return cache.start;
    }
    const geF3v step = cache.start ? centre - cache.lastCentre : geF3v::zero;
    const float motion = step.length();
    const float padding = std::min(kNearMostPadding, kNearPadding + kNearMotionTimes * motion);
    // The hull stays inside by the base padding less the slack.
    const bool lead = kNearLeadTimes * motion <= padding - kNearPadding;
    const geF3v ahead = lead ? centre + step * kNearLeadTimes : centre;
    cache.tree = &tree;
    cache.whole = whole;
    cache.thickness = thickness;
    cache.lastCentre = centre;
    cache.start = cache.near.build(tree, whole, ahead, reach + padding);
    ++m_nearBuilds;
    return cache.start;
}

void moHullBspTester::clipFace(
    const moBspSplitNode& tree, const moBspNode* start, const moHullFace& face, std::vector<moClipPolygon*>& out)
{
    moWorkPools& pools = moWorkPools::instance();
    moClipPolygon* polygon = pools.clipPolygons.acquire();
    geF3v sum;
    for (const moHullEdge* edge : face.edges)
    {
        moSegment* segment = pools.segments.acquire();
        segment->set(edge->a->position, edge->b->position);
        polygon->appendSegment(segment);
        sum = sum + *edge->a->position;
    }
    // The pieces' corners are the face's and the cuts' ends, which the
    // sphere takes in as they are made.
    moClearSphere sphere;
    if (!face.edges.empty())
    {
        sphere = moClearSphere::around(sum / static_cast<float>(face.edges.size()));
        for (const moHullEdge* edge : face.edges)
        {
            sphere.include(*edge->a->position);
            sphere.include(*edge->b->position);
        }
    }
    clipWithin(start ? start : &tree, polygon, sphere, out);
}

void moHullBspTester::clipToSolid(const moBspNode* node, moClipPolygon* polygon, std::vector<moClipPolygon*>& out)
{
    clipWithin(node, polygon, moClearSphere(), out);
}

void moHullBspTester::clipWithin(
    const moBspNode* node, moClipPolygon* polygon, const moClearSphere& given, std::vector<moClipPolygon*>& out)
{
    moWorkPools& pools = moWorkPools::instance();
    // Copied only when a cut's ends widen it.
    const moClearSphere* sphere = &given;
    moClearSphere wider;
    // The polygon's corners, read at its first classification and kept for
    // the planes below: only a split makes another.
    bool cornersTaken = false;
    while (node && node->splits())
    {
        const moBspPlaneNode& split = static_cast<const moBspPlaneNode&>(*node);
        const moBspPlane& plane = *split.plane();
        if (const int clear = sphere->sideOf(plane))
        {
            node = clear < 0 ? split.negativeChild() : split.positiveChild();
            continue;
        }
        if (!cornersTaken)
        {
            polygon->takeCorners();
            cornersTaken = true;
        }
        if (polygon->classifyCorners(plane))
        {
            moClipPolygon* back = pools.clipPolygons.acquire();
            moClipPolygon* front = pools.clipPolygons.acquire();
            geF3v* cutEnds[2] = {nullptr, nullptr};
            if (!polygon->split(plane, *back, *front, cutEnds))
                return;
            if (!sphere->holds(*cutEnds[0]) || !sphere->holds(*cutEnds[1]))
            {
                wider = *sphere;
                wider.include(*cutEnds[0]);
                wider.include(*cutEnds[1]);
                sphere = &wider;
            }
            clipWithin(split.negativeChild(), back, *sphere, out);
            polygon = front;
            cornersTaken = false;
            node = split.positiveChild();
            continue;
        }
        const int side = polygon->firstSide();
        if (side == 0)
            return;
        node = side < 0 ? split.negativeChild() : split.positiveChild();
    }
    if (node && node->keepsPieces())
        out.push_back(polygon);
}

void moHullBspTester::mergePieces(std::vector<moClipPolygon*>& pieces)
{
    for (bool merged = true; merged;)
    {
        merged = false;
        for (std::size_t i = 0; i < pieces.size(); ++i)
        {
            if (!pieces[i])
                continue;
            for (std::size_t j = i + 1; j < pieces.size(); ++j)
                if (pieces[j] && pieces[i]->merge(*pieces[j]))
                {
                    pieces[j] = nullptr;
                    merged = true;
                }
        }
    }
}

void moHullBspTester::collect(const std::vector<moClipPolygon*>& pieces, moConvexHull& hull)
{
    // Each piece's face cuts, found once for all the hull's vertices and
    // edges: piece k's run from m_cutStarts[k] to m_cutStarts[k + 1].
    m_cuts.clear();
    m_cutStarts.clear();
    for (const moClipPolygon* piece : pieces)
    {
        m_cutStarts.push_back(m_cuts.size());
        if (!piece)
            continue;
        for (const moSegment* segment : piece->segments)
        {
            const moBspPlane* cut = segment->cutPlane();
            if (cut && cut->faceId >= 0)
                m_cuts.push_back(cut);
        }
    }
    m_cutStarts.push_back(m_cuts.size());
    const std::size_t count = pieces.size();
    const moBspPlane* const* cuts = m_cuts.data();

    if (count == 0)
        return;

    // A vertex or edge an earlier face listed is not tested again: the tests
    // only decide whether to list it.
    for (int i = 0; i < hull.vertexCount(); ++i)
    {
        char& listed = m_insideListed[static_cast<std::size_t>(i)];
        if (listed)
            continue;
        moHullVertex* vertex = hull.vertex(i);
        for (std::size_t k = 0; k < count; ++k)
            if (pieces[k] && behindCuts(cuts + m_cutStarts[k], cuts + m_cutStarts[k + 1], *vertex->position))
            {
                m_inside.push_back(vertex);
                listed = 1;
                break;
            }
    }
    for (int i = 0; i < hull.edgeCount(); ++i)
    {
        char& listed = m_crossingListed[static_cast<std::size_t>(i)];
        if (listed)
            continue;
        moHullEdge* edge = hull.edge(i);
        for (std::size_t k = 0; k < count; ++k)
            if (pieces[k] &&
                passesThrough(cuts + m_cutStarts[k], cuts + m_cutStarts[k + 1], *edge->a->position, *edge->b->position))
            {
                m_crossing.push_back(edge);
                m_crossingAt.push_back(static_cast<std::size_t>(i));
                listed = 1;
                break;
            }
    }
}

std::int32_t moHullBspTester::surfaceAt(moBspSplitNode& tree, const geF3v& point)
{
    if (!tree.entity)
        tree.entity = enEntityManager::instance().findEntity(tree.entityName);
    return tree.entity ? enSurfaceCache::instance().resolve(tree.entity, point) : -1;
}

void moHullBspTester::surfaceValues(
    const enCollisionBody* body, std::int32_t surface, float& restitution, float& friction)
{
    if (!m_surfacesFound)
    {
        m_surfaces = enSurfaceTypeParser::instance();
        m_surfacesFound = true;
    }
    const enSurfaceTypeParser* table = m_surfaces;
    const float surfaceRestitution = table ? table->getRestitution(surface) : 0.0f;
    const float surfaceFriction = table ? table->getFriction(surface) : 0.0f;
    restitution = std::min(moRestitutionOf(body), surfaceRestitution);
    friction = std::max(moFrictionOf(body), surfaceFriction);
}

bool moHullBspTester::vertexContact(
    moHullVertex& vertex, moConvexHull& hull, moBspSplitNode& tree, enContactSink& contacts)
{
    const geF3v& p = *vertex.position;
    moHullVertex::Work& cache = vertex.work;
    const geF3v u = moRelativeVelocity(hull.body(), tree.body, p);
    const bool stillBehind = cache.id >= 0 && dot(cache.point, p) + cache.value < moPlaneThickness::get();
    if (!stillBehind)
    {
        cache = moHullVertex::Work();
        searchPlane(p, u, vertex, tree);
        if (cache.id < 0)
            return false;
    }
    const float s = dot(cache.point, p) + cache.value;
    const std::int32_t surface = surfaceAt(tree, p);
    float restitution, friction;
    surfaceValues(hull.body(), surface, restitution, friction);
    contacts.addContact(hull.body(), tree.body, p, cache.point, std::fabs(s / dot(cache.point, u)), std::fabs(s),
        restitution, friction, enContactSink::kPointContact, geF3v::zero, geF3v::zero, hull.tag(), surface);
    return true;
}

void moHullBspTester::searchPlane(const geF3v& point, const geF3v& velocity, moHullVertex& vertex, moBspSplitNode& tree)
{
    moHullVertex::Work& cache = vertex.work;
    const geF3v u = moNormalise(velocity);
    const geF3v ends[2] = {point - u, point + u};
    for (const geF3v& end : ends)
    {
        geF3v hit, normal;
        std::int32_t faceId = moBspPlane::kNoFace;
        if (!tree.segmentQuery(nullptr, false, point, end, hit, normal, faceId))
            continue;
        const moBspPlane plane{normal, -dot(normal, hit), faceId};
        cache.point = plane.normal;
        cache.value = plane.distance;
        cache.id = plane.faceId;
        if (moPlaneThickness::sideOf(plane, point) != 1 && moPlaneThickness::sideOf(plane, end) != -1)
            return;
    }
    moBspPlane nearest{cache.point, cache.value, cache.id};
    tree.nearestPlane(point, nearest);
    cache.point = nearest.normal;
    cache.value = nearest.distance;
    cache.id = nearest.faceId;
}

bool moHullBspTester::edgeContacts(
    const moHullEdge& edge, moConvexHull& hull, moBspSplitNode& tree, const moBspNode* start, enContactSink& contacts)
{
    hull.updateWorld();
    moWorkPools& pools = moWorkPools::instance();
    m_planePairs.clear();
    m_lines.clear();
    for (const moHullFace* face : {edge.face1, edge.face2})
    {
        if (!face)
            continue;
        m_edgePieces.clear();
        clipFace(tree, start, *face, m_edgePieces);
        mergePieces(m_edgePieces);
        for (moClipPolygon* piece : m_edgePieces)
            if (piece)
            {
                piece->addTurnedPlanes();
                piece->collectPlanePairs(m_planePairs);
            }
    }

    const std::size_t pairCount = m_planePairs.size() / 2;
    auto first = [&](std::size_t k) -> const moBspPlane*& { return m_planePairs[2 * k]; };
    auto second = [&](std::size_t k) -> const moBspPlane*& { return m_planePairs[2 * k + 1]; };
    for (std::size_t k = 0; k < pairCount; ++k)
    {
        if (!first(k) || !second(k))
            continue;
        const std::int32_t p = first(k)->faceId;
        const std::int32_t q = second(k)->faceId;
        for (std::size_t later = k + 1; later < pairCount; ++later)
        {
            if (!first(later) || !second(later))
                continue;
            const std::int32_t r = first(later)->faceId;
            const std::int32_t s = second(later)->faceId;
            if ((r == p && s == q) || (r == q && s == p))
            {
                first(later) = nullptr;
                second(later) = nullptr;
            }
        }
    }
    for (std::size_t k = 0; k < pairCount; ++k)
    {
        if (!first(k) || !second(k) || first(k)->faceId < 0 || second(k)->faceId < 0)
            continue;
        geF3v origin, direction;
        if (!planeIntersectionLine(asPlane(*first(k)), asPlane(*second(k)), origin, direction))
            continue;
        geF3v* point = pools.points.acquire();
        *point = origin;
        moHullVertex* anchor = pools.vertices.acquire();
        anchor->position = point;
        moHullEdge* line = pools.edges.acquire();
        line->a = anchor;
        line->direction = direction;
        line->length = kLineLength;
        m_lines.push_back(line);
    }

    bool appended = false;
    geF3v edgeDirection = edge.direction;
    for (const moHullEdge* line : m_lines)
    {
        geF3v onEdge, onLine;
        edge.closestPoints(*line, onEdge, onLine);
        if (!hull.containsPoint((onEdge + onLine) * 0.5f, kMidpointSlack))
            continue;
        const geF3v u = moRelativeVelocity(hull.body(), tree.body, onEdge);
        const geF3v towards = edge.closestDirection(*line);
        const float speed = std::fabs(dot(u, towards));
        const float distance = edge.lineDistance(*line);
        // Kept as computed at zero speed (+inf or NaN), as for hull pairs.
        const float time = distance / speed;
        const float depth = std::min(distance, speed * contacts.stepTime());
        geF3v normal = edge.crossDirection(*line);
        if (dot(normal, towards) < 0.0f)
        {
            normal = -normal;
            edgeDirection = -edgeDirection;
        }
        const std::int32_t surface = surfaceAt(tree, onEdge);
        float restitution, friction;
        surfaceValues(hull.body(), surface, restitution, friction);
        contacts.addContact(hull.body(), tree.body, onEdge, normal, time, depth, restitution, friction,
            enContactSink::kEdgeContact, edgeDirection, line->direction, hull.tag(), surface);
        appended = true;
    }
    return appended;
}
