/*
 * Spreads arrival times outward from the seeds: march takes the first cell of the band, makes it
 * final and calls update on its neighbours, which go back into the band with times solved from
 * accepted cells only. A cell is in the trial state exactly while the band holds it, so state and
 * band must change together. Blocked cells have to be left out before seeding, since seed and
 * update consult that mask.
 */
#include "game/drivers/flow/enFlowMarcher.h"

#include "core/text/enLog.h"
#include "framework/flow/enFlowMap.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>

namespace
{
constexpr double kFlatDiscriminant = 0.00001;
constexpr std::int64_t kCellsPerProgressStep = 1000;

// The stores' cell count when they agree and an int indexes it, else 0.
std::size_t cellsOf(const enFlowCellStore<float>& output, const enFlowCellStore<float>& speeds)
{
    const bool sameSize = output.nx() == speeds.nx() && output.nz() == speeds.nz();
    assert(sameSize);
    const bool indexable = speeds.size() <= static_cast<std::size_t>(std::numeric_limits<int>::max());
    // Where assert is compiled out, a mismatch still gives zero cells; the extents then stay 0 and
    // inside rejects every index.
    return sameSize && indexable ? speeds.size() : 0;
}
} // namespace

// The band is sized from m_cells, so m_cells must stay declared before m_band.
enFlowMarcher::enFlowMarcher(enFlowCellStore<float>& output, const enFlowCellStore<float>& speeds, float cellSize)
    : m_cellSize(cellSize), m_cells(cellsOf(output, speeds)), m_output(output), m_speeds(speeds),
      m_band(m_cells.size())
{
    if (!m_cells.empty())
    {
        m_nx = speeds.nx();
        m_nz = speeds.nz();
    }
}

void enFlowMarcher::leaveOutBlockedBeyond(int cells)
{
    if (m_cells.empty() || cells < 0)
        return;
    // Each cell's distance in cells to the nearest open one, in two sweeps
    // (each cell from its four earlier neighbours, then its four later ones).
    const int unreached = m_nx + m_nz;
    std::vector<int> distance(m_cells.size());
    for (int i = 0; i < m_nx; ++i)
        for (int j = 0; j < m_nz; ++j)
            distance[static_cast<std::size_t>(indexOf(i, j))] = m_speeds.at(i, j) > enFlowMap::kBlocked ? 0 : unreached;
    // From the row before (di) and the cell before in the same row (dj).
    const auto sweep = [&](int i, int j, int di, int dj) {
        int& d = distance[static_cast<std::size_t>(indexOf(i, j))];
        if (inside(i, j + dj))
            d = std::min(d, distance[static_cast<std::size_t>(indexOf(i, j + dj))] + 1);
        if (!inside(i + di, j))
            return;
        const std::size_t row = static_cast<std::size_t>(indexOf(i + di, j));
        d = std::min(d, distance[row] + 1);
        // Without this guard and the next, the flat index would wrap into a neighbouring row.
        if (j > 0)
            d = std::min(d, distance[row - 1] + 1);
        if (j + 1 < m_nz)
            d = std::min(d, distance[row + 1] + 1);
    };
    for (int i = 0; i < m_nx; ++i)
        for (int j = 0; j < m_nz; ++j)
            sweep(i, j, -1, -1);
    // The reverse order matters: each cell reads later neighbours that this sweep has already
    // settled.
    for (int i = m_nx - 1; i >= 0; --i)
        for (int j = m_nz - 1; j >= 0; --j)
            sweep(i, j, 1, 1);
    // In a single row of four with only the first cell open, the distances are 0, 1, 2 and 3, so a
    // limit of 1 leaves out the last two.
    m_leftOut.assign(m_cells.size(), false);
    for (int i = 0; i < m_nx; ++i)
        for (int j = 0; j < m_nz; ++j)
            if (distance[static_cast<std::size_t>(indexOf(i, j))] > cells)
            {
                m_leftOut[static_cast<std::size_t>(indexOf(i, j))] = true;
                // The march never visits these cells, so their output is written here.
                m_output.at(i, j) = static_cast<float>(enFlowMarchCell::kFarTime);
            }
}

// A cell can be seeded only once, because the band accepts no second entry for it.
bool enFlowMarcher::seed(int i, int j)
{
    if (!inside(i, j) || leftOut(indexOf(i, j)))
        return false;
    enFlowMarchCell& cell = m_cells[static_cast<std::size_t>(indexOf(i, j))];
    cell.advance();
    cell.i = i;
    cell.j = j;
    cell.speed = m_speeds.at(i, j);
    cell.time = 0.0;
    m_band.insert(indexOf(i, j), 0.0);
    m_started = true;
    return true;
}

