#include "render/queries/moLandCellOutlines.h"

#include <cstring>
#include <limits>

namespace
{
constexpr std::size_t kGroup = 4; // lanes tested together, one 16-byte vector

using moLanes = float __attribute__((vector_size(kGroup * sizeof(float))));
using moLaneFlags = std::int32_t __attribute__((vector_size(kGroup * sizeof(std::int32_t))));

moLanes lanesAt(const float* from)
{
    moLanes lanes;
    std::memcpy(&lanes, __builtin_assume_aligned(from, sizeof lanes), sizeof lanes);
    return lanes;
}

// The same subtraction, product and comparison a lane at a time would make:
// lanes are independent and each comparison is exact.
moLaneFlags sideHolds(const float* edgeX, const float* edgeZ, const float* cornerX, const float* cornerZ,
                      moLanes x, moLanes z)
{
    return lanesAt(edgeX) * (lanesAt(cornerZ) - z) >= lanesAt(edgeZ) * (lanesAt(cornerX) - x);
}
} // namespace

void moLandCellOutlines::clear()
{
    m_start.clear();
    m_triangle.clear();
    m_blocks.clear();
}

void moLandCellOutlines::push(std::int32_t triangle, const float (&values)[kColumnCount])
{
    const std::size_t lane = m_triangle.size() % kLanes;
    if (lane == 0)
        m_blocks.emplace_back();
    m_triangle.push_back(triangle);
    for (std::size_t c = 0; c < kColumnCount; ++c)
        m_blocks.back().lanes[c][lane] = values[c];
}

void moLandCellOutlines::build(const std::vector<std::vector<std::int32_t>>& cells,
                               const std::vector<moLandOutline>& outlines)
{
    clear();
    m_start.reserve(cells.size() + 1);
    // Every product with a NaN is NaN and every comparison with it false.
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    constexpr float standIn[kColumnCount] = {kNaN, kNaN, kNaN, kNaN, kNaN, kNaN,
                                             kNaN, kNaN, kNaN, kNaN, kNaN, kNaN};
    for (const std::vector<std::int32_t>& cell : cells)
    {
        m_start.push_back(static_cast<std::uint32_t>(m_triangle.size()));
        for (const std::int32_t index : cell)
        {
            const moLandOutline& o = outlines[static_cast<std::size_t>(index)];
            if (o.upright)
                continue;
            const float values[kColumnCount] = {o.ax,  o.az,  o.bx,  o.bz,  o.cx,  o.cz,
                                                o.abx, o.abz, o.bcx, o.bcz, o.cax, o.caz};
            push(index, values);
        }
        while (m_triangle.size() % kLanes != 0)
            push(-1, standIn);
    }
    m_start.push_back(static_cast<std::uint32_t>(m_triangle.size()));
}

void moLandCellOutlines::under(std::size_t cell, float x, float z, std::vector<std::int32_t>& triangles) const
{
    const std::size_t first = m_start[cell];
    const std::size_t count = m_start[cell + 1] - first;
    const Block* block = m_blocks.data() + first / kLanes;
    const std::int32_t* triangle = m_triangle.data() + first;
    const moLanes xs = {x, x, x, x};
    const moLanes zs = {z, z, z, z};
    static_assert(kGroup == 4 && kLanes == kGroup, "the lanes are spelled out four wide");
    // A group's three sides at once: the comparisons have no side effects,
    // so taking all three gives what stopping at the first false one gives.
    // Few lanes are inside: a group all outside is passed over at once, the
    // rest taken lane by lane in the cell's order.
    const Block* const end = block + count / kLanes;
    for (; block != end; ++block, triangle += kLanes)
    {
        const auto& l = block->lanes;
        const moLaneFlags inside = sideHolds(l[kAbx], l[kAbz], l[kAx], l[kAz], xs, zs) &
                                   sideHolds(l[kBcx], l[kBcz], l[kBx], l[kBz], xs, zs) &
                                   sideHolds(l[kCax], l[kCaz], l[kCx], l[kCz], xs, zs);
        std::uint64_t halves[2] = {};
        std::memcpy(halves, &inside, sizeof halves);
        if ((halves[0] | halves[1]) == 0)
            continue;
        for (std::size_t lane = 0; lane < kGroup; ++lane)
            if (inside[lane] != 0)
                triangles.push_back(triangle[lane]);
    }
}
