// The championship: its opponents, the legs in the progress, the next leg's
// difficulty, the end with its award, and the saved copy it resumes from.

#include "game/race/modes/gaKorlanChampionship.h"

#include "game/race/modes/tests/gaModeTest.h"
#include "game/race/text/gaLocal.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace
{
// Drives the championship through the result table and race data, the way the screens do, and
// reads the outcome back from the broker, the progress and the save. players fills the rows before
// a start, raced puts a result in place before finishStage, and the two expect helpers check a
// whole row.
class gaKorlanChampionshipTest : public gaModeTest
{
protected:
    void SetUp() override
    {
        gaModeTest::SetUp();
        championship.clearCompetitors();
    }

    // The players' rows as the vehicle select screen fills them, and the class.
    void players(std::int32_t carClass, std::int32_t firstCar, std::int32_t secondCar = -1)
    {
        broker.setInt(enName("Korlan/VehicleClass"), carClass);
        // Drivers 30 and 31 lie just past the 0 to 29 that opponents draw from, so a player's
        // driver can't match an opponent's.
        championship.setCompetitor(0, firstCar, 30, "Ana");
        race.setCarPlayerType(0, 1);
        const bool split = secondCar >= 0;
        // Set in either case, so a one-player call also ends the split screen of an earlier call.
        // Row 1 is then left as it was.
        settings.setSplitScreen(split);
        if (split)
        {
            championship.setCompetitor(1, secondCar, 31, "Bo");
            race.setCarPlayerType(1, 1);
        }
    }

    void expectCleared(std::int32_t row)
    {
        SCOPED_TRACE(row);
        EXPECT_STREQ(table.getCompetitorName(row), "");
        EXPECT_EQ(table.getCompetitorCarId(row), 0);
        EXPECT_EQ(table.getCompetitorCarClass(row), 0);
        // A cleared championship row has driver 0. A cleared cup row has its own row number here,
        // so this check doesn't fit the cups.
        EXPECT_EQ(table.getCompetitorDriverId(row), 0);
        EXPECT_EQ(table.getCompetitorRaceTime(row), 0.0f);
        EXPECT_EQ(table.getCompetitorTotalTime(row), 0.0f);
        EXPECT_EQ(table.getCompetitorRacePosition(row), 0);
        EXPECT_EQ(table.getCompetitorTotalPosition(row), 0);
        EXPECT_EQ(table.getCompetitorRacePoints(row), 0);
        EXPECT_EQ(table.getCompetitorTotalPoints(row), 0);
    }

    // An opponent row: its car from the allowed ones, its class the car's,
    // its driver named by text 57.
    void expectOpponent(std::int32_t row, const std::set<std::int32_t>& allowedCars)
    {
        SCOPED_TRACE(row);
        const std::int32_t car = table.getCompetitorCarId(row);
        const std::int32_t driver = table.getCompetitorDriverId(row);
        EXPECT_TRUE(allowedCars.count(car)) << car;
        // The championship stores the class of the car itself, which need not be the class being
        // raced: an unlocked extra car carries its own.
        EXPECT_EQ(table.getCompetitorCarClass(row), gaPlayerState::instance().getCarClass(car));
        EXPECT_GE(driver, 0);
        EXPECT_LT(driver, 30);
        EXPECT_STREQ(table.getCompetitorName(row), gaLocal::instance().textVariant(57, driver));
        EXPECT_EQ(table.getCompetitorRacePosition(row), 0);
        EXPECT_EQ(table.getCompetitorTotalPoints(row), 0);
    }

    // Leg s just raced by one player at a place.
    void raced(std::int32_t leg, std::int32_t position, float time = 100.0f)
    {
        // Legs count from 0 and the leg number is the race number, so leg 4 is the one the
        // progress calls Stage5.
        race.setRaceId(leg);
        setResult(0, position, time);
    }

    gaKorlanChampionship& championship = gaKorlanChampionship::instance();
};
} // namespace

