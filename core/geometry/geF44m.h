#pragma once
// 4x4 float matrix of frames and transforms. Row-major with row vectors:
// p' = p·M, rows 0 to 2 are the frame's X, Y and Z axes and row 3 is the
// position; A·B applies A first. Plain value; outputs may alias inputs.

#include "core/geometry/geF3v.h"

struct geF44m
{
    float m[4][4] = {}; // m[row][column]

    static const geF44m identity;

    void copy(const geF44m& o) { *this = o; }
    // Row 3 = (p, 1); rows 0 to 2 untouched.
    void setPosition(const geF3v& p);
    // Rotation about a unit axis (not normalised here); under p' = p·M it
    // turns points by -angle about the axis. Fourth column and row 3 = (0,0,0,1).
    void setRotation(const geF3v& axis, float angle);

    geF3v row(int i) const { return {m[i][0], m[i][1], m[i][2]}; }
    void setRow(int i, const geF3v& v)
    {
        m[i][0] = v.x;
        m[i][1] = v.y;
        m[i][2] = v.z;
    }
    geF3v position() const { return row(3); }

    // out = a·b, all sixteen elements.
    static void mul(const geF44m& a, const geF44m& b, geF44m& out);
    // The upper three rows of a·b; a's fourth column and row 3 are kept, so
    // a's position is not moved by b.
    static void mulOrientation(const geF44m& a, const geF44m& b, geF44m& out);
    // Columns 0 to 2 of all four rows scaled by s; out's fourth column is not written.
    static void scale(const geF44m& m, float s, geF44m& out);

    // Re-squares rows 0 to 2 around the most orthogonal pair. False (and the
    // matrix untouched) when all three rows are parallel.
    bool orthonormalise();

    bool operator==(const geF44m& o) const;
};

inline constexpr geF44m geF44m::identity{{{1.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f, 0.0f},
    {0.0f, 0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 1.0f}}};

static_assert(sizeof(geF44m) == 64);

void setIdentityMatrix44(geF44m& m);
geF44m& makeIdentityMatrix44(geF44m& m);
// out = p·M with the position; the fourth column is not used. out may be p.
void transformPointMatrix44(const geF44m& m, const geF3v& p, geF3v& out);
// Inverse of a rotation times a uniform scale plus a translation; the
// identity when row 0 is (nearly) zero.
void invertAffineMatrix44(const geF44m& m, geF44m& out);
// Frame at eye whose row 2 points at the target and row 1 is up made
// perpendicular; the identity (no position) when the eye is on the target
// or up lies along the view line. A camera frame negates rows 0 and 2.
void buildLookAtMatrix44(const geF3v& eye, const geF3v& target, const geF3v& up, geF44m& out);
// Unit vector of v with its component along axis removed.
void perpendicularUnit(const geF3v& v, const geF3v& axis, geF3v& out);
