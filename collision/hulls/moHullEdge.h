#pragma once
// An edge of a convex hull: two vertices, the unit direction and length
// between them, the two faces it borders, and a saved copy of its endpoints
// and faces so a pair test's edits can be undone. Also the line-pair
// routines of the edge-edge tests.

#include "collision/hulls/moHullVertex.h"
#include "collision/primitives/moNormalise.h"
#include "core/geometry/geF3v.h"

#include <cstdint>

class moHullFace;
class moHullVertex;
struct moBspPlane;

class moHullEdge
{
public:
    moHullEdge() = default;
    moHullEdge(moHullVertex* first, moHullVertex* second);

    // Inline, with restore: a hull's refresh runs both on every edge.
    void updateDirection()
    {
        if (a && b && a->position && b->position)
        {
            moDirectionAndLength(*a->position, *b->position, direction, length);
            return;
        }
        direction = geF3v::zero;
        length = 0.0f;
    }
    // New endpoints; faces and working values cleared.
    void set(moHullVertex* first, moHullVertex* second);
    void save();
    // Endpoints and faces from the saved copy; working values zeroed.
    void restore()
    {
        a = savedA;
        b = savedB;
        face1 = savedFace1;
        face2 = savedFace2;
        clearWork();
    }

    moHullVertex* commonVertex(const moHullEdge& other) const;
    moHullFace* commonFace(const moHullEdge& other) const;
    bool hasEndpoints(const moHullVertex* first, const moHullVertex* second) const;
    // Into face 1 while it is empty, else into face 2.
    void addFace(moHullFace* face);
    // A's stored side when not 0, else B's.
    std::int32_t side() const;
    bool crossesPlane() const;

    // Cuts an edge whose endpoints were classified on both sides of the
    // plane: the crossing point comes from the point pool and goes into the
    // vertex (side 0); back runs from the endpoint behind to it, front from
    // the other endpoint.
    void splitAtPlane(const moBspPlane& plane, moHullVertex& crossing, moHullEdge& back, moHullEdge& front) const;

    // The line-pair routines; all but intersects expect the edges not to be
    // parallel and divide without a test.
    bool intersects(const moHullEdge& other) const;
    void closestPoints(const moHullEdge& other, geF3v& onThis, geF3v& onOther) const;
    geF3v closestMidpoint(const moHullEdge& other) const;
    float lineDistance(const moHullEdge& other) const;
    // Unit vector from this edge's closest point to the other's.
    geF3v closestDirection(const moHullEdge& other) const;
    // Unit u × v.
    geF3v crossDirection(const moHullEdge& other) const;

    // The reset of a recycled edge: endpoints, faces, working values, spare
    // fields and dirty flag cleared; direction, length and saved copy kept.
    void forget();

    moHullVertex* a = nullptr;
    moHullVertex* b = nullptr;
    geF3v direction; // unit, a to b; zero when shorter than 1e-6
    float length = 0.0f;
    moHullFace* face1 = nullptr;
    moHullFace* face2 = nullptr;
    // The hull cut's notes on a crossing edge: its two halves and the new
    // vertex where it meets the plane.
    moHullEdge* backHalf = nullptr;
    moHullEdge* frontHalf = nullptr;
    moHullVertex* crossing = nullptr;
    std::int32_t spare[2] = {};
    moHullVertex* savedA = nullptr;
    moHullVertex* savedB = nullptr;
    moHullFace* savedFace1 = nullptr;
    moHullFace* savedFace2 = nullptr;
    std::uint8_t dirty = 0;

private:
    void clearWork()
    {
        backHalf = nullptr;
        frontHalf = nullptr;
        crossing = nullptr;
    }
    // Parameters s along this edge and t along the other of the closest
    // points of the two lines.
    void lineParameters(const moHullEdge& other, float& s, float& t) const;
};

struct moHullEdgeReset
{
    void operator()(moHullEdge& edge) const { edge.forget(); }
};
