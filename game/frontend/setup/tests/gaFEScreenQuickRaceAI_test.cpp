// The quick-race summary, its mode select and the race details screen.

#include "game/frontend/setup/gaFEScreenQuickModeSelectAI.h"
#include "game/frontend/setup/gaFEScreenQuickRaceAI.h"
#include "game/frontend/setup/gaFEScreenRaceDetailsAI.h"

#include "framework/entities/enEntityManager.h"
#include "game/frontend/popup/gaFrontendPopupAI.h"
#include "game/frontend/setup/tests/gaFrontendSetupScreenTest.h"
#include "game/race/data/gaCompetitorTable.h"
#include "game/race/data/gaFrontendSettings.h"
#include "game/race/data/gaRaceData.h"

#include <gtest/gtest.h>

#include <limits>

// Drives the quick-race summary, its mode select and the race details, and checks what they leave
// in the settings, the race data and the broker. A typical test stores its inputs, opens a screen,
// sends it a select on a numbered control or a back event, and then reads the written values and
// the requested scene. The settings and race singletons are shared with the screens, so several
// case tables clear the broker between rounds to keep an earlier round's values from passing for
// new ones. The fixtures for the other two screens derive from this one.
class gaFEScreenQuickRaceAITest : public gaFrontendSetupScreenTest
{
protected:
    gaFrontendSettings& settings = gaFrontendSettings::instance();
    gaRaceData& race = gaRaceData::instance();
};

// No mode is stored before opening, so the screen starts from 0. Practice is mode 1 but its name
// is variant 0 of text 62, and it shows no opponent count.
TEST_F(gaFEScreenQuickRaceAITest, AStoredModeZeroShowsPracticeAndIsWrittenBackAsOne)
{
    gaFEScreenQuickRaceAI ai;
    open(ai);
    EXPECT_TRUE(settings.getInQuickRaceMode());
    EXPECT_EQ(settings.getQuickRaceMode(), 1);
    EXPECT_EQ(stringOf("Frontend/QuickRace/CurrentModeString"), localText(28, 1) + " - " + localText(62, 0));
    EXPECT_EQ(stringOf("Frontend/QuickRace/CurrentVehicleString"), localText(53, 0));
    EXPECT_EQ(stringOf("Frontend/QuickRace/NumOpponentsString"), "");
}

TEST_F(gaFEScreenQuickRaceAITest, StartWritesTheRaceSetUpAndBuildsTheLineUpOutsidePractice)
{
    struct Case
    {
        std::int32_t mode;
        bool split;
        std::int32_t difficulty;
        std::int32_t firstOpponent, lastOpponent; // -1: no line-up
    };
    // Modes 1 and 2 turn the stored difficulty 1 into level 2, while mode 3 takes the countdown
    // difficulty 0 unchanged. Three opponents and the player make 4 cars; the split-screen case
    // keeps 4 cars, with the second player in one of the opponents' places.
    for (const Case& c : {Case{1, false, 2, -1, -1}, Case{2, false, 2, 1, 3}, Case{3, false, 0, 1, 3},
                          Case{2, true, 2, 2, 3}})
    {
        // Mode and split screen in one number: 21 is mode 2 in split screen.
        SCOPED_TRACE(c.mode * 10 + c.split);
        broker.clear();
        settings.setQuickRaceMode(c.mode);
        settings.setSplitScreen(c.split);
        settings.setQuickRaceCar(0, 4);
        settings.setQuickRaceCar(1, 5);
        settings.setQuickRaceTrack(0);
        settings.setQuickRaceNumOpponents(3);
        settings.setQuickRaceDifficulty(1);
        settings.setQuickRaceCountdownDifficulty(0);
        gaFEScreenQuickRaceAI ai;
        open(ai);
        selectOn(ai, 1);
        EXPECT_EQ(race.getCarId(0), 4);
        EXPECT_EQ(race.getCarClass(0), gaPlayerState::instance().getCarClass(4));
        if (c.split)
            EXPECT_EQ(race.getCarId(1), 5);
        EXPECT_EQ(race.getRaceId(), 0);
        EXPECT_STREQ(race.getRaceName().getText(), "RaceTest/France1");
        EXPECT_EQ(race.getRaceType(), c.mode);
        EXPECT_EQ(race.getNumCars(), 4);
        EXPECT_EQ(race.getDifficultyLevel(), c.difficulty);
        // In split screen slot 1 belongs to the second player, so the computer's cars are looked
        // for from slot 2. In practice the slots must stay undefined although the car count is
        // still 4.
        for (std::int32_t slot = c.split ? 2 : 1; slot < 4; ++slot)
            EXPECT_EQ(broker.isDefined(enName(("Race/Car" + std::to_string(slot) + "/CarID").c_str())),
                      c.firstOpponent >= 0)
                << slot;
        EXPECT_EQ(changeOf(ai), sceneOf(10));
    }
}

