/*
 * Checks that installGamePrototypes() fills the maker registry for each library in the table, with
 * one sample class standing for each library: none can be made after the reset, and all can after
 * the install.
 */
#include "game/frontend/gamePrototypes.h"

#include "framework/app/enPrototypeMakers.h"

#include <gtest/gtest.h>

namespace
{

// One class of each library the game installs, made by that library's maker.
constexpr enPrototypeName kOneClassOfEachLibrary[] = {
    {"gaBSPVerifier", enLibrary::collision},    {"gaPhysicsManager", enLibrary::physics},
    {"gaAiSoundManager", enLibrary::media},     {"aiCameraZoom", enLibrary::behaviours},
    {"gaRaceStarterAI", enLibrary::race},       {"gaIContAIManager", enLibrary::drivers},
    {"gaFrontendAI", enLibrary::frontend},      {"gaAiNetworkManager", enLibrary::network},
};

} // namespace

TEST(gamePrototypesTest, EveryLibraryTheGameInstallsMakesItsClasses)
{
    enPrototypeMakers& makers = enPrototypeMakers::instance();
    makers.reset();
    // Shows that the later successes come from the install and not from makers left over. EXPECT
    // rather than ASSERT lets the loop report each name that is made too early.
    for (const enPrototypeName& name : kOneClassOfEachLibrary)
        EXPECT_EQ(makers.makeBehaviour(name), nullptr) << name.name << " is made before the install";
    installGamePrototypes();
    for (const enPrototypeName& name : kOneClassOfEachLibrary)
    {
        SCOPED_TRACE(name.name);
        const std::unique_ptr<enAI> made = makers.makeBehaviour(name);
        ASSERT_NE(made, nullptr);
        EXPECT_STREQ(made->getClassName().getText(), name.name);
    }
    makers.reset();
}
