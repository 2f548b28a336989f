#pragma once
// A face of a convex hull, also the polygon of the hull cut and the hull
// construction: rings of corner vertices (in winding order) and edges, the
// outward plane from three chosen corners, and saved rings so a pair
// test's edits can be undone. Rings are small; searches are linear.

#include "core/geometry/geF3v.h"

#include <cstdint>
#include <vector>

class moHullEdge;
class moHullVertex;
struct moBspPlane;

class moHullFace
{
public:
    void addVertex(moHullVertex* vertex)
    {
        vertices.push_back(vertex);
        ringsEdited = true;
    }
    void addEdge(moHullEdge* edge)
    {
        edges.push_back(edge);
        ringsEdited = true;
    }
    void addPlaneVertex(moHullVertex* vertex) { planeVertices.push_back(vertex); }
    bool hasVertex(const moHullVertex* vertex) const;
    bool hasEdge(const moHullEdge* edge) const;
    // Normal, distance and index from the record.
    void setPlane(const moBspPlane& plane);

    void saveRings();
    // The saved rings back; both working fields zeroed. A ring is copied
    // only when an edit method ran since the save or restore, or its length
    // differs from the saved one: every pose update restores every face, and
    // most faces were never cut. Inline: a hull's update runs it on every face.
    void restoreRings()
    {
        if (ringsEdited || edges.size() != savedEdges.size() || vertices.size() != savedVertices.size())
            copySavedRings();
        backPiece = nullptr;
        frontPiece = nullptr;
    }
    // An edit method ran since the last save or restore.
    bool ringsChanged() const { return ringsEdited; }

    // first then second in place of old; nothing when old is not in the ring.
    void replaceEdge(moHullEdge* first, moHullEdge* second, const moHullEdge* old);
    // Between the first pair of ring neighbours that are a and b in either
    // order (last and first count as neighbours); nothing when none.
    void insertVertexBetween(const moHullVertex* a, const moHullVertex* b, moHullVertex* vertex);
    // Between the first pair of ring neighbours, from (last, first) on, that
    // both share an end point with the edge; nothing when none.
    void insertEdge(moHullEdge* edge);

    // The three ring corners with one angle nearest 60 degrees.
    void choosePlaneVertices();
    // While dirty: the plane through the plane vertices, turned away from the
    // interior point.
    void updatePlane(const geF3v& interior);
    // The area of the fan anchored at the last ring vertex.
    void computeArea();
    // Whether a point of the plane lies within the ring: no corner sees it
    // beyond the thickness on both sides.
    bool containsPoint(const geF3v& point) const;
    // Every ring edge's plane through the normal keeps the ring on one side.
    bool isConvex() const;
    // Ring vertices were classified on both sides of a plane.
    bool straddles() const;
    // The first non-zero stored side in ring order; 0 when none.
    std::int32_t firstSide() const;

    float signedDistance(const geF3v& point) const { return dot(normal, point) + distance; }

    // The reset of a recycled face: all four rings emptied, dirty and
    // working fields cleared; plane, index, plane vertices and area kept.
    void forget();

    std::vector<moHullVertex*> vertices; // ring, winding order
    std::vector<moHullEdge*> edges;      // ring
    geF3v normal;                        // out of the hull
    float distance = 0.0f;
    std::int32_t index = -1;
    std::vector<moHullVertex*> planeVertices; // the first three define the plane
    float area = 0.0f;
    std::uint8_t dirty = 0;
    // The hull cut's two piece faces of a cut face.
    moHullFace* backPiece = nullptr;
    moHullFace* frontPiece = nullptr;
    std::vector<moHullVertex*> savedVertices;
    std::vector<moHullEdge*> savedEdges;

private:
    void copySavedRings();

    bool ringsEdited = false;
};

struct moHullFaceReset
{
    void operator()(moHullFace& face) const { face.forget(); }
};
