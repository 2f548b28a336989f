#include "game/race/racePrototypes.h"

#include "framework/app/enPrototypeMakers.h"

#include <gtest/gtest.h>

namespace
{
TEST(racePrototypesTest, TheCarAndCameraClassesAreMadeByNameAndTheEffectHelpersAreNot)
{
    enPrototypeMakers& makers = enPrototypeMakers::instance();
    makers.reset();
    installRacePrototypes();
    for (const char* name : {"gaPhysicsImpact", "gaCameraManagerAI", "gaBootAICar", "gaVehicleParticleAI", "gaAiHayBale"})
    {
        SCOPED_TRACE(name);
        const std::unique_ptr<enAI> made = makers.makeBehaviour(enPrototypeName{name, enLibrary::race});
        ASSERT_NE(made, nullptr);
        EXPECT_STREQ(made->getClassName().getText(), name);
    }
    for (const char* name : {"gaHudAiGameTimer", "gaHudTimeDiffsAi", "gaHudRankAi", "gaHudAiGearCounter",
             "gaHudAiPaceNotes", "gaHudAiSpeedCounter", "gaHudAiSpeedText", "gaHudAiSpeedDial", "gaHudAiSpeedNeedle",
             "gaHudAIGPSOrientedEntity", "gaHudAiGPSNeedle", "gaHudAiWrongWay", "gaHudAiOffCourse", "gaHudResetAi",
             "gaHudFailedAi", "gaHudContinueAi", "gaHudAiSplitTime", "gaHudAiRecordTime", "gaHudAiCheckPoint",
             "gaHudAiRaceProgressBar", "gaHudAiRaceProgress", "gaHudAiRaceComplete", "gaHudLoader", "gaHudAiCarDamage"})
    {
        SCOPED_TRACE(name);
        const std::unique_ptr<enAI> made = makers.makeBehaviour(enPrototypeName{name, enLibrary::race});
        ASSERT_NE(made, nullptr);
        EXPECT_STREQ(made->getClassName().getText(), name);
        EXPECT_STREQ(made->create()->getClassName().getText(), name);
    }
    for (const char* name : {"gaSFXCoordinator", "gaSFXTyreTracks", "gaSFXBrakeLights"})
    {
        SCOPED_TRACE(name);
        EXPECT_EQ(makers.makeBehaviour(enPrototypeName{name, enLibrary::race}), nullptr) << "made by the car boot";
    }
    const std::unique_ptr<enParams> params = makers.makeParams(enPrototypeName{"gaCameraManagerParams", enLibrary::race});
    ASSERT_NE(params, nullptr);
    EXPECT_STREQ(params->getClassName().getText(), "gaCameraManagerParams");
    makers.reset();
}
}
