#pragma once
// The body kinematics that the contact record and the solvers share. The
// physics step runs at extended precision, so chains of products are
// carried in long double and rounded to float once, where they are stored.

#include "core/geometry/geF3v.h"
#include "physics/simulation/gaRigidBody.h"

#include <cmath>

struct gaWideVector
{
    long double x = 0.0L;
    long double y = 0.0L;
    long double z = 0.0L;

    gaWideVector() = default;
    gaWideVector(long double ax, long double ay, long double az) : x(ax), y(ay), z(az) {}
    gaWideVector(const geF3v& v) : x(v.x), y(v.y), z(v.z) {}

    geF3v rounded() const { return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)}; }

    gaWideVector operator+(const gaWideVector& o) const { return {x + o.x, y + o.y, z + o.z}; }
    gaWideVector operator-(const gaWideVector& o) const { return {x - o.x, y - o.y, z - o.z}; }
    gaWideVector operator-() const { return {-x, -y, -z}; }
    gaWideVector operator*(long double s) const { return {x * s, y * s, z * s}; }
    gaWideVector operator/(long double s) const { return {x / s, y / s, z / s}; }
};

inline long double dot(const gaWideVector& a, const gaWideVector& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

inline gaWideVector cross(const gaWideVector& a, const gaWideVector& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

inline long double lengthOf(const gaWideVector& v)
{
    return std::sqrt(dot(v, v));
}

// ṗ = v + ω × r, the velocity of the body at a world point.
inline gaWideVector pointVelocity(const gaRigidBody& body, const geF3v& point)
{
    return gaWideVector(body.velocity) + cross(gaWideVector(body.angularVelocity), gaWideVector(point) - body.position);
}

// I⁻¹·v in world axes; zero for a fixed body.
inline gaWideVector inverseInertiaTimes(const gaRigidBody& body, const gaWideVector& v)
{
    const auto& m = body.inverseWorldInertia.m;
    return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z, m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
        m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z};
}

// Kinetic energy ½ (ω · L + v · P).
inline long double kineticEnergy(const gaRigidBody& body)
{
    return 0.5L * (dot(gaWideVector(body.angularVelocity), body.angularMomentum) +
                      dot(gaWideVector(body.velocity), body.linearMomentum));
}
