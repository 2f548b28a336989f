/*
 * Edits, restores and measures one polygon of a hull through rings of pointers to vertices and
 * edges it does not own. Corner positions are read through those pointers at each call, so the
 * vertices have to be in place before the plane, the area or a containment test is computed. The
 * plane comes from three corners picked by choosePlaneVertices, and updatePlane, containsPoint and
 * isConvex then depend on it in turn. Cuts edit the working rings, which the saved rings can
 * replace.
 */
#include "collision/hulls/moHullFace.h"

#include "collision/bsp/moBspPlane.h"
#include "collision/hulls/moHullEdge.h"
#include "collision/hulls/moHullVertex.h"
#include "collision/primitives/moNormalise.h"
#include "collision/primitives/moPlaneThickness.h"
#include "core/geometry/geAlgorithms.h"

#include <algorithm>

namespace
{
// The largest finite float, so the first corner triple measured replaces it.
constexpr float kNoChoiceYet = 3.4028235e38f;
constexpr float kSixtyDegreeCosine = 0.5f;

template <class T>
bool inRing(const std::vector<T*>& ring, const T* element)
{
    return std::find(ring.begin(), ring.end(), element) != ring.end();
}

float cosineAt(const geF3v& apex, const geF3v& p, const geF3v& q)
{
    return dot(moNormalise(p - apex), moNormalise(q - apex));
}

// Whether the points lie on both sides, beyond the thickness, of the plane
// through origin with the given normal.
bool seesBothSides(const std::vector<moHullVertex*>& ring, const geF3v& origin, const geF3v& normal)
{
    const float eps = moPlaneThickness::get();
    bool above = false;
    bool below = false;
    for (const moHullVertex* vertex : ring)
    {
        const float value = dot(normal, *vertex->position - origin);
        above = above || value > eps;
        below = below || value <= -eps;
    }
    return above && below;
}
} // namespace

bool moHullFace::hasVertex(const moHullVertex* vertex) const
{
    return inRing(vertices, vertex);
}

bool moHullFace::hasEdge(const moHullEdge* edge) const
{
    return inRing(edges, edge);
}

void moHullFace::setPlane(const moBspPlane& plane)
{
    normal = plane.normal;
    distance = plane.distance;
    index = plane.faceId;
}

void moHullFace::saveRings()
{
    // Clearing the flag afterwards lets restoreRings skip the copy. Code that writes to the public
    // rings directly without changing their length is not noticed by that check.
    savedEdges = edges;
    savedVertices = vertices;
    ringsEdited = false;
}

void moHullFace::copySavedRings()
{
    edges = savedEdges;
    vertices = savedVertices;
    ringsEdited = false;
}

void moHullFace::replaceEdge(moHullEdge* first, moHullEdge* second, const moHullEdge* old)
{
    const auto it = std::find(edges.begin(), edges.end(), old);
    if (it == edges.end())
        return;
    *it = first;
    // The slot is overwritten before the insertion, which may move the ring's storage. Replacing
    // e1 in {e0, e1, e2} by f and g gives {e0, f, g, e2}, so the caller passes the halves in ring
    // order.
    edges.insert(it + 1, second);
    ringsEdited = true;
}

void moHullFace::insertVertexBetween(const moHullVertex* a, const moHullVertex* b, moHullVertex* vertex)
{
    const std::size_t n = vertices.size();
    for (std::size_t i = 0; i < n; ++i)
    {
        const moHullVertex* p = vertices[i];
        const moHullVertex* q = vertices[(i + 1) % n];
        if ((p == a && q == b) || (p == b && q == a))
        {
            // For the pair (last, first) i + 1 equals n, so the vertex is appended: a vertex
            // between D and A in {A, B, C, D} ends up after D. The loop must stop here because n
            // is now out of date.
            vertices.insert(vertices.begin() + static_cast<std::ptrdiff_t>(i + 1), vertex);
            ringsEdited = true;
            return;
        }
    }
}

void moHullFace::insertEdge(moHullEdge* edge)
{
    const std::size_t n = edges.size();
    if (n == 0)
        return;
    // The pair (last, first) first: an insertion there appends.
    for (std::size_t k = 0; k < n; ++k)
    {
        const std::size_t before = (k + n - 1) % n;
        if (edges[before]->commonVertex(*edge) && edges[k]->commonVertex(*edge))
        {
            const std::size_t at = k == 0 ? n : k;
            edges.insert(edges.begin() + static_cast<std::ptrdiff_t>(at), edge);
            ringsEdited = true;
            return;
        }
    }
}

