// The race select screen: the rows that progress opens, the challenge
// entries, the highlighted race's texts, moving, and where select and back go.

#include "game/frontend/setup/gaFEScreenRaceSelectAI.h"

#include "game/frontend/setup/tests/gaFrontendSetupScreenTest.h"
#include "game/race/data/gaFrontendSettings.h"
#include "game/race/data/gaProgress.h"
#include "game/race/data/gaRaceData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <vector>

namespace
{
// Opens the race select behaviour under different progress, race numbers and modes, then checks
// the broker values, race data, saves and scene changes it leaves behind. The state is written
// before start runs, because the opening row and entry come from it. Moves go through changeRow
// and changeEntry, where true steps to lower numbers and false to higher ones, or through
// controller events. Tests that need several opening states build a fresh behaviour for each.
constexpr std::int32_t kRaceSelectOpenedInvitation = 5;
} // namespace

class gaFEScreenRaceSelectAITest : public gaFrontendSetupScreenTest
{
protected:
    // Counts the published titles, which can be fewer than the current row suggests: a race can
    // put the screen on row 6 while six titles cover rows 0 to 5. Call it after open, since the
    // list pointer is used directly.
    std::int32_t rows() { return static_cast<std::int32_t>(broker.getStringList(enName("Frontend/RaceSelect/RaceList"))->size()); }

    gaFEScreenRaceSelectAI ai;
    gaProgress& progress = gaProgress::instance();
};

TEST_F(gaFEScreenRaceSelectAITest, WithoutProgressSixRowsAndOneChallengeAndNoWayPastTheChallenges)
{
    open(ai);
    EXPECT_EQ(rows(), 6);
    EXPECT_EQ(ai.getEntryCount(gaFEScreenRaceSelectAI::kChallengeRow), 1);
    EXPECT_EQ(intOf("UI/Active"), 2) << "the race chooser is active after the list is built";
    // The screen opens on row 6, past the six listed rows, so one step up lands on row 5.
    ai.changeRow(true);
    EXPECT_EQ(ai.getRow(), 5);
    EXPECT_EQ(intOf("Frontend/RaceSelect/ModeRightArrow"), 0);
    EXPECT_EQ(intOf("Frontend/RaceSelect/ModeLeftArrow"), 1);
    ai.changeRow(false);
    EXPECT_EQ(ai.getRow(), 5) << "row 5 is the last of six";
    for (int n = 2; n <= 11; ++n)
        EXPECT_FALSE(boolOf(("Frontend/RaceSelect/Challenge" + std::to_string(n)).c_str())) << n;
}

TEST_F(gaFEScreenRaceSelectAITest, WinningChallengeThreeAloneOpensThreeEntries)
{
    // Win index 96 is what the screen reads for challenge 3. This one win gives three entries, so
    // the count reaches up to the won challenge instead of counting wins, while each flag below
    // follows its own challenge.
    progress.setWinStatus(96, 1);
    open(ai);
    EXPECT_EQ(ai.getEntryCount(gaFEScreenRaceSelectAI::kChallengeRow), 3);
    for (int n = 2; n <= 11; ++n)
        EXPECT_EQ(boolOf(("Frontend/RaceSelect/Challenge" + std::to_string(n)).c_str()), n == 3) << n;
}

TEST_F(gaFEScreenRaceSelectAITest, TheLastChallengeOrItsCheatsOpenAllElevenButOnlyTheWinShows)
{
    // The cheat widens the row to 11 entries without recording a win, so Challenge11 stays false.
    progress.setCheats(gaProgress::kUnlockChallenges, true);
    open(ai);
    EXPECT_EQ(ai.getEntryCount(gaFEScreenRaceSelectAI::kChallengeRow), 11);
    EXPECT_FALSE(boolOf("Frontend/RaceSelect/Challenge11"));
}

