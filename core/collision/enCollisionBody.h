#pragma once

#include "core/geometry/geF33m.h"
#include "core/geometry/geF3v.h"

// A moving body as collision geometry reads it: the pose that places hulls
// and spheres in the world, and the velocities that contacts are measured
// with. The rigid bodies of physics implement it; collision never owns one.
class enCollisionBody
{
public:
    virtual ~enCollisionBody() = default;

    // The centre of mass in world space.
    virtual const geF3v& bodyPosition() const = 0;
    // Body axes as columns (applied as M·v): a model-space point x lies at
    // orientation·(x − offset) + position.
    virtual const geF33m& bodyOrientation() const = 0;
    // The centre of mass in model space.
    virtual const geF3v& bodyCentreOfMassOffset() const = 0;
    virtual const geF3v& bodyVelocity() const = 0;        // m/s
    virtual const geF3v& bodyAngularVelocity() const = 0; // rad/s, world axes
    // The surface values its contacts are made with; a body that has none
    // takes part with zeros.
    virtual float bodyRestitution() const { return 0.0f; }
    virtual float bodyFriction() const { return 0.0f; }

    // v + ω × (p − x), the velocity of the body at a world point.
    geF3v velocityAt(const geF3v& point) const;
    // Where the model-space origin lies: position − orientation·offset.
    geF3v modelOrigin() const;
    // Column i of the orientation: the body's side (0), up (1) or forward (2)
    // axis in world space.
    geF3v worldAxis(int i) const;
};
