#include "game/race/racePrototypes.h"

#include "framework/app/enPrototypeMakers.h"
#include "game/race/cameras/gaCameraManagerAI.h"
#include "game/race/cameras/gaCameraManagerParams.h"
#include "game/race/car/gaBootAICar.h"
#include "game/race/effects/gaAiHayBale.h"
#include "game/race/effects/gaPhysicsImpact.h"
#include "game/race/effects/gaVehicleParticleAI.h"
#include "game/race/hud/gaHudAIGPSOrientedEntity.h"
#include "game/race/hud/gaHudAiCarDamage.h"
#include "game/race/hud/gaHudAiGPSNeedle.h"
#include "game/race/hud/gaHudAiGearCounter.h"
#include "game/race/hud/gaHudAiSpeedCounter.h"
#include "game/race/hud/gaHudAiSpeedDial.h"
#include "game/race/hud/gaHudAiSpeedNeedle.h"
#include "game/race/hud/gaHudAiSpeedText.h"
#include "game/race/hud/gaHudLoader.h"

#include <array>

namespace
{
const std::array<enPrototypeEntry<enAI>, 14> kBehaviours{{
    {gaPhysicsImpact::kClassName, &makePrototype<enAI, gaPhysicsImpact>},
    {gaCameraManagerAI::kClassName, &makePrototype<enAI, gaCameraManagerAI>},
    {gaBootAICar::kClassName, &makePrototype<enAI, gaBootAICar>},
    {gaVehicleParticleAI::kClassName, &makePrototype<enAI, gaVehicleParticleAI>},
    {gaAiHayBale::kClassName, &makePrototype<enAI, gaAiHayBale>},
    // The HUD, in the game list's order
    {gaHudAiGearCounter::kClassName, &makePrototype<enAI, gaHudAiGearCounter>},
    {gaHudAiSpeedCounter::kClassName, &makePrototype<enAI, gaHudAiSpeedCounter>},
    {gaHudAiSpeedText::kClassName, &makePrototype<enAI, gaHudAiSpeedText>},
    {gaHudAiSpeedDial::kClassName, &makePrototype<enAI, gaHudAiSpeedDial>},
    {gaHudAiSpeedNeedle::kClassName, &makePrototype<enAI, gaHudAiSpeedNeedle>},
    {gaHudAIGPSOrientedEntity::kClassName, &makePrototype<enAI, gaHudAIGPSOrientedEntity>},
    {gaHudAiGPSNeedle::kClassName, &makePrototype<enAI, gaHudAiGPSNeedle>},
    {gaHudLoader::kClassName, &makePrototype<enAI, gaHudLoader>},
    {gaHudAiCarDamage::kClassName, &makePrototype<enAI, gaHudAiCarDamage>},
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
