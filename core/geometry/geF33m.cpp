/*
 * Fills, inverts, multiplies, transposes and compares 3x3 matrices. The operations that write to
 * another matrix finish reading their operands before they store the first element of the result,
 * which is what lets the result be one of the operands. Matrices act on column vectors, so a
 * product applies its right-hand factor first.
 */
#include "core/geometry/geF33m.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace
{
constexpr float kSingularDeterminant = 1e-6f;
}

void geF33m::set(float m00, float m01, float m02, float m10, float m11, float m12, float m20,
    float m21, float m22)
{
    m[0][0] = m00;
    m[0][1] = m01;
    m[0][2] = m02;
    m[1][0] = m10;
    m[1][1] = m11;
    m[1][2] = m12;
    m[2][0] = m20;
    m[2][1] = m21;
    m[2][2] = m22;
}

void geF33m::setDiagonal(float a, float b, float c)
{
    *this = zero;
    m[0][0] = a;
    m[1][1] = b;
    m[2][2] = c;
}

// A quarter turn about Z has c = 0, s = 1 and k = 1, so m[0][1] = 1 and m[1][0] = -1, and M·v
// takes X to -Y. The axis length is not checked.
void geF33m::setRotation(float angle, const geF3v& axis)
{
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    const float k = 1.0f - c;
    const float x = axis.x, y = axis.y, z = axis.z;
    set(c + x * x * k, x * y * k + z * s, x * z * k - y * s, x * y * k - z * s, c + y * y * k,
        y * z * k + x * s, x * z * k + y * s, y * z * k - x * s, c + z * z * k);
}

void geF33m::inverse(geF33m& out) const
{
    // Cofactors, then the adjugate (their transpose) over the determinant
    // expanded along row 0.
    float c[3][3];
    // The minus signs of the odd cofactors are folded in by swapping their two products.
    c[0][0] = m[1][1] * m[2][2] - m[1][2] * m[2][1];
    c[0][1] = m[1][2] * m[2][0] - m[1][0] * m[2][2];
    c[0][2] = m[1][0] * m[2][1] - m[1][1] * m[2][0];
    c[1][0] = m[0][2] * m[2][1] - m[0][1] * m[2][2];
    c[1][1] = m[0][0] * m[2][2] - m[0][2] * m[2][0];
    c[1][2] = m[0][1] * m[2][0] - m[0][0] * m[2][1];
    c[2][0] = m[0][1] * m[1][2] - m[0][2] * m[1][1];
    c[2][1] = m[0][2] * m[1][0] - m[0][0] * m[1][2];
    c[2][2] = m[0][0] * m[1][1] - m[0][1] * m[1][0];
    const float det = m[0][0] * c[0][0] + m[0][1] * c[0][1] + m[0][2] * c[0][2];
    // The limit is absolute: a diagonal of three 0.005 has determinant 1.25e-7 and gives the zero
    // matrix. A NaN determinant also ends here.
    if (!(std::fabs(det) > kSingularDeterminant))
    {
        out = zero;
        return;
    }
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            out.m[i][j] = c[j][i] / det;
}

void geF33m::multiply(const geF33m& other, geF33m& result) const
{
    geF33m r;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            r.m[i][j] = m[i][0] * other.m[0][j] + m[i][1] * other.m[1][j] + m[i][2] * other.m[2][j];
    result = r;
}

void geF33m::transposed(geF33m& out) const
{
    const geF33m in = *this;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            out.m[i][j] = in.m[j][i];
}

bool geF33m::operator==(const geF33m& o) const
{
    // Element by element as floats: -0 equals 0, NaN equals nothing.
    for (int i = 0; i < 3; ++i)
        if (!std::equal(std::begin(m[i]), std::end(m[i]), std::begin(o.m[i])))
            return false;
    return true;
}
