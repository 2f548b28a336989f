/*
 * Derives point velocity, model origin and world axes from the body's virtual getters on each
 * call, storing nothing, so results follow its current state.
 */
#include "core/collision/enCollisionBody.h"

geF3v enCollisionBody::velocityAt(const geF3v& point) const
{
    return bodyVelocity() + cross(bodyAngularVelocity(), point - bodyPosition());
}

geF3v enCollisionBody::modelOrigin() const
{
    geF3v turned;
    bodyOrientation().transform(turned, bodyCentreOfMassOffset());
    return bodyPosition() - turned;
}

geF3v enCollisionBody::worldAxis(int i) const
{
    const geF33m& m = bodyOrientation();
    return {m.m[0][i], m.m[1][i], m.m[2][i]};
}