TEST_F(gaFEScreenQuickRaceAITest, AStoredOpponentCountIsReadAsOneToThree)
{
    struct Case
    {
        std::int32_t stored;
        std::int32_t cars;
    };
    // Counts are held to 1 to 3 and the player is added: 0 gives 1 + 1 = 2 cars, 4 gives 3 + 1 =
    // 4. The limit has to be applied before the addition, as the largest int plus 1 would
    // overflow. The lowest int is written as a subtraction because 2147483648 does not fit an int
    // literal.
    for (const Case& c : {Case{0, 2}, Case{-5, 2}, Case{2, 3}, Case{4, 4}, Case{2147483647, 4}, Case{-2147483647 - 1, 2}})
    {
        SCOPED_TRACE(c.stored);
        broker.clear();
        settings.setQuickRaceMode(2);
        settings.setQuickRaceCar(0, 4);
        settings.setQuickRaceTrack(0);
        settings.setQuickRaceNumOpponents(c.stored);
        gaFEScreenQuickRaceAI ai;
        open(ai);
        // Text 64 counts from variant 0 for one opponent, which is 2 cars, so the variant is cars
        // - 2.
        EXPECT_EQ(stringOf("Frontend/QuickRace/NumOpponentsString"), localText(28, 3) + " - " + localText(64, c.cars - 2));
        selectOn(ai, 1);
        EXPECT_EQ(race.getNumCars(), c.cars);
        for (std::int32_t slot = 1; slot < c.cars; ++slot)
            EXPECT_TRUE(broker.isDefined(enName(("Race/Car" + std::to_string(slot) + "/CarID").c_str()))) << slot;
    }
}

// A saved mode no screen offers is a practice: it never hands the race to a
// championship (5), a cup (6), a challenge (7), the network (9 to 13) or to
// no flow at all (77), and it is written back as practice.
TEST_F(gaFEScreenQuickRaceAITest, AStoredModeOutsideTheThreeIsAPractice)
{
    constexpr std::int32_t kMost = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t kLeast = std::numeric_limits<std::int32_t>::min();
    for (const std::int32_t stored : {4, 5, 6, 7, 8, 9, 13, 77, -1, kMost, kLeast})
    {
        SCOPED_TRACE(stored);
        broker.clear();
        settings.setQuickRaceMode(stored);
        settings.setQuickRaceCar(0, 4);
        settings.setQuickRaceTrack(0);
        settings.setQuickRaceNumOpponents(3);
        gaFEScreenQuickRaceAI ai;
        open(ai);
        EXPECT_EQ(settings.getQuickRaceMode(), 1) << "written back as practice";
        EXPECT_EQ(stringOf("Frontend/QuickRace/CurrentModeString"), localText(28, 1) + " - " + localText(62, 0));
        EXPECT_EQ(stringOf("Frontend/QuickRace/NumOpponentsString"), "");
        // Saved again behind the screen's back, as an editor of the file would.
        settings.setQuickRaceMode(stored);
        // Opening has already written practice back, but the settings hold the odd mode again at
        // this point. The race type must come out as 1 all the same.
        selectOn(ai, 1);
        EXPECT_EQ(race.getRaceType(), 1);
        EXPECT_FALSE(broker.isDefined(enName("Race/Car1/CarID"))) << "a practice has no line-up";
        EXPECT_EQ(changeOf(ai), sceneOf(10));
    }
}

