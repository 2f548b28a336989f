/*
 * Lets the race library's behaviours and parameter sets be made from their class names. Two
 * constant tables pair each class's kClassName with a function that makes an object of that class,
 * and installRacePrototypes hands enPrototypeMakers one lookup for each table. A lookup takes the
 * name it is asked for and passes it with its own table to makeFromTable. A class that is to be
 * available this way needs its header included here and an entry in the table for its base type.
 */
#include "game/race/racePrototypes.h"

#include "framework/app/enPrototypeMakers.h"
#include "game/race/attract/gaAttractModeAI.h"
#include "game/race/cameras/gaCameraManagerAI.h"
#include "game/race/cameras/gaCameraManagerParams.h"
#include "game/race/car/gaBootAICar.h"
#include "game/race/clock/gaRaceTimerAI.h"
#include "game/race/control/gaGameController.h"
#include "game/race/effects/gaAiHayBale.h"
#include "game/race/effects/gaPhysicsImpact.h"
#include "game/race/effects/gaVehicleParticleAI.h"
#include "game/race/finish/gaRaceFinishAI.h"
#include "game/race/finish/gaRaceFinishAreaAI.h"
#include "game/race/progress/gaRaceLineAI.h"
#include "game/race/resets/gaVehicleResetManager.h"
#include "game/race/splits/gaRacePaceNoteAI.h"
#include "game/race/splits/gaRacePostFirstSplitTimeAI.h"
#include "game/race/splits/gaRaceSplitTimeAI.h"
#include "game/race/start/gaRaceStartCountdownAI.h"
#include "game/race/start/gaRaceStarterAI.h"
#include "game/race/editing/EditControllergaRacePaceNoteAI.h"
#include "game/race/editing/EditControllergaRacePostFirstSplitTimeAI.h"
#include "game/race/editing/EditControllergaRaceSplitTimeAI.h"
#include "game/race/testers/gaTestSwitchesAi.h"
#include "game/race/testers/gaTestTexturesAi.h"
#include "game/race/tuning/gaGeneralGrapher.h"
#include "game/race/tuning/gaJoySteerResponseGrapher.h"
#include "game/race/tuning/gaLateralStiffnessGrapher.h"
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
#include "game/race/sky/gaAiCloudScroller.h"
#include "game/race/sky/gaAiCloudSetUp.h"

#include <array>

namespace
{
// kClassName is read from Derived, so the class must be complete here; a forward declaration is
// not enough. For gaRaceLineAI the entry pairs the name "gaRaceLineAI" with the makePrototype
// instance for enAI and gaRaceLineAI.
template <class Derived>
constexpr enPrototypeEntry<enAI> behaviour()
{
    return {Derived::kClassName, &makePrototype<enAI, Derived>};
}

// Kept apart from behaviour() because the base class is part of the entry's type: the two kinds
// cannot share one table.
template <class Derived>
constexpr enPrototypeEntry<enParams> params()
{
    return {Derived::kClassName, &makePrototype<enParams, Derived>};
}

// The array's size is deduced from the list, so a new behaviour needs one more line here and no
// count to keep in step. The entries must all be of the one type behaviour() returns; a params()
// entry among them would not compile.
const std::array kBehaviours = {
    // Race start and rules
    behaviour<gaRaceStarterAI>(),
    behaviour<gaRaceStartCountdownAI>(),
    behaviour<gaGameController>(),
    behaviour<gaAttractModeAI>(),
    behaviour<gaRaceLineAI>(),
    behaviour<gaRaceTimerAI>(),
    behaviour<gaRaceSplitTimeAI>(),
    behaviour<gaRacePostFirstSplitTimeAI>(),
    behaviour<gaRacePaceNoteAI>(),
    behaviour<gaRaceFinishAreaAI>(),
    behaviour<gaRaceFinishAI>(),
    behaviour<gaVehicleResetManager>(),
    // Car effects and cameras
    behaviour<gaPhysicsImpact>(),
    behaviour<gaCameraManagerAI>(),
    behaviour<gaBootAICar>(),
    behaviour<gaVehicleParticleAI>(),
    behaviour<gaAiHayBale>(),
    // The sky
    behaviour<gaAiCloudScroller>(),
    behaviour<gaAiCloudSetUp>(),
    // The HUD, in the game list's order
    behaviour<gaHudAiGameTimer>(),
    behaviour<gaHudTimeDiffsAi>(),
    behaviour<gaHudRankAi>(),
    behaviour<gaHudAiGearCounter>(),
    behaviour<gaHudAiPaceNotes>(),
    behaviour<gaHudAiSpeedCounter>(),
    behaviour<gaHudAiSpeedText>(),
    behaviour<gaHudAiSpeedDial>(),
    behaviour<gaHudAiSpeedNeedle>(),
    behaviour<gaHudAIGPSOrientedEntity>(),
    behaviour<gaHudAiGPSNeedle>(),
    behaviour<gaHudAiWrongWay>(),
    behaviour<gaHudAiOffCourse>(),
    behaviour<gaHudResetAi>(),
    behaviour<gaHudFailedAi>(),
    behaviour<gaHudContinueAi>(),
    behaviour<gaHudAiSplitTime>(),
    behaviour<gaHudAiRecordTime>(),
    behaviour<gaHudAiCheckPoint>(),
    behaviour<gaHudAiRaceProgressBar>(),
    behaviour<gaHudAiRaceProgress>(),
    behaviour<gaHudAiRaceComplete>(),
    behaviour<gaHudLoader>(),
    behaviour<gaHudAiCarDamage>(),
    // Tuning, testing and editing tools
    behaviour<gaLateralStiffnessGrapher>(),
    behaviour<gaGeneralGrapher>(),
    behaviour<gaJoySteerResponseGrapher>(),
    behaviour<EditControllergaRacePaceNoteAI>(),
    behaviour<EditControllergaRaceSplitTimeAI>(),
    behaviour<EditControllergaRacePostFirstSplitTimeAI>(),
    behaviour<gaTestSwitchesAi>(),
    behaviour<gaTestTexturesAi>(),
};
// A single entry is enough for the deduction, but an empty list would not compile, so the last
// entry cannot simply be taken out.
const std::array kParams = {
    params<gaCameraManagerParams>(),
};
}

void installRacePrototypes()
{
    // The lambdas capture nothing: the tables live at namespace scope, so the lookups stay valid
    // after this function has returned. The order of the arguments matters, the behaviours first
    // and the parameter sets second.
    enPrototypeMakers::instance().install(
        enLibrary::race, [](std::string_view name) { return makeFromTable(kBehaviours, name); },
        [](std::string_view name) { return makeFromTable(kParams, name); });
}
