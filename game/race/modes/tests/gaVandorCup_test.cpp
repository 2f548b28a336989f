// The rally cups and the invitation: opponents, races in the progress, each
// race's difficulty, and the end of a cup with its unlocks and trophy.

#include "game/race/modes/gaVandorCup.h"

#include "game/race/modes/tests/gaModeTest.h"
#include "game/race/text/gaLocal.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace
{
// Fixture for the cup tests. A test usually calls players() to choose class, cup and cars, then
// raced() to put in a race number and result, then cups.finishRace(), whose return value is the
// next screen. Its other effects are read back from progress, race and the broker. Cups 0 to 4 own
// three race numbers each, starting at 10 + 3 * cup (cup 1 has 13 to 15); the invitation, cup 5,
// has 36 to 38.
class gaVandorCupTest : public gaModeTest
{
protected:
    // The players' rows as the vehicle select screen fills them, the class
    // and the chosen cup.
    void players(std::int32_t carClass, std::int32_t cup, std::int32_t firstCar, std::int32_t secondCar = -1)
    {
        // Clearing comes first, as it would wipe player rows filled before it. A negative
        // secondCar means one player, and split screen is then switched off again, so an earlier
        // two-player setup does not carry over.
        cups.clearCompetitors();
        table.setVehicleClass(carClass);
        broker.setInt(enName("Frontend/CupSelect/VandorCup"), cup);
        settings.setCupMode(cup);
        cups.setCompetitor(0, firstCar, 30, "Ana");
        const bool split = secondCar >= 0;
        settings.setSplitScreen(split);
        if (split)
            cups.setCompetitor(1, secondCar, 31, "Bo");
    }

    // Race r just raced by one player at a place, with the cup's total so far.
    void raced(std::int32_t raceId, std::int32_t position, std::int32_t total = 0, float time = 100.0f)
    {
        // Only row 0 is written; a second player's result needs its own setResult(1, ...). The
        // total position stays 0 unless given, which is enough for races that do not end the cup.
        race.setRaceId(raceId);
        setResult(0, position, time, total, 3 * time);
    }

    // Cup c of the class won, as finishing its last race first overall.
    std::int32_t winCup(std::int32_t carClass, std::int32_t cup)
    {
        players(carClass, cup, carClass == 0 ? 0 : 4);
        // The last race of a cup is 12 + 3 * cup, so cup 3 ends with race 21. Place 1 is given for
        // both the race and the total, because the total decides whether the cup is won.
        raced(cup == gaVandorCup::kInvitation ? 38 : 12 + 3 * cup, 1, 1);
        return cups.finishRace();
    }

    // Writes the whole-cup entries directly (race argument -1), without going through
    // finishRace(). The cups count as won, but none of the unlocks a real win brings are made.
    void setCupsWon(std::int32_t carClass, std::initializer_list<std::int32_t> won)
    {
        for (const std::int32_t cup : won)
            progress.setWinStatus(gaProgress::cupRaceIndex(carClass, cup, -1), 1);
    }

    // A shared instance, not a fresh one per test, so what a test needs from it has to be set up
    // in that test.
    gaVandorCup& cups = gaVandorCup::instance();
};
} // namespace