TEST_F(gaFEScreenRaceSelectAITest, TheInvitationWithoutTheChampionshipShowsTheArrowOnRowSixButStopsThere)
{
    progress.setOpenedModes(kRaceSelectOpenedInvitation, true);
    open(ai);
    EXPECT_EQ(rows(), 7);
    EXPECT_EQ(ai.getRow(), 6);
    // The arrow and the move follow different limits, so a lit arrow does not prove that
    // changeRow(false) will leave row 6.
    EXPECT_EQ(intOf("Frontend/RaceSelect/ModeRightArrow"), 1);
    ai.changeRow(false);
    EXPECT_EQ(ai.getRow(), 6);
}

// Every race number stands on one row and entry, and that entry gives the
// same number back: a row that names a race runs that race.
TEST_F(gaFEScreenRaceSelectAITest, EachRaceNumberHasItsOwnRowAndEntry)
{
    progress.setCheats(gaProgress::kUnlockAll, true);
    struct Case
    {
        const char* edge;
        std::int32_t race, row, entry;
    };
    // The cases pin the ends of each block: races 0 to 9 on row 6, 10 to 24 on rows 0 to 4 with
    // three each, 25 to 35 on row 5, 36 to 38 on row 7. Race 17 is 7 past 10, giving row 7 / 3 = 2
    // and entry 7 % 3 = 1. Numbers outside 0 to 38 fall back to race 0.
    for (const Case& c : {Case{"the first leg", 0, 6, 0}, Case{"a later leg", 3, 6, 3}, Case{"the last leg", 9, 6, 9},
                          Case{"the first cup's first race", 10, 0, 0}, Case{"a cup's middle race", 17, 2, 1},
                          Case{"the last cup's last race", 24, 4, 2}, Case{"the first challenge", 25, 5, 0},
                          Case{"the last challenge", 35, 5, 10}, Case{"the invitation's first", 36, 7, 0},
                          Case{"the invitation's last", 38, 7, 2}, Case{"beyond the table", 39, 6, 0},
                          Case{"negative", -1, 6, 0}})
    {
        SCOPED_TRACE(c.edge);
        // The race must be set before start, which turns it into a row and entry and publishes the
        // values checked below without needing an update.
        gaRaceData::instance().setRaceId(c.race);
        gaFEScreenRaceSelectAI screenAI;
        screenAI.start(*screen);
        EXPECT_EQ(screenAI.getRow(), c.row);
        EXPECT_EQ(screenAI.getSelected(c.row), c.entry);
        EXPECT_EQ(screenAI.currentRace(), c.race < 0 || c.race > 38 ? 0 : c.race);
        EXPECT_EQ(intOf("UI/XYButton/YValue"), c.row);
        EXPECT_EQ(intOf("UI/XYButton/XValue"), c.entry);
        // Buttons stand 111 apart with the chosen one at 375. For entry 3, button 0 goes to -3 *
        // 111 + 375 = 42 and button 10 to 7 * 111 + 375 = 1152.
        EXPECT_EQ(intOf("Frontend/RaceSelect/Button0XPos"), (0 - c.entry) * 111 + 375);
        EXPECT_EQ(intOf("Frontend/RaceSelect/Button10XPos"), (10 - c.entry) * 111 + 375);
    }
}

// Walking every row's entries by left and right reaches each race number
// once: the cups alone hold every one of the race table's stages.
TEST_F(gaFEScreenRaceSelectAITest, WalkingEveryRowReachesEveryRaceOnce)
{
    progress.setCheats(gaProgress::kUnlockAll, true);
    open(ai);
    while (ai.getRow() > 0)
        ai.changeRow(true);
    std::vector<std::int32_t> reached;
    for (std::int32_t row = 0; row < gaFEScreenRaceSelectAI::kRows; ++row)
    {
        ASSERT_EQ(ai.getRow(), row);
        // Collecting runs to the right, so a row standing on a later entry is first taken back to
        // entry 0.
        while (ai.getSelected(row) > 0)
            ai.changeEntry(true);
        reached.push_back(ai.currentRace());
        for (std::int32_t entry = 1; entry < ai.getEntryCount(row); ++entry)
        {
            ai.changeEntry(false);
            reached.push_back(ai.currentRace());
        }
        ai.changeRow(false);
    }
    std::sort(reached.begin(), reached.end());
    // The rows hold 10 + 5 * 3 + 11 + 3 = 39 races. A race reached twice or not at all makes the
    // sorted lists differ.
    std::vector<std::int32_t> every(39);
    std::iota(every.begin(), every.end(), 0);
    EXPECT_EQ(reached, every);
}