TEST_F(gaKorlanChampionshipTest, ASplitScreenT3StartDrawsTwoOtherCarsAndDrivers)
{
    // Progress slot 12 unlocks car 23.
    progress.setUnlockedCars(12, true); // the challenge car joins the deck
    // The decks are shuffled, so a single run could miss a repeated car or driver by luck.
    for (int run = 0; run < 12; ++run)
    {
        SCOPED_TRACE(run);
        // Empties the rows again, so an opponent left by the previous run can't pass for a new
        // one.
        championship.clearCompetitors();
        players(2, 4, 6);
        race.setRaceId(0);
        championship.start();

        EXPECT_EQ(table.getVehicleClass(), 2);
        EXPECT_STREQ(table.getCompetitorName(0), "Ana") << "the players' rows stay";
        EXPECT_EQ(table.getCompetitorCarId(1), 6);
        // The T3 cars are 4 to 7 plus the unlocked 23. Taking out the players' 4 and 6 leaves
        // three cars for two rows.
        expectOpponent(2, {5, 7, 23});
        expectOpponent(3, {5, 7, 23});
        EXPECT_NE(table.getCompetitorCarId(2), table.getCompetitorCarId(3));
        EXPECT_NE(table.getCompetitorDriverId(2), table.getCompetitorDriverId(3));
        // Two players and two opponents make four competitors, so the last two rows stay empty.
        expectCleared(4);
        expectCleared(5);
        EXPECT_TRUE(brokerBool("Korlan/SplitScreenMode"));
        EXPECT_TRUE(brokerBool("Korlan/GameSaved"));
        EXPECT_EQ(brokerInt("Korlan/Stage"), 0);
        // The saved copy has to hold the opponents just drawn, or a resume would bring back other
        // ones.
        EXPECT_EQ(brokerInt("Korlan/Car2/CarID"), table.getCompetitorCarId(2));
        EXPECT_TRUE(saved());
    }
}

TEST_F(gaKorlanChampionshipTest, AOnePlayerT1StartDrawsTheThreeOtherCars)
{
    players(0, 2);
    championship.start();
    std::vector<std::int32_t> cars;
    std::set<std::int32_t> drivers;
    for (std::int32_t row = 1; row <= 3; ++row)
    {
        // The four T1 cars without the player's car 2 are exactly enough for three rows. Whatever
        // the shuffle, each of them must appear once, which the sorted comparison below checks.
        expectOpponent(row, {0, 1, 3});
        cars.push_back(table.getCompetitorCarId(row));
        drivers.insert(table.getCompetitorDriverId(row));
    }
    std::sort(cars.begin(), cars.end());
    EXPECT_EQ(cars, (std::vector<std::int32_t>{0, 1, 3}));
    // A set drops duplicates, so a size of three means three different drivers.
    EXPECT_EQ(drivers.size(), 3u);
    EXPECT_FALSE(brokerBool("Korlan/SplitScreenMode"));
}

TEST_F(gaKorlanChampionshipTest, AT2StartHasNoCarToDrawAndLeavesTheRowsCleared)
{
    players(1, 4);
    // Leftover values in an opponent's row, so that the row must really be cleared and not merely
    // skipped.
    table.setCompetitorCarId(2, 7);
    table.setCompetitorDriverId(2, 9);
    // A draw from the shared generator would change its state, so an equal state afterwards shows
    // that none took place.
    const std::int32_t state = enRandom::instance().getState();
    championship.start();
    for (std::int32_t row = 1; row <= 3; ++row)
        expectCleared(row);
    EXPECT_EQ(enRandom::instance().getState(), state) << "no driver drawn";
    // An empty field doesn't stop the championship from starting and being saved.
    EXPECT_TRUE(brokerBool("Korlan/GameSaved"));
}