TEST_F(gaVandorCupTest, AOnePlayerT1CupDrawsTheOtherCarsAndRunsItsThreeRaces)
{
    players(0, 1, 0);
    cups.start();
    EXPECT_EQ(settings.getCupMode(), 1);
    EXPECT_EQ(race.getRaceId(), 13);
    EXPECT_EQ(cups.raceInCup(), 0);
    std::vector<std::int32_t> cars;
    std::set<std::int32_t> drivers;
    for (std::int32_t row = 1; row <= 3; ++row)
    {
        SCOPED_TRACE(row);
        cars.push_back(table.getCompetitorCarId(row));
        const std::int32_t driver = table.getCompetitorDriverId(row);
        drivers.insert(driver);
        EXPECT_LT(driver, 30);
        EXPECT_STREQ(table.getCompetitorName(row), gaLocal::instance().textVariant(57, driver));
    }
    // The order of the draw is random, so the cars are sorted before comparing. With car 0 taken
    // by the player, exactly 1, 2 and 3 are left for the three rows.
    std::sort(cars.begin(), cars.end());
    EXPECT_EQ(cars, (std::vector<std::int32_t>{1, 2, 3}));
    EXPECT_EQ(drivers.size(), 3u);
    EXPECT_EQ(table.getCompetitorDriverId(4), 4) << "cleared to the row";

    raced(13, 2);
    EXPECT_EQ(cups.finishRace(), gaVandorCup::kRaceDetailsScreen);
    EXPECT_EQ(race.getRaceId(), 14);
    EXPECT_EQ(cups.raceInCup(), 1);
    EXPECT_EQ(brokerInt("Progress/WinStatus/Won_T1_CalvekCup1"), 2);
    // saved() also removes the file, so the check after the last race can only pass on a new save.
    EXPECT_TRUE(saved());

    // Only the split screen setting changes here, and it alone turns the next screen into the
    // two-player race details.
    settings.setSplitScreen(true);
    raced(14, 4);
    EXPECT_EQ(cups.finishRace(), gaVandorCup::kRaceDetails2Screen);
    EXPECT_EQ(race.getRaceId(), 15);
    EXPECT_EQ(brokerInt("Progress/WinStatus/Won_T1_CalvekCup2"), 0) << "fourth writes nothing";
    settings.setSplitScreen(false);

    // First in the race but fourth in total: the race entry gets 1, while the cup's own entry
    // stays 0 and no trophy screen follows. The race number stays at 15, as there is no next race.
    raced(15, 1, 4);
    EXPECT_EQ(cups.finishRace(), gaVandorCup::kCupSelectScreen) << "the cup is over, not won";
    EXPECT_EQ(race.getRaceId(), 15);
    EXPECT_EQ(brokerInt("Progress/WinStatus/Won_T1_CalvekCup3"), 1);
    EXPECT_EQ(brokerInt("Progress/WinStatus/Won_T1_CalvekCup"), 0);
    EXPECT_EQ(brokerInt("Frontend/Trophy/CarUnlocked"), -1);
    EXPECT_TRUE(saved());
}

TEST_F(gaVandorCupTest, TheClassDecidesTheCupsCarsButNotTheInvitations)
{
    // This flag adds car 24 to the T3 cup's choice. It stays set for all the cases, which also
    // shows that the invitation in T3 does not take the extra car.
    progress.setUnlockedCars(13, true);
    struct Case
    {
        const char* name;
        std::int32_t carClass, cup;
        std::int32_t first, second;
        std::set<std::int32_t> allowed;
    };
    const Case cases[] = {
        {"a T3 cup with an unlocked extra", 2, 0, 4, -1, {5, 6, 7, 24}},
        {"the invitation in T1", 0, 5, 0, -1, {4, 5, 6, 7}},
        {"the invitation in T3 without the players' cars", 2, 5, 4, 6, {5, 7}},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        players(test.carClass, test.cup, test.first, test.second);
        // 9 is a marker no real class uses, set after players() and before start(), so that any
        // write of the class by the draw would show.
        table.setCompetitorCarClass(3, 9);
        cups.start();
        // With two players row 1 belongs to the second one, so only rows 2 and 3 are drawn and two
        // different cars are expected instead of three.
        const std::int32_t firstRow = test.second >= 0 ? 2 : 1;
        std::set<std::int32_t> drawn;
        for (std::int32_t row = firstRow; row <= 3; ++row)
        {
            drawn.insert(table.getCompetitorCarId(row));
            EXPECT_TRUE(test.allowed.count(table.getCompetitorCarId(row))) << table.getCompetitorCarId(row);
        }
        EXPECT_EQ(drawn.size(), static_cast<std::size_t>(4 - firstRow)) << "no car twice";
        EXPECT_EQ(table.getCompetitorCarClass(3), 9) << "a cup row keeps its class";
    }
    // Left from the last case: start() put the invitation on its first race.
    EXPECT_EQ(race.getRaceId(), 36);
}

