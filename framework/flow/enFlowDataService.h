#pragma once

#include "core/text/enName.h"

class enFlowDirMap;
class enFlowGrid;

// The flow-data loader as the engine sees it: set-up installs one in its
// service slot (enServiceSlot<enFlowDataService>), the computer drivers ask it
// for the direction grid of their data set, the race HUD's GPS needle for
// the flow grid of its own, and the scene reset asks it to drop the grids it
// keeps. The computer drivers' loader (enFlowLoader) implements it. Main
// thread only.
//
// A data set is named like "DefaultFlow": its grids are the files of that name
// in the scene data folder. The loader keeps the last grid of each kind, so
// asking again each step costs a comparison; a returned grid stays valid
// until the next request of the same kind for another name, the next
// dropGrids or the loader's end, so callers ask again each step instead of
// keeping it. A grid that cannot be read is still a grid (the readers'
// fallback grid, see enFlowFiles.h).
class enFlowDataService
{
public:
    virtual ~enFlowDataService() = default;

    // The flow grid (".fl") of the data set: enFlowGrid::descentAt gives the
    // way to the goal at a point.
    virtual const enFlowGrid& getFlowGrid(enName dataSet) = 0;
    // The direction grid (".sfl") of the data set: enFlowDirMap::directionAt
    // gives the heading at a point.
    virtual const enFlowDirMap& getDirectionGrid(enName dataSet) = 0;
    // Deletes both cached grids and forgets their names, so that the next
    // requests read the files again.
    virtual void dropGrids() = 0;
};
