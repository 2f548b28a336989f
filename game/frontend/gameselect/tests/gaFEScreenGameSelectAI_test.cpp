// The game select, the championship's start and its class choice: the lock
// texts as the highlight moves, where each choice leads and what it writes.

#include "game/frontend/gameselect/gaFEScreenGameSelectAI.h"
#include "game/frontend/gameselect/gaFEScreenKorlanLevelAI.h"
#include "game/frontend/gameselect/gaFEScreenKorlanStartAI.h"

#include "core/services/enFader.h"
#include "game/frontend/setup/tests/gaFrontendSetupScreenTest.h"
#include "game/race/data/gaCompetitorTable.h"
#include "game/race/data/gaFrontendSettings.h"
#include "game/race/data/gaProgress.h"
#include "game/race/data/gaRaceData.h"

#include <gtest/gtest.h>

// Just the progress store is reset here. The settings and race data are shared singletons too, so
// tests that depend on them set their own starting values.
class gaFEScreenGameSelectTest : public gaFrontendSetupScreenTest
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

    // One quiet update with this control highlighted.
    void highlight(enAI& ai, std::int32_t control)
    {
        // Setting the control alone changes no text; the screen notices a new highlight in its
        // update, so a step without an event has to follow.
        enUIBrokerAccess::instance().setActive(control);
        step(ai, Controller::kEventNone);
    }
    // The two lock lines are checked together, since a locked mode fills both and an open one
    // empties both.
    void expectLockTexts(const std::string& first, const std::string& second)
    {
        EXPECT_EQ(stringOf("Frontend/GameSelect/UnlockText1"), first);
        EXPECT_EQ(stringOf("Frontend/GameSelect/UnlockText2"), second);
    }

    gaProgress& progress = gaProgress::instance();
    gaFrontendSettings& settings = gaFrontendSettings::instance();
    gaRaceData& race = gaRaceData::instance();
};

// Controls 3 and 4 are locked here: they share the first line and differ in the second, text 29
// against 21. Control 1 has no lock, so going to it empties both lines.
TEST_F(gaFEScreenGameSelectTest, TheLockTextsFollowTheHighlightOnlyWhenItChanges)
{
    gaFEScreenGameSelectAI ai;
    open(ai);
    expectLockTexts("", "");
    highlight(ai, 3);
    expectLockTexts(localText(7, 51), localText(6, 29));
    highlight(ai, 1);
    expectLockTexts("", "");
    // A marker the screen would not write itself: if it survives the next update, nothing was
    // written for the unchanged highlight.
    broker.setString(enName("Frontend/GameSelect/UnlockText1"), enName("stale"));
    highlight(ai, 1);
    EXPECT_EQ(stringOf("Frontend/GameSelect/UnlockText1"), "stale") << "no change of highlight, no write";
    highlight(ai, 3);
    expectLockTexts(localText(7, 51), localText(6, 29));
    highlight(ai, 4);
    expectLockTexts(localText(7, 51), localText(6, 21));
}

// Control 3 is opened by mode 2 and control 4 by mode 5, and either also by the general cheat or
// by its own. Each case sets a single flag, which shows that one is enough.
TEST_F(gaFEScreenGameSelectTest, EachUnlockingFlagClearsItsModesLockTexts)
{
    const struct
    {
        std::int32_t control;
        bool cheat; // else an opened mode
        std::int32_t index;
    } cases[] = {{3, false, 2}, {3, true, gaProgress::kUnlockAll}, {3, true, gaProgress::kUnlockKorlans},
                 {4, false, 5}, {4, true, gaProgress::kUnlockAll}, {4, true, gaProgress::kUnlockInvitation}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.control << " " << c.cheat << " " << c.index);
        // Without this, a flag from an earlier case could open the mode and hide one that has no
        // effect.
        progress.resetAll();
        c.cheat ? progress.setCheats(c.index, true) : progress.setOpenedModes(c.index, true);
        gaFEScreenGameSelectAI ai;
        open(ai);
        highlight(ai, c.control);
        expectLockTexts("", "");
    }
}

