// The challenges' set-up, their results in the progress, and the trophy.

#include "game/race/modes/gaChallengeMode.h"

#include "game/race/modes/tests/gaModeTest.h"
#include "game/race/player/gaPlayerState.h"

namespace
{
constexpr const char* kWonChallenge4 = "Progress/WinStatus/Won_Challenge4";
// The mode counts challenges from 0 and the progress names count from 1, so challenge 3 is
// Won_Challenge4.
constexpr std::int32_t kChallenge4Status = gaProgress::kWinFirstChallenge + 3;

class gaChallengeModeTest : public gaModeTest
{
protected:
    void SetUp() override
    {
        gaModeTest::SetUp();
        gaRaceTableEntry entry;
        entry.scene = "Challenges/Challenge4";
        entry.playerCar = 2;   // class 0
        entry.opponentCar = 6; // class 2
        gaPlayerState::instance().setRaceEntry(28, entry);
    }

    // Challenge 3 just raced by one player.
    void raced(std::int32_t position, float time = 300.0f)
    {
        // Challenge races start at 25, so challenge 3 is race 25 + 3 = 28.
        race.setRaceId(28);
        setResult(0, position, time);
    }

    gaChallengeMode& mode = gaChallengeMode::instance();
};
} // namespace

TEST_F(gaChallengeModeTest, ASetUpPutsThePlayerAgainstTheEntrysOpponent)
{
    gaRaceTableEntry entry = gaPlayerState::instance().getRaceEntry(28);
    entry.scene = "RaceTest/Challenge4"; // as the race table's file names it
    gaPlayerState::instance().setRaceEntry(28, entry);
    // A leftover name from another race, which the set-up has to replace.
    race.setRaceName("RaceTest/Quick");
    mode.setupRace(3);
    EXPECT_EQ(race.getRaceId(), 28);
    EXPECT_STREQ(race.getRaceName().getText(), "RaceTest/Challenge4") << "named by its scene, not by the race before";
    EXPECT_EQ(race.getDifficultyLevel(), 1);
    EXPECT_EQ(race.getCarId(0), 2);
    EXPECT_EQ(race.getCarClass(0), 0);
    EXPECT_EQ(race.getCarId(1), 6);
    EXPECT_EQ(race.getCarClass(1), 2);
    EXPECT_EQ(race.getNumCars(), 2);
    EXPECT_EQ(race.getNumPlayers(), 1);

    // Split screen: both players in the entry's car, the opponent third.
    broker.clear();
    settings.setSplitScreen(true);
    // The broker was emptied just before, so the values of the one-player set-up can't satisfy the
    // checks that follow.
    mode.setupRace(3);
    EXPECT_EQ(race.getCarId(0), 2);
    EXPECT_EQ(race.getCarId(1), 2);
    EXPECT_EQ(race.getCarClass(1), 0);
    EXPECT_EQ(race.getCarId(2), 6);
    EXPECT_EQ(race.getCarClass(2), 2);
    EXPECT_EQ(race.getNumCars(), 3);
    EXPECT_EQ(race.getNumPlayers(), 2);
}

TEST_F(gaChallengeModeTest, TheTablesByChallengeAndNothingOutsideThem)
{
    EXPECT_EQ(mode.timeToBeat(0), 600.0f);
    EXPECT_EQ(mode.timeToBeat(1), 550.0f);
    EXPECT_EQ(mode.timeToBeat(2), 521.0f);
    EXPECT_EQ(mode.logoImage(0), 7);
    EXPECT_EQ(mode.logoImage(3), 3);
    EXPECT_EQ(mode.logoImage(10), 12);
    mode.setupRace(10);
    // The last challenge: 25 + 10 = 35.
    EXPECT_EQ(race.getRaceId(), 35);
    EXPECT_EQ(race.getDifficultyLevel(), 4);
    mode.setupRace(2);
    EXPECT_EQ(race.getDifficultyLevel(), 2);

    // One past the last challenge, one before the first, and the largest 32-bit number, to which
    // adding the first race number would overflow if the range weren't checked beforehand.
    for (const std::int32_t outside : {11, -1, 2147483647})
    {
        SCOPED_TRACE(outside);
        broker.clear();
        mode.setupRace(outside);
        // Asks whether the key exists, because a value of 0 could not tell an untouched key from
        // one written with 0.
        EXPECT_FALSE(broker.isDefined(enName("Race/RaceID")));
        EXPECT_FALSE(broker.isDefined(enName("Race/DifficultyLevel")));
        EXPECT_FALSE(broker.isDefined(enName("Race/Car0/CarID")));
        EXPECT_FALSE(broker.isDefined(enName("Race/NumCars")));
        // Outside the table the time falls back to 600, the same as challenge 0's, while the logo
        // becomes -1.
        EXPECT_EQ(mode.timeToBeat(outside), 600.0f);
        EXPECT_EQ(mode.logoImage(outside), -1);
    }
}

