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
#include "game/race/hud/gaHudTimeDiffsAi.h"
#include "game/race/hud/gaHudRankAi.h"
#include "game/race/hud/gaHudAiRaceProgressBar.h"
#include "game/race/hud/gaHudAiRaceProgress.h"
#include "game/race/hud/gaHudAiGameTimer.h"
#include "game/race/hud/gaHudAiPaceNotes.h"
#include "game/race/hud/gaHudAiWrongWay.h"
#include "game/race/hud/gaHudAiOffCourse.h"
#include "game/race/hud/gaHudResetAi.h"
#include "game/race/hud/gaHudFailedAi.h"
#include "game/race/hud/gaHudContinueAi.h"
#include "game/race/hud/gaHudAiSplitTime.h"
#include "game/race/hud/gaHudAiRecordTime.h"
#include "game/race/hud/gaHudAiCheckPoint.h"
#include "game/race/hud/gaHudAiRaceComplete.h"

#include <array>

namespace
{
const std::array<enPrototypeEntry<enAI>, 29> kBehaviours{{
    {gaPhysicsImpact::kClassName, &makePrototype<enAI, gaPhysicsImpact>},
    {gaCameraManagerAI::kClassName, &makePrototype<enAI, gaCameraManagerAI>},
    {gaBootAICar::kClassName, &makePrototype<enAI, gaBootAICar>},
    {gaVehicleParticleAI::kClassName, &makePrototype<enAI, gaVehicleParticleAI>},
    {gaAiHayBale::kClassName, &makePrototype<enAI, gaAiHayBale>},
    // The HUD, in the game list's order
    {gaHudAiGameTimer::kClassName, &makePrototype<enAI, gaHudAiGameTimer>},
    {gaHudTimeDiffsAi::kClassName, &makePrototype<enAI, gaHudTimeDiffsAi>},
    {gaHudRankAi::kClassName, &makePrototype<enAI, gaHudRankAi>},
    {gaHudAiGearCounter::kClassName, &makePrototype<enAI, gaHudAiGearCounter>},
    {gaHudAiPaceNotes::kClassName, &makePrototype<enAI, gaHudAiPaceNotes>},
    {gaHudAiSpeedCounter::kClassName, &makePrototype<enAI, gaHudAiSpeedCounter>},
    {gaHudAiSpeedText::kClassName, &makePrototype<enAI, gaHudAiSpeedText>},
    {gaHudAiSpeedDial::kClassName, &makePrototype<enAI, gaHudAiSpeedDial>},
    {gaHudAiSpeedNeedle::kClassName, &makePrototype<enAI, gaHudAiSpeedNeedle>},
    {gaHudAIGPSOrientedEntity::kClassName, &makePrototype<enAI, gaHudAIGPSOrientedEntity>},
    {gaHudAiGPSNeedle::kClassName, &makePrototype<enAI, gaHudAiGPSNeedle>},
    {gaHudAiWrongWay::kClassName, &makePrototype<enAI, gaHudAiWrongWay>},
    {gaHudAiOffCourse::kClassName, &makePrototype<enAI, gaHudAiOffCourse>},
    {gaHudResetAi::kClassName, &makePrototype<enAI, gaHudResetAi>},
    {gaHudFailedAi::kClassName, &makePrototype<enAI, gaHudFailedAi>},
    {gaHudContinueAi::kClassName, &makePrototype<enAI, gaHudContinueAi>},
    {gaHudAiSplitTime::kClassName, &makePrototype<enAI, gaHudAiSplitTime>},
    {gaHudAiRecordTime::kClassName, &makePrototype<enAI, gaHudAiRecordTime>},
    {gaHudAiCheckPoint::kClassName, &makePrototype<enAI, gaHudAiCheckPoint>},
    {gaHudAiRaceProgressBar::kClassName, &makePrototype<enAI, gaHudAiRaceProgressBar>},
    {gaHudAiRaceProgress::kClassName, &makePrototype<enAI, gaHudAiRaceProgress>},
    {gaHudAiRaceComplete::kClassName, &makePrototype<enAI, gaHudAiRaceComplete>},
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
