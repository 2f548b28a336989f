/*
 * Ties the class names of the drivers library to functions that make the objects, with behaviours
 * and parameter blocks in separate tables, and hands the central registry one lookup for each
 * table.
 */
#include "game/drivers/driversPrototypes.h"

#include "framework/app/enPrototypeMakers.h"
#include "game/drivers/flow/gaFlowAiSimple.h"
#include "game/drivers/manager/gaIContAIManager.h"
#include "game/drivers/profile/gaIContDriverParams.h"
#include "game/drivers/simple/gaVehicleAiSimple.h"

#include <array>

namespace
{
const std::array<enPrototypeEntry<enAI>, 3> kBehaviours{{
    {gaVehicleAiSimple::kClassName, makePrototype<enAI, gaVehicleAiSimple>},
    {gaIContAIManager::kClassName, makePrototype<enAI, gaIContAIManager>},
    {gaFlowAiSimple::kClassName, makePrototype<enAI, gaFlowAiSimple>},
}};
const std::array<enPrototypeEntry<enParams>, 1> kParams{{
    {gaIContDriverParams::kClassName, makePrototype<enParams, gaIContDriverParams>},
}};
}

void installDriversPrototypes()
{
    // The lambdas capture nothing: both tables have static storage, so the lookups stay usable
    // after this function returns.
    enPrototypeMakers::instance().install(
        enLibrary::drivers, [](std::string_view name) { return makeFromTable(kBehaviours, name); },
        [](std::string_view name) { return makeFromTable(kParams, name); });
}
