#pragma once
// Air drag over the faces of a convex hull carried by a body: each face
// that leads into the flow pushes back with k · area · (v·n) · v at its
// centre, so the drag is quadratic in speed and brings a torque about the
// body's centre of mass. Stateless; O(vertices).

#include "core/geometry/geF3v.h"

struct moCollisionHulls;

class gaHullDrag
{
public:
    // Force and torque (about the body's position) of the object's hull;
    // both zero when the object has no body or no hull. k is the drag
    // coefficient (kg/m³).
    void compute(moCollisionHulls& object, geF3v& force, geF3v& torque, float k) const;
};
