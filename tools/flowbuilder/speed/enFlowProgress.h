#pragma once

#include "framework/flow/enFlowMap.h"
#include "tools/flowbuilder/speed/enFlowReport.h"

#include <cstdint>

// The progress line after column i of a speed build: the grid's cell count
// and the cells of the columns not yet done (i included, as the game counts).
inline void flowReportColumn(enFlowReport to, const enFlowMap& grid, int i)
{
    const std::int64_t cells = static_cast<std::int64_t>(grid.nx()) * grid.nz();
    const std::int64_t left = static_cast<std::int64_t>(grid.nz()) * (grid.nx() - i);
    flowReport(to, "Flow System : SF %d UnFilled %d\n", static_cast<int>(cells), static_cast<int>(left));
}
