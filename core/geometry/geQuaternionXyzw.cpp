/*
 * Handles quaternions stored scalar last in a geF4v: normalising, conversion to a 4x4 frame, and
 * the shortest turn from one direction to another. That turn is built for the row-vector matrices
 * of quaternionToMatrix44, which sets the order of its cross product.
 */
#include "core/geometry/geQuaternionXyzw.h"

#include <cmath>

#include "core/geometry/geTolerances.h"

void setIdentityQuaternion(geF4v& q)
{
    q = {0.0f, 0.0f, 0.0f, 1.0f};
}

void normaliseQuaternion(const geF4v& src, geF4v& dst)
{
    const float s = src.x * src.x + src.y * src.y + src.z * src.z + src.w * src.w;
    if (!(s > geEpsilon))
    {
        dst = {0.0f, 0.0f, 0.0f, 0.0f};
        return;
    }
    // A factor of exactly 1 leaves a nearly unit quaternion unchanged.
    const float f = std::fabs(s - 1.0f) <= geUnitTolerance ? 1.0f : 1.0f / std::sqrt(s);
    dst = {src.x * f, src.y * f, src.z * f, src.w * f};
}

void quaternionToMatrix44(const geF4v& q, geF44m& out)
{
    const float x = q.x, y = q.y, z = q.z, w = q.w;
    out = geF44m::identity;
    out.m[0][0] = 1.0f - 2.0f * (y * y + z * z);
    out.m[0][1] = 2.0f * (x * y - z * w);
    out.m[0][2] = 2.0f * (x * z + y * w);
    out.m[1][0] = 2.0f * (x * y + z * w);
    out.m[1][1] = 1.0f - 2.0f * (x * x + z * z);
    out.m[1][2] = 2.0f * (y * z - x * w);
    out.m[2][0] = 2.0f * (x * z - y * w);
    out.m[2][1] = 2.0f * (y * z + x * w);
    out.m[2][2] = 1.0f - 2.0f * (x * x + y * y);
}

namespace
{

// A half turn needs any axis perpendicular to `to`: to × X, else to × Y,
// else to × Z, whichever is first not (nearly) zero in length.
geF3v halfTurnAxis(const geF3v& to)
{
    // For to = X the first candidate is zero and the second, (0, 0, 1), is taken.
    const geF3v candidates[] = {{0.0f, to.z, -to.y}, {-to.z, 0.0f, to.x}, {to.y, -to.x, 0.0f}};
    for (const geF3v& axis : candidates)
        if (axis.length() > geEpsilon)
            return axis;
    return candidates[2];
}

} // namespace

void quaternionFromTo(const geF3v& from, const geF3v& to, geF4v& out)
{
    // Both directions must have unit length, since d is used as the cosine of the angle.
    const float d = dot(from, to);
    if (d >= geNearOne)
    {
        setIdentityQuaternion(out);
        return;
    }
    if (d > -geNearOne)
    {
        // From X to Y this gives -Z and the quaternion (0, 0, -0.7071, 0.7071), whose matrix has
        // row 0 = (0, 1, 0), so p·M takes X to Y.
        const geF3v n = normalised(cross(to, from));
        const float s = std::sqrt((1.0f - d) * 0.5f);
        out = {n.x * s, n.y * s, n.z * s, std::sqrt((1.0f + d) * 0.5f)};
        return;
    }
    // Nearly opposite directions have a cross product too short to give a reliable axis. The
    // scalar 0 is the cosine of half of 180 degrees.
    const geF3v axis = halfTurnAxis(to);
    normaliseQuaternion({axis.x, axis.y, axis.z, 0.0f}, out);
}
