#include "game/race/racePrototypes.h"

#include "framework/app/enPrototypeMakers.h"
#include "game/race/cameras/gaCameraManagerAI.h"
#include "game/race/cameras/gaCameraManagerParams.h"
#include "game/race/car/gaBootAICar.h"
#include "game/race/effects/gaAiHayBale.h"
#include "game/race/effects/gaPhysicsImpact.h"
#include "game/race/effects/gaVehicleParticleAI.h"
#include "game/race/editing/EditControllergaRacePaceNoteAI.h"
#include "game/race/editing/EditControllergaRacePostFirstSplitTimeAI.h"
#include "game/race/editing/EditControllergaRaceSplitTimeAI.h"
#include "game/race/testers/gaTestSwitchesAi.h"
#include "game/race/testers/gaTestTexturesAi.h"
#include "game/race/tuning/gaGeneralGrapher.h"
#include "game/race/tuning/gaJoySteerResponseGrapher.h"
#include "game/race/tuning/gaLateralStiffnessGrapher.h"

#include <array>

namespace
{
const std::array<enPrototypeEntry<enAI>, 13> kBehaviours{{
    {gaPhysicsImpact::kClassName, &makePrototype<enAI, gaPhysicsImpact>},
    {gaCameraManagerAI::kClassName, &makePrototype<enAI, gaCameraManagerAI>},
    {gaBootAICar::kClassName, &makePrototype<enAI, gaBootAICar>},
    {gaVehicleParticleAI::kClassName, &makePrototype<enAI, gaVehicleParticleAI>},
    {gaAiHayBale::kClassName, &makePrototype<enAI, gaAiHayBale>},
    {gaLateralStiffnessGrapher::kClassName, &makePrototype<enAI, gaLateralStiffnessGrapher>},
    {gaGeneralGrapher::kClassName, &makePrototype<enAI, gaGeneralGrapher>},
    {gaJoySteerResponseGrapher::kClassName, &makePrototype<enAI, gaJoySteerResponseGrapher>},
    {EditControllergaRacePaceNoteAI::kClassName, &makePrototype<enAI, EditControllergaRacePaceNoteAI>},
    {EditControllergaRaceSplitTimeAI::kClassName, &makePrototype<enAI, EditControllergaRaceSplitTimeAI>},
    {EditControllergaRacePostFirstSplitTimeAI::kClassName,
     &makePrototype<enAI, EditControllergaRacePostFirstSplitTimeAI>},
    {gaTestSwitchesAi::kClassName, &makePrototype<enAI, gaTestSwitchesAi>},
    {gaTestTexturesAi::kClassName, &makePrototype<enAI, gaTestTexturesAi>},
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
