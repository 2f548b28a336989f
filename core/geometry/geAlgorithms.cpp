#include "core/geometry/geAlgorithms.h"

namespace
{
constexpr float kMinimumBaseLength = 1e-6f;
constexpr int kTriangleEdges = 3;
} // namespace

float triangleArea(const geF3v& a, const geF3v& b, const geF3v& c)
{
    // Each attempt takes the edge b -> c as the base; the next turns the
    // corners to (c, a, b).
    geF3v apex = a, baseStart = b, baseEnd = c;
    for (int attempt = 0; attempt < kTriangleEdges; ++attempt)
    {
        const geF3v base = baseEnd - baseStart;
        const float length = base.length();
        const geF3v unit = length >= kMinimumBaseLength ? base / length : geF3v::zero;
        const float t = dot(apex - baseStart, unit);
        if (t >= 0.0f && t <= length)
            return length * (baseStart + unit * t - apex).length() / 2.0f;
        const geF3v previousApex = apex;
        apex = baseEnd;
        baseEnd = baseStart;
        baseStart = previousApex;
    }
    return 0.0f;
}
