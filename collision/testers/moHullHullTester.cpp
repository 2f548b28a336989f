/*
 * Finds where two convex hulls interpenetrate and reports vertex and edge contacts to the sink. A
 * sphere overlap check comes first, so distant pairs never pay for the world updates. The vertex
 * pass then runs in both directions and marks each vertex's side, which the edge passes read to
 * accept edges without clipping. Those passes fill one list of crossing edges per hull, and the
 * lists are finally paired with each other.
 */
#include "collision/testers/moHullHullTester.h"

#include "collision/testers/moContactRules_local.h"
#include "collision/hulls/moHullInstance.h"
#include "collision/primitives/moPlaneThickness.h"
#include "core/collision/enContactSink.h"

#include <algorithm>
#include <cmath>

bool moHullHullTester::test(moHullInstance& a, moHullInstance& b, enContactSink& contacts)
{
    if (!a.hull || !a.boxHull || !a.sphere || !b.hull || !b.boxHull || !b.sphere)
        return false;
    a.sphere->update();
    b.sphere->update();
    if (!a.sphere->overlaps(*b.sphere))
        return false;
    // The boxes' edges are never read here: their planes are.
    a.boxHull->updateWorld(moConvexHull::World::kPlanes);
    b.boxHull->updateWorld(moConvexHull::World::kPlanes);
    a.hull->updateWorld();
    b.hull->updateWorld();

    // Both passes run: each leaves its vertices' sides for the edge passes.
    const bool insideA = vertexPass(a, b, contacts);
    const bool insideB = vertexPass(b, a, contacts);
    m_crossingA.clear();
    edgePass(a, b, m_crossingA);
    m_crossingB.clear();
    edgePass(b, a, m_crossingB);
    const bool crossing = !m_crossingA.empty() || !m_crossingB.empty();
    // With crossing edges from one hull only there are no pairs: the test still returns true, but
    // no edge contact is added.
    edgeContacts(a, b, contacts);
    return insideA || insideB || crossing;
}

// Works in three steps: sort P's vertices by side, settle an entry face for each inside one, then
// add contacts. P's body is passed first and the normal comes from Q's face, so the second call
// swaps the bodies' order.
bool moHullHullTester::vertexPass(moHullInstance& p, moHullInstance& q, enContactSink& contacts)
{
    // Both lists are refilled by each call; only the sides and entry faces stored on the vertices
    // outlast it.
    m_inside.clear();
    m_entryFaces.clear();
    moConvexHull& hull = *p.hull;
    moConvexHull& other = *q.hull;
    for (int i = 0; i < hull.vertexCount(); ++i)
    {
        moHullVertex* vertex = hull.vertex(i);
        const geF3v& point = *vertex->position;
        if (q.sphere->containsPoint(point) && q.boxHull->containsPoint(point) && other.containsPoint(point))
        {
            vertex->side = -1;
            m_inside.push_back(vertex);
        }
        else
        {
            vertex->side = 1;
            // Forgetting the face here makes a vertex that comes back in search again.
            vertex->entryFace = nullptr;
        }
    }

    const float thickness = moPlaneThickness::get();
    for (moHullVertex* vertex : m_inside)
    {
        moHullFace* face = vertex->entryFace;
        // The kept face may belong to another hull the vertex was in at an earlier test, so it
        // counts only if this hull owns it.
        if (!face || other.indexOfFace(face) < 0)
        {
            const geF3v& point = *vertex->position;
            face = other.rayFace(point, moRelativeVelocity(hull.body(), other.body(), point));
            // A face with this hull's centre well behind it is not where the
            // vertex came in.
            if (face && face->signedDistance(hull.centre()) <= -thickness)
                face = nullptr;
        }
        vertex->entryFace = face;
        // A null is stored too, keeping the two lists index for index. Such a vertex gives no
        // contact but still counts as inside, and searches again next time.
        m_entryFaces.push_back(face);
    }

    const float restitution = moPairRestitution(hull.body(), other.body());
    const float friction = moPairFriction(hull.body(), other.body());
    for (std::size_t i = 0; i < m_inside.size(); ++i)
    {
        const moHullFace* face = m_entryFaces[i];
        if (!face)
            continue;
        const geF3v& point = *m_inside[i]->position;
        const geF3v u = moRelativeVelocity(hull.body(), other.body(), point);
        const float s = face->signedDistance(point);
        // Time is depth over the speed along the normal: 0.1 deep at a speed of 2 gives 0.05.
        contacts.addContact(hull.body(), other.body(), point, face->normal, std::fabs(s / dot(face->normal, u)),
            std::fabs(s), restitution, friction, enContactSink::kPointContact, geF3v::zero, geF3v::zero, hull.tag(),
            other.tag());
    }
    return !m_inside.empty();
}

