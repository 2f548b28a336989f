/*
 * Builds a hull's web of vertices, edges and faces and keeps its world data in step with its body.
 * The hull owns its elements, which point at one another with raw pointers, so copying has to
 * translate each link by index. World data is made on demand: updateWorld() transforms the points
 * if the hull is dirty, restores the saved topology, and makes planes and directions only as far
 * as the caller needs. containsPoint() and rayFace() ask for this themselves, whereas
 * classifyVertices() and isConvex() work on the data as it stands.
 */
#include "collision/hulls/moConvexHull.h"

#include "collision/primitives/moPlaneThickness.h"
#include "core/collision/enCollisionBody.h"
#include "core/text/enLog.h"

#include <algorithm>
#include <cmath>

namespace
{
// The largest finite float, so the first crossing found is nearer than this start value.
constexpr float kNoFaceYet = 3.4028235e38f;

// A linear search that compares addresses. It gives -1 for a null pointer or an element of another
// hull, which clone() turns into a null link and isValid() into a failure.
template <class T>
int indexIn(const std::vector<std::unique_ptr<T>>& list, const T* element)
{
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == element)
            return static_cast<int>(i);
    return -1;
}
} // namespace

// Copies in the order the links need: points, vertices, edges, faces, then the links from edges to
// faces and back. The copy is given no body here. Returns null if there are too few points.
std::unique_ptr<moConvexHull> moConvexHull::clone(const moConvexHull& source)
{
    auto hull = std::make_unique<moConvexHull>();
    if (source.m_vertexPositions)
        hull->m_vertexPositions = source.m_vertexPositions->clone();
    if (source.m_centreList)
        hull->m_centreList = source.m_centreList->clone();

    // Vertex i stands on point i: a vertex beyond the points would have no
    // position for the first update to read.
    const std::shared_ptr<moPointSet> points = hull->m_vertexPositions ? hull->m_vertexPositions->front() : nullptr;
    const int pointCount = points ? points->pointCount() : 0;
    // Spare points are allowed: 8 vertices on 10 points are copied, 8 on 6 are refused.
    if (source.vertexCount() > pointCount)
    {
        logPrintf("moConvexHull: hull of %d vertices on %d points - not copied\n", source.vertexCount(), pointCount);
        return nullptr;
    }
    for (int i = 0; i < source.vertexCount(); ++i)
    {
        // The vertex keeps the address of its point in the copy's own set, so it follows when that
        // set is transformed.
        auto vertex = std::make_unique<moHullVertex>(&points->worldPoint(i));
        vertex->index = i;
        hull->addVertex(std::move(vertex));
    }
    // Works because the vertices were copied in order, so the same index names the same vertex in
    // both hulls.
    auto newVertex = [&](const moHullVertex* old) {
        const int i = source.indexOfVertex(old);
        return i < 0 ? nullptr : hull->vertex(i);
    };
    // The edges come before the faces, so their two face links have to wait for the loop further
    // down.
    for (const auto& edge : source.m_edges)
        hull->addEdge(std::make_unique<moHullEdge>(newVertex(edge->a), newVertex(edge->b)));
    for (const auto& face : source.m_faces)
    {
        auto copy = std::make_unique<moHullFace>();
        // The count before the face is added is the position it will get, as isValid() demands.
        copy->index = static_cast<std::int32_t>(hull->faceCount());
        copy->area = face->area;
        for (const moHullVertex* vertex : face->vertices)
            copy->addVertex(newVertex(vertex));
        for (const moHullVertex* vertex : face->planeVertices)
            copy->addPlaneVertex(newVertex(vertex));
        hull->addFace(std::move(copy));
    }
    auto newFace = [&](const moHullFace* old) {
        const int i = source.indexOfFace(old);
        return i < 0 ? nullptr : hull->face(i);
    };
    for (int i = 0; i < source.edgeCount(); ++i)
    {
        hull->edge(i)->face1 = newFace(source.edge(i)->face1);
        hull->edge(i)->face2 = newFace(source.edge(i)->face2);
    }
    // Edges are added in the source's order, which keeps the order of each ring.
    for (int k = 0; k < source.faceCount(); ++k)
        for (const moHullEdge* edge : source.face(k)->edges)
        {
            const int i = source.indexOfEdge(edge);
            hull->face(k)->addEdge(i < 0 ? nullptr : hull->edge(i));
        }
    // Must come last: the first update puts the saved topology back, so links made after this call
    // would be lost.
    hull->saveTopology();
    return hull;
}

