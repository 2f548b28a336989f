// The challenge select: which challenges are listed and where it starts,
// stepping onto the first locked one but not past it, what the highlighted
// one shows, and the race it sets up.

#include "game/frontend/gameselect/gaFEScreenChallengeAI.h"

#include "game/frontend/setup/tests/gaFrontendSetupScreenTest.h"
#include "game/race/data/gaFrontendSettings.h"
#include "game/race/data/gaProgress.h"
#include "game/race/data/gaRaceData.h"
#include "game/race/hud/gaHudWidget.h"
#include "game/race/modes/gaChallengeMode.h"
#include "game/race/player/gaPlayerState.h"

#include <gtest/gtest.h>

// Progress is a singleton, so wins and cheats would carry over between tests; the fixture clears
// it on both sides of each one.
class gaFEScreenChallengeTest : public gaFrontendSetupScreenTest
{
protected:
    void SetUp() override
    {
        gaFrontendSetupScreenTest::SetUp();
        progress.resetAll();
    }
    void TearDown() override
    {
        progress.resetAll();
        gaFrontendSetupScreenTest::TearDown();
    }

    // A missing list and an empty one both come back as an empty vector, and an entry with null
    // text as an empty string, so comparisons never touch a null pointer.
    std::vector<std::string> listed()
    {
        std::vector<std::string> names;
        if (const enStringList* list = broker.getStringList(enName("Frontend/Challenge/ChallengeList")))
        {
            for (const enString& name : *list)
                names.emplace_back(name.getText() ? name.getText() : "");
        }
        return names;
    }
    // Builds the expected names from text group 39, where challenge n has id 10 + n: a count of 2
    // gives texts 10 and 11.
    static std::vector<std::string> challengeNames(std::int32_t count)
    {
        std::vector<std::string> names;
        for (std::int32_t n = 0; n < count; ++n)
            names.push_back(localText(39, 10 + n));
        return names;
    }

    gaProgress& progress = gaProgress::instance();
    // Built before the test body runs, yet tests may still set progress first, because the screen
    // reads it at its start.
    gaFEScreenChallengeAI ai;
};

// With no wins, challenge 0 is open and challenge 1 is listed as the locked one, so the right
// arrow shows at first and the left one does not.
TEST_F(gaFEScreenChallengeTest, WithNoneWonTheFirstTwoAreListedAndTheSecondShowsLocked)
{
    open(ai);
    EXPECT_EQ(listed(), challengeNames(2));
    EXPECT_EQ(ai.getCurrent(), 0);
    EXPECT_EQ(intOf("Frontend/Challenge/Challenge"), 0);
    EXPECT_TRUE(boolOf("Frontend/Challenge/ChallengeOpened"));
    EXPECT_EQ(intOf("Frontend/Challenge/ChallengeLeftArrow"), 0);
    EXPECT_EQ(intOf("Frontend/Challenge/ChallengeRightArrow"), 1);
    EXPECT_EQ(stringOf("Frontend/Challenge/UnlockText1"), "");
    EXPECT_EQ(stringOf("Frontend/Challenge/VersusText"), localText(39, 9));

    // Moving onto the locked challenge swaps the texts: the two unlock lines appear and the versus
    // line empties, the reverse of the open challenge.
    step(ai, Controller::kEventRight);
    EXPECT_EQ(ai.getCurrent(), 1);
    EXPECT_FALSE(boolOf("Frontend/Challenge/ChallengeOpened"));
    EXPECT_EQ(stringOf("Frontend/Challenge/UnlockText1"), localText(39, 6));
    EXPECT_EQ(stringOf("Frontend/Challenge/UnlockText2"), localText(39, 7));
    EXPECT_EQ(stringOf("Frontend/Challenge/VersusText"), "");
    EXPECT_EQ(intOf("Frontend/Challenge/ChallengeRightArrow"), 0);
    EXPECT_EQ(intOf("Frontend/Challenge/ChallengeLeftArrow"), 1);
    EXPECT_EQ(takeSounds(), std::vector<std::string>{"Frontend/Browse"});

    // The sounds were taken after the previous step, so the empty result below belongs to this
    // refused move alone.
    step(ai, Controller::kEventRight);
    EXPECT_EQ(ai.getCurrent(), 1) << "not past the first locked challenge";
    EXPECT_TRUE(takeSounds().empty());
    step(ai, Controller::kEventLeft);
    EXPECT_EQ(ai.getCurrent(), 0);
}

// The start is the highest opened challenge: a win on 0 opens 1, wins on 0 to 2 open 3, and either
// cheat starts on 10 although nothing is won. With a win on 9 alone two names are listed but the
// current one is 10, so the current value is a challenge number and not a position in the list.
TEST_F(gaFEScreenChallengeTest, TheListReachesOnePastTheLastWinAndStartsOnTheFirstNotWon)
{
    const struct
    {
        std::vector<std::int32_t> won; // challenges from 0
        std::int32_t cheat;            // -1 none
        std::int32_t listedCount;
        std::int32_t current;
        std::int32_t rightArrow;
    } cases[] = {{{0}, -1, 3, 1, 1},
                 {{0, 1, 2}, -1, 5, 3, 1},
                 {{9}, -1, 2, 10, 0},
                 {{}, gaProgress::kUnlockAll, 11, 10, 0},
                 {{}, gaProgress::kUnlockChallenges, 11, 10, 0}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.listedCount << " " << c.current);
        progress.resetAll();
        // Challenge n keeps its status at index 94 + n, so challenge 9 is stored at 103.
        for (const std::int32_t challenge : c.won)
            progress.setWinStatus(94 + challenge, 1);
        if (c.cheat >= 0)
            progress.setCheats(c.cheat, true);
        gaFEScreenChallengeAI screenAI;
        screenAI.start(*screen);
        EXPECT_EQ(static_cast<std::int32_t>(listed().size()), c.listedCount);
        EXPECT_EQ(screenAI.getCurrent(), c.current);
        EXPECT_TRUE(boolOf("Frontend/Challenge/ChallengeOpened"));
        EXPECT_EQ(intOf("Frontend/Challenge/ChallengeRightArrow"), c.rightArrow);
    }
}