TEST_F(gaFEScreenQuickRaceAITest, AStoredDifficultyIsReadAsOneOfTheThree)
{
    struct Case
    {
        std::int32_t mode; // 2 race (level = difficulty + 1), 3 checkpoint (level = difficulty)
        std::int32_t stored;
        std::int32_t level;
    };
    constexpr std::int32_t kMost = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t kLeast = std::numeric_limits<std::int32_t>::min();
    // The stored value is first held to 0 to 2. In mode 2 the level is one higher, so the largest
    // int gives 2 + 1 = 3 and the lowest 0 + 1 = 1; in mode 3 it is used as it is, so -1 gives 0.
    for (const Case& c : {Case{2, 1, 2}, Case{2, kMost, 3}, Case{2, kLeast, 1}, Case{2, 3, 3}, Case{3, 2, 2},
                          Case{3, kMost, 2}, Case{3, -1, 0}})
    {
        SCOPED_TRACE(std::to_string(c.mode) + " " + std::to_string(c.stored));
        broker.clear();
        settings.setQuickRaceMode(c.mode);
        settings.setQuickRaceCar(0, 4);
        settings.setQuickRaceTrack(0);
        settings.setQuickRaceNumOpponents(1);
        // Both difficulties get the same value, so a case holds whichever of the two its mode
        // reads.
        settings.setQuickRaceDifficulty(c.stored);
        settings.setQuickRaceCountdownDifficulty(c.stored);
        gaFEScreenQuickRaceAI ai;
        open(ai);
        selectOn(ai, 1);
        EXPECT_EQ(race.getDifficultyLevel(), c.level);
    }
}

TEST_F(gaFEScreenQuickRaceAITest, TheButtonsLeadToTheirScreens)
{
    struct Case
    {
        std::int32_t control;
        std::int32_t target;
        std::int32_t player; // "Frontend/VehicleSelect/PlayerID", -1 untouched
    };
    // Controls 4 and 6 both open screen 6, the vehicle select, and differ only in the player they
    // write: 0 for control 4, 1 for control 6.
    for (const Case& c : {Case{2, 28, -1}, Case{3, 9, -1}, Case{4, 6, 0}, Case{6, 6, 1}})
    {
        SCOPED_TRACE(c.control);
        // No player has the number -1, so finding it afterwards proves that the button left the
        // key alone.
        broker.setInt(enName("Frontend/VehicleSelect/PlayerID"), -1);
        gaFEScreenQuickRaceAI ai;
        open(ai);
        selectOn(ai, c.control);
        EXPECT_EQ(intOf("Frontend/VehicleSelect/PlayerID"), c.player);
        EXPECT_EQ(changeOf(ai), sceneOf(c.target));
    }
}

TEST_F(gaFEScreenQuickRaceAITest, TheSetUpButtonsFillThePagesForTheirPlayerAndOpenTheGearbox)
{
    for (const auto& [control, player] : {std::pair{5, 0}, std::pair{7, 1}})
    {
        SCOPED_TRACE(control);
        // The visited flags start as true, so reading false later proves that they were cleared
        // and not merely never set.
        for (int page = 1; page <= 4; ++page)
            broker.setBool(enName(("Frontend/VehicleSetup/SaveSetup" + std::to_string(page)).c_str()), true);
        gaFEScreenQuickRaceAI ai;
        open(ai);
        selectOn(ai, control);
        EXPECT_EQ(intOf("Frontend/CarSetup/PlayerID"), player);
        for (int page = 1; page <= 4; ++page)
            EXPECT_FALSE(boolOf(("Frontend/VehicleSetup/SaveSetup" + std::to_string(page)).c_str())) << page;
        // The gear ratio key has a value only once the gearbox page has been filled, which must be
        // done by the time the page is asked for.
        EXPECT_TRUE(broker.isDefined(enName("Frontend/VehicleSetup/Gearbox/GearRatio")));
        EXPECT_EQ(changeOf(ai), sceneOf(47));
    }
}