// The pointer returned stays good while the list grows, because the list moves only the
// unique_ptrs and not the elements.
moHullVertex* moConvexHull::addVertex(std::unique_ptr<moHullVertex> vertex)
{
    m_vertices.push_back(std::move(vertex));
    return m_vertices.back().get();
}

moHullEdge* moConvexHull::addEdge(std::unique_ptr<moHullEdge> edge)
{
    m_edges.push_back(std::move(edge));
    return m_edges.back().get();
}

moHullFace* moConvexHull::addFace(std::unique_ptr<moHullFace> face)
{
    m_faces.push_back(std::move(face));
    return m_faces.back().get();
}

int moConvexHull::indexOfVertex(const moHullVertex* vertex) const
{
    return indexIn(m_vertices, vertex);
}

int moConvexHull::indexOfEdge(const moHullEdge* edge) const
{
    return indexIn(m_edges, edge);
}

int moConvexHull::indexOfFace(const moHullFace* face) const
{
    return indexIn(m_faces, face);
}

geF3v moConvexHull::centre() const
{
    // Read without a share of the set's ownership: every refresh asks.
    const moPointSet* set = m_centreList ? m_centreList->firstSet() : nullptr;
    // Without a centre list or a point in it the hull falls back to the origin.
    return set && set->pointCount() > 0 ? set->worldPoint(0) : geF3v::zero;
}

void moConvexHull::saveTopology()
{
    for (const auto& edge : m_edges)
        edge->save();
    for (const auto& face : m_faces)
        face->saveRings();
}

void moConvexHull::restoreTopology()
{
    for (const auto& edge : m_edges)
        edge->restore();
    for (const auto& face : m_faces)
        face->restoreRings();
}

// Expects the points and the centre to be transformed already, since planes and directions are
// computed from them here.
void moConvexHull::refresh()
{
    restoreMarked<true>();
    m_made = World::kAll;
}

// Undoes changes made to the topology since it was saved and marks each element dirty. The
// template argument decides at compile time whether planes and directions are made in the same
// pass or left for updateWorld() to make when asked.
template <bool kWithWorld>
void moConvexHull::restoreMarked()
{
    // Each edge and face restored and, with the world data, recomputed in
    // one visit: an edge's direction reads only its own endpoints and a
    // face's plane only its plane corners, which no other element's restore
    // changes.
    for (const auto& vertex : m_vertices)
        vertex->dirty = 1;
    for (const auto& edge : m_edges)
    {
        edge->dirty = 1;
        edge->restore();
        if constexpr (kWithWorld)
            edge->updateDirection();
    }
    geF3v interior;
    // The centre is read once for all faces, and only when planes are going to be made.
    if constexpr (kWithWorld)
        interior = centre();
    for (const auto& face : m_faces)
    {
        face->dirty = 1;
        face->restoreRings();
        if constexpr (kWithWorld)
            face->updatePlane(interior);
    }
}

void moConvexHull::updatePlanes()
{
    const geF3v interior = centre();
    for (const auto& face : m_faces)
        face->updatePlane(interior);
}

void moConvexHull::updateDirections()
{
    for (const auto& edge : m_edges)
        edge->updateDirection();
}

// The stages build on each other: points, planes, then directions, with m_made holding the last
// one reached. A dirty hull asked for kPlanes transforms its points, restores its topology and
// makes the planes; a later call for kAll then adds only the directions. Without a body nothing is
// changed.
void moConvexHull::updateWorld(World wanted)
{
    if (!m_body)
        return;
    if (m_dirty)
    {
        const geF33m& orientation = m_body->bodyOrientation();
        const geF3v origin = m_body->modelOrigin();
        if (m_vertexPositions)
            m_vertexPositions->transformAll(orientation, origin);
        if (m_centreList)
            m_centreList->transformAll(orientation, origin);
        m_dirty = 0;
        if (wanted == World::kAll)
        {
            // When everything is wanted, one pass over the elements does the restoring and the
            // computing together.
            refresh();
            return;
        }
        restoreMarked<false>();
        // The points have moved, so planes and directions from before no longer count as made.
        m_made = World::kPoints;
    }
    if (wanted == World::kPoints || m_made == World::kAll)
        return;
    // Skipped when the planes are there already and only the directions are missing.
    if (m_made == World::kPoints)
    {
        updatePlanes();
        m_made = World::kPlanes;
    }
    if (wanted == World::kAll)
    {
        updateDirections();
        m_made = World::kAll;
    }
}

