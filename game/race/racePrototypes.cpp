#include "game/race/racePrototypes.h"

#include "framework/app/enPrototypeMakers.h"
#include "game/race/cameras/gaCameraManagerAI.h"
#include "game/race/cameras/gaCameraManagerParams.h"
#include "game/race/car/gaBootAICar.h"
#include "game/race/effects/gaAiHayBale.h"
#include "game/race/effects/gaPhysicsImpact.h"
#include "game/race/effects/gaVehicleParticleAI.h"

#include <array>

namespace
{
const std::array<enPrototypeEntry<enAI>, 5> kBehaviours{{
    {gaPhysicsImpact::kClassName, &makePrototype<enAI, gaPhysicsImpact>},
    {gaCameraManagerAI::kClassName, &makePrototype<enAI, gaCameraManagerAI>},
    {gaBootAICar::kClassName, &makePrototype<enAI, gaBootAICar>},
    {gaVehicleParticleAI::kClassName, &makePrototype<enAI, gaVehicleParticleAI>},
    {gaAiHayBale::kClassName, &makePrototype<enAI, gaAiHayBale>},
}};
const std::array<enPrototypeEntry<enParams>, 1> kParams{{
    {gaCameraManagerParams::kClassName, &makePrototype<enParams, gaCameraManagerParams>},
}};
}

void installRacePrototypes()
{
    enPrototypeMakers::instance().install(
        enLibrary::race, [](std::string_view name) { return makeFromTable(kBehaviours, name); },
        [](std::string_view name) { return makeFromTable(kParams, name); });
}
