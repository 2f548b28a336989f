// The cup select: the classes progress opens, the shown cup's statuses,
// best times and buttons, moving along both rows, and the choice's save.

#include "game/frontend/gameselect/gaFEScreenCupSelectAI.h"

#include "game/frontend/setup/tests/gaFrontendSetupScreenTest.h"
#include "game/race/data/gaCompetitorTable.h"
#include "game/race/data/gaFrontendSettings.h"
#include "game/race/data/gaProgress.h"

#include <gtest/gtest.h>

// The opened classes, cheats, statuses and times all live in the progress singleton, so it is
// cleared before and after each test to keep one test's unlocks out of the next.
class gaFEScreenCupSelectTest : public gaFrontendSetupScreenTest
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

    // Writes the stored choice as it is, without any range check, which lets the tests hand over
    // bad values. The screen reads it at its start, so this has to come before open or start.
    void storeChoice(std::int32_t carClass, std::int32_t cup)
    {
        broker.setInt(enName("Frontend/VandorCup/CurrentClass"), carClass);
        broker.setInt(enName("Frontend/VandorCup/CurrentCup"), cup);
    }
    // Counts the names listed, which can be fewer than getClassCount when a class in between is
    // closed.
    std::int32_t classes() { return listSize("Frontend/CupSelect/ClassList"); }
    // A key without a list counts as 0, so a failed publish shows up as a wrong size instead of a
    // crash.
    static std::int32_t listSize(const char* key)
    {
        const enStringList* list = enBroker::instance().getStringList(enName(key));
        return list == nullptr ? 0 : static_cast<std::int32_t>(list->size());
    }

    gaProgress& progress = gaProgress::instance();
    gaFEScreenCupSelectAI ai;
};

TEST_F(gaFEScreenCupSelectTest, WithOnlyT1OpenedOneClassIsListedTheCupRowIsActiveAndClassMovesDoNothing)
{
    // Starts from no active control, so the 2 expected below must have been set by the screen:
    // with a single class there is nothing to choose in the class row.
    enUIBrokerAccess::instance().setActive(-1);
    storeChoice(2, 1);
    open(ai);
    EXPECT_EQ(classes(), 1);
    EXPECT_EQ(ai.getClass(), 0) << "a stored class above those opened is lowered";
    EXPECT_EQ(intOf("UI/Active"), 2);
    // Called directly, so the moves are tried whichever row is active. With one class both
    // directions are already at an end.
    ai.moveClass(false);
    ai.moveClass(true);
    EXPECT_EQ(ai.getClass(), 0);
    EXPECT_EQ(intOf("Frontend/CupSelect/ClassLeftArrow"), 0);
    EXPECT_EQ(intOf("Frontend/CupSelect/ClassRightArrow"), 0);
    EXPECT_TRUE(takeSounds().empty()) << "moves past the ends are silent";
}

// Opened mode 0 stands for T2 and mode 1 for T3. The class count is the highest opened class plus
// one, not the length of the list: T3 alone lists two names but gives a count of 3, because its
// class value stays 2.
TEST_F(gaFEScreenCupSelectTest, TheClassListFollowsTheOpenedCupsAndTheCheats)
{
    const struct
    {
        std::int32_t openedT2;
        std::int32_t openedT3;
        std::int32_t cheat; // -1 none
        std::int32_t listed;
        std::int32_t classes;
    } cases[] = {{0, 0, gaProgress::kUnlockCups, 3, 3}, {0, 0, gaProgress::kUnlockAll, 3, 3}, {1, 0, -1, 2, 2},
                 {1, 1, -1, 3, 3},                      {0, 1, -1, 2, 3} /* T3 alone: its entry, class 2 */,
                 {0, 0, -1, 1, 1}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.openedT2 << c.openedT3 << " " << c.cheat);
        progress.resetAll();
        progress.setOpenedModes(0, c.openedT2 != 0);
        progress.setOpenedModes(1, c.openedT3 != 0);
        if (c.cheat >= 0)
            progress.setCheats(c.cheat, true);
        gaFEScreenCupSelectAI screenAI;
        screenAI.start(*screen);
        EXPECT_EQ(classes(), c.listed);
        EXPECT_EQ(screenAI.getClassCount(), c.classes);
    }
}