TEST_F(gaFEScreenQuickRaceAITest, BackLeavesQuickRaceModeForTheMainMenu)
{
    gaFEScreenQuickRaceAI ai;
    open(ai);
    step(ai, Controller::kEventBack);
    EXPECT_FALSE(settings.getInQuickRaceMode());
    EXPECT_EQ(changeOf(ai), sceneOf(1));
}

// The second screen starts with the flag already cleared by the first, so it must not save again:
// one save, then none.
TEST_F(gaFEScreenQuickRaceAITest, APendingSetUpIsStoredClearedAndSavedAtStart)
{
    broker.setBool(enName("Frontend/VehicleSetup/SaveSetup"), true);
    gaFEScreenQuickRaceAI ai;
    ai.start(*screen);
    EXPECT_FALSE(boolOf("Frontend/VehicleSetup/SaveSetup"));
    EXPECT_EQ(takeSaves(), 1u);
    gaFEScreenQuickRaceAI again;
    again.start(*screen);
    EXPECT_EQ(takeSaves(), 0u);
}

// Races 0 to 9 share logo 0 and use their own number as flag; from 10 the flag is one higher, so
// 36 takes flag 37. Race 39 lies past the shifted range and keeps 39, as does the largest int,
// where adding 1 would overflow. The logo stops at 12, and a negative race gets logo 0.
TEST_F(gaFEScreenQuickRaceAITest, LogosAndFlagsOfRaceNumbers)
{
    const struct
    {
        std::int32_t race, logo, flag;
    } cases[] = {{0, 0, 0},   {9, 0, 9},   {10, 1, 11}, {24, 5, 25}, {36, 12, 37}, {38, 12, 39},
                 {-4, 0, -4}, {39, 12, 39}, {std::numeric_limits<std::int32_t>::max(), 12, std::numeric_limits<std::int32_t>::max()}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.race);
        EXPECT_EQ(gaFEScreenQuickRaceAI::logoOfRace(c.race), c.logo);
        EXPECT_EQ(gaFEScreenQuickRaceAI::flagOfRace(c.race), c.flag);
    }
}

class gaFEScreenQuickModeSelectAITest : public gaFEScreenQuickRaceAITest
{
protected:
    enEntity* panel(std::int32_t group)
    {
        auto* entity = makeScreenEntity(("Panel" + std::to_string(group)).c_str());
        entity->setGroup(group);
        entity->set2d(std::make_unique<en2d>());
        enEntityManager::instance().tick(); // takes the panel in among the live entities
        return entity;
    }
    // Reads the visible bit of the 2D part, so it needs an entity made by panel, which gives it
    // one.
    static bool shown(const enEntity* entity) { return (entity->get2d()->flags & en2d::kVisible) != 0; }
};