TEST_F(gaChallengeModeTest, AWonChallengeStaysWonAndEveryRaceIsSaved)
{
    broker.setPlayerStateFlag(enName(kWonChallenge4), true);
    raced(1);
    mode.recordResult();
    EXPECT_EQ(brokerInt(kWonChallenge4), 1);
    const std::string save = takeSave();
    EXPECT_NE(save.find(std::string("Name=\"") + kWonChallenge4 + "\" Type=\"Int\" Value=\"1\""), std::string::npos)
        << save;
    EXPECT_NE(save.find("Name=\"Progress/WinStatus/Won_Challenge5\" Type=\"Int\" Value=\"0\""), std::string::npos)
        << "every progress value is saved, whether the data declared it or not";

    // A second place after the win: the stored 1 must survive, unlike a championship leg, where a
    // later podium place replaces a better one.
    raced(2);
    mode.recordResult();
    EXPECT_EQ(brokerInt(kWonChallenge4), 1);
    EXPECT_TRUE(saved());

    // Challenge 0 second on a first try: raced and not won.
    race.setRaceId(25);
    // 700 seconds is slower than the 600 that an untouched best time holds, so the status changes
    // and the time doesn't.
    setResult(0, 2, 700.0f);
    mode.recordResult();
    EXPECT_EQ(brokerInt("Progress/WinStatus/Won_Challenge1"), 2);
    EXPECT_EQ(progress.getBestTimes(25), 600.0f) << "slower than the stored best";
    EXPECT_TRUE(saved());
}

TEST_F(gaChallengeModeTest, TheBetterOfTwoPlayersCounts)
{
    struct Case
    {
        // The status is 1 when the better of the two places is a first and 2 otherwise. A position
        // of 0 means no result; taken as a number it would wrongly beat the other player's second
        // place.
        const char* name;
        std::int32_t first, second;
        std::int32_t status;
    };
    const Case cases[] = {
        {"the second player's first beats the first's fourth", 4, 1, 1},
        {"a second player's position 0 is ignored", 2, 0, 2},
        {"the second player behind", 1, 3, 1},
        {"neither won", 3, 2, 2},
    };
    settings.setSplitScreen(true);
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        // A won status isn't lowered by a later result, so without this reset the 1 from the first
        // case would hide the 2 expected by the second.
        progress.setWinStatus(kChallenge4Status, 0);
        raced(test.first);
        setResult(1, test.second, 300.0f);
        mode.recordResult();
        EXPECT_EQ(progress.getWinStatus(kChallenge4Status), test.status);
    }
}

TEST_F(gaChallengeModeTest, BestTimesNoSlowerThanTheStoredAreKept)
{
    struct Case
    {
        // With equal times the stored value stays 250 either way, so that case shows just that a
        // tie does no harm.
        const char* name;
        bool split;
        float first, second;
        float best;
    };
    const Case cases[] = {
        {"equal to the best", false, 250.0f, 0.0f, 250.0f},
        {"faster", false, 240.5f, 0.0f, 240.5f},
        {"slower", false, 251.0f, 0.0f, 250.0f},
        {"the second player faster than the first's new best", true, 245.0f, 244.0f, 244.0f},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        progress.setBestTimes(28, 250.0f);
        settings.setSplitScreen(test.split);
        raced(3, test.first);
        // Also written in the one-player cases, where the second time is 0. If the second row were
        // read there, that 0 would become the best time and the case would fail.
        setResult(1, 3, test.second);
        mode.recordResult();
        EXPECT_EQ(progress.getBestTimes(28), test.best);
        EXPECT_TRUE(saved()) << "saved, improved or not";
    }
}