TEST_F(gaKorlanChampionshipTest, OpponentRowsStayInsideTheTable)
{
    players(0, 0);
    // Rows 4 to 13 are asked for, and just 4 and 5 exist.
    championship.fillOpponents(4, 10, 0);
    expectOpponent(4, {1, 2, 3});
    expectOpponent(5, {1, 2, 3});
    EXPECT_FALSE(broker.isDefined(enName("RaceData/Competitor6/CarID")));
    // Covers rows -3 to 0, so just row 0 is written. Its car 0 is still kept out of the draw,
    // because the deck is built before the row is overwritten.
    championship.fillOpponents(-3, 4, 0);
    expectOpponent(0, {1, 2, 3});
    EXPECT_FALSE(broker.isDefined(enName("RaceData/Competitor-1/CarID")));
    // In 32 bits this sum would overflow. Summed in 64 bits, the range starts past the last row
    // and writes nothing.
    championship.fillOpponents(2147483647, 2147483647, 0);
    championship.setCompetitor(-1, 1, 1, "x");
    EXPECT_FALSE(broker.isDefined(enName("RaceData/Competitor-1/CarID")));
}

TEST_F(gaKorlanChampionshipTest, ALegsPlaceIsRecordedOnlyOnThePodium)
{
    players(0, 0);
    constexpr const char* kStage5 = "Progress/WinStatus/Won_T1Korlan_Stage5";
    raced(4, 3);
    championship.finishStage();
    EXPECT_EQ(brokerInt(kStage5), 3);
    // A fifth place after the third: the stored 3 must stay.
    raced(4, 5);
    championship.finishStage();
    EXPECT_EQ(brokerInt(kStage5), 3) << "fourth or worse writes nothing";
    // Stores a win first, so that the second place which follows has something better to replace.
    raced(4, 1);
    championship.finishStage();
    raced(4, 2);
    championship.finishStage();
    EXPECT_EQ(brokerInt(kStage5), 2) << "a worse podium overwrites a better one";

    // Two players: the better counts, a position of 0 is none.
    players(2, 4, 5);
    // The first player is fourth and the second wins, so the leg counts as won.
    raced(0, 4);
    setResult(1, 1, 100.0f);
    championship.finishStage();
    EXPECT_EQ(brokerInt("Progress/WinStatus/Won_T3Korlan_Stage1"), 1);
    raced(1, 2);
    // The second player has no place here. Read as a number, 0 would beat the first player's
    // second place.
    setResult(1, 0, 100.0f);
    championship.finishStage();
    EXPECT_EQ(brokerInt("Progress/WinStatus/Won_T3Korlan_Stage2"), 2);

    // A class outside 0 to 2, or a race outside the legs, records no place.
    progress.resetWinStatus();
    players(3, 0);
    raced(0, 1);
    championship.finishStage();
    players(0, 0);
    raced(-1, 1);
    championship.finishStage();
    // Checks the whole table, since a bad class or race number could otherwise land in another
    // class's or leg's slot unnoticed.
    for (std::int32_t index = 0; index < gaProgress::kWinStatusCount; ++index)
        EXPECT_EQ(progress.getWinStatus(index), 0) << index;
}

TEST_F(gaKorlanChampionshipTest, ALegsBestTimesFollowTheBetterTimes)
{
    players(0, 0, 1);
    progress.setBestTimes(6, 90.0f);
    // The first player ties the stored 90 and the second beats it with 89. Both are off the
    // podium, which shows that times count without a place.
    raced(6, 5, 90.0f);
    setResult(1, 6, 89.0f);
    championship.finishStage();
    EXPECT_EQ(progress.getBestTimes(6), 89.0f);
    // Both players are slower than 89 now, so the stored time stays.
    raced(6, 5, 95.0f);
    setResult(1, 6, 96.0f);
    championship.finishStage();
    EXPECT_EQ(progress.getBestTimes(6), 89.0f);
}

