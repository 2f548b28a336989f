#pragma once
// 3x3 float matrix of the physics and network code: inertia tensors and
// body orientations. Row-major, and unlike geF44m applied to column
// vectors (M·v). Plain value; every operation is a few dozen flops.

#include "core/geometry/geF3v.h"

struct geF33m
{
    float m[3][3] = {}; // m[row][column]

    static const geF33m zero;
    static const geF33m identity;

    void set(float m00, float m01, float m02, float m10, float m11, float m12, float m20, float m21,
        float m22);
    void copy(const geF33m& o) { *this = o; }
    void assign(const geF33m& o) { *this = o; }
    void setIdentity() { *this = identity; }
    void setDiagonal(float a, float b, float c);
    // Rotation by angle (radians) about a unit axis, in the transposed form of
    // geF4q::toMatrix33; both forms are in use side by side.
    void setRotation(float angle, const geF3v& axis);

    // out = inverse (out may be *this); the zero matrix when |det| <= 1e-6.
    void inverse(geF33m& out) const;
    // result = this·other; result may be this or other.
    void multiply(const geF33m& other, geF33m& result) const;
    // out = the transpose (out may be *this); Rᵀ undoes a rotation R.
    void transposed(geF33m& out) const;
    // out = M·v; out may be v.
    void transform(geF3v& out, const geF3v& v) const
    {
        const geF3v in = v;
        out = {m[0][0] * in.x + m[0][1] * in.y + m[0][2] * in.z,
            m[1][0] * in.x + m[1][1] * in.y + m[1][2] * in.z,
            m[2][0] * in.x + m[2][1] * in.y + m[2][2] * in.z};
    }

    bool operator==(const geF33m& o) const;
};

inline constexpr geF33m geF33m::zero{};
inline constexpr geF33m geF33m::identity{
    {{1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}}};

static_assert(sizeof(geF33m) == 36);
