#include "render/queries/moLandCellReach.h"

#include "render/queries/moLandDatabase.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace
{
constexpr std::uint32_t kInfinityBits = 0x7f800000u; // +infinity; every float from +0 up to it rises with its bits
// Boxes are passed only for queries and corners no larger than this, where
// no product of the test overflows.
constexpr float kLargest = 1e15f;
// The margin beyond the radius: this share of the sizes in play (the
// radius and the triangle's extent), and a floor that keeps squares clear
// of underflow. The test's rounding moves a distance by under 2e-5 of the
// point's distances to the corners, which the margin's share covers many
// times over where it matters (and a far box's distance covers itself).
constexpr float kMarginShare = 1.0f / 4096.0f;
constexpr float kMarginFloor = 1e-3f;
// The largest amount a unit edge direction's squared length may differ
// from 1 for the triangle's box to be passed.
constexpr float kUnitSlack = 1e-5f;

bool finiteAndSmall(float value)
{
    return std::fabs(value) <= kLargest;
}

// The size against which the box test's margin is measured, the larger
// side of the corners' box: infinite, so the box is never passed, for a
// corner that is not finite and small or an edge direction that is not of
// unit length.
float scaleOf(const moLandTriangle& t, const moLandEdges& e)
{
    for (const geF3v& corner : t.corners)
        if (!finiteAndSmall(corner.x) || !finiteAndSmall(corner.z))
            return std::numeric_limits<float>::infinity();
    for (int edge = 0; edge < 3; ++edge)
        if (e.hasLength[edge] && !(std::fabs(e.ux[edge] * e.ux[edge] + e.uz[edge] * e.uz[edge] - 1.0f) <= kUnitSlack))
            return std::numeric_limits<float>::infinity();
    const geF3v* p = t.corners;
    return std::max(std::max({p[0].x, p[1].x, p[2].x}) - std::min({p[0].x, p[1].x, p[2].x}),
                    std::max({p[0].z, p[1].z, p[2].z}) - std::min({p[0].z, p[1].z, p[2].z}));
}

float fromBits(std::uint32_t bits)
{
    float value = 0.0f;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

std::uint32_t toBits(float value)
{
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}
} // namespace

float moLandCellReach::rootBound(float radius)
{
    if (std::isnan(radius))
        return radius;
    if (radius < 0.0f)
        return -1.0f;
    if (std::sqrt(fromBits(kInfinityBits)) <= radius)
        return fromBits(kInfinityBits);
    // The rounded square lies within a step or two of the bound: stepped
    // down until its root is within the radius (+0's is, the radius being
    // at least -0), then up while the next one's is. The roots rise with
    // the squares, so this ends on the largest, as a halving search would.
    const auto within = [radius](std::uint32_t bits) { return std::sqrt(fromBits(bits)) <= radius; };
    std::uint32_t bits = std::min(toBits(radius * radius), kInfinityBits - 1);
    while (bits > 0 && !within(bits))
        --bits;
    while (bits + 1 < kInfinityBits && within(bits + 1))
        ++bits;
    return fromBits(bits);
}

void moLandCellReach::build(const std::vector<std::vector<std::int32_t>>& cells,
                            const std::vector<moLandTriangle>& triangles, const std::vector<moLandEdges>& edges)
{
    m_start.clear();
    for (std::vector<float>& column : m_columns)
        column.clear();
    m_start.reserve(cells.size() + 1);
    std::size_t entries = 0;
    std::size_t longest = 0;
    for (const std::vector<std::int32_t>& cell : cells)
    {
        m_start.push_back(static_cast<std::uint32_t>(entries));
        for (const std::int32_t index : cell)
        {
            const moLandTriangle& t = triangles[static_cast<std::size_t>(index)];
            const moLandEdges& e = edges[static_cast<std::size_t>(index)];
            const geF3v* p = t.corners;
            const float values[kColumnCount] = {
                p[0].x, p[0].z, p[1].x, p[1].z, p[2].x, p[2].z,
                p[1].x - p[0].x, p[1].z - p[0].z, p[2].x - p[1].x, p[2].z - p[1].z, p[0].x - p[2].x, p[0].z - p[2].z,
                e.ux[0], e.uz[0], e.ux[1], e.uz[1], e.ux[2], e.uz[2],
                e.hasLength[0] ? 1.0f : 0.0f, e.hasLength[1] ? 1.0f : 0.0f, e.hasLength[2] ? 1.0f : 0.0f,
                std::min({p[0].x, p[1].x, p[2].x}), std::max({p[0].x, p[1].x, p[2].x}),
                std::min({p[0].z, p[1].z, p[2].z}), std::max({p[0].z, p[1].z, p[2].z}), scaleOf(t, e)};
            for (int c = 0; c < kColumnCount; ++c)
                m_columns[static_cast<std::size_t>(c)].push_back(values[c]);
        }
        entries += cell.size();
        longest = std::max(longest, cell.size());
    }
    m_start.push_back(static_cast<std::uint32_t>(entries));
    m_reaches.assign(longest, 0);
    m_near.assign(longest, 0);
}

namespace
{
// Whether the edge from a, whose unit direction is (ux, uz), to b lies
// within the root bound: the squared distance to a when the edge has no
// length or (x, z) lies behind a, to b when it lies past b, else to the
// edge itself. Every candidate is worked out and compared and one answer
// taken, so a cell's lanes run alike.
inline std::int32_t edgeWithin(float x, float z, float ax0, float az0, float bx0, float bz0, float ux, float uz,
                               float hasLength, float bound)
{
    const float ax = x - ax0;
    const float az = z - az0;
    const float f = ax * ux + az * uz;
    const float bx = x - bx0;
    const float bz = z - bz0;
    const float px = ax - f * ux;
    const float pz = az - f * uz;
    // 0 or 1 in a lane as wide as a float's, so the lanes stay together.
    const std::int32_t toA = ax * ax + az * az <= bound;
    const std::int32_t toB = bx * bx + bz * bz <= bound;
    const std::int32_t across = px * px + pz * pz <= bound;
    const std::int32_t atA = static_cast<std::int32_t>(hasLength == 0.0f) | static_cast<std::int32_t>(f <= 0.0f);
    const std::int32_t atB = bx * ux + bz * uz >= 0.0f;
    return (atA & toA) | ((atA ^ 1) & atB & toB) | ((atA ^ 1) & (atB ^ 1) & across);
}
} // namespace

const std::int32_t* moLandCellReach::reaches(std::size_t cell, float x, float z, float radius, float bound) const
{
    const std::size_t first = m_start[cell];
    const std::size_t count = m_start[cell + 1] - first;
    const auto column = [this, first](Column c) { return m_columns[static_cast<std::size_t>(c)].data() + first; };
    const float* x0 = column(kX0);
    const float* z0 = column(kZ0);
    const float* x1 = column(kX1);
    const float* z1 = column(kZ1);
    const float* x2 = column(kX2);
    const float* z2 = column(kZ2);
    const float* ex0 = column(kEx0);
    const float* ez0 = column(kEz0);
    const float* ex1 = column(kEx1);
    const float* ez1 = column(kEz1);
    const float* ex2 = column(kEx2);
    const float* ez2 = column(kEz2);
    const float* ux0 = column(kUx0);
    const float* uz0 = column(kUz0);
    const float* ux1 = column(kUx1);
    const float* uz1 = column(kUz1);
    const float* ux2 = column(kUx2);
    const float* uz2 = column(kUz2);
    const float* long0 = column(kLong0);
    const float* long1 = column(kLong1);
    const float* long2 = column(kLong2);
    const float radiusSquared = radius * radius;
    std::int32_t* out = m_reaches.data();
    const auto inside = [&](std::size_t i) {
        return static_cast<std::int32_t>(ex0[i] * (z0[i] - z) < ez0[i] * (x0[i] - x)) &
               static_cast<std::int32_t>(ex1[i] * (z1[i] - z) < ez1[i] * (x1[i] - x)) &
               static_cast<std::int32_t>(ex2[i] * (z2[i] - z) < ez2[i] * (x2[i] - x));
    };
    const auto corner = [&](std::size_t i) {
        const float dx0 = x0[i] - x, dz0 = z0[i] - z;
        const float dx1 = x1[i] - x, dz1 = z1[i] - z;
        const float dx2 = x2[i] - x, dz2 = z2[i] - z;
        return static_cast<std::int32_t>(dx0 * dx0 + dz0 * dz0 <= radiusSquared) |
               static_cast<std::int32_t>(dx1 * dx1 + dz1 * dz1 <= radiusSquared) |
               static_cast<std::int32_t>(dx2 * dx2 + dz2 * dz2 <= radiusSquared);
    };
    const auto edge = [&](std::size_t i) {
        return edgeWithin(x, z, x0[i], z0[i], x1[i], z1[i], ux0[i], uz0[i], long0[i], bound) |
               edgeWithin(x, z, x1[i], z1[i], x2[i], z2[i], ux1[i], uz1[i], long1[i], bound) |
               edgeWithin(x, z, x2[i], z2[i], x0[i], z0[i], ux2[i], uz2[i], long2[i], bound);
    };
    const auto cornerOrEdge = [&](std::size_t i) { return corner(i) | edge(i); };
    if (!finiteAndSmall(x) || !finiteAndSmall(z) || !finiteAndSmall(radius))
    {
        // The tests have no side effects: taking all of them gives what
        // stopping at the first true one gives.
        for (std::size_t i = 0; i < count; ++i)
            out[i] = inside(i) | cornerOrEdge(i);
        return out;
    }
    // A corner (or the nearest point of an edge) at least the margin beyond
    // the radius along x or z squares, with the test's rounding, to more
    // than the radius's square and its root bound. The corners test with
    // the radius's square, so a radius below zero reaches as its size.
    const float* boxLowX = column(kLowX);
    const float* boxHighX = column(kHighX);
    const float* boxLowZ = column(kLowZ);
    const float* boxHighZ = column(kHighZ);
    const float* scale = column(kScale);
    const float size = std::fabs(radius);
    std::int32_t* near = m_near.data();
    for (std::size_t i = 0; i < count; ++i)
    {
        const float reach = size + ((size + scale[i]) * kMarginShare + kMarginFloor);
        const std::int32_t beyond = static_cast<std::int32_t>(boxLowX[i] - x > reach) |
                                    static_cast<std::int32_t>(x - boxHighX[i] > reach) |
                                    static_cast<std::int32_t>(boxLowZ[i] - z > reach) |
                                    static_cast<std::int32_t>(z - boxHighZ[i] > reach);
        out[i] = inside(i);
        near[i] = beyond ^ 1;
    }
    // The few near entries are taken one by one: a corner within the radius
    // answers without the edges, which are pure tests and would agree.
    for (std::size_t i = 0; i < count; ++i)
        if (near[i] != 0 && out[i] == 0)
            out[i] = corner(i) != 0 ? 1 : edge(i);
    return out;
}