TEST_F(gaKorlanChampionshipTest, TheNextLegsDifficultyByDrawAndClass)
{
    // Rows: the draw 1 to 9; columns: T1, T2, T3.
    const std::int32_t expected[9][3] = {
        {2, 0, 1}, {2, 1, 1}, {1, 2, 2}, {1, 2, 2}, {1, 2, 2}, {1, 2, 3}, {1, 2, 3}, {1, 2, 3}, {0, 3, 3},
    };
    for (std::int32_t carClass = 0; carClass < 3; ++carClass)
    {
        for (std::int32_t draw = 1; draw <= 9; ++draw)
        {
            SCOPED_TRACE("class " + std::to_string(carClass) + ", draw " + std::to_string(draw));
            players(carClass, 0);
            // Leg 3 is not the last, so finishStage goes on to a next leg and draws for it; sixth
            // place keeps the progress out of the test.
            raced(3, 6);
            // Fixes the next draw from 1 to 9 (10 is exclusive). It stands directly before
            // finishStage so that no other draw can use up the arranged one.
            arrangeDraw(1, 10, draw);
            championship.finishStage();
            // The draw counts from 1 and the rows from 0: draw 9 in class 2 reads expected[8][2],
            // which is 3.
            EXPECT_EQ(race.getDifficultyLevel(), expected[draw - 1][carClass]);
            EXPECT_EQ(brokerInt("Korlan/DifficultyLevel"), expected[draw - 1][carClass]);
        }
    }

    // Another class leaves the difficulty as it was, and still keeps it.
    players(3, 0);
    // 4 doesn't occur in the table above, so finding it afterwards means no level was drawn.
    race.setDifficultyLevel(4);
    raced(3, 6);
    championship.finishStage();
    EXPECT_EQ(race.getDifficultyLevel(), 4);
    EXPECT_EQ(brokerInt("Korlan/DifficultyLevel"), 4);
}

TEST_F(gaKorlanChampionshipTest, LegsMoveOnUntilTheTenthEndsTheChampionship)
{
    players(0, 0);
    championship.start();
    // Takes note of the save made by start, so that the later check answers for finishStage's own.
    ASSERT_TRUE(saved());
    // Leg 8 is the ninth of ten, the last one that still leads to another leg.
    raced(8, 5);
    EXPECT_EQ(championship.finishStage(), gaKorlanChampionship::kRaceDetailsScreen);
    EXPECT_EQ(race.getRaceId(), 9);
    EXPECT_EQ(brokerInt("Korlan/Stage"), 9);
    EXPECT_TRUE(brokerBool("Korlan/GameSaved"));
    EXPECT_TRUE(saved());

    settings.setSplitScreen(true);
    raced(0, 5);
    EXPECT_EQ(championship.finishStage(), gaKorlanChampionship::kRaceDetails2Screen);
    EXPECT_EQ(race.getRaceId(), 1);
    settings.setSplitScreen(false);

    raced(9, 5);
    // Replaces the result set by raced, adding a total place of 4 and a total time of 1000, which
    // the end of the championship goes by.
    setResult(0, 5, 100.0f, 4, 1000.0f);
    EXPECT_EQ(championship.finishStage(), gaKorlanChampionship::kKorlanStartScreen);
    for (std::int32_t row = 0; row < 6; ++row)
        expectCleared(row);
    EXPECT_FALSE(brokerBool("Korlan/GameSaved"));
    EXPECT_EQ(brokerInt("Korlan/Stage"), 0);
    EXPECT_EQ(brokerInt("Korlan/Car1/CarID"), 0) << "the emptied table is the copy";
    EXPECT_EQ(brokerInt("Frontend/Trophy/CarUnlocked"), -1);
    EXPECT_EQ(brokerInt("Progress/WinStatus/Won_T1Korlan"), 0) << "fourth overall";
    // The total of 1000 is slower than the 600 an untouched best time holds.
    EXPECT_EQ(progress.getBestTimes(gaProgress::kBestTimeChampionship), 600.0f);
    EXPECT_TRUE(saved());
    EXPECT_FALSE(championship.load()) << "nothing left to resume";
}

