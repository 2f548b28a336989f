#pragma once
// What every pair tester computes the same way for a contact: the velocity
// of A's point relative to B, and the surface values of the pair (the
// bouncier side's restitution is not used: the smaller wins, and the
// rougher side's friction: the larger wins). A body that is missing moves
// not and brings zeros.

#include "core/collision/enCollisionBody.h"

#include <algorithm>

inline geF3v moVelocityAt(const enCollisionBody* body, const geF3v& point)
{
    return body ? body->velocityAt(point) : geF3v::zero;
}

inline geF3v moRelativeVelocity(const enCollisionBody* a, const enCollisionBody* b, const geF3v& point)
{
    return moVelocityAt(a, point) - moVelocityAt(b, point);
}

inline float moRestitutionOf(const enCollisionBody* body)
{
    return body ? body->bodyRestitution() : 0.0f;
}

inline float moFrictionOf(const enCollisionBody* body)
{
    return body ? body->bodyFriction() : 0.0f;
}

inline float moPairRestitution(const enCollisionBody* a, const enCollisionBody* b)
{
    return std::min(moRestitutionOf(a), moRestitutionOf(b));
}

inline float moPairFriction(const enCollisionBody* a, const enCollisionBody* b)
{
    return std::max(moFrictionOf(a), moFrictionOf(b));
}
