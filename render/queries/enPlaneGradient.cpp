#include "render/queries/enPlaneGradient.h"

#include <algorithm>
#include <array>
#include <vector>

void enPlaneGradient::fromTriangle(const geF3v positions[3], const float pairs[3][2], const float scalars[3])
{
    const geF3v& p0 = positions[0];
    const geF3v& p1 = positions[1];
    const geF3v& p2 = positions[2];
    const long double x10 = static_cast<long double>(p1.x) - p0.x;
    const long double z10 = static_cast<long double>(p1.z) - p0.z;
    const long double x20 = static_cast<long double>(p2.x) - p0.x;
    const long double z20 = static_cast<long double>(p2.z) - p0.z;
    const long double g = x10 * z20 - z10 * x20;
    for (int k = 0; k < 3; ++k)
    {
        const long double a = k < 2 ? pairs[0][k] : scalars[0];
        const long double b = k < 2 ? pairs[1][k] : scalars[1];
        const long double c = k < 2 ? pairs[2][k] : scalars[2];
        const long double cx = (z20 * (b - a) - z10 * (c - a)) / g;
        const long double cz = (x10 * (c - a) - (b - a) * x20) / g;
        channels[k].cx = static_cast<float>(cx);
        channels[k].cz = static_cast<float>(cz);
        channels[k].c0 = static_cast<float>(a - cx * p0.x - cz * p0.z);
    }
}

namespace
{
constexpr std::size_t kLocalRoom = 16; // points a clipping buffer holds on the stack

bool insideEdge(const geF3v& p, const geF3v& q, const geF3v& s)
{
    return (q.x - p.x) * (s.z - p.z) - (q.z - p.z) * (s.x - p.x) > 0.0f;
}

// Where the segment a-b meets the line through p and q, in x-z; y follows.
geF3v crossing(const geF3v& a, const geF3v& b, const geF3v& p, const geF3v& q)
{
    const float ex = q.x - p.x;
    const float ez = q.z - p.z;
    const float sideA = ex * (a.z - p.z) - ez * (a.x - p.x);
    const float sideB = ex * (b.z - p.z) - ez * (b.x - p.x);
    const float t = sideA / (sideA - sideB);
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}
} // namespace

int clipPolygonXZ(const geF3v* subject, int subjectCount, const geF3v* clip, int clipCount, geF3v* out,
                  int outCapacity)
{
    if (subjectCount < 3 || clipCount < 3 || outCapacity < 3)
        return 0;
    const auto capacity = static_cast<std::size_t>(outCapacity);
    // A pass adds at most two points for each it is given, and keeps no more
    // than the capacity; the track's sizes fit the buffers on the stack.
    const std::size_t room = 2 * std::max(static_cast<std::size_t>(subjectCount), capacity);
    std::array<geF3v, 2 * kLocalRoom> local;
    std::vector<geF3v> far;
    geF3v* current = local.data();
    geF3v* next = local.data() + kLocalRoom;
    if (room > kLocalRoom)
    {
        far.resize(2 * room);
        current = far.data();
        next = far.data() + room;
    }
    std::copy(subject, subject + subjectCount, current);
    auto count = static_cast<std::size_t>(subjectCount);
    for (int edge = 0; edge < clipCount; ++edge)
    {
        const geF3v& p = clip[(edge + clipCount - 1) % clipCount];
        const geF3v& q = clip[edge];
        std::size_t kept = 0;
        const geF3v* previous = &current[count - 1];
        // Each point's side is taken once and carried to the next.
        bool wasInside = insideEdge(p, q, *previous);
        for (std::size_t i = 0; i < count; ++i)
        {
            const geF3v& point = current[i];
            const bool isInside = insideEdge(p, q, point);
            if (wasInside != isInside)
                next[kept++] = crossing(*previous, point, p, q);
            if (isInside)
                next[kept++] = point;
            previous = &point;
            wasInside = isInside;
        }
        if (kept < 3 || kept > capacity)
            return 0;
        std::swap(current, next);
        count = kept;
    }
    std::copy(current, current + count, out);
    return static_cast<int>(count);
}
