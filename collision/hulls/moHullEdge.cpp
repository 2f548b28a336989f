/*
 * Maintains a hull edge's endpoints and faces, cuts the edge at a plane and measures it against
 * other edges. Distances and closest points go through lineParameters, which treats both edges as
 * endless lines with unit directions, so updateDirection has to run after an endpoint moves and
 * before any of them. The cut and the side queries read sides stored in the vertices, which must
 * have been classified against the same plane first.
 */
#include "collision/hulls/moHullEdge.h"

#include "collision/bsp/moBspPlane.h"
#include "collision/hulls/moHullVertex.h"
#include "collision/primitives/moNormalise.h"
#include "collision/testers/moWorkPools.h"

#include <cmath>

namespace
{
// Edges closer to parallel than this never intersect.
constexpr float kParallelCosine = 0.999f;
}

moHullEdge::moHullEdge(moHullVertex* first, moHullVertex* second) : a(first), b(second)
{
    updateDirection();
}

void moHullEdge::set(moHullVertex* first, moHullVertex* second)
{
    a = first;
    b = second;
    updateDirection();
    face1 = nullptr;
    face2 = nullptr;
    clearWork();
}

void moHullEdge::save()
{
    savedA = a;
    savedB = b;
    savedFace1 = face1;
    savedFace2 = face2;
}

moHullVertex* moHullEdge::commonVertex(const moHullEdge& other) const
{
    if (a == other.a || a == other.b)
        return a;
    if (b == other.a || b == other.b)
        return b;
    return nullptr;
}

moHullFace* moHullEdge::commonFace(const moHullEdge& other) const
{
    if (face1 && (face1 == other.face1 || face1 == other.face2))
        return face1;
    if (face2 && (face2 == other.face1 || face2 == other.face2))
        return face2;
    return nullptr;
}

bool moHullEdge::hasEndpoints(const moHullVertex* first, const moHullVertex* second) const
{
    return (a == first && b == second) || (a == second && b == first);
}

void moHullEdge::addFace(moHullFace* face)
{
    if (!face1)
        face1 = face;
    else
        face2 = face;
}

std::int32_t moHullEdge::side() const
{
    // An endpoint on the plane leaves the decision to the other one: sides 0 and -1 give -1, and 0
    // comes back only when both lie on the plane.
    return a->side != 0 ? a->side : b->side;
}

bool moHullEdge::crossesPlane() const
{
    // An endpoint with side 0 does not count, so an edge that merely touches the plane is not cut.
    return a->side != 0 && b->side != 0 && a->side != b->side;
}

void moHullEdge::splitAtPlane(const moBspPlane& plane, moHullVertex& crossing, moHullEdge& back,
    moHullEdge& front) const
{
    // Distance from a to the plane along the unit direction. With a 3 in front, b 1 behind and the
    // edge along the normal, the divisor is -1 and t is 3. Endpoints on opposite sides keep the
    // divisor from being 0.
    const float t = -plane.signedDistance(*a->position) / dot(plane.normal, direction);
    geF3v* point = moWorkPools::instance().points.acquire();
    *point = *a->position + direction * t;
    crossing.position = point;
    crossing.side = 0;

    moHullVertex* behind = a->side == -1 ? a : b;
    moHullVertex* ahead = behind == a ? b : a;
    back.set(behind, &crossing);
    front.set(ahead, &crossing);
    // set has cleared the halves' faces but leaves their dirty flags alone, hence the copies.
    back.dirty = dirty;
    front.dirty = dirty;
}

void moHullEdge::lineParameters(const moHullEdge& other, float& s, float& t) const
{
    const geF3v& u = direction;
    const geF3v& v = other.direction;
    const float c = dot(u, v);
    const geF3v w = *a->position - *other.a->position;
    // With u along x, v along y and w = (-2, 3, -1), c is 0, s is 2 and t is 3.
    s = dot(w, v * c - u) / (1.0f - c * c);
    t = dot(w, v) + c * s;
}

bool moHullEdge::intersects(const moHullEdge& other) const
{
    if (dot(direction, other.direction) > kParallelCosine)
        return false;
    float s, t;
    lineParameters(other, s, t);
    // Both closest points must lie within their edges, ends included. The gap between the lines is
    // not measured here; lineDistance gives it.
    return s >= 0.0f && s <= length && t >= 0.0f && t <= other.length;
}

void moHullEdge::closestPoints(const moHullEdge& other, geF3v& onThis, geF3v& onOther) const
{
    float s, t;
    lineParameters(other, s, t);
    onThis = *a->position + direction * s;
    onOther = *other.a->position + other.direction * t;
}

geF3v moHullEdge::closestMidpoint(const moHullEdge& other) const
{
    geF3v p, q;
    closestPoints(other, p, q);
    return (p + q) * 0.5f;
}

float moHullEdge::lineDistance(const moHullEdge& other) const
{
    geF3v p, q;
    closestPoints(other, p, q);
    return std::sqrt((q - p).lengthSquared());
}

geF3v moHullEdge::closestDirection(const moHullEdge& other) const
{
    geF3v p, q;
    closestPoints(other, p, q);
    return moNormalise(q - p);
}

geF3v moHullEdge::crossDirection(const moHullEdge& other) const
{
    return moUnitCross(direction, other.direction);
}

void moHullEdge::forget()
{
    a = nullptr;
    b = nullptr;
    face1 = nullptr;
    face2 = nullptr;
    clearWork();
    for (std::int32_t& value : spare)
        value = 0;
    dirty = 0;
}