// Only status 1 counts as a win. A stored 2 is still published as a number, but it gives no status
// word and leaves challenge 1 locked.
TEST_F(gaFEScreenChallengeTest, AChallengeRacedAndLostIsNoWin)
{
    progress.setWinStatus(94, 2);
    ai.start(*screen);
    EXPECT_EQ(listed(), challengeNames(2));
    EXPECT_EQ(intOf("Frontend/Challenge/ChallengeStatus"), 2);
    EXPECT_EQ(stringOf("Frontend/Challenge/StatusText"), "") << "taken part is no win";
    EXPECT_FALSE(gaFEScreenChallengeAI::isOpen(1));
    progress.setWinStatus(94, 1);
    gaFEScreenChallengeAI won;
    won.start(*screen);
    // With challenge 0 won the new screen starts on challenge 1, so one step left is needed to see
    // the status text of the won one.
    step(won, Controller::kEventLeft);
    EXPECT_EQ(stringOf("Frontend/Challenge/StatusText"), localText(39, 8));
}

// Challenge 0 is race 25 and challenge 1 is race 26; the same race id finds both the record with
// the cars and the best time.
TEST_F(gaFEScreenChallengeTest, TheHighlightedChallengeShowsItsCarsTimesAndLogo)
{
    gaRaceTableEntry record;
    record.playerCar = 2;
    record.opponentCar = 5;
    gaPlayerState::instance().setRaceEntry(25, record);
    // 75.5 seconds is 1 minute, 15 seconds and 50 hundredths, hence the expected "01:15:50".
    progress.setBestTimes(25, 75.5f);
    ai.start(*screen);
    const gaChallengeMode& mode = gaChallengeMode::instance();
    EXPECT_EQ(intOf("Frontend/Challenge/Logo"), mode.logoImage(0));
    EXPECT_EQ(intOf("Frontend/Challenge/PlayerCar"), 2);
    EXPECT_EQ(intOf("Frontend/Challenge/OpponentCar"), 5);
    EXPECT_EQ(stringOf("Frontend/Challenge/Car1Text"), localText(53, 2));
    EXPECT_EQ(stringOf("Frontend/Challenge/Car2Text"), localText(53, 5));
    EXPECT_EQ(stringOf("Frontend/Challenge/TimeToBeat"), localText(39, 5) + "--:--:--")
        << "the first challenge's 600 s is no time to beat";
    EXPECT_EQ(stringOf("Frontend/Challenge/BestTime"), "01:15:50");
    EXPECT_EQ(stringOf("Frontend/Challenge/StatusText"), "") << "not tried: no status word, not a 0";

    step(ai, Controller::kEventNone);
    step(ai, Controller::kEventRight);
    EXPECT_EQ(stringOf("Frontend/Challenge/BestTime"), "--:--:--") << "never raced: no time, not the store's 600 s";
    // 09:10:00 stands for 550 seconds, below the 600 that is shown as dashes.
    EXPECT_EQ(stringOf("Frontend/Challenge/TimeToBeat"), localText(39, 5) + "09:10:00");
    EXPECT_EQ(intOf("Frontend/Challenge/PlayerCar"), -1) << "a record without cars";
    EXPECT_EQ(stringOf("Frontend/Challenge/Car1Text"), "");
}

// Winning challenge 0 makes the screen start on challenge 1, which is race 26; the second pass
// steps left to race 25. The two records have no car in common, so taking the wrong record or
// swapping player and opponent would fail.
TEST_F(gaFEScreenChallengeTest, SelectSetsTheRaceUpWithTheRecordsCarsAndOpensTheLoadingScreen)
{
    // The settings are shared between tests, so the single-player case is set explicitly.
    gaFrontendSettings::instance().setSplitScreen(false);
    progress.setWinStatus(94, 1);
    for (const auto& [race, cars] : {std::pair{25, std::pair{1, 4}}, std::pair{26, std::pair{3, 6}}})
    {
        gaRaceTableEntry record;
        record.playerCar = cars.first;
        record.opponentCar = cars.second;
        gaPlayerState::instance().setRaceEntry(race, record);
    }
    for (const auto& [left, raceId, player, opponent] : {std::tuple{false, 26, 3, 6}, std::tuple{true, 25, 1, 4}})
    {
        SCOPED_TRACE(raceId);
        gaFEScreenChallengeAI screenAI;
        open(screenAI);
        if (left)
            step(screenAI, Controller::kEventLeft);
        selectOn(screenAI, 1);
        gaRaceData& data = gaRaceData::instance();
        EXPECT_EQ(data.getRaceId(), raceId);
        EXPECT_EQ(data.getCarId(0), player);
        EXPECT_EQ(data.getCarId(1), opponent);
        EXPECT_EQ(changeOf(screenAI), sceneOf(10));
    }
}

// Back needs no choice made first: from the freshly opened screen it asks for screen 2.
TEST_F(gaFEScreenChallengeTest, BackReturnsToTheGameSelect)
{
    open(ai);
    step(ai, Controller::kEventBack);
    EXPECT_EQ(changeOf(ai), sceneOf(2));
}