void moHullFace::choosePlaneVertices()
{
    float best = kNoChoiceYet;
    const std::size_t n = vertices.size();
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = 0; j < n; ++j)
            for (std::size_t k = 0; k < n; ++k)
            {
                if (i == j || j == k || i == k)
                    continue;
                moHullVertex* a = vertices[i];
                moHullVertex* b = vertices[j];
                moHullVertex* c = vertices[k];
                const geF3v &pa = *a->position, &pb = *b->position, &pc = *c->position;
                // The cosines belong to the angles at a, b and c, and each row of orders starts
                // with the corner its angle is measured at.
                const float cosines[3] = {cosineAt(pa, pb, pc), cosineAt(pb, pc, pa), cosineAt(pc, pa, pb)};
                moHullVertex* const orders[3][3] = {{a, b, c}, {b, c, a}, {c, b, a}};
                for (int angle = 0; angle < 3; ++angle)
                {
                    // For corners 0, 1, 2 of a square the angles are 45, 90 and 45 degrees, with
                    // squared differences of about 0.043, 0.25 and 0.043, so a 45 degree corner is
                    // taken. Angles near 60 degrees keep the two sides that updatePlane crosses
                    // far from parallel.
                    const float off = cosines[angle] - kSixtyDegreeCosine;
                    if (off * off < best)
                    {
                        best = off * off;
                        planeVertices.assign(orders[angle], orders[angle] + 3);
                    }
                }
            }
}

void moHullFace::updatePlane(const geF3v& interior)
{
    if (!dirty || planeVertices.size() < 3)
        return;
    const geF3v& p0 = *planeVertices[0]->position;
    const geF3v& p1 = *planeVertices[1]->position;
    const geF3v& p2 = *planeVertices[2]->position;
    normal = moUnitCross(p0 - p1, p0 - p2);
    // Makes signedDistance 0 at the chosen corners. The flip below negates both values, which
    // keeps the same plane and only swaps its sides. The dirty flag stays set; clearing it is left
    // to the caller.
    distance = -dot(normal, p1);
    if (signedDistance(interior) >= moPlaneThickness::get())
    {
        normal = -normal;
        distance = -distance;
    }
}

void moHullFace::computeArea()
{
    area = 0.0f;
    if (vertices.size() < 3)
        return;
    const geF3v& last = *vertices.back()->position;
    // A ring of n corners gives n - 2 triangles, so a square adds two. The sum is the polygon's
    // area only while the ring is convex.
    for (std::size_t i = 0; i + 2 < vertices.size(); ++i)
        area += triangleArea(last, *vertices[i]->position, *vertices[i + 1]->position);
}

bool moHullFace::containsPoint(const geF3v& point) const
{
    const float eps = moPlaneThickness::get();
    const std::size_t n = vertices.size();
    int inside = 0;
    int outside = 0;
    for (std::size_t k = 0; k < n; ++k)
    {
        const geF3v& q = *vertices[(k + n - 1) % n]->position;
        const geF3v& s = *vertices[k]->position;
        // The cross product lies in the face's plane, so height above the face has no effect on
        // the result. Which sign means inside depends on the winding, hence the test for a mix of
        // signs instead of one fixed sign. An empty ring contains every point.
        const float value = dot(cross(moNormalise(s - q), normal), point - q);
        if (value > eps)
            ++inside;
        else if (value <= -eps)
            ++outside;
        if (inside && outside)
            return false;
    }
    return true;
}

bool moHullFace::isConvex() const
{
    const std::size_t n = vertices.size();
    for (std::size_t k = 0; k < n; ++k)
    {
        const geF3v& q = *vertices[(k + n - 1) % n]->position;
        const geF3v& s = *vertices[k]->position;
        if (seesBothSides(vertices, q, moUnitCross(s - q, normal)))
            return false;
    }
    return true;
}

bool moHullFace::straddles() const
{
    bool front = false;
    bool back = false;
    for (const moHullVertex* vertex : vertices)
    {
        front = front || vertex->side == 1;
        back = back || vertex->side == -1;
    }
    return front && back;
}

std::int32_t moHullFace::firstSide() const
{
    // For a face that does not straddle the plane this is the side of the whole face, since its
    // other corners share it or lie on the plane.
    for (const moHullVertex* vertex : vertices)
        if (vertex->side != 0)
            return vertex->side;
    return 0;
}

void moHullFace::forget()
{
    // clear keeps the vectors' capacity, so a recycled face can be refilled without allocating
    // again.
    vertices.clear();
    edges.clear();
    savedVertices.clear();
    savedEdges.clear();
    ringsEdited = false;
    dirty = 0;
    backPiece = nullptr;
    frontPiece = nullptr;
}
