#pragma once
// Four-float value: colours, planes (a, b, c, d) and the scalar-last
// quaternion form. Copies move the four 32-bit words unchanged, so a fourth
// word that carries an integer bit pattern survives a copy.

#include "core/geometry/geF3v.h"

struct geF4v
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    constexpr geF4v() = default;
    constexpr geF4v(float ax, float ay, float az, float aw) : x(ax), y(ay), z(az), w(aw) {}

    void copyFrom(const geF4v& o) { *this = o; }
    // A point with its fourth value (1 for a position, 0 for a direction).
    void setXYZW(const geF3v& point, float fourth)
    {
        x = point.x;
        y = point.y;
        z = point.z;
        w = fourth;
    }
    // Component-wise product, as colours are combined.
    void modulate(const geF4v& o)
    {
        x *= o.x;
        y *= o.y;
        z *= o.z;
        w *= o.w;
    }
    bool operator==(const geF4v& o) const { return x == o.x && y == o.y && z == o.z && w == o.w; }
};

static_assert(sizeof(geF4v) == 16);