TEST_F(gaVandorCupTest, AT2CupHasNoCarToDraw)
{
    players(1, 2, 4);
    // The generator's state is compared afterwards, to prove that nothing was drawn at all,
    // neither a car nor a driver. The rows keep their cleared values: car 0, the row number as
    // driver and an empty name.
    const std::int32_t state = enRandom::instance().getState();
    cups.fillOpponents(1, 3, 1);
    for (std::int32_t row = 1; row <= 3; ++row)
    {
        SCOPED_TRACE(row);
        EXPECT_EQ(table.getCompetitorCarId(row), 0);
        EXPECT_EQ(table.getCompetitorDriverId(row), row);
        EXPECT_STREQ(table.getCompetitorName(row), "");
    }
    EXPECT_EQ(enRandom::instance().getState(), state);
}

TEST_F(gaVandorCupTest, EachRacesDifficultyByTheDrawsAndTheCupsWon)
{
    struct Case
    {
        const char* name;
        std::int32_t carClass, cup;
        std::initializer_list<std::int32_t> won;
        std::int32_t draw;
        std::int32_t difficulty;
    };
    // The draw runs from 1 to 9, as the upper bound 10 is excluded. In T1, up to 6 gives 1, 7 and
    // 8 give 0, and 9 gives 2; the T2 and T3 rows lie one level higher for the same draw. The
    // invitation has its own limits: up to 2 gives 2, 3 to 8 give 3, and 9 gives 4. With one cup
    // won the extra draw can only be 0, so 9 still gives 3.
    const Case cases[] = {
        {"T1, no cup won, 6", 0, 0, {}, 6, 1},
        {"T1, no cup won, 7", 0, 0, {}, 7, 0},
        {"T1, no cup won, 8", 0, 0, {}, 8, 0},
        {"T1, no cup won, 9", 0, 0, {}, 9, 2},
        {"T2, no cup won, 1", 1, 3, {}, 1, 2},
        {"T3, no cup won, 7", 2, 4, {}, 7, 1},
        {"T3, no cup won, 9", 2, 4, {}, 9, 3},
        {"T3, one cup won, 9", 2, 4, {2}, 9, 3},
        {"the invitation, 1", 0, 5, {}, 1, 2},
        {"the invitation, 2", 2, 5, {}, 2, 2},
        {"the invitation, 3", 2, 5, {}, 3, 3},
        {"the invitation, 8", 2, 5, {}, 8, 3},
        {"the invitation, 9", 2, 5, {}, 9, 4},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        progress.resetWinStatus();
        setCupsWon(test.carClass, test.won);
        players(test.carClass, test.cup, 0);
        cups.start();
        // Fifth place in the cup's first race: finishRace() moves on to the next race and sets its
        // difficulty, while no place is stored that could change the count of cups won.
        raced(race.getRaceId(), 5);
        // Must come directly before finishRace(). Any draw in between, such as those for the
        // opponents in start(), would use up the arranged value.
        arrangeDraw(1, 10, test.draw);
        cups.finishRace();
        EXPECT_EQ(race.getDifficultyLevel(), test.difficulty);
    }
}

