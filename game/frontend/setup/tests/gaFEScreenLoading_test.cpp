// The loading screen and the country details screen that passes on to it.

#include "game/frontend/setup/gaFEScreenCountryDetailsAI.h"
#include "game/frontend/setup/gaFEScreenLoadingAI.h"

#include "game/frontend/setup/tests/gaFrontendSetupScreenTest.h"
#include "game/race/data/gaFrontendSettings.h"

#include <gtest/gtest.h>

// Checks the loading screen's timing and the country details screen that leads into it. The tests
// drive the screens by hand with start and step and read the results from the broker and the
// settings. The loading screen counts its starts across its instances, so the count is reset both
// before and after a test; otherwise the result of a start would depend on how many starts earlier
// tests had made. The base set-up runs first and the base tear-down last.
class gaFEScreenLoadingTest : public gaFrontendSetupScreenTest
{
protected:
    void SetUp() override
    {
        gaFrontendSetupScreenTest::SetUp();
        gaFEScreenLoadingAI::resetStartCountForTests();
    }
    void TearDown() override
    {
        gaFEScreenLoadingAI::resetStartCountForTests();
        gaFrontendSetupScreenTest::TearDown();
    }
};

TEST_F(gaFEScreenLoadingTest, TheRaceDataIsAskedForOnceInTheFourthUpdateWhateverIsPressed)
{
    gaFEScreenLoadingAI ai;
    ai.start(*screen);
    const std::int32_t events[] = {Controller::kEventSelect, Controller::kEventNone, Controller::kEventBack,
                                   Controller::kEventSelect, Controller::kEventBack, Controller::kEventNone};
    for (int update = 1; update <= 6; ++update)
    {
        SCOPED_TRACE(update);
        // Put back to false before each step, so a true value afterwards was written by this very
        // update: true in update 4, and not written again in updates 5 and 6.
        broker.setBool(enName("Frontend/OutputRaceData"), false);
        step(ai, events[update - 1]);
        EXPECT_EQ(ai.getFrames(), update);
        EXPECT_EQ(gaFrontendSettings::instance().getOutputRaceData(), update == 4);
        EXPECT_EQ(ai.hasFired(), update >= 4);
    }
    EXPECT_EQ(waitingLoads(), 0u) << "select and back never change the screen";
}

TEST_F(gaFEScreenLoadingTest, EverySecondStartSetsTheStarter)
{
    for (int start = 1; start <= 4; ++start)
    {
        SCOPED_TRACE(start);
        // Cleared before each start, so the 1 expected after starts 2 and 4 is not left over from
        // an earlier round.
        broker.setInt(enName("Race/Starter"), 0);
        // A new object in each round shows that the count outlives the screen instance.
        gaFEScreenLoadingAI ai;
        ai.start(*screen);
        EXPECT_EQ(intOf("Race/Starter"), start % 2 == 0 ? 1 : 0);
        EXPECT_EQ(gaFEScreenLoadingAI::startCount(), start);
    }
}

TEST_F(gaFEScreenLoadingTest, TheCountryTextsAreWrittenAndTheLoadingScreenFollowsAtOnce)
{
    gaFrontendSettings::instance().setCountryID(4);
    gaFEScreenCountryDetailsAI ai;
    ai.start(*screen);
    EXPECT_EQ(stringOf("Frontend/CountryDetails/DescriptionText"), localText(59, 4));
    // The two texts count differently: country 4 takes description variant 4 but name variant 5,
    // one higher than its id.
    EXPECT_EQ(stringOf("Frontend/CountryDetails/CountryText"), localText(31, 5));
    EXPECT_EQ(changeOf(ai), sceneOf(10));
}

// The country's lines stand on the loading screen that follows its details,
// and are gone before any later race's loading screen.
TEST_F(gaFEScreenLoadingTest, TheCountryTextsLastUntilTheRaceIsAskedFor)
{
    gaFrontendSettings::instance().setCountryID(2);
    gaFEScreenCountryDetailsAI details;
    details.start(*screen);
    gaFEScreenLoadingAI ai;
    ai.start(*screen);
    // The texts are checked before the step, so they must still stand after three updates; the
    // fourth step, which asks for the race, is the one that clears them.
    for (int update = 1; update <= 4; ++update)
    {
        SCOPED_TRACE(update);
        EXPECT_EQ(stringOf("Frontend/CountryDetails/CountryText"), localText(31, 3));
        EXPECT_EQ(stringOf("Frontend/CountryDetails/DescriptionText"), localText(59, 2));
        step(ai, Controller::kEventNone);
    }
    EXPECT_TRUE(ai.hasFired());
    EXPECT_EQ(stringOf("Frontend/CountryDetails/CountryText"), "");
    EXPECT_EQ(stringOf("Frontend/CountryDetails/DescriptionText"), "");
}