TEST_F(gaChallengeModeTest, ARaceOutsideTheChallengesStoresNothingButIsSaved)
{
    // 24 and 36 lie directly on either side of the challenge races 25 to 35. The last value is the
    // smallest 32-bit integer, written as a subtraction because 2147483648 doesn't fit an int;
    // taking 25 from it would overflow.
    for (const std::int32_t raceId : {24, 36, 0, -2147483647 - 1})
    {
        SCOPED_TRACE(raceId);
        progress.resetAll();
        race.setRaceId(raceId);
        // A win in one second would show up in whichever status or best time it was stored, as
        // both tables start from 0 and 600.
        setResult(0, 1, 1.0f);
        mode.recordResult();
        for (std::int32_t index = 0; index < gaProgress::kWinStatusCount; ++index)
            EXPECT_EQ(progress.getWinStatus(index), 0) << index;
        for (std::int32_t index = 0; index < gaProgress::kBestTimesCount; ++index)
            EXPECT_EQ(progress.getBestTimes(index), 600.0f) << index;
        EXPECT_TRUE(saved());
    }
}

TEST_F(gaChallengeModeTest, TheTrophyFollowsTheEleventhChallengeOnce)
{
    // Without the eleventh win the unlock values are still reset to -1, but no status changes and
    // nothing is saved.
    EXPECT_EQ(mode.checkTrophy(), gaChallengeMode::kChallengeScreen) << "the eleventh not yet won";
    EXPECT_EQ(brokerInt("Frontend/Trophy/CarUnlocked"), -1);
    EXPECT_EQ(progress.getWinStatus(gaProgress::kWinChallenges), 0);
    EXPECT_FALSE(saved());

    race.setRaceId(35);
    setResult(0, 1, 400.0f);
    // checkTrophy goes by the stored status, so the win has to be recorded first.
    mode.recordResult();
    ASSERT_TRUE(saved());
    EXPECT_EQ(brokerInt("Progress/WinStatus/Won_Challenge11"), 1);

    EXPECT_EQ(mode.checkTrophy(), gaChallengeMode::kTrophyScreen);
    EXPECT_EQ(brokerInt("Frontend/Trophy/TrophyWon"), 18);
    EXPECT_EQ(brokerInt("Frontend/Trophy/CarUnlocked"), 23);
    EXPECT_EQ(brokerInt("Frontend/Trophy/ModeOpened"), -1);
    EXPECT_EQ(brokerInt("Frontend/Trophy/ModeOpened2"), -1);
    EXPECT_EQ(brokerInt("Frontend/Trophy/ReturnScreen"), 39);
    EXPECT_EQ(brokerInt("Progress/WinStatus/Won_Challenge"), 1);
    EXPECT_TRUE(brokerBool("Progress/UnlockedCars/ChallengeCar"));
    EXPECT_TRUE(saved());

    // Once awarded, never again: nothing changes.
    broker.setInt(enName("Frontend/Trophy/CarUnlocked"), 77);
    broker.setInt(enName("Frontend/Trophy/TrophyWon"), 77);
    EXPECT_EQ(mode.checkTrophy(), gaChallengeMode::kChallengeScreen);
    EXPECT_EQ(brokerInt("Frontend/Trophy/CarUnlocked"), 77);
    EXPECT_EQ(brokerInt("Frontend/Trophy/TrophyWon"), 77);
    // The check before this one saw a save, so saved() answers for what happened since it was last
    // asked.
    EXPECT_FALSE(saved());
}

TEST_F(gaChallengeModeTest, AnUnlockedChallengeCarIsNotShownAgain)
{
    // Progress slot 12 is the challenge car, shown on the trophy screen as car 23. With the slot
    // already set the trophy is still awarded, but the car stays at -1.
    progress.setUnlockedCars(12, true);
    // Sets the eleventh challenge's win directly, so no race has to be recorded first.
    progress.setWinStatus(gaProgress::kWinFirstChallenge + 10, 1);
    EXPECT_EQ(mode.checkTrophy(), gaChallengeMode::kTrophyScreen);
    EXPECT_EQ(brokerInt("Frontend/Trophy/TrophyWon"), 18);
    EXPECT_EQ(brokerInt("Frontend/Trophy/CarUnlocked"), -1);
    EXPECT_TRUE(progress.getUnlockedCars(12));
}
