/*
 * Sorts items into a uniform box grid, so that a search by position need look only at nearby
 * cells. The cells are either sized from bounds by build or taken over ready-made by restore, and
 * both leave the origin, counts and layer stride that the lookups share. Insertion turns an item's
 * three points into a range of cells and stores the item in each of them. Points outside the grid
 * are clamped to its border cells.
 */
#include "collision/bsp/moCellGrid.h"

#include "core/text/enLog.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
// Far beyond any model's need; bounds or a size that ask for more are bad
// data, not a grid.
constexpr long double kMostCells = 1 << 22;

// Cells along one axis, or 0 when the axis cannot be divided.
long double axisCount(float low, float high, float size)
{
    // The extra cell covers the remainder: a span of 10 with size 4 gives trunc(2.5) + 1 = 3
    // cells. A NaN fails both comparisons below and yields 0.
    const long double cells = std::trunc(static_cast<long double>(high - low) / size) + 1.0L;
    return cells >= 1.0L && cells <= kMostCells ? cells : 0.0L;
}
} // namespace

void moCellGrid::build(const geF3v& minimum, const geF3v& maximum, float cellSize)
{
    // Emptied before the checks, so a refused build leaves no cells from an earlier one.
    m_cells.clear();
    m_counts = {0, 0, 0};
    m_layer = 0;
    m_cellSize = cellSize;
    m_maximum = maximum;
    if (!(cellSize > 0.0f) || !std::isfinite(cellSize))
    {
        logPrintf("moCellGrid: cell size %g leaves the grid empty\n", static_cast<double>(cellSize));
        return;
    }
    const long double nx = axisCount(minimum.x, maximum.x, cellSize);
    const long double ny = axisCount(minimum.y, maximum.y, cellSize);
    const long double nz = axisCount(minimum.z, maximum.z, cellSize);
    // Each axis may pass alone while the product does not: 1024 x 1024 x 4 just fits, 1024 x 1024
    // x 5 is refused.
    if (nx == 0.0L || ny == 0.0L || nz == 0.0L || nx * ny * nz > kMostCells)
    {
        logPrintf("moCellGrid: bounds too large for cells of %g, the grid stays empty\n", static_cast<double>(cellSize));
        return;
    }
    m_counts = {static_cast<int>(nx), static_cast<int>(ny), static_cast<int>(nz)};
    m_extent = {m_counts.i * cellSize, m_counts.j * cellSize, m_counts.k * cellSize};
    // Centres the grid on the bounds, sharing the surplus between both ends: bounds 0 to 10 with
    // three cells of 4 start at -1 and end at 11.
    m_origin = (maximum + minimum) * 0.5f - m_extent * 0.5f;
    m_layer = m_counts.i * m_counts.j;
    m_cells.resize(static_cast<std::size_t>(m_layer) * static_cast<std::size_t>(m_counts.k));
}

moCellGrid::Cell* moCellGrid::cellAt(int index)
{
    return index >= 0 && index < cellCount() ? &m_cells[static_cast<std::size_t>(index)] : nullptr;
}

moCellGrid::Cell* moCellGrid::cell(int x, int y, int z)
{
    // x runs fastest, then y, then z: with counts 4, 3, 2 the cell (1, 2, 1) is 1 + 8 + 12 = 21.
    const long long index = x + static_cast<long long>(y) * m_counts.i + static_cast<long long>(z) * m_layer;
    return index >= 0 && index < cellCount() ? &m_cells[static_cast<std::size_t>(index)] : nullptr;
}

const moCellGrid::Cell* moCellGrid::cell(int x, int y, int z) const
{
    return const_cast<moCellGrid*>(this)->cell(x, y, z);
}

int moCellGrid::axisCell(float value, float origin, int count) const
{
    const float place = (value - origin) / m_cellSize;
    if (!(place >= 0.0f) || count <= 0) // NaN too
        return 0;
    // Compared as floats before the cast, because converting a float too large for an int is
    // undefined.
    if (place >= static_cast<float>(count))
        return count - 1;
    return std::min(static_cast<int>(place), count - 1);
}

geI3v moCellGrid::cellOf(const geF3v& point) const
{
    return {axisCell(point.x, m_origin.x, m_counts.i), axisCell(point.y, m_origin.y, m_counts.j),
            axisCell(point.z, m_origin.z, m_counts.k)};
}

// The corners may come in any order; both ends of the resulting range are inclusive.
void moCellGrid::cellRange(const geF3v& a, const geF3v& b, geI3v& low, geI3v& high) const
{
    const geI3v first = cellOf(a);
    const geI3v second = cellOf(b);
    low = {std::min(first.i, second.i), std::min(first.j, second.j), std::min(first.k, second.k)};
    high = {std::max(first.i, second.i), std::max(first.j, second.j), std::max(first.k, second.k)};
}

// Uses the box around the three points, so an item can land in cells its triangle never touches.
void moCellGrid::insert(const Item& item, const geF3v& a, const geF3v& b, const geF3v& c)
{
    const geF3v lowest{std::min({a.x, b.x, c.x}), std::min({a.y, b.y, c.y}), std::min({a.z, b.z, c.z})};
    const geF3v highest{std::max({a.x, b.x, c.x}), std::max({a.y, b.y, c.y}), std::max({a.z, b.z, c.z})};
    geI3v low, high;
    cellRange(lowest, highest, low, high);
    for (int x = low.i; x <= high.i; ++x)
        for (int y = low.j; y <= high.j; ++y)
            for (int z = low.k; z <= high.k; ++z)
                if (Cell* target = cell(x, y, z))
                    target->push_back(item);
}

bool moCellGrid::restore(float cellSize, const geF3v& origin, const geF3v& extent, const geF3v& maximum,
                         const geI3v& counts, std::vector<Cell> cells)
{
    if (counts.i < 0 || counts.j < 0 || counts.k < 0)
        return false;
    // The layer stride is an int, and the three counts together pass 64 bits.
    const std::int64_t layer = std::int64_t{counts.i} * counts.j;
    if (layer > std::numeric_limits<int>::max())
        return false;
    // Cannot overflow, as both factors now fit in an int.
    const std::int64_t total = layer * counts.k;
    if (total != static_cast<std::int64_t>(cells.size()))
        return false;
    // An empty grid may carry any cell size; otherwise axisCell divides by it.
    if (total > 0 && (!(cellSize > 0.0f) || !std::isfinite(cellSize)))
        return false;
    // Nothing is assigned until every check has passed, so a refused restore leaves the grid as it
    // was.
    m_cellSize = cellSize;
    m_origin = origin;
    m_extent = extent;
    m_maximum = maximum;
    m_counts = counts;
    m_layer = static_cast<int>(layer);
    m_cells = std::move(cells);
    return true;
}
