/*
 * Builds, combines, repairs and inverts 4x4 frames for row vectors. Products and the inverse are
 * assembled in a local matrix and stored last, so an output can be one of the inputs. The look-at
 * frame relies on perpendicularUnit to square the up vector against the view direction before the
 * third axis is formed by a cross product. Degenerate input to the inverse or the look-at frame
 * gives the identity instead of a division by nearly zero.
 */
#include "core/geometry/geF44m.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "core/geometry/geTolerances.h"

namespace
{
constexpr float kOneThird = 0.33333334f;
}

void geF44m::setPosition(const geF3v& p)
{
    m[3][0] = p.x;
    m[3][1] = p.y;
    m[3][2] = p.z;
    m[3][3] = 1.0f;
}

// Goes through the quaternion of the half angle. For a quarter turn about Z, z and w are both
// 0.7071, so m[0][1] = -1 and row 0, the image of X, is (0, -1, 0).
void geF44m::setRotation(const geF3v& axis, float angle)
{
    const float s = std::sin(angle * 0.5f);
    const float x = s * axis.x, y = s * axis.y, z = s * axis.z;
    const float w = std::cos(angle * 0.5f);
    *this = identity;
    m[0][0] = 1.0f - 2.0f * (y * y + z * z);
    m[0][1] = 2.0f * (x * y - z * w);
    m[0][2] = 2.0f * (x * z + y * w);
    m[1][0] = 2.0f * (x * y + z * w);
    m[1][1] = 1.0f - 2.0f * (x * x + z * z);
    m[1][2] = 2.0f * (y * z - x * w);
    m[2][0] = 2.0f * (x * z - y * w);
    m[2][1] = 2.0f * (y * z + x * w);
    m[2][2] = 1.0f - 2.0f * (x * x + y * y);
}

void geF44m::mul(const geF44m& a, const geF44m& b, geF44m& out)
{
    geF44m r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            r.m[i][j] = a.m[i][0] * b.m[0][j] + a.m[i][1] * b.m[1][j] + a.m[i][2] * b.m[2][j] +
                        a.m[i][3] * b.m[3][j];
    out = r;
}

void geF44m::mulOrientation(const geF44m& a, const geF44m& b, geF44m& out)
{
    // The last term of each sum brings in b's position only where a's fourth column is not zero;
    // for an ordinary frame it adds nothing.
    geF44m r = a; // keeps a's fourth column and row 3
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            r.m[i][j] = a.m[i][0] * b.m[0][j] + a.m[i][1] * b.m[1][j] + a.m[i][2] * b.m[2][j] +
                        a.m[i][3] * b.m[3][j];
    out = r;
}

void geF44m::scale(const geF44m& m, float s, geF44m& out)
{
    // Row 3 is included, so the position grows with the axes. Each element depends only on its own
    // source element, so scaling in place works.
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 3; ++j)
            out.m[i][j] = s * m.m[i][j];
}

bool geF44m::orthonormalise()
{
    const geF3v entry[3] = {row(0), row(1), row(2)};
    geF3v unit[3];
    for (int i = 0; i < 3; ++i)
        entry[i].normalise(unit[i]);

    // Absolute cosines between the rows: 0 for a right angle, 1 for parallel. They ignore length,
    // so perpendicular rows of length 2 count as square and keep that length.
    const float d01 = std::fabs(dot(unit[0], unit[1]));
    const float d12 = std::fabs(dot(unit[1], unit[2]));
    const float d02 = std::fabs(dot(unit[0], unit[2]));
    const float sum = d01 + d12 + d02;
    if (sum <= geEpsilon)
        return true; // already square: left exactly as it is
    // The sum reaches 3 only when all three rows are parallel, and then no plane is left to
    // rebuild from. Two parallel rows with a third perpendicular to them give 1 and go on.
    if (std::fabs(sum * kOneThird - 1.0f) <= geUnitTolerance)
        return false;

    // The most orthogonal pair (C, A) is kept; D is rebuilt from it, then C.
    struct Rows
    {
        int c, a, d;
    };
    // With d01 = 0.5, d12 = 0.1 and d02 = 0.3, rows 1 and 2 are the pair: row 2 keeps its
    // direction, row 0 is rebuilt, and row 1 is then squared to both.
    const Rows rows = d01 <= d12 && d01 <= d02   ? Rows{0, 1, 2}
                      : d12 <= d01 && d12 <= d02 ? Rows{1, 2, 0}
                                                 : Rows{2, 0, 1};
    const int c = rows.c, a = rows.a, d = rows.d;
    const geF3v axisA = unit[a];
    geF3v axisD = normalised(cross(unit[c], axisA));
    // The cross product may point opposite to the row it replaces. Comparing with the entry row
    // keeps each axis on its old side, so a mirrored frame stays mirrored.
    if (dot(axisD, entry[d]) < 0.0f)
        axisD = -axisD;
    // A and D are perpendicular unit vectors, so their cross product needs no normalising.
    geF3v axisC = cross(axisA, axisD);
    if (dot(axisC, entry[c]) < 0.0f)
        axisC = -axisC;

    setRow(c, axisC);
    setRow(a, axisA);
    setRow(d, axisD);
    return true;
}

