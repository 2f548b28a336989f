/*
 * Cuts a classified convex hull in two along a plane. The crossing edges are ordered into a ring,
 * each is split at a new vertex, the faces between them are divided, and a cap closes each piece.
 * The pieces refer to the hull's own uncut elements and to new ones from the work pools. The
 * hull's rings and edge links are edited on the way, so its topology must be restored before it is
 * used whole again. A cube cut midway gives each piece 8 vertices, 12 edges and 6 faces.
 */
#include "collision/hulls/moConvexHull.h"
#include "collision/testers/moWorkPools.h"

#include <algorithm>

namespace
{
// The crossing edges as a ring in which neighbours share a face, and the
// face between each edge and the one before it. False when the edges do
// not close into one ring: a hull whose topology is not a closed convex
// polyhedron.
bool orderCrossingRing(std::vector<moHullEdge*> crossing, std::vector<moHullEdge*>& ring,
    std::vector<moHullFace*>& cutFaces)
{
    if (crossing.empty())
        return false;
    // Any edge can start the ring. On a closed convex hull each cut face has two crossing edges,
    // so following shared faces leads round from edge to edge.
    ring.push_back(crossing.front());
    crossing.erase(crossing.begin());
    while (!crossing.empty())
    {
        auto next = std::find_if(crossing.begin(), crossing.end(),
            [&](const moHullEdge* edge) { return edge->commonFace(*ring.back()) != nullptr; });
        if (next == crossing.end())
            return false;
        ring.push_back(*next);
        crossing.erase(next);
    }
    // cutFaces[i] lies between ring[i] and the edge before it; with four edges, edge 0 looks back
    // to edge 3. That wrapped step also checks that the ring closes.
    for (std::size_t i = 0; i < ring.size(); ++i)
    {
        moHullFace* face = ring[i]->commonFace(*ring[(i + ring.size() - 1) % ring.size()]);
        if (!face)
            return false;
        cutFaces.push_back(face);
    }
    return true;
}

void copyPlane(moHullFace& to, const moHullFace& from)
{
    to.dirty = from.dirty;
    to.normal = from.normal;
    to.distance = from.distance;
    to.index = from.index;
}

void repoint(moHullEdge& edge, moHullFace* moHullFace::*piece)
{
    if (edge.face1 && edge.face1->*piece)
        edge.face1 = edge.face1->*piece;
    if (edge.face2 && edge.face2->*piece)
        edge.face2 = edge.face2->*piece;
}
} // namespace

