#include "game/drivers/driversPrototypes.h"

#include "framework/app/enPrototypeMakers.h"
#include "game/drivers/manager/gaIContAIManager.h"
#include "game/drivers/profile/gaIContDriverParams.h"

#include <array>

namespace
{
const std::array<enPrototypeEntry<enAI>, 1> kBehaviours{{
    {gaIContAIManager::kClassName, makePrototype<enAI, gaIContAIManager>},
}};
const std::array<enPrototypeEntry<enParams>, 1> kParams{{
    {gaIContDriverParams::kClassName, makePrototype<enParams, gaIContDriverParams>},
}};
}

void installDriversPrototypes()
{
    enPrototypeMakers::instance().install(
        enLibrary::drivers, [](std::string_view name) { return makeFromTable(kBehaviours, name); },
        [](std::string_view name) { return makeFromTable(kParams, name); });
}