// Only button 1 depends on split screen, leading to 23 with it and 27 without, both with race type
// 0. It is also the one choice that stays in quick race mode.
TEST_F(gaFEScreenGameSelectTest, EachModeWritesItsRaceTypeAndOpensItsScreen)
{
    const struct
    {
        std::int32_t button;
        bool split;
        std::int32_t raceType;
        std::int32_t screen;
        bool quickRaceModeLeft;
    } cases[] = {{1, false, 0, 27, false}, {1, true, 0, 23, false}, {2, false, 6, 17, true},
                 {3, false, 5, 29, true},  {4, false, 8, 6, true},  {5, false, 7, 39, true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.button << (c.split ? " split" : ""));
        settings.setSplitScreen(c.split);
        // These starting values are the opposite of what most choices write, so a missing write
        // shows: quick race mode is on, the race type is -1 and the music request is off.
        settings.setInQuickRaceMode(true);
        race.setRaceType(-1);
        broker.setBool(enName("Frontend/StartKorlanMusic"), false);
        gaFEScreenGameSelectAI ai;
        open(ai);
        selectOn(ai, c.button);
        EXPECT_EQ(race.getRaceType(), c.raceType);
        EXPECT_EQ(settings.getInQuickRaceMode(), !c.quickRaceModeLeft);
        EXPECT_EQ(boolOf("Frontend/StartKorlanMusic"), c.button == 3);
        EXPECT_EQ(changeOf(ai), sceneOf(c.screen));
    }
}

// Cup 5 lies one past the 0 to 4 that the cup select offers, so the cup row cannot reach it. The
// class and player are preset to other values to make both writes visible.
TEST_F(gaFEScreenGameSelectTest, TheInvitationIsTheFifthCupOfClassT3ForPlayerZero)
{
    gaCompetitorTable::instance().setVehicleClass(0);
    broker.setInt(enName("Frontend/VehicleSelect/PlayerID"), 1);
    gaFEScreenGameSelectAI ai;
    open(ai);
    selectOn(ai, 4);
    EXPECT_EQ(gaCompetitorTable::instance().getVehicleClass(), 2);
    EXPECT_EQ(intOf("Frontend/CupSelect/VandorCup"), 5);
    EXPECT_EQ(intOf("Frontend/VehicleSelect/PlayerID"), 0);
}

// The race type is cleared in both modes; only the target differs, screen 18 with split screen and
// 1 without.
TEST_F(gaFEScreenGameSelectTest, BackClearsTheRaceTypeAndLeadsToTheMultiplayerSelectOnlyInSplitScreen)
{
    for (const auto& [split, screenId] : {std::pair{true, 18}, std::pair{false, 1}})
    {
        SCOPED_TRACE(split);
        settings.setSplitScreen(split);
        race.setRaceType(7);
        gaFEScreenGameSelectAI ai;
        open(ai);
        step(ai, Controller::kEventBack);
        EXPECT_EQ(race.getRaceType(), 0);
        EXPECT_EQ(changeOf(ai), sceneOf(screenId));
    }
}

// Track 10 goes back to 0 when the music flag is set and is left alone when it is not, while track
// 4 is kept even with the flag. The flag is down after the start in each case, so the request is
// used once.
TEST_F(gaFEScreenGameSelectTest, TheQuickRaceTrackPastTheEndIsResetOnlyWithTheMenuMusic)
{
    const struct
    {
        bool music;
        std::int32_t track;
        std::int32_t after;
    } cases[] = {{true, 10, 0}, {false, 10, 10}, {true, 4, 4}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.music << " " << c.track);
        // The fader is shared, so a listener from the case before would make the check below pass
        // without a new fade.
        enFader::instance().listener = nullptr;
        broker.setBool(enName("Frontend/StartFrontend2Music"), c.music);
        settings.setQuickRaceTrack(c.track);
        gaFEScreenGameSelectAI ai;
        ai.start(*screen);
        EXPECT_EQ(settings.getQuickRaceTrack(), c.after);
        EXPECT_FALSE(boolOf("Frontend/StartFrontend2Music"));
        EXPECT_EQ(enFader::instance().listener != nullptr, c.music) << "the menu music is faded in";
    }
    enFader::instance().listener = nullptr;
}