// Stored mode 3 is list index 2, which shows the panel of group 4 and activates control 7; index 1
// shows group 3 and activates control 4. The first control of a panel is index x 3 + 1.
TEST_F(gaFEScreenQuickModeSelectAITest, TheFirstStepShowsOnlyThePanelOfTheModeAndActivatesItsFirstRow)
{
    enEntity* panels[] = {panel(2), panel(3), panel(4)};
    settings.setQuickRaceMode(3);
    gaFEScreenQuickModeSelectAI ai;
    open(ai);
    EXPECT_FALSE(shown(panels[0]));
    EXPECT_FALSE(shown(panels[1]));
    EXPECT_TRUE(shown(panels[2]));
    EXPECT_EQ(intOf("UI/Active"), 7);
    EXPECT_EQ(intOf("Frontend/QuickModeSelect/RightArrow1"), 0);
    EXPECT_EQ(intOf("Frontend/QuickModeSelect/LeftArrow1"), 1);
    EXPECT_TRUE(boolOf("Frontend/QuickModeSelect/Arrow1"));

    // Writes the list index directly, as browsing the list would; the next update has to notice
    // the change and swap the panels and the active control.
    broker.setInt(enName("Frontend/QuickModeSelect/Mode"), 1);
    step(ai, Controller::kEventNone);
    EXPECT_TRUE(shown(panels[1]));
    EXPECT_FALSE(shown(panels[2]));
    EXPECT_EQ(intOf("UI/Active"), 4);
    EXPECT_EQ(intOf("Frontend/QuickModeSelect/LeftArrow2-3"), 0);
    EXPECT_EQ(intOf("Frontend/QuickModeSelect/RightArrow2-3"), 1);
}

// The settings keep the number of opponents, the screen the index of its list entry: a stored 0 is
// raised to 1 and shown as index 0. Start alone must do this, before an update has run.
TEST_F(gaFEScreenQuickModeSelectAITest, NoOpponentsOpenAsOne)
{
    gaFEScreenQuickModeSelectAI ai;
    ai.start(*screen);
    EXPECT_EQ(settings.getQuickRaceNumOpponents(), 1);
    EXPECT_EQ(intOf("Frontend/QuickModeSelect/NumOpponents"), 0);
    EXPECT_EQ(intOf("Frontend/QuickModeSelect/Mode"), 0);
}

// Saved choices past the lists' ends open on entries of the lists (a step
// below the lowest number overflowed here), a count no race has is written
// back, and select stores only what the lists hold.
TEST_F(gaFEScreenQuickModeSelectAITest, StoredChoicesOutsideTheListsOpenOnTheirEntries)
{
    constexpr std::int32_t kMost = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t kLeast = std::numeric_limits<std::int32_t>::min();
    struct Case
    {
        std::int32_t mode, opponents, difficulty;
        std::int32_t shownMode, shownOpponents, shownDifficulty, active;
    };
    // A mode outside 1 to 3 falls back to the first entry, so 77 opens on index 0. Opponents and
    // difficulty go to the nearest end instead: 20000 opponents open on index 2 and are written
    // back as 3, and -3 opens on index 0 and is written back as 1.
    for (const Case& c : {Case{kLeast, kLeast, kLeast, 0, 0, 0, 1}, Case{77, 20000, kMost, 0, 2, 2, 1},
                          Case{2, -3, 5, 1, 0, 2, 4}, Case{3, kMost, -1, 2, 2, 0, 7}})
    {
        SCOPED_TRACE(std::to_string(c.mode) + " " + std::to_string(c.opponents));
        broker.clear();
        settings.setQuickRaceMode(c.mode);
        settings.setQuickRaceNumOpponents(c.opponents);
        settings.setQuickRaceDifficulty(c.difficulty);
        settings.setQuickRaceCountdownDifficulty(c.difficulty);
        // New panels are needed in each round, because the select at the end of a round removes
        // the ones it used.
        enEntity* panels[] = {panel(2), panel(3), panel(4)};
        gaFEScreenQuickModeSelectAI ai;
        open(ai);
        EXPECT_EQ(intOf("Frontend/QuickModeSelect/Mode"), c.shownMode);
        EXPECT_EQ(intOf("Frontend/QuickModeSelect/NumOpponents"), c.shownOpponents);
        EXPECT_EQ(intOf("Frontend/QuickModeSelect/RaceDifficulty"), c.shownDifficulty);
        EXPECT_EQ(intOf("Frontend/QuickModeSelect/CountdownDifficulty"), c.shownDifficulty);
        EXPECT_EQ(settings.getQuickRaceNumOpponents(), c.shownOpponents + 1) << "written back";
        EXPECT_EQ(intOf("UI/Active"), c.active);
        for (std::int32_t mode = 0; mode < 3; ++mode)
            EXPECT_EQ(shown(panels[mode]), mode == c.shownMode) << mode;
        // The active control is one of the shown mode's own, so this select also covers leaving
        // straight after opening. The index is stored plus 1: index 2 becomes mode 3.
        selectOn(ai, c.active);
        EXPECT_EQ(settings.getQuickRaceMode(), c.shownMode + 1);
    }
}