TEST_F(gaKorlanChampionshipTest, TitlesAwardTheTrophyAndTheClassCarOnce)
{
    struct Case
    {
        // The cases share one progress and depend on their order: the second T2 title shows no car
        // because the first has already unlocked it.
        const char* name;
        std::int32_t carClass;
        std::int32_t total; // the better player's final place
        std::int32_t screen;
        const char* status;
        std::int32_t carUnlocked;
        const char* unlock;
    };
    const Case cases[] = {
        {"a first T2 title", 1, 1, 43, "Progress/WinStatus/Won_T2Korlan", 18, "Progress/UnlockedCars/T2KorlanCar"},
        {"a second T2 title", 1, 1, 43, "Progress/WinStatus/Won_T2Korlan", -1, "Progress/UnlockedCars/T2KorlanCar"},
        {"a T3 second place", 2, 2, 29, "Progress/WinStatus/Won_T3Korlan", -1, nullptr},
        {"a T1 title", 0, 1, 43, "Progress/WinStatus/Won_T1Korlan", 3, "Progress/UnlockedCars/T1KorlanCar"},
        {"a first T3 title", 2, 1, 43, "Progress/WinStatus/Won_T3Korlan", 22, "Progress/UnlockedCars/T3KorlanCar"},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        players(test.carClass, 0);
        table.setCompetitorCarClass(0, test.carClass);
        // 77 marks values that must be written for a title and left alone for a second place.
        broker.setInt(enName("Frontend/Trophy/TrophyWon"), 77);
        broker.setInt(enName("Frontend/Trophy/ReturnScreen"), 77);
        // Put back to 2000 for each case, so that the total of 1500 is an improvement every time,
        // also without a title.
        progress.setBestTimes(gaProgress::kBestTimeChampionship, 2000.0f);
        raced(9, 2);
        // The last leg is finished second in each case, while the total place varies; title and
        // trophy follow the total.
        setResult(0, 2, 100.0f, test.total, 1500.0f);

        EXPECT_EQ(championship.finishStage(), test.screen);
        EXPECT_EQ(brokerInt(test.status), test.total);
        EXPECT_EQ(brokerInt("Frontend/Trophy/CarUnlocked"), test.carUnlocked);
        EXPECT_EQ(brokerInt("Frontend/Trophy/ModeOpened"), -1);
        EXPECT_EQ(brokerInt("Frontend/Trophy/ModeOpened2"), -1);
        if (test.unlock != nullptr)
            EXPECT_TRUE(brokerBool(test.unlock));
        const bool won = test.screen == 43;
        // The championship trophies are numbered 0 to 2, so the trophy is the class itself.
        EXPECT_EQ(brokerInt("Frontend/Trophy/TrophyWon"), won ? test.carClass : 77);
        EXPECT_EQ(brokerInt("Frontend/Trophy/ReturnScreen"), won ? 29 : 77);
        EXPECT_EQ(progress.getBestTimes(gaProgress::kBestTimeChampionship), 1500.0f);
        EXPECT_FALSE(brokerBool("Korlan/GameSaved"));
    }
}

TEST_F(gaKorlanChampionshipTest, TheBetterOfTwoPlayersTakesTheTitle)
{
    players(0, 0, 1);
    progress.setBestTimes(gaProgress::kBestTimeChampionship, 2000.0f);
    raced(9, 4);
    setResult(0, 4, 100.0f, 4, 1200.0f);
    // Place and total time are both better in the second row, so the title and the best time must
    // come from there.
    setResult(1, 1, 100.0f, 1, 1100.0f);
    EXPECT_EQ(championship.finishStage(), gaKorlanChampionship::kTrophyScreen);
    EXPECT_EQ(brokerInt("Progress/WinStatus/Won_T1Korlan"), 1);
    EXPECT_EQ(progress.getBestTimes(gaProgress::kBestTimeChampionship), 1100.0f);

    // The end of the championship emptied the table, so the players' rows have to be filled again.
    players(0, 0, 1);
    raced(9, 2);
    setResult(0, 2, 100.0f, 2, 1200.0f);
    // A total place of 0 means none. The first player's second place therefore counts, there is no
    // trophy, and the 1 stored before becomes 2.
    setResult(1, 0, 0.0f, 0, 1300.0f);
    EXPECT_EQ(championship.finishStage(), gaKorlanChampionship::kKorlanStartScreen);
    EXPECT_EQ(brokerInt("Progress/WinStatus/Won_T1Korlan"), 2);
}

