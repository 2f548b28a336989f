#pragma once
// Quaternion of the physics, network and race code, stored scalar first
// (w, x, y, z); unit quaternions are rotations for geF33m's column vectors.
// Plain value; outputs may alias inputs.

#include "core/geometry/geF33m.h"

struct geF4q
{
    float w = 0.0f;
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr geF4q() = default;
    constexpr geF4q(float aw, float ax, float ay, float az) : w(aw), x(ax), y(ay), z(az) {}

    static const geF4q identity;

    void set(float aw, float ax, float ay, float az)
    {
        w = aw;
        x = ax;
        y = ay;
        z = az;
    }
    void assign(const geF4q& o) { *this = o; }
    void assignCopy(const geF4q& o) { *this = o; }

    // result = this + other, component-wise.
    void add(geF4q& result, const geF4q& other) const;
    // result = this ⊗ other (Hamilton product).
    void multiply(geF4q& result, const geF4q& other) const;
    // out = s·this.
    void scale(geF4q& out, float s) const { scaled(out, s, *this); }
    static void scaled(geF4q& out, float s, const geF4q& q);
    // From q0 (t = 0) to q1 (t = 1). No sign flip for a negative dot
    // product: the interpolation then takes the longer arc.
    static void slerp(geF4q& out, float t, const geF4q& q0, const geF4q& q1);

    void toMatrix33(geF33m& out) const;
    void fromMatrix33(const geF33m& m);

    float dot(const geF4q& o) const { return w * o.w + x * o.x + y * o.y + z * o.z; }
    bool operator==(const geF4q& o) const { return w == o.w && x == o.x && y == o.y && z == o.z; }
};

inline constexpr geF4q geF4q::identity{1.0f, 0.0f, 0.0f, 0.0f};

static_assert(sizeof(geF4q) == 16);
