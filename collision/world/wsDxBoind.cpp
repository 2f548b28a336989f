/*
 * Tests points, segments and triangles in the x–z plane, ignoring y, and keeps a list of distinct
 * node numbers. The triangle test tries its corners as points first, then its sides as segments
 * against the outline's edges. The node list plays no part in those tests.
 */
#include "collision/world/wsDxBoind.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float kParallelDenominator = 0x1p-23f; // 1.1920929e-7
}

bool wsDxBoind::containsPoint(const geF3v& p) const
{
    const std::size_t n = outline.size();
    for (std::size_t k = 0; k < n; ++k)
    {
        // The edge from the last point to the first comes first.
        const geF3v& q = outline[(k + n - 1) % n].position;
        const geF3v& s = outline[k].position;
        // One edge is enough to reject, so the outline must be convex and wound one way. Equality
        // passes, which keeps edges and corners inside.
        if ((q.z - s.z) * (s.x - p.x) > (s.z - p.z) * (q.x - s.x))
            return false;
    }
    return true;
}

std::int32_t wsDxBoind::crossesSegment(
    const geF3v& a1, const geF3v& a2, const geF3v& b1, const geF3v& b2, geF3v& crossing)
{
    const float f = a2.x - a1.x;
    const float g = a2.z - a1.z;
    const float dx = b2.x - b1.x;
    const float dz = b2.z - b1.z;
    const float ex = a1.x - b1.x;
    const float ez = a1.z - b1.z;
    const float den = dx * g - dz * f;
    float m = dz * ex - dx * ez;
    float l = g * ex - ez * f;
    if (std::fabs(den) >= kParallelDenominator)
    {
        // m is the fraction along a, l along b. With a (0,0)–(1,0) and b (3,-1)–(3,1), m = -6 / -2
        // = 3, so the lines meet at x 3, z 0.
        m /= den;
        if (m >= 0.0f && m <= 1.0f)
        {
            l /= den;
            if (l >= 0.0f && l <= 1.0f)
                return kCrossing;
        }
        crossing.x = a1.x + f * m;
        crossing.z = a1.z + g * m;
        return kCrossingOutside;
    }
    // A zero-length segment zeroes m or l, giving kOnOneLine wherever it lies.
    return std::fabs(m) >= kParallelDenominator && std::fabs(l) >= kParallelDenominator ? kParallel : kOnOneLine;
}

bool wsDxBoind::overlapsTriangle(const geF3v& p1, const geF3v& p2, const geF3v& p3) const
{
    // An empty outline contains every point, so it returns true here.
    if (containsPoint(p1) || containsPoint(p2) || containsPoint(p3))
        return true;
    const geF3v* corners[3] = {&p1, &p2, &p3};
    const std::size_t n = outline.size();
    geF3v unused;
    for (std::size_t k = 0; k < n; ++k)
    {
        const geF3v& from = outline[k].position;
        const geF3v& to = outline[(k + 1) % n].position;
        for (int e = 0; e < 3; ++e)
            if (crossesSegment(*corners[e], *corners[(e + 1) % 3], from, to, unused) == kCrossing)
                return true;
    }
    return false;
}

bool wsDxBoind::addUniqueIndex(std::int32_t value)
{
    if (containsIndex(value))
        return false;
    // Appending keeps the order of first arrival.
    nodes.push_back(value);
    return true;
}

bool wsDxBoind::containsIndex(std::int32_t value) const
{
    return std::find(nodes.begin(), nodes.end(), value) != nodes.end();
}