void moHullHullTester::edgePass(moHullInstance& p, moHullInstance& q, std::vector<moHullEdge*>& crossing)
{
    moConvexHull& hull = *p.hull;
    for (int i = 0; i < hull.edgeCount(); ++i)
    {
        moHullEdge* edge = hull.edge(i);
        if (q.sphere->crossesSegment(*edge->a->position, edge->direction, edge->length) &&
            passesThrough(*edge, *q.boxHull) && passesThrough(*edge, *q.hull))
            crossing.push_back(edge);
    }
}

bool moHullHullTester::passesThrough(const moHullEdge& edge, const moConvexHull& hull)
{
    // Side -1 was set only for points inside both the box hull and the hull, so it answers for
    // either.
    if (edge.a->side == -1 || edge.b->side == -1)
        return true;
    geF3v a = *edge.a->position;
    geF3v b = *edge.b->position;
    for (int k = 0; k < hull.faceCount(); ++k)
    {
        const moHullFace& face = *hull.face(k);
        const float da = face.signedDistance(a);
        const float db = face.signedDistance(b);
        const int sa = moPlaneThickness::side(da);
        const int sb = moPlaneThickness::side(db);
        // An edge that merely lies on a plane is rejected too, since one end must be behind every
        // face.
        if (sa != -1 && sb != -1)
            return false;
        // The outside end moves to the plane: da = 3 and db = -1 move a by 3/4 of the way to b.
        // Later faces see the shortened copy.
        if (sa == 1 && sb == -1)
            a = a + (b - a) * (da / (da - db));
        else if (sa == -1 && sb == 1)
            b = b + (a - b) * (db / (db - da));
    }
    return true;
}

void moHullHullTester::edgeContacts(moHullInstance& a, moHullInstance& b, enContactSink& contacts)
{
    enCollisionBody* bodyA = a.hull->body();
    enCollisionBody* bodyB = b.hull->body();
    const float restitution = moPairRestitution(bodyA, bodyB);
    const float friction = moPairFriction(bodyA, bodyB);
    for (const moHullEdge* x : m_crossingA)
    {
        geF3v direction = x->direction;
        for (const moHullEdge* y : m_crossingB)
        {
            if (!x->intersects(*y))
                continue;
            geF3v onX, onY;
            x->closestPoints(*y, onX, onY);
            // The closest point on the first edge serves as the contact point, so pairs where it
            // lies outside either hull are dropped.
            if (!a.hull->containsPoint(onX) || !b.hull->containsPoint(onX))
                continue;
            const geF3v u = moRelativeVelocity(bodyA, bodyB, onX);
            const geF3v towards = x->closestDirection(*y);
            const float speed = std::fabs(dot(u, towards));
            const float distance = x->lineDistance(*y);
            // A pair closing at no speed keeps the time it computes (+inf or
            // NaN); the contact set's late filter sorts those out.
            const float time = distance / speed;
            // Depth is capped at what the pair can close in one step: distance 0.05 at speed 2 and
            // a step of 1/60 gives about 0.033.
            const float depth = std::min(distance, speed * contacts.stepTime());
            geF3v normal = x->crossDirection(*y);
            if (dot(normal, towards) < 0.0f)
            {
                normal = -normal;
                direction = -direction;
            }
            contacts.addContact(bodyA, bodyB, onX, normal, time, depth, restitution, friction,
                enContactSink::kEdgeContact, direction, y->direction, a.hull->tag(), b.hull->tag());
        }
    }
}