TEST_F(gaKorlanChampionshipTest, AResumeRestoresWhatWasSaved)
{
    // Nothing marks a championship as saved yet, so load must refuse and leave the race number
    // undefined.
    EXPECT_FALSE(championship.load()) << "nothing saved";
    EXPECT_FALSE(broker.isDefined(enName("Race/RaceID")));

    // This test gives the rows no names. After a resume the players' names come from these
    // settings and the opponents' from their driver numbers.
    broker.setStringText("Settings/Player1Name", "Ana");
    broker.setStringText("Settings/Player2Name", "Bo");
    struct Row
    {
        std::int32_t car, carClass, driver;
        float raceTime, totalTime;
        std::int32_t racePosition, totalPosition;
        bool player;
    };
    // The last two rows hold values no real competitor has: a car 99 with class -1, and a driver
    // 57 beyond the 30 known ones. They must come back unchanged and do no harm.
    const Row rows[6] = {
        {4, 2, 30, 101.5f, 300.25f, 2, 1, true},   {6, 2, 31, 102.0f, 310.0f, 3, 3, true},
        {5, 2, 12, 99.0f, 305.0f, 1, 2, false},    {7, 2, 29, 120.0f, 330.0f, 4, 4, false},
        {99, -1, 0, 0.0f, 0.0f, 0, 0, false},      {0, 0, 57, 0.0f, 0.0f, 0, 0, false},
    };
    for (std::int32_t n = 0; n < 6; ++n)
    {
        const Row& row = rows[n];
        table.setCompetitorCarId(n, row.car);
        table.setCompetitorCarClass(n, row.carClass);
        table.setCompetitorDriverId(n, row.driver);
        table.setCompetitorRaceTime(n, row.raceTime);
        table.setCompetitorTotalTime(n, row.totalTime);
        table.setCompetitorRacePosition(n, row.racePosition);
        table.setCompetitorTotalPosition(n, row.totalPosition);
        // Not zero in any row, so the zeros expected after the resume show that points are
        // dropped.
        table.setCompetitorTotalPoints(n, 10 - n);
        // An opponent is given type 2 here and comes back as 0: the save keeps whether a row is a
        // player, not the exact type.
        race.setCarPlayerType(n, row.player ? 1 : 2);
    }
    race.setRaceId(5);
    settings.setSplitScreen(true);
    // start isn't run in this test, so the split screen and difficulty it relies on are written by
    // hand.
    broker.setBool(enName("Korlan/SplitScreenMode"), true);
    broker.setInt(enName("Korlan/DifficultyLevel"), 3);
    championship.save(false);
    // The text is taken now because the broker is cleared below and the resume has to work from it
    // alone.
    const std::string save = takeSave();
    ASSERT_FALSE(save.empty());
    EXPECT_TRUE(brokerBool("Korlan/GameSaved"));
    EXPECT_EQ(brokerInt("Korlan/Stage"), 5);

    // A new run: nothing but what the save wrote, though no data declared
    // the championship's keys.
    broker.clear();
    writeRaw("PlayerState", save);
    enGameFileManager::instance().addSaveGroup(enName("PlayerState"), false, true);
    serve();
    std::filesystem::remove(kSavePath); // read: what follows must write nothing
    // Reading the save brings back the championship's copy but doesn't set the race; that is left
    // to load.
    EXPECT_FALSE(broker.isDefined(enName("Race/RaceID")));

    ASSERT_TRUE(championship.load());
    for (std::int32_t n = 0; n < 6; ++n)
    {
        SCOPED_TRACE(n);
        const Row& row = rows[n];
        EXPECT_EQ(table.getCompetitorCarId(n), row.car);
        EXPECT_EQ(table.getCompetitorCarClass(n), row.carClass);
        EXPECT_EQ(table.getCompetitorDriverId(n), row.driver);
        EXPECT_EQ(table.getCompetitorRaceTime(n), row.raceTime);
        EXPECT_EQ(table.getCompetitorTotalTime(n), row.totalTime);
        EXPECT_EQ(table.getCompetitorRacePosition(n), row.racePosition);
        EXPECT_EQ(table.getCompetitorTotalPosition(n), row.totalPosition);
        EXPECT_EQ(table.getCompetitorTotalPoints(n), 0) << "points are not kept";
        EXPECT_EQ(race.getCarPlayerType(n), row.player ? 1 : 0);
    }
    EXPECT_STREQ(table.getCompetitorName(0), "Ana");
    EXPECT_STREQ(table.getCompetitorName(1), "Bo");
    EXPECT_STREQ(table.getCompetitorName(2), gaLocal::instance().textVariant(57, 12));
    // Driver 29 is the last that has a name.
    EXPECT_STREQ(table.getCompetitorName(3), gaLocal::instance().textVariant(57, 29));
    EXPECT_STREQ(table.getCompetitorName(5), "") << "no driver of that number";
    EXPECT_EQ(race.getRaceId(), 5);
    EXPECT_TRUE(settings.getSplitScreen());
    EXPECT_EQ(race.getDifficultyLevel(), 3);

    // The car 99 and the class -1 reach the roster as the empty car.
    EXPECT_STREQ(gaPlayerState::instance().getCarName(table.getCompetitorCarId(4)), "");
    EXPECT_FALSE(saved()) << "a resume saves nothing";
}

