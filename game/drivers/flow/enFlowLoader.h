#pragma once

#include "framework/flow/enFlowDataService.h"
#include "framework/flow/enFlowDirMap.h"
#include "framework/flow/enFlowGrid.h"

#include <memory>

// The flow-data loader that set-up installs in the flow-data service slot:
// turns a data-set name into its flow grid ("\datascene\" + name + ".fl")
// or direction grid (+ ".sfl") and keeps the last grid of each kind, so that
// asking again for the same name costs a comparison. Each load logs
// "Flow Loader : <name> loaded Succesfully" or "... can NOT be loaded the File
// is Missing"; a grid that could not be read (a missing or bad file, or a
// name that would leave the scene folder) is the readers' fallback grid and
// stays cached under the name like any other. The name "Null" (id 0) is
// never cached: it is read each time. Main thread only.
class enFlowLoader : public enFlowDataService
{
public:
    enFlowLoader() = default;
    ~enFlowLoader() override = default;

    const enFlowGrid& getFlowGrid(enName dataSet) override;
    const enFlowDirMap& getDirectionGrid(enName dataSet) override;
    void dropGrids() override;

private:
    std::unique_ptr<enFlowDirMap> m_directions;
    enName m_directionsName;
    std::unique_ptr<enFlowGrid> m_flow;
    enName m_flowName;
};
