#pragma once
// A uniform grid of equal cubic cells over a model's bounds, each cell a
// list of small items (a model's triangles), so the items near a point or
// under a box are found without a search over the whole model. Cells are
// stored x fastest, then y, then z.

#include "core/geometry/geF3v.h"
#include "core/geometry/geI3v.h"

#include <cstdint>
#include <vector>

class moCellGrid
{
public:
    // Three indices, such as a triangle's corners; copied into every cell.
    using Item = geI3v;
    using Cell = std::vector<Item>;

    // Replaces the grid with empty cells covering the bounds.
    void build(const geF3v& minimum, const geF3v& maximum, float cellSize);

    // Null when the index x + y·nx + z·nx·ny is outside the cells (the
    // coordinates are not checked one by one).
    Cell* cell(int x, int y, int z);
    const Cell* cell(int x, int y, int z) const;
    // Each coordinate clamped to the grid.
    geI3v cellOf(const geF3v& point) const;
    // The cells under the box of two points, lowest then highest per axis.
    void cellRange(const geF3v& a, const geF3v& b, geI3v& low, geI3v& high) const;
    // Into every cell under the bounding box of the three points.
    void insert(const Item& item, const geF3v& a, const geF3v& b, const geF3v& c);

    // Takes a grid as the model cache stores it. False, the grid left as it
    // was, when the counts and the cells disagree or the cell size is unusable.
    bool restore(float cellSize, const geF3v& origin, const geF3v& extent, const geF3v& maximum, const geI3v& counts,
                 std::vector<Cell> cells);

    float cellSize() const { return m_cellSize; }
    const geI3v& counts() const { return m_counts; }
    const geF3v& origin() const { return m_origin; }
    const geF3v& extent() const { return m_extent; }
    const geF3v& maximum() const { return m_maximum; }
    int cellCount() const { return static_cast<int>(m_cells.size()); }
    // By storage index, for the cache file; null outside.
    Cell* cellAt(int index);

private:
    int axisCell(float value, float origin, int count) const;

    float m_cellSize = 0.0f;
    geI3v m_counts{0, 0, 0};
    geF3v m_origin;
    geF3v m_extent;
    geF3v m_maximum;
    int m_layer = 0; // nx·ny
    std::vector<Cell> m_cells;
};
