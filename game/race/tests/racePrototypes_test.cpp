#include "game/race/racePrototypes.h"

#include "framework/app/enPrototypeMakers.h"
#include "framework/entities/enAI.h"

#include <gtest/gtest.h>

TEST(racePrototypesTest, TheRaceBehavioursPlacedByEggsAreMadeByName)
{
    enPrototypeMakers::instance().reset();
    installRacePrototypes();
    for (const char* name : {"gaRaceStarterAI", "gaRaceStartCountdownAI", "gaGameController", "gaAttractModeAI"})
    {
        SCOPED_TRACE(name);
        std::unique_ptr<enAI> made =
            enPrototypeMakers::instance().makeBehaviour(enPrototypeName{name, enLibrary::race});
        ASSERT_NE(made, nullptr);
        EXPECT_STREQ(made->getClassName().getText(), name);
        EXPECT_STREQ(made->create()->getClassName().getText(), name);
    }
    for (const char* name : {"gaRaceNetworkStarterAI", "gaTransitionAI"})
        EXPECT_EQ(enPrototypeMakers::instance().makeBehaviour(enPrototypeName{name, enLibrary::race}), nullptr)
            << name << " is made by code";
    enPrototypeMakers::instance().reset();
}
