/*
 * Fills the grid with a speed that depends on each cell centre's flat distance to the race line.
 * build() sets the line and fits the grid first, because speedAt() reads both.
 */
#include "tools/flowbuilder/speed/enFlowRaceSpeedBuilder.h"

#include "framework/entities/enMarkerManager.h"
#include "framework/flow/enFlowMap.h"
#include "tools/flowbuilder/speed/enFlowLandscape.h"
#include "tools/flowbuilder/speed/enFlowProgress.h"
#include "tools/flowbuilder/speed/enFlowSpeedSupport.h"

void enFlowRaceSpeedBuilder::build(float cellSize)
{
    m_raceLine.setList(flowFindMarkerList(kRaceLineName, enFlowReport::log));
    enFlowLandscape::fitGrid(m_grid, cellSize, enFlowReport::log);
    for (int i = 0; i < m_grid.nx(); ++i)
    {
        for (int j = 0; j < m_grid.nz(); ++j)
            m_grid.setValue(i, j, speedAt(m_grid.cellCentre(i, j)));
        flowReportColumn(enFlowReport::log, m_grid, i);
    }
}

float enFlowRaceSpeedBuilder::speedAt(const geF3v& p)
{
    if (!enFlowLandscape::liesUnder(p))
        return enFlowMap::kBlocked;
    const float f = m_grid.cellSize() * kFullSpeedCells;
    const float h = kCorridor - f;
    const geF3v flat{p.x, 0.0f, p.z};
    const float d = (m_raceLine.nearestPointXZ(flat) - flat).length();
    float speed = enFlowMap::kOpen;
    // Tested first, so a corridor with h <= 0 never reaches the division. With cells of 3.0, f =
    // 4.5 and h = 10.5: d = 6 gives (10.5 - 1.5) / 10.5 = 0.86.
    if (d >= h)
        speed = enFlowMap::kBlocked;
    else if (d >= f)
        speed = (h - (d - f)) / h;
    return flowLimitSpeed(speed, enFlowMap::kOpen);
}