bool moConvexHull::cutByPlane(const moBspPlane& plane, moHullPiece& back, moHullPiece& front)
{
    // Both refusals come before the first write to a piece or to the hull, so a false return
    // leaves them as they were. The sorting below knows only two sides for a hull vertex, so side
    // 0 is refused.
    for (const auto& vertex : m_vertices)
        if (vertex->side == 0)
            return false;

    std::vector<moHullEdge*> crossing;
    for (const auto& edge : m_edges)
        if (edge->crossesPlane())
            crossing.push_back(edge.get());
    std::vector<moHullEdge*> ring;
    std::vector<moHullFace*> cutFaces;
    if (!orderCrossingRing(crossing, ring, cutFaces))
        return false;

    for (const auto& vertex : m_vertices)
        (vertex->side < 0 ? back : front).vertices.push_back(vertex.get());
    for (const auto& edge : m_edges)
        if (!edge->crossesPlane())
            (edge->side() < 0 ? back : front).edges.push_back(edge.get());
    for (const auto& face : m_faces)
        if (!face->straddles())
            (face->firstSide() < 0 ? back : front).faces.push_back(face.get());

    moWorkPools& pools = moWorkPools::instance();
    for (moHullEdge* edge : ring)
    {
        moHullVertex* middle = pools.vertices.acquire();
        back.vertices.push_back(middle);
        front.vertices.push_back(middle);
        moHullEdge* backHalf = pools.edges.acquire();
        moHullEdge* frontHalf = pools.edges.acquire();
        edge->splitAtPlane(plane, *middle, *backHalf, *frontHalf);
        back.edges.push_back(backHalf);
        front.edges.push_back(frontHalf);
        edge->backHalf = backHalf;
        edge->frontHalf = frontHalf;
        edge->crossing = middle;
    }
    for (moHullFace* face : cutFaces)
    {
        face->backPiece = pools.faces.acquire();
        face->frontPiece = pools.faces.acquire();
        back.faces.push_back(face->backPiece);
        front.faces.push_back(face->frontPiece);
    }
    for (moHullEdge* edge : ring)
        for (moHullFace* face : {edge->face1, edge->face2})
            if (face && face->backPiece)
            {
                edge->backHalf->addFace(face->backPiece);
                edge->frontHalf->addFace(face->frontPiece);
            }
    const std::size_t n = ring.size();
    // ring[i] borders cutFaces[i] and the face after it, wrapping at the end. Both faces must hold
    // the half edges and the new vertex before the next loop deals their rings out to the pieces.
    for (std::size_t i = 0; i < n; ++i)
    {
        moHullEdge* edge = ring[i];
        for (moHullFace* face : {cutFaces[i], cutFaces[(i + 1) % n]})
        {
            face->replaceEdge(edge->backHalf, edge->frontHalf, edge);
            face->insertVertexBetween(edge->a, edge->b, edge->crossing);
        }
    }
    for (moHullFace* face : cutFaces)
    {
        copyPlane(*face->backPiece, *face);
        copyPlane(*face->frontPiece, *face);
        // The hull's own vertices have a nonzero side here, so only new ones can go to both
        // pieces. A ring with sides -1, 0, 1, 1, 0, -1 gives each piece four vertices, in their
        // old order.
        for (moHullVertex* vertex : face->vertices)
        {
            if (vertex->side <= 0)
                face->backPiece->addVertex(vertex);
            if (vertex->side >= 0)
                face->frontPiece->addVertex(vertex);
        }
        for (moHullEdge* edge : face->edges)
            (edge->side() < 0 ? face->backPiece : face->frontPiece)->addEdge(edge);
    }

    moHullFace* backCap = pools.faces.acquire();
    moHullFace* frontCap = pools.faces.acquire();
    back.faces.push_back(backCap);
    front.faces.push_back(frontCap);
    // The plane's normal points out of the back piece; the front cap is the same plane turned
    // round, so normal and distance are both negated.
    backCap->normal = plane.normal;
    backCap->distance = plane.distance;
    backCap->index = plane.faceId;
    frontCap->normal = -plane.normal;
    frontCap->distance = -plane.distance;
    frontCap->index = plane.faceId;
    // Starting from the last crossing makes the first cap edge close the ring. Edge i joins
    // crossings i - 1 and i, which both lie on cutFaces[i], so it borders the cap and that face's
    // piece.
    moHullVertex* previous = ring.back()->crossing;
    for (std::size_t i = 0; i < n; ++i)
    {
        moHullVertex* current = ring[i]->crossing;
        moHullFace* between = cutFaces[i];
        moHullEdge* backEdge = pools.edges.acquire();
        moHullEdge* frontEdge = pools.edges.acquire();
        backEdge->set(previous, current);
        frontEdge->set(previous, current);
        backCap->addEdge(backEdge);
        frontCap->addEdge(frontEdge);
        backCap->addVertex(current);
        frontCap->addVertex(current);
        back.edges.push_back(backEdge);
        front.edges.push_back(frontEdge);
        backEdge->addFace(backCap);
        backEdge->addFace(between->backPiece);
        frontEdge->addFace(frontCap);
        frontEdge->addFace(between->frontPiece);
        between->backPiece->insertEdge(backEdge);
        between->frontPiece->insertEdge(frontEdge);
        previous = current;
    }

    // Uncut edges beside a cut face still refer to the whole face and are switched to the piece on
    // their side. Faces without a piece stay.
    for (moHullEdge* edge : back.edges)
        repoint(*edge, &moHullFace::backPiece);
    for (moHullEdge* edge : front.edges)
        repoint(*edge, &moHullFace::frontPiece);
    return true;
}
