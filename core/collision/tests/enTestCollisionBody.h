/*
 * A collision body whose getters return references straight to its public fields, so a test can
 * change a field between steps and the next read sees it. Such a reference is valid only while the
 * body lives. Restitution and friction are zero until a test sets them.
 */
#pragma once

#include "core/collision/enCollisionBody.h"

// A body double for collision tests: a pose and velocities set by hand.
class enTestCollisionBody : public enCollisionBody
{
public:
    const geF3v& bodyPosition() const override { return position; }
    const geF33m& bodyOrientation() const override { return orientation; }
    const geF3v& bodyCentreOfMassOffset() const override { return centreOfMassOffset; }
    const geF3v& bodyVelocity() const override { return velocity; }
    const geF3v& bodyAngularVelocity() const override { return angularVelocity; }
    float bodyRestitution() const override { return restitution; }
    float bodyFriction() const override { return friction; }

    geF3v position;
    geF33m orientation = geF33m::identity;
    geF3v centreOfMassOffset;
    geF3v velocity;
    geF3v angularVelocity;
    float restitution = 0.0f;
    float friction = 0.0f;
};