TEST_F(gaVandorCupTest, CupsWonAddASecondDrawBelowTheirCount)
{
    // Three cups won: the second draw is 0 to 2, made after the first.
    setCupsWon(0, {0, 1, 2});
    players(0, 3, 0);
    EXPECT_EQ(cups.countCupsWon(), 3);
    for (int run = 0; run < 20; ++run)
    {
        SCOPED_TRACE(run);
        // finishRace() moves on to race 20, so each run sets the cup's first race again. Fifth
        // place keeps the count at three cups won.
        raced(19, 5);
        // A copy of the generator foretells both draws without advancing the real one. For example
        // 6 and then 2 make 8, which gives difficulty 0, while 8 and then 1 make 9, which gives 2.
        enRandom peek = enRandom::instance();
        const std::int32_t first = peek.getIntRange(1, 10);
        const std::int32_t bonus = peek.getIntRange(0, 3);
        const std::int32_t sum = first + bonus;
        cups.finishRace();
        EXPECT_EQ(race.getDifficultyLevel(), sum >= 9 ? 2 : sum >= 7 ? 0 : 1);
        // Equal states mean that finishRace() took exactly these two draws; a third one would also
        // shift whatever is drawn later.
        EXPECT_EQ(enRandom::instance().getState(), peek.getState()) << "two draws";
    }
}

TEST_F(gaVandorCupTest, CountingCupsWonInTheClass)
{
    setCupsWon(2, {0, 4});
    // A second place (2) in the class and a win in another class must both be left out of the
    // count for class 2.
    progress.setWinStatus(gaProgress::cupRaceIndex(2, 1, -1), 2);
    progress.setWinStatus(gaProgress::cupRaceIndex(1, 2, -1), 1);
    table.setVehicleClass(2);
    EXPECT_EQ(cups.countCupsWon(), 2);
    table.setVehicleClass(1);
    EXPECT_EQ(cups.countCupsWon(), 1);
    // A class outside the three has no cups, so the count is 0.
    table.setVehicleClass(3);
    EXPECT_EQ(cups.countCupsWon(), 0);
}

TEST_F(gaVandorCupTest, WinningCupsUnlocksTheClassCarsOneByOne)
{
    struct Case
    {
        const char* name;
        std::int32_t carClass, cup;
        std::initializer_list<std::int32_t> wonBefore;
        const char* unlock;
        std::int32_t car;
    };
    // What unlocks a car is how many cups of the class are won, including the one just finished,
    // not which cup it is. The cups in wonBefore therefore vary and never contain the cup being
    // won.
    const Case cases[] = {
        {"the first cup: nothing", 0, 2, {}, nullptr, -1},
        {"T1, the second cup", 0, 3, {1}, "Progress/UnlockedCars/T1CupCar1", 2},
        {"T1, the third cup", 0, 4, {1, 3}, "Progress/UnlockedCars/T1CupCar2", 10},
        {"T1, the fourth cup", 0, 0, {1, 3, 4}, "Progress/UnlockedCars/T1CupCar3", 11},
        {"T2, the second cup", 1, 0, {4}, "Progress/UnlockedCars/T2CupCar1", 15},
        {"T2, the third cup", 1, 1, {0, 4}, "Progress/UnlockedCars/T2CupCar2", 14},
        {"T2, the fourth cup", 1, 2, {0, 1, 4}, "Progress/UnlockedCars/T2CupCar3", 17},
        {"T3, the second cup", 2, 0, {4}, "Progress/UnlockedCars/T3CupCar1", 4},
        {"T3, the third cup", 2, 1, {0, 4}, "Progress/UnlockedCars/T3CupCar2", 20},
        {"T3, the fourth cup", 2, 2, {0, 1, 4}, "Progress/UnlockedCars/T3CupCar3", 21},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        progress.resetAll();
        setCupsWon(test.carClass, test.wonBefore);
        EXPECT_EQ(winCup(test.carClass, test.cup), gaVandorCup::kTrophyScreen);
        EXPECT_EQ(progress.getWinStatus(gaProgress::cupRaceIndex(test.carClass, test.cup, -1)), 1);
        // Each cup has three trophies in a row, one per class: cup 3 in T1 gives 3 + 9 + 0 = 12.
        EXPECT_EQ(brokerInt("Frontend/Trophy/TrophyWon"), 3 + 3 * test.cup + test.carClass);
        EXPECT_EQ(brokerInt("Frontend/Trophy/ReturnScreen"), gaVandorCup::kCupSelectScreen);
        EXPECT_EQ(brokerInt("Frontend/Trophy/CarUnlocked"), test.car);
        EXPECT_EQ(brokerInt("Frontend/Trophy/ModeOpened"), -1);
        if (test.unlock != nullptr)
            EXPECT_TRUE(brokerBool(test.unlock));
        // The first nine flags are the cup cars, three for each class. The earlier wins were
        // written without their unlocks, so a count of 1 shows that a win unlocks only the car for
        // its own count and does not catch up on earlier ones.
        std::int32_t cupCars = 0;
        for (std::int32_t index = 0; index < 9; ++index)
            cupCars += progress.getUnlockedCars(index) ? 1 : 0;
        EXPECT_EQ(cupCars, test.unlock != nullptr ? 1 : 0) << "one car at a time";
        EXPECT_TRUE(saved());
    }

    // An already unlocked car is not shown again, but stays unlocked.
    progress.resetAll();
    // Flag 0 is T1CupCar1, the car that the second T1 cup would unlock.
    progress.setUnlockedCars(0, true);
    setCupsWon(0, {1});
    EXPECT_EQ(winCup(0, 3), gaVandorCup::kTrophyScreen);
    EXPECT_EQ(brokerInt("Frontend/Trophy/CarUnlocked"), -1);
    EXPECT_TRUE(progress.getUnlockedCars(0));
}

