/*
 * Each call makes a new enFlowLoader that the caller owns.
 */
#include "game/drivers/flow/gaFlowLoaderMaker.h"

#include "game/drivers/flow/enFlowLoader.h"

std::unique_ptr<enFlowDataService> gaFlowLoaderMaker::make()
{
    return std::make_unique<enFlowLoader>();
}