TEST_F(gaFEScreenRaceSelectAITest, TheHighlightedRaceShowsItsRecord)
{
    progress.setBestTimes(0, 600.0f);
    progress.setBestTimes(3, 61.25f);
    open(ai);
    EXPECT_EQ(stringOf("Frontend/RaceSelect/BestTime"), " --:--:--") << "no time yet: a dash, not the store's 600 s";
    EXPECT_EQ(intOf("Frontend/RaceSelect/RaceImage1"), 0);
    EXPECT_EQ(intOf("Frontend/RaceSelect/RaceImage2"), 1);
    EXPECT_EQ(stringOf("Frontend/RaceSelect/RaceName"), localText(78, 0));
    EXPECT_EQ(intOf("Frontend/RaceSelect/Logo"), 0);
    EXPECT_EQ(stringOf("Frontend/RaceSelect/Distance"), localText(9, 11) + "5.00" + localText(9, 21));
    EXPECT_EQ(stringOf("Frontend/RaceSelect/Rating"), localText(9, 12) + localText(9, 13));

    for (int entry = 1; entry <= 3; ++entry)
        ai.changeEntry(false);
    EXPECT_EQ(ai.currentRace(), 3);
    // 61.25 seconds reads as one minute, one second and 25 hundredths.
    EXPECT_EQ(stringOf("Frontend/RaceSelect/BestTime"), " 01:01:25");
    // The images are numbered 2 * race and 2 * race + 1, so race 3 shows 6 and 7.
    EXPECT_EQ(intOf("Frontend/RaceSelect/RaceImage1"), 6);
    EXPECT_EQ(intOf("Frontend/RaceSelect/RaceImage2"), 7);
    EXPECT_EQ(stringOf("Frontend/RaceSelect/Rating"), localText(9, 12) + localText(9, 14));
    EXPECT_EQ(intOf("Frontend/RaceSelect/LeftArrow"), 1);
    EXPECT_EQ(intOf("Frontend/RaceSelect/RightArrow"), 1) << "legs 4 to 9 lie further right";
    EXPECT_EQ(takeSounds(), (std::vector<std::string>(3, "Frontend/Browse")));

    ai.changeRow(true);
    ai.changeRow(true);
    EXPECT_EQ(ai.getRow(), 4);
    EXPECT_EQ(intOf("Frontend/RaceSelect/Logo"), 5);
    // Row 4 has its own selection, still entry 0, so the race is 10 + 4 * 3 = 22; entry 3 of row 6
    // is not carried over.
    EXPECT_EQ(ai.currentRace(), 22);
}

TEST_F(gaFEScreenRaceSelectAITest, EntriesWaitForTheMovingGridButtonButRowsDoNot)
{
    // This makes row 6 a listed row. With six titles, changeRow(false) would stop at row 5 and the
    // last check could not return to row 6.
    progress.setOpenedModes(kRaceSelectOpenedInvitation, true);
    open(ai);
    gaFrontendSettings::instance().setXYButtonMoving(true);
    ai.changeEntry(false);
    EXPECT_EQ(ai.getSelected(6), 0);
    ai.changeRow(true);
    EXPECT_EQ(ai.getRow(), 5);
    gaFrontendSettings::instance().setXYButtonMoving(false);
    ai.changeRow(false);
    ai.changeEntry(false);
    EXPECT_EQ(ai.getSelected(6), 1);
}