TEST_F(gaVandorCupTest, AllFiveCupsOpenTheClassModes)
{
    struct Case
    {
        std::int32_t carClass;
        const char* first;
        std::int32_t firstMode;
        const char* second;
        std::int32_t secondMode;
    };
    const Case cases[] = {
        {0, "Progress/OpenedModes/T2Cup", 6, "Progress/OpenedModes/T1Korlan", 8},
        {1, "Progress/OpenedModes/T3Cup", 7, "Progress/OpenedModes/T2Korlan", 9},
        {2, "Progress/OpenedModes/Invitation", 11, "Progress/OpenedModes/T3Korlan", 10},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.carClass);
        progress.resetAll();
        // Four cups are set as won, so winning cup 4 makes the fifth. That count opens two modes
        // and, unlike the second to fourth, no car.
        setCupsWon(test.carClass, {0, 1, 2, 3});
        EXPECT_EQ(winCup(test.carClass, 4), gaVandorCup::kTrophyScreen);
        EXPECT_EQ(brokerInt("Frontend/Trophy/ModeOpened"), test.firstMode);
        EXPECT_EQ(brokerInt("Frontend/Trophy/ModeOpened2"), test.secondMode);
        EXPECT_EQ(brokerInt("Frontend/Trophy/CarUnlocked"), -1) << "no car";
        EXPECT_TRUE(brokerBool(test.first));
        EXPECT_TRUE(brokerBool(test.second));

        // A cup won again opens nothing new, yet shows the trophy.
        EXPECT_EQ(winCup(test.carClass, 2), gaVandorCup::kTrophyScreen);
        EXPECT_EQ(brokerInt("Frontend/Trophy/ModeOpened"), -1);
        EXPECT_EQ(brokerInt("Frontend/Trophy/ModeOpened2"), -1);
        EXPECT_EQ(brokerInt("Frontend/Trophy/TrophyWon"), 3 + 3 * 2 + test.carClass);
    }

    // A mode opened another way is not shown; the other one is.
    progress.resetAll();
    // Flag 4 is the T3Korlan mode, the second of the two that T3 opens. Its slot must then hold
    // -1, while the invitation is still reported as 11 in the first.
    progress.setOpenedModes(4, true);
    setCupsWon(2, {0, 1, 2, 3});
    winCup(2, 4);
    EXPECT_EQ(brokerInt("Frontend/Trophy/ModeOpened"), 11);
    EXPECT_EQ(brokerInt("Frontend/Trophy/ModeOpened2"), -1);
}