TEST_F(gaFEScreenQuickModeSelectAITest, SelectStoresTheModeAndItsOptionsAndSaves)
{
    struct Case
    {
        std::int32_t mode;
        std::int32_t opponents, difficulty, countdown;
    };
    // Only the options of the chosen mode are stored. Index 0 leaves all three at their start
    // values 2, 0 and 0; index 1 takes opponents 2 + 1 = 3 and difficulty 2; index 2 takes the
    // countdown difficulty 1 and nothing else.
    for (const Case& c : {Case{0, 2, 0, 0}, Case{1, 3, 2, 0}, Case{2, 2, 0, 1}})
    {
        SCOPED_TRACE(c.mode);
        settings.setQuickRaceNumOpponents(2);
        settings.setQuickRaceDifficulty(0);
        settings.setQuickRaceCountdownDifficulty(0);
        enEntity* panels[] = {panel(2), panel(3), panel(4)};
        gaFEScreenQuickModeSelectAI ai;
        open(ai);
        // The lists are moved after opening, since opening fills these keys from the settings and
        // would overwrite earlier values.
        broker.setInt(enName("Frontend/QuickModeSelect/Mode"), c.mode);
        broker.setInt(enName("Frontend/QuickModeSelect/NumOpponents"), 2);
        broker.setInt(enName("Frontend/QuickModeSelect/RaceDifficulty"), 2);
        broker.setInt(enName("Frontend/QuickModeSelect/CountdownDifficulty"), 1);
        // Drops the saves counted so far, so that the one expected below comes from the select.
        takeSaves();
        selectOn(ai, 8);
        EXPECT_EQ(settings.getQuickRaceMode(), c.mode + 1);
        EXPECT_EQ(settings.getQuickRaceNumOpponents(), c.opponents);
        EXPECT_EQ(settings.getQuickRaceDifficulty(), c.difficulty);
        EXPECT_EQ(settings.getQuickRaceCountdownDifficulty(), c.countdown);
        EXPECT_EQ(takeSaves(), 1u);
        // The panels are entities of their own and have to be removed with the screen, or they
        // would remain over the next one.
        for (enEntity* entity : panels)
            EXPECT_TRUE(entity->isKilled());
        EXPECT_EQ(changeOf(ai), sceneOf(27));
    }
}

// The list is moved to index 2 before leaving, yet the stored mode must stay 2, not become 3. The
// race type is reset to 0, the panel is removed, and in split screen the way back leads to screen
// 23.
TEST_F(gaFEScreenQuickModeSelectAITest, BackClearsTheRaceTypeAndStoresNothing)
{
    settings.setQuickRaceMode(2);
    settings.setSplitScreen(true);
    race.setRaceType(2);
    enEntity* kept = panel(3);
    gaFEScreenQuickModeSelectAI ai;
    open(ai);
    broker.setInt(enName("Frontend/QuickModeSelect/Mode"), 2);
    takeSaves();
    step(ai, Controller::kEventBack);
    EXPECT_EQ(race.getRaceType(), 0);
    EXPECT_EQ(settings.getQuickRaceMode(), 2);
    EXPECT_EQ(takeSaves(), 0u);
    EXPECT_TRUE(kept->isKilled());
    EXPECT_EQ(changeOf(ai), sceneOf(23));
}

class gaFEScreenRaceDetailsAITest : public gaFEScreenQuickRaceAITest
{
};

