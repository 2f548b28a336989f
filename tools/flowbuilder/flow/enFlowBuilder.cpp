/*
 * Runs the two build steps by handing the work to the speed builders, the blocking and cropping
 * helpers and the propagation. buildFlow changes the speed grid in place, in an order that
 * matters, and then passes it on to fill the flow grid. The goal it aims for is the last marker of
 * the race line.
 */
#include "tools/flowbuilder/flow/enFlowBuilder.h"

#include "core/text/enLog.h"
#include "framework/entities/enMarkerManager.h"
#include "framework/flow/enFlowGrid.h"
#include "framework/flow/enFlowMap.h"
#include "game/drivers/flow/enFlowPropagation.h"
#include "tools/flowbuilder/speed/enFlowRaceSpeedBuilder.h"
#include "tools/flowbuilder/speed/enFlowRallySpeedBuilder.h"
#include "tools/flowbuilder/speed/enFlowSimpleSpeedBuilder.h"

void enFlowBuilder::buildSpeedFunction(enFlowMap& speeds, float cellSize, int kind)
{
    switch (kind)
    {
    case kSimple:
        enFlowSimpleSpeedBuilder(speeds).build(cellSize);
        logPrintf("enFlowBuilder : Simple SF Built");
        break;
    case kRace:
        enFlowRaceSpeedBuilder(speeds).build(cellSize);
        logPrintf("enFlowBuilder : Race SF Built");
        break;
    case kRally:
        enFlowRallySpeedBuilder().build(speeds, cellSize);
        logPrintf("enFlowBuilder : Rally SF Built");
        break;
    default:
        break;
    }
}

bool enFlowBuilder::buildFlow(enFlowMap& speeds, enFlowGrid& flow, const Names& blockedLists, const Names& openLists)
{
    blockInvisibleObjects(speeds);
    logPrintf("enFlowBuilder : Removed Invisable Objects from SF");
    // Follows the blocking, because cropping goes by the cells that are still open.
    cropSpeedGrid(speeds);
    logPrintf("enFlowBuilder : Reduced SF down");
    for (const std::string& name : blockedLists)
        fillMarkerAreas(speeds, name.c_str(), enFlowMap::kBlocked);
    // Opened after the blocking, so a cell inside areas of both kinds ends up open.
    for (const std::string& name : openLists)
        fillMarkerAreas(speeds, name.c_str(), enFlowMap::kOpen);

    // A missing or empty race line is logged but does not stop the build: the propagation still
    // runs, with this default-made point as its goal.
    geF3v goal;
    const enMarkerList* raceLine = enMarkerManager::instance().getList(enName(kRaceLineName));
    if (raceLine == nullptr)
        logPrintf("enFlowBuilder *** Error : Flow Goal Not Avaliable as MarkerList %s doe's not exsist.\n",
                  kRaceLineName);
    else if (raceLine->isEmpty())
        logPrintf("enFlowBuilder *** Error : Flow Goal Not Avaliable as MarkerList %s is empty.\n", kRaceLineName);
    else
    {
        logPrintf("enFlowBuilder : Goal Found");
        // The list is not empty here, so count minus one is a valid index.
        goal = raceLine->get(raceLine->getCount() - 1).getPosition();
    }
    return enFlowPropagation().run(flow, speeds, goal);
}
