/*
 * Checks that, once installFrontendPrototypes() has run, the maker registry can build the
 * frontend's behaviours from a class name and the frontend library. The registry is one shared
 * instance, so each test resets it before installing and again at its end. Each name goes through
 * makeBehaviour() and then through create() on the result, and both steps have to arrive at the
 * class that was asked for.
 */
#include "game/frontend/frontendPrototypes.h"

#include "framework/app/enPrototypeMakers.h"

#include <gtest/gtest.h>

TEST(frontendPrototypesTest, TheRootWidgetsScreensAndEffectsAreMadeByNameAndUnbuiltScreensAreNot)
{
    enPrototypeMakers& makers = enPrototypeMakers::instance();
    // Clearing first keeps the result independent of what an earlier test left installed: a failed
    // ASSERT_NE returns from its test before the closing reset is reached.
    makers.reset();
    installFrontendPrototypes();
    for (const char* name : {"gaFrontendAI", "gaFrontendStandardButtonAI", "gaFrontendEnabledButtonAI",
                             "gaFrontendMultistateAI", "gaFrontendXYButtonAI", "gaFrontendArrowAI",
                             "gaFrontendPulserAI", "gaFrontendPopupAI", "gaFrontendTitleAI", "gaFrontendDisablerAI",
                             "gaFrontendButtonUnlockerAI", "gaFrontendBackgroundFaderAI", "gaFrontend2DFaderAI",
                             "gaFrontendImageStreamManagerAI", "gaFrontendCarMoverAI", "gaFrontendCarSpinnerAI",
                             "gaFrontendCupSpinnerAI", "gaFrontendPositionerAI", "gaFEScreenTitleScreenAI",
                             "gaFEScreenMainMenuAI", "gaFEScreenCreditsAI", "gaFEScreenDemoEndAI", "gaFEEffectsMain",
                             "gaFEScreenRaceResultsAI", "gaFEScreenRaceRetryAI", "gaFEScreenReplayTheatreAI",
                             "gaFEScreenTrophyAI", "gaFrontendPauseMenuAI",
                             "gaFEScreenPCControllerSetupAI", "gaFEScreenPCControllerOptionsAI", "gaFEScreenOptionsAI",
                             "gaFEScreenPS2ControllerOptionsAI", "gaFEScreenAudioOptionsAI", "gaFEScreenGameOptionsAI",
                             "gaFEScreenGraphicsMainAI", "gaFEScreenGraphicsOptionsAI", "gaFEScreenLanguageAI",
                             "gaFEScreenPCGraphicsCardSetupAI", "gaFEScreenMultiplayerSelectAI", "gaFEScreenLANOptionsAI",
                             "gaFEScreenInternetOptionsAI", "gaFEScreenNetworkGamesAI", "gaFEScreenNetworkWaitAI",
                             "gaFEScreenNetworkHostAI", "gaFEScreenNetworkOptionsAI"})
    {
        SCOPED_TRACE(name);
        const std::unique_ptr<enAI> made = makers.makeBehaviour(enPrototypeName{name, enLibrary::frontend});
        // Fatal, because the next lines dereference the pointer. It ends the whole test, so names
        // after the first missing one are not tried.
        ASSERT_NE(made, nullptr);
        EXPECT_STREQ(made->getClassName().getText(), name);
        // Checked apart from the made object's own name: a class whose create() built its base or
        // a sibling would pass the line above and fail here.
        EXPECT_STREQ(made->create()->getClassName().getText(), name);
    }
    // An unregistered name has to give null rather than some default behaviour, even though its
    // library is installed.
    EXPECT_EQ(makers.makeBehaviour(enPrototypeName{"gaFEScreenNoSuchScreenAI", enLibrary::frontend}), nullptr);
    makers.reset();
}

TEST(frontendPrototypesTest, TheRaceSetUpScreensAreMadeByName)
{
    enPrototypeMakers& makers = enPrototypeMakers::instance();
    makers.reset();
    installFrontendPrototypes();
    for (const char* name : {"gaFEScreenRaceSelectAI", "gaFEScreenVehicleSelectAI", "gaFEScreenLoadingAI",
                             "gaFEScreenCountryDetailsAI", "gaFEScreenQuickRaceAI", "gaFEScreenQuickModeSelectAI",
                             "gaFEScreenRaceDetailsAI", "gaFEScreenVehicleSetupAI", "gaFEScreenVehicleSetup2AI",
                             "gaFEScreenVehicleSetup3AI", "gaFEScreenVehicleSetup4AI"})
    {
        SCOPED_TRACE(name);
        const std::unique_ptr<enAI> made = makers.makeBehaviour(enPrototypeName{name, enLibrary::frontend});
        ASSERT_NE(made, nullptr);
        // Only the object from create() is compared by name in this test; the made one is just
        // checked for null.
        EXPECT_STREQ(made->create()->getClassName().getText(), name);
    }
    makers.reset();
}

TEST(frontendPrototypesTest, TheGameSelectProgressAndNameScreensAreMadeByName)
{
    enPrototypeMakers& makers = enPrototypeMakers::instance();
    makers.reset();
    installFrontendPrototypes();
    for (const char* name : {"gaFEScreenGameSelectAI", "gaFEScreenKorlanStartAI", "gaFEScreenKorlanLevelAI",
                             "gaFEScreenCupSelectAI", "gaFEScreenChallengeAI", "gaFEScreenProgressAI",
                             "gaFEScreenProgress2AI", "gaFEScreenProgress3AI", "gaFEScreenProgress4AI",
                             "gaFEScreenNameAI"})
    {
        // Puts the class name into the failure message, since the null check alone would not tell
        // which pass of the loop failed.
        SCOPED_TRACE(name);
        const std::unique_ptr<enAI> made = makers.makeBehaviour(enPrototypeName{name, enLibrary::frontend});
        ASSERT_NE(made, nullptr);
        EXPECT_STREQ(made->getClassName().getText(), name);
        EXPECT_STREQ(made->create()->getClassName().getText(), name);
    }
    makers.reset();
}