// The popup first, as the screen's own layout reads, or behind a caption.
class gaFEScreenRaceDetailsPopupSlotTest : public gaFEScreenRaceDetailsAITest,
                                           public ::testing::WithParamInterface<int>
{
};

// The value is the behaviour slot the popup is put in.
INSTANTIATE_TEST_SUITE_P(EitherLayout, gaFEScreenRaceDetailsPopupSlotTest, ::testing::Values(0, 1));

// Leaving needs three things at once: a select on control 2, an open popup and the list on YES,
// which is index 0. The steps add them one at a time, and the change to screen 29, the menu for
// race type 5, comes only with the last.
TEST_P(gaFEScreenRaceDetailsPopupSlotTest, ItLeavesOnlyThroughAnOpenPopupOnYes)
{
    race.setRaceType(5);
    gaFEScreenRaceDetailsAI ai;
    open(ai);
    gaFrontendPopupAI* popup =
        makeSurePopup("Frontend/RaceDetails/SureList", "Frontend/RaceDetails/SureIndex", 2, GetParam());
    // The list stands on NO to begin with, so a select pressed too soon does not leave the race.
    EXPECT_EQ(intOf("Frontend/RaceDetails/SureIndex"), 1);
    step(ai, Controller::kEventBack);
    EXPECT_EQ(changeOf(ai), "");
    // YES is set while the popup is still closed, to show that the index alone does not count.
    broker.setInt(enName("Frontend/RaceDetails/SureIndex"), 0);
    selectOn(ai, 2);
    EXPECT_EQ(changeOf(ai), "") << "the popup is closed";

    openPopup(*popup, 2);
    ASSERT_TRUE(popup->isOpen());
    broker.setInt(enName("Frontend/RaceDetails/SureIndex"), 1);
    selectOn(ai, 2);
    EXPECT_EQ(changeOf(ai), "") << "the popup is on NO";
    broker.setInt(enName("Frontend/RaceDetails/SureIndex"), 0);
    selectOn(ai, 2);
    EXPECT_EQ(changeOf(ai), sceneOf(29));
}

// Calls the leaving step directly, past the popup. Types 1, 4, 9 and 13 go to screen 27 for one
// player or 23 in split screen, while 5, 6 and 8 have menus of their own. Types 7 and 14 have no
// menu, so no change is asked for and the scene stays empty.
TEST_F(gaFEScreenRaceDetailsAITest, LeavingGoesToTheMenuOfTheRaceType)
{
    const struct
    {
        std::int32_t raceType;
        bool split;
        std::int32_t target;
    } cases[] = {{1, false, 27}, {4, true, 23}, {9, false, 27}, {13, false, 27}, {5, false, 29},
                 {6, false, 17},  {8, false, 2},  {7, false, -1}, {14, false, -1}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.raceType);
        race.setRaceType(c.raceType);
        settings.setSplitScreen(c.split);
        gaFEScreenRaceDetailsAI ai;
        open(ai);
        ai.leaveToModeMenu();
        EXPECT_EQ(changeOf(ai), c.target < 0 ? std::string() : sceneOf(c.target));
    }
}

TEST_F(gaFEScreenRaceDetailsAITest, TheRaceShowsItsLogoNameAndMode)
{
    // Names follow the race number up to 35, but 36 to 38 use the names of races 10 to 12: 36 - 26
    // = 10. Race 36 still differs from race 10 in its logo, 12 instead of 1.
    const struct
    {
        std::int32_t race, logo, nameVariant;
    } cases[] = {{0, 0, 0}, {9, 0, 9}, {10, 1, 10}, {35, 9, 35}, {36, 12, 10}, {38, 12, 12}};
    race.setRaceType(6);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.race);
        race.setRaceId(c.race);
        // Refresh is static and works from the race data alone, so no screen is started here.
        gaFEScreenRaceDetailsAI::refresh();
        EXPECT_EQ(intOf("Frontend/RaceDetails/LogoImageID"), c.logo);
        EXPECT_EQ(stringOf("Frontend/RaceDetails/CurrentRaceString"), localText(78, c.nameVariant));
        EXPECT_EQ(intOf("Frontend/RaceDetails/FlagImageID"), c.race > 9 ? c.race + 1 : c.race);
        EXPECT_EQ(stringOf("Frontend/RaceDetails/Race"), localText(2, 2));
    }
}