TEST_F(gaVandorCupTest, ACupFinishedOffTheTopStoresItsPlaceOnly)
{
    players(0, 3, 0, 1);
    // The first player is third in the race and fourth in total, the second player is second in
    // both. The stored 2 for race and cup shows that the better of the two players counts.
    raced(21, 3, 4);
    setResult(1, 2, 100.0f, 2, 300.0f);
    // 77 is a marker: a cup that is not won must leave the trophy number alone, though CarUnlocked
    // is still set to -1.
    broker.setInt(enName("Frontend/Trophy/TrophyWon"), 77);
    EXPECT_EQ(cups.finishRace(), gaVandorCup::kCupSelectScreen);
    EXPECT_EQ(brokerInt("Progress/WinStatus/Won_T1_SondralCup"), 2);
    EXPECT_EQ(brokerInt("Progress/WinStatus/Won_T1_SondralCup3"), 2);
    EXPECT_EQ(brokerInt("Frontend/Trophy/TrophyWon"), 77);
    EXPECT_EQ(brokerInt("Frontend/Trophy/CarUnlocked"), -1);
    for (std::int32_t index = 0; index < gaProgress::kUnlockedCarsCount; ++index)
        EXPECT_FALSE(progress.getUnlockedCars(index)) << index;

    // A place below third stores nothing at all.
    players(0, 3, 0);
    raced(21, 5, 4);
    EXPECT_EQ(cups.finishRace(), gaVandorCup::kCupSelectScreen);
    EXPECT_EQ(brokerInt("Progress/WinStatus/Won_T1_SondralCup"), 2);
}

TEST_F(gaVandorCupTest, TheInvitationUnlocksItsCar)
{
    EXPECT_EQ(winCup(2, gaVandorCup::kInvitation), gaVandorCup::kTrophyScreen);
    // The invitation has one trophy for all classes, so the formula of the other cups does not
    // apply to it.
    EXPECT_EQ(brokerInt("Frontend/Trophy/TrophyWon"), 19);
    EXPECT_EQ(brokerInt("Frontend/Trophy/ReturnScreen"), 2);
    EXPECT_EQ(brokerInt("Frontend/Trophy/CarUnlocked"), 24);
    EXPECT_EQ(brokerInt("Progress/WinStatus/Won_Invitation"), 1);
    EXPECT_EQ(brokerInt("Progress/WinStatus/Won_Invitation3"), 1);
    EXPECT_TRUE(brokerBool("Progress/UnlockedCars/Invitation"));

    // Won in another class this time; the car's flag is shared between the classes, so it is not
    // shown twice.
    EXPECT_EQ(winCup(0, gaVandorCup::kInvitation), gaVandorCup::kTrophyScreen);
    EXPECT_EQ(brokerInt("Frontend/Trophy/CarUnlocked"), -1) << "already unlocked";

    players(2, gaVandorCup::kInvitation, 4);
    // The 2 replaces the 1 of the earlier wins: the entry holds the latest place among the first
    // three, not the best one. Without a win the invitation leads to the game select screen rather
    // than the cup select screen.
    raced(38, 2, 2);
    EXPECT_EQ(cups.finishRace(), gaVandorCup::kGameSelectScreen);
    EXPECT_EQ(brokerInt("Progress/WinStatus/Won_Invitation"), 2);
}

TEST_F(gaVandorCupTest, ACupsBestTimesAreKeptUnderItsRaceNumbers)
{
    players(2, 4, 4, 5);
    progress.setBestTimes(23, 200.0f);
    // The first player only equals the stored 200, the second beats it with 190, so the best time
    // must come from row 1. Their places, fourth and fifth, do not matter for it.
    raced(23, 4, 0, 200.0f);
    setResult(1, 5, 190.0f);
    cups.finishRace();
    EXPECT_EQ(progress.getBestTimes(23), 190.0f);
    raced(37, 4, 0, 150.0f);
    // Race 37 belongs to the invitation. With the cup mode still at 4, whose races are 22 to 24,
    // its time would not be recorded.
    settings.setCupMode(5);
    cups.finishRace();
    EXPECT_EQ(progress.getBestTimes(37), 150.0f);
}

