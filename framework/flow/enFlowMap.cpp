/*
 * Sizes the speed grid, over a box of the world or by given counts, and reads or writes its cells
 * by world point. fitBounds checks the counts before resize makes any cells. Point access goes
 * through cellOf to the lattice's value and setValue, which deal with indices outside the grid.
 */
#include "framework/flow/enFlowMap.h"

#include "framework/flow/enFlowCellIndex.h"

#include <cmath>
#include <limits>

namespace
{
// A double holds this bound exactly; as a float it would round up to 2147483648, which no int can
// hold.
constexpr double kMaxCells = std::numeric_limits<int>::max();

// |trunc(extent / cell size)| as a count, or -1 when it is not finite or too large.
int cellCount(float extent, float cellSize)
{
    const float cells = std::fabs(std::trunc(extent / cellSize));
    return cells <= kMaxCells ? static_cast<int>(cells) : -1; // NaN fails the test too
}
} // namespace

bool enFlowMap::fitBounds(float cellSize, float minX, float minZ, float maxX, float maxZ)
{
    const int nx = cellCount(maxX - minX, cellSize);
    const int nz = cellCount(maxZ - minZ, cellSize);
    // Multiplied as doubles because the int product could overflow, as 65536 x 65536 does.
    if (nx < 0 || nz < 0 || static_cast<double>(nx) * static_cast<double>(nz) > kMaxCells)
    {
        dropStore();
        return false;
    }
    resize(cellSize, nx, nz);
    setOrigin(minX, minZ);
    return true;
}

void enFlowMap::allocate(float cellSize, int nx, int nz)
{
    resize(cellSize, nx, nz);
}

enFlowCell enFlowMap::cellOf(const geF3v& point) const
{
    using flowCellIndex::Rounding;
    return {flowCellIndex::along(point.x, originX(), cellSize(), Rounding::towardZero),
            flowCellIndex::along(point.z, originZ(), cellSize(), Rounding::towardZero)};
}

enFlowCell enFlowMap::truncatedCellOf(const geF3v& point) const
{
    return {flowCellIndex::truncated(point.x, originX(), cellSize()),
            flowCellIndex::truncated(point.z, originZ(), cellSize())};
}

float enFlowMap::valueAt(const geF3v& point) const
{
    const enFlowCell cell = cellOf(point);
    return value(cell.i, cell.j);
}

void enFlowMap::setValueAt(const geF3v& point, float value)
{
    const enFlowCell cell = cellOf(point);
    setValue(cell.i, cell.j, value);
}