// The line follows the broker flag in the next update, not at the moment the flag is set. Control
// 1 starts the race even with the flag still true.
TEST_F(gaFEScreenRaceDetailsAITest, ThePopupLineShowsWithThePopupAndStartLoads)
{
    makeSurePopup("Frontend/RaceDetails/SureList", "Frontend/RaceDetails/SureIndex", 2);
    gaFEScreenRaceDetailsAI ai;
    open(ai);
    EXPECT_FALSE(isShown("SureText"));
    broker.setBool(enName("Frontend/RaceDetails/SurePopup"), true);
    step(ai, Controller::kEventNone);
    EXPECT_TRUE(isShown("SureText"));
    selectOn(ai, 1);
    EXPECT_EQ(changeOf(ai), sceneOf(10));
}

// An event's race is named by its scene, as a quick race's is, for the
// ghosts kept by that name: the name of a quick race run before is not kept.
TEST_F(gaFEScreenRaceDetailsAITest, StartNamesTheRaceByItsScene)
{
    gaPlayerState& state = gaPlayerState::instance();
    const struct
    {
        std::int32_t raceType, raceId;
    } cases[] = {{5, 0}, {5, 3}, {5, 9}, {6, 11}, {8, 36}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.raceType) + " race " + std::to_string(c.raceId));
        // The entry is copied, changed and put back whole, so the race keeps its other table data
        // and gets a scene name that cannot be mistaken for the quick race's.
        gaRaceTableEntry entry = state.getRaceEntry(c.raceId);
        entry.scene = "RaceTest/Race" + std::to_string(c.raceId); // as the race table's file names them
        state.setRaceEntry(c.raceId, entry);
        const std::string scene = entry.scene;
        race.setRaceName("RaceTest/Quick");
        race.setRaceType(c.raceType);
        race.setRaceId(c.raceId);
        gaFEScreenRaceDetailsAI ai;
        open(ai);
        // Opening must leave the old name in place; it is replaced by the select on control 1.
        EXPECT_STREQ(race.getRaceName().getText(), "RaceTest/Quick") << "named only on the start";
        selectOn(ai, 1);
        EXPECT_EQ(std::string(race.getRaceName().getText()), scene);
    }
}

// A championship's leg starts through its country's details, which name the
// leg's country; a cup's race, or a championship's race id out of its legs,
// goes straight to the loading screen.
TEST_F(gaFEScreenRaceDetailsAITest, StartGoesThroughTheCountryOnAChampionshipLegOnly)
{
    const struct
    {
        std::int32_t raceType, raceId, screen;
    } cases[] = {{5, 0, 31}, {5, 7, 31}, {5, 9, 31}, {5, 10, 10}, {6, 3, 10}, {8, 36, 10}};
    // Both conditions count: type 5 with races 0 to 9 goes to screen 31, but race 10 is past the
    // legs, and race 3 in type 6 is within the range but no championship.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.raceType) + " race " + std::to_string(c.raceId));
        race.setRaceType(c.raceType);
        race.setRaceId(c.raceId);
        // No race has the number -1, so the check below can tell a country that was set, even
        // country 0, from one left alone.
        settings.setCountryID(-1);
        gaFEScreenRaceDetailsAI ai;
        open(ai);
        selectOn(ai, 1);
        EXPECT_EQ(changeOf(ai), sceneOf(c.screen));
        EXPECT_EQ(settings.getCountryID(), c.screen == 31 ? c.raceId : -1);
    }
}
