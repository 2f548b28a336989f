#pragma once

#include <cassert>
#include <cstddef>
#include <span>
#include <vector>

// A cell's column and row in a flow grid.
struct enFlowCell
{
    int i = 0; // along x
    int j = 0; // along z
    bool operator==(const enFlowCell&) const = default;
};

// The cells of one flow grid: nx columns along x of nz cells along z, stored
// x-major (cell (i, j) at i * nz + j, so a column is contiguous), as the flow
// files lay them out. One allocation, filled with a given value when made;
// the store never changes size. Indexing is unchecked (assert only): callers
// test contains() first wherever an index comes from data.
template <class Cell>
class enFlowCellStore
{
public:
    enFlowCellStore(int nx, int nz, Cell fill)
        : m_nx(nx < 0 ? 0 : nx), m_nz(nz < 0 ? 0 : nz),
          m_cells(static_cast<std::size_t>(m_nx) * static_cast<std::size_t>(m_nz), fill)
    {
        assert(nx >= 0 && nz >= 0);
    }

    int nx() const { return m_nx; }
    int nz() const { return m_nz; }
    std::size_t size() const { return m_cells.size(); }

    bool contains(int i, int j) const { return i >= 0 && i < m_nx && j >= 0 && j < m_nz; }
    std::size_t index(int i, int j) const
    {
        return static_cast<std::size_t>(i) * static_cast<std::size_t>(m_nz) + static_cast<std::size_t>(j);
    }

    Cell& at(int i, int j)
    {
        assert(contains(i, j));
        return m_cells[index(i, j)];
    }
    const Cell& at(int i, int j) const
    {
        assert(contains(i, j));
        return m_cells[index(i, j)];
    }

    // Every cell in storage order.
    std::span<Cell> cells() { return m_cells; }
    std::span<const Cell> cells() const { return m_cells; }

private:
    int m_nx;
    int m_nz;
    std::vector<Cell> m_cells;
};
