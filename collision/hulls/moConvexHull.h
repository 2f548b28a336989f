#pragma once
// A convex polyhedron with explicit topology, for collision: vertices that
// point into a shared point set, edges and faces that know each other, an
// interior reference point, and the body whose pose places it in the world.
// World data is recomputed lazily, once per pose change, through the dirty
// flag; every update also undoes the pair testers' topology edits by
// restoring the saved rings. A reader that needs only the points and rings
// leaves the face planes and edge directions to the next reader that asks
// for them, who finds them made from the same points as an update of all
// would have. Hulls are small: searches are linear.

#include "collision/bsp/moBspPlane.h"
#include "collision/hulls/moHullEdge.h"
#include "collision/hulls/moHullFace.h"
#include "collision/hulls/moHullPiece.h"
#include "collision/hulls/moHullVertex.h"
#include "collision/primitives/moSharedList.h"

#include <cstdint>
#include <memory>
#include <vector>

class enCollisionBody;

class moConvexHull
{
public:
    moConvexHull() = default;
    moConvexHull(const moConvexHull&) = delete;
    moConvexHull& operator=(const moConvexHull&) = delete;

    // A per-entity copy with its own point storage and the source's topology
    // as its restore point; unbound and dirty. Null (logged) when a vertex
    // of the source has no point of its own to stand on.
    static std::unique_ptr<moConvexHull> clone(const moConvexHull& source);

    // Building (the cache reader and the hull builder); the hull owns what it
    // is given.
    moHullVertex* addVertex(std::unique_ptr<moHullVertex> vertex);
    moHullEdge* addEdge(std::unique_ptr<moHullEdge> edge);
    moHullFace* addFace(std::unique_ptr<moHullFace> face);
    void setVertexPositions(std::shared_ptr<moSharedList> list) { m_vertexPositions = std::move(list); }
    void setCentreList(std::shared_ptr<moSharedList> list) { m_centreList = std::move(list); }
    const std::shared_ptr<moSharedList>& vertexPositions() const { return m_vertexPositions; }
    const std::shared_ptr<moSharedList>& centreList() const { return m_centreList; }

    int vertexCount() const { return static_cast<int>(m_vertices.size()); }
    int edgeCount() const { return static_cast<int>(m_edges.size()); }
    int faceCount() const { return static_cast<int>(m_faces.size()); }
    moHullVertex* vertex(int i) const { return m_vertices[static_cast<std::size_t>(i)].get(); }
    moHullEdge* edge(int i) const { return m_edges[static_cast<std::size_t>(i)].get(); }
    moHullFace* face(int i) const { return m_faces[static_cast<std::size_t>(i)].get(); }
    int indexOfVertex(const moHullVertex* vertex) const;
    int indexOfEdge(const moHullEdge* edge) const;
    int indexOfFace(const moHullFace* face) const;

    // The world position of the interior reference point; zero without one.
    geF3v centre() const;

    void setBody(enCollisionBody* body) { m_body = body; }
    enCollisionBody* body() const { return m_body; }
    void setTag(std::int32_t tag) { m_tag = tag; }
    std::int32_t tag() const { return m_tag; }
    // The hull's own flag: set, the world data is stale.
    void markDirty() { m_dirty = 1; }
    bool isDirty() const { return m_dirty != 0; }

    void saveTopology();
    void restoreTopology();
    // Every vertex, edge and face marked dirty, the saved topology back,
    // directions and planes recomputed, in place.
    void refresh();
    // What a reader of the world data needs, each level with the ones before
    // it: the points and the saved rings; the face planes; the edge
    // directions and lengths.
    enum class World : std::uint8_t
    {
        kPoints,
        kPlanes,
        kAll,
    };
    // While bound: once per pose change the points moved to the body's pose
    // and the rings restored, then whatever the wanted level adds that is
    // not yet made for this pose.
    void updateWorld(World wanted = World::kAll);

    // Inside or on every face plane (closer than the thickness).
    bool containsPoint(const geF3v& point);
    // Within slack (m) of the hull counts as inside.
    bool containsPoint(const geF3v& point, float slack);
    // The face that the line through the point meets at or behind it,
    // nearest first (the earlier face on ties); null when none.
    moHullFace* rayFace(const geF3v& point, const geF3v& direction);
    // Stores each vertex's side of the plane; true when some lie on each side.
    bool classifyVertices(const moBspPlane& plane);
    // Cuts the hull, classified against the plane just before, into the
    // piece behind and the piece in front, each closed by a cap in the
    // plane; the back cap's ring is the section's outline. Edits the hull's
    // own rings until its topology is restored. False, with both pieces
    // empty, when a vertex lies on the plane or the crossing edges do not
    // form one ring.
    bool cutByPlane(const moBspPlane& plane, moHullPiece& back, moHullPiece& front);
    // Vertices, edges and face fans as debug primitives, shifted by offset,
    // and the body's axes through the centre when bound.
    void debugDraw(const geF3v& offset) const;

    // The topology invariants: endpoints, rings and indices agree.
    bool isValid() const;
    // Every vertex within the thickness of every face plane and every face
    // convex.
    bool isConvex() const;

private:
    // Every vertex, edge and face marked dirty and the saved topology back;
    // with the world data, directions and planes recomputed too.
    template <bool kWithWorld>
    void restoreMarked();
    void updatePlanes();
    void updateDirections();

    std::vector<std::unique_ptr<moHullVertex>> m_vertices;
    std::vector<std::unique_ptr<moHullEdge>> m_edges;
    std::vector<std::unique_ptr<moHullFace>> m_faces;
    std::shared_ptr<moSharedList> m_vertexPositions;
    std::shared_ptr<moSharedList> m_centreList;
    enCollisionBody* m_body = nullptr;
    std::int32_t m_tag = -1;
    std::uint8_t m_dirty = 1;
    // The level made for the points' current pose.
    World m_made = World::kPoints;
};
