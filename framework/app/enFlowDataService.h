#pragma once

// The flow-data loader as the engine sees it: set-up installs one in its
// service slot (enServiceSlot<enFlowDataService>), and the scene reset asks
// it to drop the grids it keeps. The computer drivers' loader derives from it
// and adds its loads.
class enFlowDataService
{
public:
    virtual ~enFlowDataService() = default;

    // Deletes both cached grids and forgets their names.
    virtual void dropGrids() = 0;
};
