/*
 * Passes the per-step service call on to the static drawing of all visible graphs.
 */
#include "game/race/tuning/gaDebugGraphList.h"

#include "game/race/tuning/gaDebugGraph.h"

void gaDebugGraphList::updateActive()
{
    gaDebugGraph::drawAll();
}
