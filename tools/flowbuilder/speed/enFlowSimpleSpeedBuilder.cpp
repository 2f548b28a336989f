/*
 * Fits the grid over the landscape, then opens its cells column by column with a progress line
 * after each; the fit comes first because the loops read its size.
 */
#include "tools/flowbuilder/speed/enFlowSimpleSpeedBuilder.h"

#include "framework/flow/enFlowMap.h"
#include "tools/flowbuilder/speed/enFlowLandscape.h"
#include "tools/flowbuilder/speed/enFlowProgress.h"

void enFlowSimpleSpeedBuilder::build(float cellSize)
{
    enFlowLandscape::fitGrid(m_grid, cellSize, enFlowReport::standardOutput);
    for (int i = 0; i < m_grid.nx(); ++i)
    {
        for (int j = 0; j < m_grid.nz(); ++j)
            m_grid.setValue(i, j, enFlowMap::kOpen);
        flowReportColumn(enFlowReport::standardOutput, m_grid, i);
    }
}