// Classes are held to 0 to 2 and cups to 0 to 4, each on its own: class 7 with cup -1 becomes
// class 2 with cup 0. The cheat opens all the classes, so the limit met here is the table's and
// not a lock.
TEST_F(gaFEScreenCupSelectTest, StoredValuesOutsideTheTablesAreClamped)
{
    progress.setCheats(gaProgress::kUnlockCups, true);
    const struct
    {
        std::int32_t storedClass;
        std::int32_t storedCup;
        std::int32_t carClass;
        std::int32_t cup;
    } cases[] = {{-3, 2, 0, 2}, {1, 9, 1, 4}, {7, -1, 2, 0}, {2, 4, 2, 4}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.storedClass << " " << c.storedCup);
        storeChoice(c.storedClass, c.storedCup);
        gaFEScreenCupSelectAI screenAI;
        screenAI.start(*screen);
        EXPECT_EQ(screenAI.getClass(), c.carClass);
        EXPECT_EQ(screenAI.getCup(), c.cup);
        EXPECT_EQ(intOf("Frontend/CupSelect/Class"), c.carClass);
        // The logo number is one above the cup, so cup 4 shows logo 5, while the name goes through
        // a table of text ids that are not in cup order.
        EXPECT_EQ(intOf("Frontend/CupSelect/Logo"), c.cup + 1);
        EXPECT_EQ(stringOf("Frontend/CupSelect/LogoText"), localText(9, std::array{28, 3, 4, 27, 29}[c.cup]));
    }
}

// A cup takes four statuses in a row, its own and then its three races: 52 for the cup and 53 to
// 55 for the races. Best times exist per race, here 19 to 21.
TEST_F(gaFEScreenCupSelectTest, CupThreeOfClassT3ShowsItsOwnStatusesAndBestTimes)
{
    progress.setCheats(gaProgress::kUnlockCups, true);
    const std::int32_t statuses[] = {52, 53, 54, 55};
    for (std::int32_t i = 0; i < 4; ++i)
        progress.setWinStatus(statuses[i], i + 1);
    // The neighbours on both sides get a 9, which is expected nowhere, so an index off by one
    // would show.
    progress.setWinStatus(51, 9);
    progress.setWinStatus(56, 9);
    // 61.25 seconds reads as 1 minute, 1 second and 25 hundredths; the 3.07 below checks that the
    // hundredths keep their leading zero.
    progress.setBestTimes(19, 61.25f);
    progress.setBestTimes(20, 125.5f);
    progress.setBestTimes(21, 3.07f);
    storeChoice(2, 3);
    ai.start(*screen);
    EXPECT_EQ(intOf("Frontend/CupSelect/CupStatus"), 1);
    EXPECT_EQ(intOf("Frontend/CupSelect/Cup1Status"), 2);
    EXPECT_EQ(intOf("Frontend/CupSelect/Cup2Status"), 3);
    EXPECT_EQ(intOf("Frontend/CupSelect/Cup3Status"), 4);
    EXPECT_EQ(stringOf("Frontend/CupSelect/Cup1BestTime"), "01:01:25");
    EXPECT_EQ(stringOf("Frontend/CupSelect/Cup2BestTime"), "02:05:50");
    EXPECT_EQ(stringOf("Frontend/CupSelect/Cup3BestTime"), "00:03:07");
    // T3 is the last class, so it has no right arrow, while cup 3 of 0 to 4 has a neighbour on
    // either side.
    EXPECT_EQ(intOf("Frontend/CupSelect/ClassLeftArrow"), 1);
    EXPECT_EQ(intOf("Frontend/CupSelect/ClassRightArrow"), 0);
    EXPECT_EQ(intOf("Frontend/CupSelect/CupLeftArrow"), 1);
    EXPECT_EQ(intOf("Frontend/CupSelect/CupRightArrow"), 1);
}

// The statuses are read as words, never as the store's numbers: the cup
// won or not, a race's place or nothing for a race not placed.
TEST_F(gaFEScreenCupSelectTest, StatusesShowAsWordsAndPlacesNeverAsTheStoresNumbers)
{
    // The last row has a cup status of 2, which still reads "NO": just 1 means won.
    const struct
    {
        std::int32_t cup;
        std::int32_t races[3];
        const char* cupText;
        const char* raceTexts[3];
    } kCases[] = {{0, {0, 0, 0}, "NO", {"", "", ""}},
                  {1, {1, 2, 3}, "YES", {"1ST", "2ND", "3RD"}},
                  {2, {0, 1, 0}, "NO", {"", "1ST", ""}}};
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(c.cupText);
        // Status 0 is the first cup of the first class and 1 to 3 are its races, matching the
        // choice stored below.
        progress.setWinStatus(0, c.cup);
        for (std::int32_t race = 0; race < 3; ++race)
            progress.setWinStatus(1 + race, c.races[race]);
        storeChoice(0, 0);
        gaFEScreenCupSelectAI screenAI;
        screenAI.start(*screen);
        EXPECT_EQ(intOf("Frontend/CupSelect/CupStatus"), c.cup) << "the store's value stays for the scene's widgets";
        EXPECT_EQ(stringOf("Frontend/CupSelect/CupStatusText"), c.cupText);
        for (std::int32_t race = 0; race < 3; ++race)
            EXPECT_EQ(stringOf(("Frontend/CupSelect/Cup" + std::to_string(race + 1) + "StatusText").c_str()),
                      c.raceTexts[race]);
    }
}

