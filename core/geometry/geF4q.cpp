/*
 * Adds, multiplies, scales and interpolates quaternions and converts them to and from 3x3 rotation
 * matrices. The conversions assume unit quaternions and pure rotations and do not normalise. q and
 * -q stand for the same rotation, so a round trip through a matrix may return the opposite sign.
 */
#include "core/geometry/geF4q.h"

#include <cmath>

namespace
{
// Below this sine the two ends are too close for the formula.
constexpr float kSlerpMinimumSine = 0.001f;
}

void geF4q::add(geF4q& result, const geF4q& other) const
{
    result = {w + other.w, x + other.x, y + other.y, z + other.z};
}

void geF4q::multiply(geF4q& result, const geF4q& other) const
{
    // (p, P)(q, Q) = (pq - P·Q, pQ + qP + P×Q)
    const float p = w, px = x, py = y, pz = z;
    const float q = other.w, qx = other.x, qy = other.y, qz = other.z;
    result = {p * q - (px * qx + py * qy + pz * qz), p * qx + q * px + (py * qz - pz * qy),
        p * qy + q * py + (pz * qx - px * qz), p * qz + q * pz + (px * qy - py * qx)};
}

void geF4q::scaled(geF4q& out, float s, const geF4q& q)
{
    out = {s * q.w, s * q.x, s * q.y, s * q.z};
}

void geF4q::slerp(geF4q& out, float t, const geF4q& q0, const geF4q& q1)
{
    // The dot product is the cosine of the angle only for unit quaternions.
    const float theta = std::acos(q0.dot(q1));
    const float sine = std::sin(theta);
    // Nearly opposite quaternions also have a sine near 0 and give q0.
    if (!(sine >= kSlerpMinimumSine))
    { // also a dot product just above 1 (NaN angle)
        out = q0;
        return;
    }
    // At 90 degrees and t = 0.5 both weights are sin 45° / 1 = 0.7071, which keeps the result at
    // unit length.
    const float a = std::sin((1.0f - t) * theta) / sine;
    const float b = std::sin(t * theta) / sine;
    out = {q0.w * a + q1.w * b, q0.x * a + q1.x * b, q0.y * a + q1.y * b, q0.z * a + q1.z * b};
}

void geF4q::toMatrix33(geF33m& out) const
{
    out.set(1.0f - 2.0f * (y * y + z * z), 2.0f * (x * y - z * w), 2.0f * (x * z + y * w),
        2.0f * (x * y + z * w), 1.0f - 2.0f * (x * x + z * z), 2.0f * (y * z - x * w),
        2.0f * (x * z - y * w), 2.0f * (y * z + x * w), 1.0f - 2.0f * (x * x + y * y));
}

void geF4q::fromMatrix33(const geF33m& matrix)
{
    const auto& m = matrix.m;
    const float trace = m[0][0] + m[1][1] + m[2][2];
    if (trace > 0.0f)
    {
        // For a rotation the trace is 4w² - 1, so r is 2|w|. The identity has trace 3, giving r =
        // 2 and w = 1.
        const float r = std::sqrt(trace + 1.0f);
        const float f = 0.5f / r;
        set(r * 0.5f, (m[2][1] - m[1][2]) * f, (m[0][2] - m[2][0]) * f, (m[1][0] - m[0][1]) * f);
        return;
    }
    // Built from the largest diagonal element, which keeps r well away from 0.
    int i = m[1][1] > m[0][0] ? 1 : 0;
    if (m[2][2] > m[i][i])
        i = 2;
    // The cyclic order i, j, k gives the difference for w below its right sign.
    const int j = (i + 1) % 3;
    const int k = (j + 1) % 3;
    // A half turn about Y has the diagonal (-1, 1, -1): i = 1, r = 2, and the result is y = 1 with
    // w = 0.
    const float r = std::sqrt(m[i][i] - m[j][j] - m[k][k] + 1.0f);
    const float f = 0.5f / r;
    float v[3];
    v[i] = r * 0.5f;
    v[j] = (m[j][i] + m[i][j]) * f;
    v[k] = (m[k][i] + m[i][k]) * f;
    set((m[k][j] - m[j][k]) * f, v[0], v[1], v[2]);
}
