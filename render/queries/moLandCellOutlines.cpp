#include "render/queries/moLandCellOutlines.h"

#include <algorithm>
#include <cstring>

namespace
{
constexpr std::size_t kGroup = 4; // lanes passed over together: two 64-bit words of flags
} // namespace

void moLandCellOutlines::clear()
{
    m_start.clear();
    m_triangle.clear();
    for (std::vector<float>& column : m_columns)
        column.clear();
}

void moLandCellOutlines::build(const std::vector<std::vector<std::int32_t>>& cells,
                               const std::vector<moLandOutline>& outlines)
{
    clear();
    m_start.reserve(cells.size() + 1);
    std::size_t longest = 0;
    for (const std::vector<std::int32_t>& cell : cells)
    {
        m_start.push_back(static_cast<std::uint32_t>(m_triangle.size()));
        for (const std::int32_t index : cell)
        {
            const moLandOutline& o = outlines[static_cast<std::size_t>(index)];
            if (o.upright)
                continue;
            m_triangle.push_back(index);
            const float values[kColumnCount] = {o.ax,  o.az,  o.bx,  o.bz,  o.cx,  o.cz,
                                                o.abx, o.abz, o.bcx, o.bcz, o.cax, o.caz};
            for (int c = 0; c < kColumnCount; ++c)
                m_columns[static_cast<std::size_t>(c)].push_back(values[c]);
        }
        longest = std::max(longest, m_triangle.size() - m_start.back());
    }
    m_start.push_back(static_cast<std::uint32_t>(m_triangle.size()));
    m_inside.assign(longest, 0);
}

void moLandCellOutlines::under(std::size_t cell, float x, float z, std::vector<std::int32_t>& triangles) const
{
    const std::size_t first = m_start[cell];
    const std::size_t count = m_start[cell + 1] - first;
    const float* ax = m_columns[kAx].data() + first;
    const float* az = m_columns[kAz].data() + first;
    const float* bx = m_columns[kBx].data() + first;
    const float* bz = m_columns[kBz].data() + first;
    const float* cx = m_columns[kCx].data() + first;
    const float* cz = m_columns[kCz].data() + first;
    const float* abx = m_columns[kAbx].data() + first;
    const float* abz = m_columns[kAbz].data() + first;
    const float* bcx = m_columns[kBcx].data() + first;
    const float* bcz = m_columns[kBcz].data() + first;
    const float* cax = m_columns[kCax].data() + first;
    const float* caz = m_columns[kCaz].data() + first;
    std::int32_t* inside = m_inside.data();
    // Every lane's three sides at once: the comparisons have no side effects,
    // so taking all three gives what stopping at the first false one gives.
    for (std::size_t i = 0; i < count; ++i)
        inside[i] = static_cast<std::int32_t>((abx[i] * (az[i] - z) >= abz[i] * (ax[i] - x)) &
                                              (bcx[i] * (bz[i] - z) >= bcz[i] * (bx[i] - x)) &
                                              (cax[i] * (cz[i] - z) >= caz[i] * (cx[i] - x)));
    // Few lanes are inside: a group of them all outside is passed over at
    // once, the rest taken lane by lane in the cell's order.
    const std::int32_t* triangle = m_triangle.data() + first;
    std::size_t i = 0;
    for (; i + kGroup <= count; i += kGroup)
    {
        std::uint64_t low = 0;
        std::uint64_t high = 0;
        std::memcpy(&low, inside + i, sizeof low);
        std::memcpy(&high, inside + i + kGroup / 2, sizeof high);
        if ((low | high) == 0)
            continue;
        for (std::size_t lane = i; lane < i + kGroup; ++lane)
            if (inside[lane] != 0)
                triangles.push_back(triangle[lane]);
    }
    for (; i < count; ++i)
        if (inside[i] != 0)
            triangles.push_back(triangle[i]);
}