// The shown cup's button is at 375 and the others are 111 apart: with cup 3 shown, button 0 is at
// 42 and button 4 at 486.
TEST_F(gaFEScreenCupSelectTest, TheCupButtonsSitAroundTheShownCup)
{
    storeChoice(0, 3);
    ai.start(*screen);
    for (std::int32_t i = 0; i < 5; ++i)
        EXPECT_EQ(intOf(("Frontend/CupSelect/Button" + std::to_string(i) + "XPos").c_str()), (i - 3) * 111 + 375) << i;
    EXPECT_EQ(intOf("UI/XYButton/XValue"), 3);
    EXPECT_EQ(intOf("UI/XYButton/YValue"), 0);
    EXPECT_TRUE(gaFrontendSettings::instance().getXYButtonForcePosition()) << "the grid jumps to the stored cup";
}

// After open the force flag is down again, though start alone leaves it raised, so later cup moves
// can slide. Which row a left or right event moves depends on the active control: 2 for the cups,
// 1 for the classes.
TEST_F(gaFEScreenCupSelectTest, LeftAndRightMoveTheActiveRowAndACupMoveWaitsForTheSlidingGrid)
{
    progress.setCheats(gaProgress::kUnlockCups, true);
    storeChoice(1, 2);
    open(ai);
    EXPECT_FALSE(gaFrontendSettings::instance().getXYButtonForcePosition());
    enUIBrokerAccess::instance().setActive(2);
    gaFrontendSettings::instance().setXYButtonMoving(true);
    step(ai, Controller::kEventLeft);
    EXPECT_EQ(ai.getCup(), 2) << "ignored while the grid slides";
    EXPECT_TRUE(takeSounds().empty());
    gaFrontendSettings::instance().setXYButtonMoving(false);
    step(ai, Controller::kEventLeft);
    EXPECT_EQ(ai.getCup(), 1);
    EXPECT_EQ(intOf("UI/XYButton/XValue"), 1);
    // The row is laid out again around the new cup, so button 1 now takes the 375 position.
    EXPECT_EQ(intOf("Frontend/CupSelect/Button1XPos"), 375);
    EXPECT_EQ(takeSounds(), std::vector<std::string>{"Frontend/Browse"});

    // Moving the class keeps the cup: from class 1 the first step reaches class 2 with cup 1 still
    // shown, and the second finds no further class.
    enUIBrokerAccess::instance().setActive(1);
    step(ai, Controller::kEventRight);
    EXPECT_EQ(ai.getClass(), 2);
    EXPECT_EQ(ai.getCup(), 1);
    step(ai, Controller::kEventRight);
    EXPECT_EQ(ai.getClass(), 2) << "T3 is the last class";
    EXPECT_EQ(intOf("Frontend/CupSelect/ClassRightArrow"), 0);
}

// Select works the same from the class row and the cup row, so both controls run through the same
// checks.
TEST_F(gaFEScreenCupSelectTest, SelectStoresTheChoiceSavesThePlayerStateAndOpensTheVehicleSelect)
{
    for (const std::int32_t control : {1, 2})
    {
        SCOPED_TRACE(control);
        // Without class 1 opened, the stored class would be lowered to 0 and the expected values
        // would not be met.
        progress.setOpenedModes(0, true);
        storeChoice(1, 4);
        // Preset to 1 so that the reset to player 0 can be seen.
        broker.setInt(enName("Frontend/VehicleSelect/PlayerID"), 1);
        gaFEScreenCupSelectAI screenAI;
        open(screenAI);
        // Drops any saves counted while opening, so the single save expected below comes from the
        // select.
        takeSaves();
        selectOn(screenAI, control);
        EXPECT_EQ(gaCompetitorTable::instance().getVehicleClass(), 1);
        EXPECT_EQ(intOf("Frontend/CupSelect/VandorCup"), 4);
        EXPECT_EQ(intOf("Frontend/VandorCup/CurrentClass"), 1);
        EXPECT_EQ(intOf("Frontend/VandorCup/CurrentCup"), 4);
        EXPECT_EQ(intOf("Frontend/VehicleSelect/PlayerID"), 0);
        EXPECT_EQ(takeSaves(), 1u);
        EXPECT_EQ(changeOf(screenAI), sceneOf(6));
    }
}

// Back leaves for screen 2, the same target as from the challenge select.
TEST_F(gaFEScreenCupSelectTest, BackReturnsToTheGameSelect)
{
    open(ai);
    step(ai, Controller::kEventBack);
    EXPECT_EQ(changeOf(ai), sceneOf(2));
}