// The legs run from 0 to 9, so -1 and 10 are the nearest wrong values and the last is the largest
// 32-bit number.
TEST_F(gaKorlanChampionshipTest, ASavedLegThatIsNoLegIsNotResumed)
{
    for (const std::int32_t stage : {-1, 10, 2147483647})
    {
        SCOPED_TRACE(stage);
        // Marked as saved, so the refusal must come from the leg number and not from a missing
        // save.
        broker.setBool(enName("Korlan/GameSaved"), true);
        broker.setInt(enName("Korlan/Stage"), stage);
        // A valid race number that has to survive the refused resume.
        race.setRaceId(2);
        // Starts capturing before load, so its message is caught. The exact comparison also shows
        // that nothing else is logged.
        enLogCapture log;
        EXPECT_FALSE(championship.load());
        EXPECT_EQ(log.text(), "gaKorlanChampionship: The saved championship's leg " + std::to_string(stage) +
                                  " is no leg - not resumed\n");
        EXPECT_EQ(race.getRaceId(), 2);
    }
}

TEST_F(gaKorlanChampionshipTest, EachPlayersCarIsKeptByItsClass)
{
    // No class is passed: it follows from the car. Car 5 is a T3 car, so player 1's choice goes
    // under PlayerT3Car1.
    championship.storePlayerCar(1, 5);
    EXPECT_EQ(brokerInt("Korlan/PlayerT3Car1"), 5);
    championship.storePlayerCar(0, 2);
    EXPECT_EQ(brokerInt("Korlan/PlayerT1Car0"), 2);
    championship.storePlayerCar(0, 23);
    // The extra car 23 counts as T3 and leaves the T1 choice stored just before untouched.
    EXPECT_EQ(brokerInt("Korlan/PlayerT3Car0"), 23);
    EXPECT_EQ(championship.playerCar(1, 2), 5);
    EXPECT_EQ(championship.playerCar(0, 0), 2);
    EXPECT_EQ(championship.playerCar(0, 2), 23);
    // A class outside 0 to 2 gives car 0, and the check below shows that no key of that class was
    // created.
    EXPECT_EQ(championship.playerCar(0, 3), 0);
    EXPECT_EQ(championship.playerCar(0, -1), 0);
    EXPECT_FALSE(broker.isDefined(enName("Korlan/PlayerT4Car0")));
    EXPECT_FALSE(broker.isDefined(enName("VandorCup/PlayerT3Car1"))) << "the cups keep their own";
}
