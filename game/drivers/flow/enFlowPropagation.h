#pragma once

#include "core/geometry/geF3v.h"

class enFlowGrid;
class enFlowMap;

// One flow build's propagation: fills a flow grid with the arrival time from
// every cell to the goal at the speeds of a speed grid (enFlowMarcher), which
// the direction grid is then made from. It runs once; asking again gives the
// first run's result and touches nothing.
class enFlowPropagation
{
public:
    virtual ~enFlowPropagation() = default;

    // Sizes the flow grid like the speed grid and marches from the speed
    // grid's cell of the goal (enFlowMap::cellOf). False when the goal's cell
    // lies outside the grid: every flow cell then holds
    // enFlowMarchCell::kFarTime. With a blocked reach of zero or more, the
    // march leaves out blocked ground farther than that many cells from open
    // ground (enFlowMarcher::leaveOutBlockedBeyond).
    static constexpr int kWholeGrid = -1;
    bool run(enFlowGrid& flow, const enFlowMap& speeds, const geF3v& goal, int blockedReach = kWholeGrid);

    bool done() const { return m_done; }

private:
    bool m_done = false;
    bool m_result = false;
};
