/*
 * Checks which names the prototype makers can turn into objects once the race prototypes are
 * installed. Behaviours are made by name and cloned through create, a second group of names has to
 * yield null, and one parameter class goes through its own maker. The makers are a shared
 * instance, so the test resets them before and after.
 */
#include "game/race/racePrototypes.h"

#include "framework/app/enPrototypeMakers.h"
#include "framework/entities/enAI.h"

#include <gtest/gtest.h>

namespace
{
TEST(racePrototypesTest, TheRaceBehavioursPlacedByEggsAreMadeByName)
{
    enPrototypeMakers& makers = enPrototypeMakers::instance();
    // Clears earlier registrations, so a name found below was registered by the install call that
    // follows.
    makers.reset();
    installRacePrototypes();
    for (const char* name : {"gaRaceStarterAI", "gaRaceStartCountdownAI", "gaGameController", "gaAttractModeAI",
                             "gaRaceLineAI", "gaRaceTimerAI", "gaRaceSplitTimeAI", "gaRacePostFirstSplitTimeAI",
                             "gaRacePaceNoteAI", "gaRaceFinishAreaAI", "gaRaceFinishAI", "gaVehicleResetManager",
                             "gaPhysicsImpact", "gaCameraManagerAI", "gaBootAICar", "gaVehicleParticleAI",
                             "gaAiHayBale", "gaAiCloudScroller", "gaAiCloudSetUp", "gaLateralStiffnessGrapher", "gaGeneralGrapher",
                             "gaJoySteerResponseGrapher", "EditControllergaRacePaceNoteAI",
                             "EditControllergaRaceSplitTimeAI", "EditControllergaRacePostFirstSplitTimeAI",
                             "gaTestSwitchesAi", "gaTestTexturesAi",
                             // The HUD
                             "gaHudAiGameTimer", "gaHudTimeDiffsAi", "gaHudRankAi", "gaHudAiGearCounter",
                             "gaHudAiPaceNotes", "gaHudAiSpeedCounter", "gaHudAiSpeedText", "gaHudAiSpeedDial",
                             "gaHudAiSpeedNeedle", "gaHudAIGPSOrientedEntity", "gaHudAiGPSNeedle", "gaHudAiWrongWay",
                             "gaHudAiOffCourse", "gaHudResetAi", "gaHudFailedAi", "gaHudContinueAi",
                             "gaHudAiSplitTime", "gaHudAiRecordTime", "gaHudAiCheckPoint", "gaHudAiRaceProgressBar",
                             "gaHudAiRaceProgress", "gaHudAiRaceComplete", "gaHudLoader", "gaHudAiCarDamage"})
    {
        // Adds the current name to any failure message inside the loop.
        SCOPED_TRACE(name);
        const std::unique_ptr<enAI> made = makers.makeBehaviour(enPrototypeName{name, enLibrary::race});
        // A null result ends the whole test here, since the checks below dereference it.
        ASSERT_NE(made, nullptr);
        EXPECT_STREQ(made->getClassName().getText(), name);
        // The clone has to report the same name, which catches a create that builds another class.
        EXPECT_STREQ(made->create()->getClassName().getText(), name);
    }
    // These names must stay unregistered in the race library: a null result is the expected
    // outcome.
    for (const char* name : {"gaRaceNetworkStarterAI", "gaTransitionAI"})
        EXPECT_EQ(makers.makeBehaviour(enPrototypeName{name, enLibrary::race}), nullptr) << name << " is made by code";
    for (const char* name : {"gaSFXCoordinator", "gaSFXTyreTracks", "gaSFXBrakeLights"})
        EXPECT_EQ(makers.makeBehaviour(enPrototypeName{name, enLibrary::race}), nullptr) << name << " is made by the car boot";
    const std::unique_ptr<enParams> params = makers.makeParams(enPrototypeName{"gaCameraManagerParams", enLibrary::race});
    ASSERT_NE(params, nullptr);
    EXPECT_STREQ(params->getClassName().getText(), "gaCameraManagerParams");
    // Leaves no race registrations behind for tests that run later in the same process.
    makers.reset();
}
}