// A save counts as valid when it exists and its split screen mode equals the current one. The last
// case has equal modes but no save, so agreement alone is not enough.
TEST_F(gaFEScreenGameSelectTest, ASavedChampionshipCanBeContinuedOnlyInItsOwnSplitScreenMode)
{
    const struct
    {
        bool saved;
        bool savedSplit;
        bool split;
        bool valid;
    } cases[] = {{true, true, false, false}, {true, false, false, true}, {true, true, true, true},
                 {true, false, true, false}, {false, false, false, false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.saved << c.savedSplit << c.split);
        broker.setBool(enName("Korlan/GameSaved"), c.saved);
        broker.setBool(enName("Korlan/SplitScreenMode"), c.savedSplit);
        settings.setSplitScreen(c.split);
        gaFEScreenKorlanStartAI ai;
        ai.start(*screen);
        EXPECT_EQ(boolOf("Frontend/KorlanStart/ValidGameSaved"), c.valid);
    }
}

// Button 1 begins anew: race id 7 goes back to 0 and the classes open as screen 30. Button 2
// without a save asks for no change, and the same screen must still answer back afterwards.
TEST_F(gaFEScreenGameSelectTest, TheChampionshipStartLeadsToTheClassesOrBackAndStaysWithNothingToContinue)
{
    race.setRaceId(7);
    gaFEScreenKorlanStartAI start;
    open(start);
    selectOn(start, 1);
    EXPECT_EQ(race.getRaceId(), 0);
    EXPECT_EQ(changeOf(start), sceneOf(30));

    gaFEScreenKorlanStartAI again;
    open(again);
    broker.setBool(enName("Korlan/GameSaved"), false);
    selectOn(again, 2);
    EXPECT_EQ(changeOf(again), "") << "nothing restorable: the player stays";
    step(again, Controller::kEventBack);
    EXPECT_EQ(changeOf(again), sceneOf(2));
}

// Buttons count from 1 and classes from 0, while the difficulty equals the button: button 3 gives
// class 2 and difficulty 3.
TEST_F(gaFEScreenGameSelectTest, EachChampionshipClassSetsItsDifficultyAndOpensTheVehicleSelect)
{
    for (std::int32_t button = 1; button <= 3; ++button)
    {
        SCOPED_TRACE(button);
        broker.setInt(enName("Frontend/VehicleSelect/PlayerID"), 1);
        gaFEScreenKorlanLevelAI ai;
        open(ai);
        selectOn(ai, button);
        EXPECT_EQ(intOf("Korlan/VehicleClass"), button - 1);
        EXPECT_EQ(race.getDifficultyLevel(), button);
        EXPECT_EQ(intOf("Frontend/VehicleSelect/PlayerID"), 0);
        EXPECT_EQ(changeOf(ai), sceneOf(6));
    }
}

// Back sets the table's class to -1, meaning none chosen, but leaves the stored championship class
// alone. Difficulty 4 is outside the 1 to 3 that the buttons write, so a stray write would be
// noticed.
TEST_F(gaFEScreenGameSelectTest, BackFromTheClassesClearsTheTablesClassAndWritesNoChoice)
{
    broker.setInt(enName("Korlan/VehicleClass"), 2);
    race.setDifficultyLevel(4);
    gaCompetitorTable::instance().setVehicleClass(1);
    gaFEScreenKorlanLevelAI ai;
    open(ai);
    step(ai, Controller::kEventBack);
    EXPECT_EQ(gaCompetitorTable::instance().getVehicleClass(), -1);
    EXPECT_EQ(intOf("Korlan/VehicleClass"), 2);
    EXPECT_EQ(race.getDifficultyLevel(), 4);
    EXPECT_EQ(changeOf(ai), sceneOf(29));
}

// Status 60 belongs to the T1 championship and 71 to T2. Only the value 1 is a win, so the last
// case, with a 2 for T1, reports T2 alone as won.
TEST_F(gaFEScreenGameSelectTest, TheClassChoiceTellsTheSceneWhichChampionshipsWereWon)
{
    const struct
    {
        std::int32_t t1;
        std::int32_t t2;
    } cases[] = {{0, 0}, {1, 0}, {1, 1}, {2, 1}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.t1 << c.t2);
        progress.setWinStatus(60, c.t1);
        progress.setWinStatus(71, c.t2);
        gaFEScreenKorlanLevelAI ai;
        ai.start(*screen);
        EXPECT_EQ(boolOf("Frontend/KorlanLevel/Won_T1Korlan"), c.t1 == 1);
        EXPECT_EQ(boolOf("Frontend/KorlanLevel/Won_T2Korlan"), c.t2 == 1);
    }
}
