#include "render/queries/enPlaneGradient.h"

#include <algorithm>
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

// A point in a clipping pass: left unset until written, so the buffers on
// the stack cost nothing to make.
struct ClipPoint
{
    float x;
    float y;
    float z;
};

// Cuts the points to the inside of the edge from p to q (strictly left of
// it), each point's side taken once and carried to the crossing that needs
// it. Returns how many were written to next.
std::size_t clipPass(const ClipPoint* current, std::size_t count, const geF3v& p, const geF3v& q, ClipPoint* next)
{
    const float ex = q.x - p.x;
    const float ez = q.z - p.z;
    const auto sideOf = [&](const ClipPoint& s) { return ex * (s.z - p.z) - ez * (s.x - p.x); };
    std::size_t kept = 0;
    const ClipPoint* previous = &current[count - 1];
    float previousSide = sideOf(*previous);
    for (std::size_t i = 0; i < count; ++i)
    {
        const ClipPoint& point = current[i];
        const float side = sideOf(point);
        const bool isInside = side > 0.0f;
        if ((previousSide > 0.0f) != isInside)
        {
            // Where the segment meets the edge's line in x-z; y follows.
            const ClipPoint& a = *previous;
            const float t = previousSide / (previousSide - side);
            next[kept++] = {a.x + (point.x - a.x) * t, a.y + (point.y - a.y) * t, a.z + (point.z - a.z) * t};
        }
        if (isInside)
            next[kept++] = point;
        previous = &point;
        previousSide = side;
    }
    return kept;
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
    ClipPoint local[2 * kLocalRoom];
    std::vector<ClipPoint> far;
    ClipPoint* current = local;
    ClipPoint* next = local + kLocalRoom;
    if (room > kLocalRoom)
    {
        far.resize(2 * room);
        current = far.data();
        next = far.data() + room;
    }
    auto count = static_cast<std::size_t>(subjectCount);
    for (std::size_t i = 0; i < count; ++i)
        current[i] = {subject[i].x, subject[i].y, subject[i].z};
    for (int edge = 0; edge < clipCount; ++edge)
    {
        const std::size_t kept = clipPass(current, count, clip[(edge + clipCount - 1) % clipCount], clip[edge], next);
        if (kept < 3 || kept > capacity)
            return 0;
        std::swap(current, next);
        count = kept;
    }
    for (std::size_t i = 0; i < count; ++i)
        out[i] = {current[i].x, current[i].y, current[i].z};
    return static_cast<int>(count);
}
