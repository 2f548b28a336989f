#pragma once

#include "framework/flow/enFlowCellStore.h"
#include "game/drivers/flow/enFlowMarchBand.h"
#include "game/drivers/flow/enFlowMarchCell.h"

#include <cstdint>
#include <vector>

// Fast marching of arrival times over a lattice, for one run: the eikonal
// equation |grad T| = 1 / F solved from a seed cell outward. Cells are
// accepted in order of increasing time from the band of tentative cells; each
// accepted cell updates its four neighbours (i + 1, i - 1, j + 1, j - 1, in
// that order) by the upwind quadratic, and its time goes to the output grid.
// The band's tie rule and the neighbour order decide the times bit for bit.
//
// Made, seeded once, marched to an empty band, dropped. Costs O(N log N) for
// N cells and one allocation of the cell states (and the band's nodes) up
// front. Logs a progress line at the first accepted cell and then every
// N / 1000 cells.
class enFlowMarcher
{
public:
    // The output (arrival times, written as cells are accepted) and the
    // speeds (F per cell, read) must be of the same size; cellSize is the
    // lattice spacing h. Stores of different sizes give a marcher of no cells.
    enFlowMarcher(enFlowCellStore<float>& output, const enFlowCellStore<float>& speeds, float cellSize);
    virtual ~enFlowMarcher() = default;

    enFlowMarcher(const enFlowMarcher&) = delete;
    enFlowMarcher& operator=(const enFlowMarcher&) = delete;

    // Leaves out of the march every blocked cell (speed at or below
    // enFlowMap::kBlocked) more than the given number of cells (counted
    // across diagonals too) from the nearest open one; they hold
    // enFlowMarchCell::kFarTime. The front costs a hundred thousand times
    // more per cell on blocked ground, so the open cells and the blocked
    // ones next to them are reached first and get the times of a whole
    // march; a large stage's box is mostly far blocked ground. Before seed.
    void leaveOutBlockedBeyond(int cells);
    // Puts cell (i, j) in the band at time 0; false when it lies outside.
    bool seed(int i, int j);
    // Accepts every cell the front reaches; false when nothing was seeded,
    // and then every output cell holds enFlowMarchCell::kFarTime.
    bool march();

    int processed() const { return m_processed; }

    // Of a cell's two neighbours along one axis (null where one is outside
    // the grid or not yet accepted), the one its new time is solved from:
    // the only one, or of two the higher-index one when -s(higher) > s(lower)
    // with s(lower) = |time - lower time| / h and s(higher) = (higher time -
    // time) / h, else the lower-index one; null when neither counts.
    static const enFlowMarchCell* upwind(double time, const enFlowMarchCell* lower, const enFlowMarchCell* higher,
                                         float cellSize);
    // The larger root of the upwind quadratic over the times used (one or two
    // axes; null: the axis takes no part) for speed F, with g = h * h in
    // single precision: a = sum 1/g, b = -2 sum Tk/g, c = sum Tk^2/g - 1/F^2;
    // when b^2 - 4ac <= 0.00001, -b / 2a.
    static double solve(const enFlowMarchCell* alongX, const enFlowMarchCell* alongZ, double speed, float cellSize);

private:
    int indexOf(int i, int j) const { return i * m_nz + j; }
    bool inside(int i, int j) const { return i >= 0 && i < m_nx && j >= 0 && j < m_nz; }
    bool leftOut(int index) const { return !m_leftOut.empty() && m_leftOut[static_cast<std::size_t>(index)]; }
    // The neighbour's cell if it lies inside the grid and is accepted.
    const enFlowMarchCell* acceptedAt(int i, int j) const;
    void update(int i, int j);

    bool m_started = false;
    int m_processed = 0; // cells accepted so far
    float m_cellSize;    // h, world units
    int m_nx = 0;
    int m_nz = 0;
    std::vector<enFlowMarchCell> m_cells;
    std::vector<bool> m_leftOut; // per cell, when some are
    enFlowCellStore<float>& m_output;
    const enFlowCellStore<float>& m_speeds;
    enFlowMarchBand m_band;
};
