#include "game/drivers/flow/enFlowPropagation.h"

#include "framework/flow/enFlowGrid.h"
#include "framework/flow/enFlowMap.h"
#include "game/drivers/flow/enFlowMarcher.h"

bool enFlowPropagation::run(enFlowGrid& flow, const enFlowMap& speeds, const geF3v& goal, int blockedReach)
{
    if (m_done)
        return m_result;
    m_done = true;
    flow.allocateLike(speeds);
    // A speed grid without cells gives a flow grid of none: no goal lies in it.
    if (const enFlowCellStore<float>* speedCells = speeds.store())
    {
        enFlowMarcher marcher(*flow.store(), *speedCells, speeds.cellSize());
        marcher.leaveOutBlockedBeyond(blockedReach);
        const enFlowCell goalCell = speeds.cellOf(goal);
        marcher.seed(goalCell.i, goalCell.j);
        m_result = marcher.march();
    }
    return m_result;
}