bool enFlowMarcher::march()
{
    if (!m_started)
    {
        for (float& time : m_output.cells())
            time = static_cast<float>(enFlowMarchCell::kFarTime);
        return false;
    }
    const std::int64_t cells = static_cast<std::int64_t>(m_cells.size());
    std::int64_t logged = 0; // progress lines so far
    while (!m_band.empty())
    {
        enFlowMarchCell& cell = m_cells[static_cast<std::size_t>(m_band.takeFirst())];
        // The cell must be accepted before its neighbours are updated, or they could not solve
        // from it.
        cell.advance();
        update(cell.i + 1, cell.j);
        update(cell.i - 1, cell.j);
        update(cell.i, cell.j + 1);
        update(cell.i, cell.j - 1);
        ++m_processed;
        // For 50000 cells the step is 50, giving lines at cells 1, 50, 100 and so on. Below 1000
        // cells the quotient is 0 and every cell logs.
        if (m_processed >= (cells / kCellsPerProgressStep) * logged)
        {
            ++logged;
            logPrintf("Flow System : nearObject List Size = %d , UnProcessed %d\n", static_cast<int>(m_band.size()),
                      static_cast<int>(cells - m_processed));
        }
        // Only the output is narrowed to float; later solves read the double kept in the cell.
        m_output.at(cell.i, cell.j) = static_cast<float>(cell.time);
    }
    return true;
}

const enFlowMarchCell* enFlowMarcher::acceptedAt(int i, int j) const
{
    if (!inside(i, j))
        return nullptr;
    const enFlowMarchCell& cell = m_cells[static_cast<std::size_t>(indexOf(i, j))];
    return cell.state == enFlowMarchCell::accepted ? &cell : nullptr;
}

void enFlowMarcher::update(int i, int j)
{
    if (!inside(i, j))
        return;
    const int index = indexOf(i, j);
    if (leftOut(index))
        return;
    enFlowMarchCell& cell = m_cells[static_cast<std::size_t>(index)];
    if (cell.state == enFlowMarchCell::accepted)
        return;
    if (cell.state == enFlowMarchCell::far)
    {
        cell.i = i;
        cell.j = j;
        cell.speed = m_speeds.at(i, j);
        cell.advance();
    }
    else
    {
        // The entry leaves before its time changes, because the band holds its own copy of the
        // key. Putting it back counts as a new insertion for ties.
        m_band.remove(index);
    }
    // cell.time is still the previous tentative time here, or kFarTime on first contact, and both
    // axes must be compared against that same value.
    const enFlowMarchCell* alongX = upwind(cell.time, acceptedAt(i - 1, j), acceptedAt(i + 1, j), m_cellSize);
    const enFlowMarchCell* alongZ = upwind(cell.time, acceptedAt(i, j - 1), acceptedAt(i, j + 1), m_cellSize);
    cell.time = solve(alongX, alongZ, cell.speed, m_cellSize);
    m_band.insert(index, cell.time);
}

const enFlowMarchCell* enFlowMarcher::upwind(double time, const enFlowMarchCell* lower,
                                             const enFlowMarchCell* higher, float cellSize)
{
    if (!lower || !higher)
        return lower ? lower : higher;
    const double lowerSlope = std::fabs(time - lower->time) / cellSize;
    const double higherSlope = (higher->time - time) / cellSize;
    // With h = 1, time 10, lower 4 and higher 3, the test is 7 > 6 and the higher neighbour wins.
    // Equal times keep the lower one.
    return -higherSlope > lowerSlope ? higher : lower;
}

double enFlowMarcher::solve(const enFlowMarchCell* alongX, const enFlowMarchCell* alongZ, double speed,
                            float cellSize)
{
    const float g = cellSize * cellSize;
    double a = 0.0;
    double timesOverG = 0.0;
    double squaresOverG = 0.0;
    for (const enFlowMarchCell* used : {alongX, alongZ})
    {
        if (!used)
            continue;
        a += 1.0 / g;
        timesOverG += used->time / g;
        squaresOverG += used->time * used->time / g;
    }
    assert(a > 0.0); // an accepted neighbour always counts
    const double b = -2.0 * timesOverG;
    const double c = squaresOverG - 1.0 / (speed * speed);
    const double d = b * b - 4.0 * a * c;
    // Times 0 and 2 with h = 1 and speed 1 give a = 2, b = -4, c = 3 and d = -8, which has no real
    // root; the result is then the mean of the times, 1.
    if (d <= kFlatDiscriminant)
        return -b / (2.0 * a);
    const double root = std::sqrt(d);
    // One neighbour at time 0 with h = 1 and speed 1 gives roots 1 and -1, so 1 is kept; two such
    // neighbours give about 0.707.
    return std::max((-b + root) / (2.0 * a), (-b - root) / (2.0 * a));
}