bool geF44m::operator==(const geF44m& o) const
{
    // Element by element as floats: -0 equals 0, NaN equals nothing.
    for (int i = 0; i < 4; ++i)
        if (!std::equal(std::begin(m[i]), std::end(m[i]), std::begin(o.m[i])))
            return false;
    return true;
}

void setIdentityMatrix44(geF44m& m)
{
    m = geF44m::identity;
}

geF44m& makeIdentityMatrix44(geF44m& m)
{
    m = geF44m::identity;
    return m;
}

void transformPointMatrix44(const geF44m& m, const geF3v& p, geF3v& out)
{
    const geF3v in = p;
    out = {in.x * m.m[0][0] + in.y * m.m[1][0] + in.z * m.m[2][0] + m.m[3][0],
        in.x * m.m[0][1] + in.y * m.m[1][1] + in.z * m.m[2][1] + m.m[3][1],
        in.x * m.m[0][2] + in.y * m.m[1][2] + in.z * m.m[2][2] + m.m[3][2]};
}

void invertAffineMatrix44(const geF44m& m, geF44m& out)
{
    // Row 0 alone supplies the scale, so the three axes must share one length. With scale 2 and
    // position (4, 0, 0), the diagonal becomes 2 / 4 = 0.5 and the position -4 · 0.5 = -2.
    const float scaleSquared = m.row(0).lengthSquared();
    if (!(scaleSquared > geEpsilon))
    {
        out = geF44m::identity;
        return;
    }
    // The transpose over the squared scale inverts a rotation times a
    // uniform scale; the position follows through that inverse.
    geF44m r;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            r.m[i][j] = m.m[j][i] / scaleSquared;
    // Reads the upper rows of r, so they must be complete first.
    for (int j = 0; j < 3; ++j)
        r.m[3][j] = -(m.m[3][0] * r.m[0][j] + m.m[3][1] * r.m[1][j] + m.m[3][2] * r.m[2][j]);
    r.m[0][3] = r.m[1][3] = r.m[2][3] = 0.0f;
    r.m[3][3] = 1.0f;
    out = r;
}

void perpendicularUnit(const geF3v& v, const geF3v& axis, geF3v& out)
{
    // The axis must have unit length for the dot product to be the length of the part to remove.
    const geF3v a = normalised(axis);
    (v - a * dot(v, a)).normalise(out);
}

void buildLookAtMatrix44(const geF3v& eye, const geF3v& target, const geF3v& up, geF44m& out)
{
    const geF3v f = normalised(target - eye);
    geF3v u = normalised(up);
    const bool hasDirection =
        std::fabs(f.x) > geEpsilon || std::fabs(f.y) > geEpsilon || std::fabs(f.z) > geEpsilon;
    // Both vectors are normalised, so an absolute dot product near 1 means up is parallel or
    // opposite to the view, leaving no perpendicular part to use.
    const bool upAlongView = !(std::fabs(std::fabs(dot(f, u)) - 1.0f) > geUnitTolerance);
    if (!hasDirection || upAlongView)
    {
        out = geF44m::identity;
        return;
    }
    perpendicularUnit(u, f, u);
    const geF3v eyeCopy = eye; // eye may be a row of out
    out = geF44m::identity;
    // With up along Y and the view along Z this is Y × Z = X, so the axes equal the identity's.
    out.setRow(0, cross(u, f));
    out.setRow(1, u);
    out.setRow(2, f);
    out.setPosition(eyeCopy);
}