TEST_F(gaFEScreenRaceSelectAITest, LeftAndRightMoveTheEntryOnTheRaceChooserElseTheRow)
{
    open(ai);
    // The active control decides what left and right mean: on 2 they change the entry, on 1 left
    // acts like changeRow(true) and goes from row 6 to 5.
    enUIBrokerAccess::instance().setActive(2);
    step(ai, Controller::kEventRight);
    EXPECT_EQ(ai.getSelected(6), 1);
    EXPECT_EQ(intOf("UI/XYButton/XValue"), 1);
    enUIBrokerAccess::instance().setActive(1);
    step(ai, Controller::kEventLeft);
    EXPECT_EQ(ai.getRow(), 5);
    EXPECT_EQ(intOf("UI/XYButton/YValue"), 5);
}

TEST_F(gaFEScreenRaceSelectAITest, SelectInQuickRaceModeStoresTheTrackSavesAndGoesBackToTheSummary)
{
    for (const bool split : {false, true})
    {
        SCOPED_TRACE(split);
        gaFrontendSettings::instance().setInQuickRaceMode(true);
        gaFrontendSettings::instance().setSplitScreen(split);
        // Set again on each pass, because the first pass stores 0 and the second could not
        // otherwise show that select writes it.
        gaFrontendSettings::instance().setQuickRaceTrack(3);
        gaFEScreenRaceSelectAI screenAI;
        open(screenAI);
        for (int entry = 3; entry > 0; --entry)
            screenAI.changeEntry(true);
        // Empties the queue so that the count after select holds just the save that select asks
        // for.
        takeSaves();
        selectOn(screenAI, 2);
        EXPECT_EQ(gaRaceData::instance().getRaceId(), 0);
        EXPECT_EQ(gaFrontendSettings::instance().getQuickRaceTrack(), 0);
        EXPECT_EQ(takeSaves(), 1u);
        EXPECT_EQ(changeOf(screenAI), sceneOf(split ? 23 : 27));
    }
}

TEST_F(gaFEScreenRaceSelectAITest, SelectInANormalGameGoesToVehicleSelectForTheFirstPlayer)
{
    // Starting from 1 makes the reset to 0 visible.
    broker.setInt(enName("Frontend/VehicleSelect/PlayerID"), 1);
    open(ai);
    selectOn(ai, 1);
    EXPECT_EQ(intOf("Frontend/VehicleSelect/PlayerID"), 0);
    EXPECT_EQ(takeSaves(), 0u);
    EXPECT_EQ(changeOf(ai), sceneOf(6));
}

TEST_F(gaFEScreenRaceSelectAITest, BackGoesWhereTheGameCameFrom)
{
    struct Case
    {
        bool quick, split;
        std::int32_t target;
    };
    for (const Case& c : {Case{false, false, 2}, Case{false, true, 18}, Case{true, false, 27}, Case{true, true, 23}})
    {
        SCOPED_TRACE(c.target);
        gaFrontendSettings::instance().setInQuickRaceMode(c.quick);
        gaFrontendSettings::instance().setSplitScreen(c.split);
        gaFEScreenRaceSelectAI screenAI;
        open(screenAI);
        step(screenAI, Controller::kEventBack);
        EXPECT_EQ(changeOf(screenAI), sceneOf(c.target));
    }
}

// The row a race set from outside stands on is named even before the
// championship opens it: the screen never shows a blank row.
TEST_F(gaFEScreenRaceSelectAITest, TheRowOfARaceSetFromOutsideIsNamedBeforeItOpens)
{
    open(ai);
    ASSERT_EQ(ai.getRow(), gaFEScreenRaceSelectAI::kChampionshipRow);
    ASSERT_LT(rows(), gaFEScreenRaceSelectAI::kChampionshipRow + 1) << "the championship is not open yet";
    EXPECT_EQ(stringOf("Frontend/RaceSelect/RowText"), localText(2, 3));
    // The comparison above would also pass if both texts were empty, so this check is needed too.
    EXPECT_FALSE(stringOf("Frontend/RaceSelect/RowText").empty());
    ai.changeRow(true);
    EXPECT_EQ(stringOf("Frontend/RaceSelect/RowText"), localText(2, 5)) << "row 5 by the list's own title";
}
