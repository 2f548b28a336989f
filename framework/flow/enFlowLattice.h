#pragma once

#include "core/geometry/geF3v.h"
#include "framework/flow/enFlowCellStore.h"

#include <optional>

// What the three flow grids share: a regular lattice over the world's x-z
// plane (origin, one cell size along both axes) and its cells, none until the
// grid is sized. Cell (i, j) samples the world at origin + (i, j) * cell size;
// column 0 lies at the origin. Each kind of grid has a blank value: new cells
// hold it, and cells outside the grid (or of a grid without cells) read as
// it. Sizing replaces the cells; a grid is moved, never copied (a stage's
// grid holds up to millions of cells).
template <class Cell>
class enFlowLattice
{
public:
    virtual ~enFlowLattice() = default;

    enFlowLattice(const enFlowLattice&) = delete;
    enFlowLattice& operator=(const enFlowLattice&) = delete;
    enFlowLattice(enFlowLattice&&) = default;
    enFlowLattice& operator=(enFlowLattice&&) = default;

    bool hasStore() const { return m_store.has_value(); }
    // Cells along x and z; 0 without a store.
    int nx() const { return m_store ? m_store->nx() : 0; }
    int nz() const { return m_store ? m_store->nz() : 0; }

    float cellSize() const { return m_cellSize; } // world units
    float originX() const { return m_originX; }   // world x of column 0
    float originZ() const { return m_originZ; }   // world z of row 0
    void setOrigin(float x, float z)
    {
        m_originX = x;
        m_originZ = z;
    }

    // The cell; the blank value without a store or outside the grid.
    Cell value(int i, int j) const { return m_store && m_store->contains(i, j) ? m_store->at(i, j) : m_blank; }
    // Nothing without a store or outside the grid.
    void setValue(int i, int j, Cell value)
    {
        if (m_store && m_store->contains(i, j))
            m_store->at(i, j) = value;
    }

    // The world point that cell (i, j) samples, on the plane y = 0.
    geF3v cellCentre(int i, int j) const
    {
        return {m_originX + static_cast<float>(i) * m_cellSize, 0.0f, m_originZ + static_cast<float>(j) * m_cellSize};
    }

    // The cells, or null before the grid is sized.
    enFlowCellStore<Cell>* store() { return m_store ? &*m_store : nullptr; }
    const enFlowCellStore<Cell>* store() const { return m_store ? &*m_store : nullptr; }

protected:
    explicit enFlowLattice(Cell blank) : m_blank(blank) {}

    // A new store of nx x nz blank cells (a negative count is taken as 0);
    // the origin stays.
    void resize(float cellSize, int nx, int nz)
    {
        m_cellSize = cellSize;
        m_store.reset(); // the old cells go before the new ones are made
        m_store.emplace(nx, nz, m_blank);
    }

    void dropStore() { m_store.reset(); }

private:
    std::optional<enFlowCellStore<Cell>> m_store;
    Cell m_blank;
    float m_cellSize = 0.0f;
    float m_originX = 0.0f;
    float m_originZ = 0.0f;
};