TEST_F(gaVandorCupTest, ACupModeWithoutRacesRecordsNothing)
{
    for (const std::int32_t cup : {6, -1})
    {
        SCOPED_TRACE(cup);
        progress.resetAll();
        players(0, cup, 0);
        // Any number outside the cups' races will do; start() must leave it as it is when the cup
        // has no first race.
        race.setRaceId(7);
        cups.start();
        EXPECT_EQ(race.getRaceId(), 7) << "no first race";
        EXPECT_EQ(cups.raceInCup(), -1);
        raced(12, 1, 1);
        EXPECT_EQ(cups.raceInCup(), -1);
        EXPECT_EQ(cups.finishRace(), gaVandorCup::kCupSelectScreen);
        EXPECT_EQ(race.getRaceId(), 12);
        for (std::int32_t index = 0; index < gaProgress::kWinStatusCount; ++index)
            EXPECT_EQ(progress.getWinStatus(index), 0) << index;
        EXPECT_FALSE(saved());
    }

    // A race number outside its cup is no race of it.
    progress.resetAll();
    players(0, 1, 0);
    // The smallest 32-bit value, written this way because 2147483648 does not fit an int.
    // Subtracting the cup's first race, 13, from it would overflow, so raceInCup() has to give -1
    // without doing so.
    race.setRaceId(-2147483647 - 1);
    EXPECT_EQ(cups.raceInCup(), -1);
    race.setRaceId(2147483647);
    // Above the cup the plain distance from its first race comes back, not limited to 0 to 2, so
    // callers must check the upper end themselves.
    EXPECT_EQ(cups.raceInCup(), 2147483647 - 13);
    EXPECT_EQ(cups.finishRace(), gaVandorCup::kCupSelectScreen) << "past the cup's last race: its end";
    // Race 30 lies 17 past the first race of cup 1. Its time of 100 would beat the fresh 600, yet
    // neither a place nor a best time is stored.
    raced(30, 1, 0);
    cups.finishRace();
    for (std::int32_t index = 0; index < gaProgress::kWinStatusCount; ++index)
        EXPECT_EQ(progress.getWinStatus(index), 0) << index;
    EXPECT_EQ(progress.getBestTimes(30), 600.0f);
}

TEST_F(gaVandorCupTest, ACupOfAClassOutsideTheThreeIsNeverWon)
{
    // Class 5 with the last race of cup 2 finished first overall: all that a win needs except a
    // valid class, so no entry may be written.
    players(5, 2, 0);
    raced(18, 1, 1);
    EXPECT_EQ(cups.finishRace(), gaVandorCup::kCupSelectScreen);
    for (std::int32_t index = 0; index < gaProgress::kWinStatusCount; ++index)
        EXPECT_EQ(progress.getWinStatus(index), 0) << index;
}

TEST_F(gaVandorCupTest, EachPlayersCarIsKeptByItsClass)
{
    // The class comes from the car itself, as no vehicle class is chosen in this test: car 6 goes
    // to T3 and car 1 to T1, each under its player's number.
    cups.storePlayerCar(1, 6);
    cups.storePlayerCar(0, 1);
    EXPECT_EQ(brokerInt("VandorCup/PlayerT3Car1"), 6);
    EXPECT_EQ(brokerInt("VandorCup/PlayerT1Car0"), 1);
    EXPECT_EQ(cups.playerCar(1, 2), 6);
    EXPECT_EQ(cups.playerCar(0, 0), 1);
    // 0 is returned both for a class with nothing stored and for one outside the three. As 0 is
    // also a real car, the result does not tell whether a car was stored.
    EXPECT_EQ(cups.playerCar(0, 1), 0);
    EXPECT_EQ(cups.playerCar(1, 7), 0);
    // The cup keeps its cars under its own prefix, so the choice made for the other mode is not
    // touched.
    EXPECT_FALSE(broker.isDefined(enName("Korlan/PlayerT3Car1")));
}