bool moConvexHull::containsPoint(const geF3v& point)
{
    return containsPoint(point, moPlaneThickness::get());
}

bool moConvexHull::containsPoint(const geF3v& point, float slack)
{
    updateWorld(World::kPlanes);
    for (const auto& face : m_faces)
        if (!(face->signedDistance(point) < slack))
            return false;
    return true;
}

// Finds the face nearest to the point among those met at s <= 0, that is, at the point or against
// the direction. For a plane x = 1 with normal +x, the point x = 3 and direction +x give s = -2 /
// 1 = -2, and the crossing is at x = 1. Returns null if no face qualifies.
moHullFace* moConvexHull::rayFace(const geF3v& point, const geF3v& direction)
{
    updateWorld(World::kPlanes);
    moHullFace* nearest = nullptr;
    float best = kNoFaceYet;
    for (const auto& face : m_faces)
    {
        const float along = dot(face->normal, direction);
        // A parallel line never reaches the plane, or lies in it without a
        // single crossing.
        if (along == 0.0f)
            continue;
        const float s = -face->signedDistance(point) / along;
        // The distance is measured in lengths of direction. Of two faces equally far away the
        // first in the list wins, as the comparison is strict.
        if (s <= 0.0f && std::fabs(s) < best && face->containsPoint(point + direction * s))
        {
            best = std::fabs(s);
            nearest = face.get();
        }
    }
    return nearest;
}

// True only if the plane has vertices on both of its sides; a vertex within the thickness counts
// for neither. The loop does not stop early because every vertex must get its side, even once the
// answer is known.
bool moConvexHull::classifyVertices(const moBspPlane& plane)
{
    bool front = false;
    bool back = false;
    for (const auto& vertex : m_vertices)
    {
        vertex->side = moPlaneThickness::sideOf(plane, *vertex->position);
        front = front || vertex->side == 1;
        back = back || vertex->side == -1;
    }
    return front && back;
}

// Checks that the web is closed: indices match positions, and every link leads to an element this
// hull owns. An empty hull passes.
bool moConvexHull::isValid() const
{
    auto ownsVertex = [this](const moHullVertex* v) { return indexOfVertex(v) >= 0; };
    auto ownsEdge = [this](const moHullEdge* e) { return indexOfEdge(e) >= 0; };
    for (std::size_t i = 0; i < m_vertices.size(); ++i)
        if (m_vertices[i]->index != static_cast<std::int32_t>(i))
            return false;
    for (const auto& edge : m_edges)
    {
        if (!ownsVertex(edge->a) || !ownsVertex(edge->b))
            return false;
        // Every edge needs two faces, and each of them must list the edge and both its ends, so an
        // open rim fails here.
        for (const moHullFace* face : {edge->face1, edge->face2})
            if (!face || indexOfFace(face) < 0 || !face->hasEdge(edge.get()) || !face->hasVertex(edge->a) ||
                !face->hasVertex(edge->b))
                return false;
    }
    for (std::size_t i = 0; i < m_faces.size(); ++i)
    {
        const moHullFace& face = *m_faces[i];
        if (face.index != static_cast<std::int32_t>(i))
            return false;
        if (!std::all_of(face.vertices.begin(), face.vertices.end(), ownsVertex) ||
            !std::all_of(face.edges.begin(), face.edges.end(), ownsEdge))
            return false;
    }
    return true;
}

// Tests every vertex against every plane. A face's own corners lie at about 0 from its plane, so
// the thickness has to be above zero for them to pass. The planes must be up to date before the
// call.
bool moConvexHull::isConvex() const
{
    const float eps = moPlaneThickness::get();
    for (const auto& face : m_faces)
    {
        for (const auto& vertex : m_vertices)
            if (!(face->signedDistance(*vertex->position) < eps))
                return false;
        if (!face->isConvex())
            return false;
    }
    return true;
}
