#pragma once
// Three-float vector: positions, directions and normals everywhere in the
// engine. A plain value of three IEEE floats with no invariants; the small
// arithmetic below is inline and allocation-free.

#include "core/geometry/geTolerances.h"

#include <cmath>

struct geF3v
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr geF3v() = default;
    constexpr geF3v(float ax, float ay, float az) : x(ax), y(ay), z(az) {}

    static const geF3v zero;
    static const geF3v unitX;
    static const geF3v unitY;
    static const geF3v unitZ;

    void set(float ax, float ay, float az)
    {
        x = ax;
        y = ay;
        z = az;
    }
    void setAll(float v) { x = y = z = v; }

    // Unit vector into dst (may be *this); the zero vector when the squared
    // length is at or below geEpsilon, so a degenerate vector never gives NaN.
    void normalise(geF3v& dst) const
    {
        const float s = lengthSquared();
        if (!(s > geEpsilon))
        {
            dst = zero;
            return;
        }
        const float f = 1.0f / std::sqrt(s);
        dst = {x * f, y * f, z * f};
    }
    void scaledCopy(geF3v& out, float s) const { out = {x * s, y * s, z * s}; }
    // Each component divided, not multiplied by a reciprocal, for exact results.
    void dividedCopy(geF3v& out, float s) const { out = {x / s, y / s, z / s}; }

    float lengthSquared() const { return x * x + y * y + z * z; }
    float length() const { return std::sqrt(lengthSquared()); }

    geF3v operator+(const geF3v& o) const { return {x + o.x, y + o.y, z + o.z}; }
    geF3v operator-(const geF3v& o) const { return {x - o.x, y - o.y, z - o.z}; }
    geF3v operator-() const { return {-x, -y, -z}; }
    geF3v operator*(float s) const { return {x * s, y * s, z * s}; }
    geF3v operator/(float s) const { return {x / s, y / s, z / s}; }
    geF3v& operator+=(const geF3v& o)
    {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    geF3v& operator-=(const geF3v& o)
    {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    geF3v& operator*=(float s)
    {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
    bool operator==(const geF3v& o) const { return x == o.x && y == o.y && z == o.z; }
};

inline constexpr geF3v geF3v::zero{0.0f, 0.0f, 0.0f};
inline constexpr geF3v geF3v::unitX{1.0f, 0.0f, 0.0f};
inline constexpr geF3v geF3v::unitY{0.0f, 1.0f, 0.0f};
inline constexpr geF3v geF3v::unitZ{0.0f, 0.0f, 1.0f};

inline float dot(const geF3v& a, const geF3v& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

inline geF3v cross(const geF3v& a, const geF3v& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// The unit vector of v, or zero (see geF3v::normalise).
inline geF3v normalised(const geF3v& v)
{
    geF3v out;
    v.normalise(out);
    return out;
}
