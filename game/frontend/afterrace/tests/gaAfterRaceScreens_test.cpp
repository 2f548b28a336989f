// The screens after the results: race retry, replay theatre and trophy, and
// the trophy's music hand-over.

#include "game/frontend/afterrace/gaFEScreenRaceRetryAI.h"
#include "game/frontend/afterrace/gaFEScreenReplayTheatreAI.h"
#include "game/frontend/afterrace/gaFEScreenTrophyAI.h"
#include "game/frontend/afterrace/gaTrophyMusicFade.h"
#include "game/frontend/buttons/gaFrontendStandardButtonAI.h"

#include "behaviours/ui/enUIBrokerAccess.h"
#include "behaviours/ui/enUIText.h"
#include "behaviours/ui/enUITextButtonAI.h"
#include "core/broker/enParamNode.h"
#include "framework/scene/enEgg.h"
#include "framework/scene/enEggList.h"
#include "game/frontend/afterrace/gaAfterRaceScenes.h"
#include "game/frontend/afterrace/tests/gaAfterRaceScreenTools.h"
#include "game/frontend/scene/tests/gaFrontendSceneFonts.h"
#include "game/frontend/root/gaFrontendMusicCallback.h"
#include "game/race/data/gaFrontendSettings.h"
#include "game/race/data/gaProgress.h"
#include "game/race/data/gaRaceData.h"
#include "game/race/player/gaPlayerState.h"
#include "game/race/text/gaLocal.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <strings.h>

namespace
{
// Expected texts are looked up by id and variant, so the tests check which text was chosen and not
// its wording.
std::string afterRaceText(std::int32_t id, std::int32_t variant)
{
    return gaLocal::instance().textVariant(id, variant);
}

std::string afterRaceString(const char* key)
{
    // A std::string cannot be built from a null pointer, so a name without text is read as an
    // empty string.
    const char* text = enBroker::instance().getString(enName(key)).getText();
    return text != nullptr ? text : "";
}
} // namespace

class gaAfterRaceScreensTest : public gaAfterRaceScreenWorld
{
};

// Each row is one choice on a newly started retry screen: the settings before it, then the screen,
// replay flag and mode expected after it. Control 3 has three rows because its target depends on
// both settings: 27 for a quick race, 23 with split screen, 9 outside quick-race mode. Only
// control 4 and back turn the mode off.
TEST_F(gaAfterRaceScreensTest, RaceRetryChoicesLeadToTheirScreens)
{
    const struct
    {
        std::int32_t control; // 0: back
        bool quickRace;
        bool split;
        std::int32_t screen;
        bool replay;
        bool quickRaceAfter;
    } cases[] = {
        {1, true, false, 10, false, true}, {2, true, false, 10, true, true},  {3, true, false, 27, false, true},
        {3, true, true, 23, false, true},  {3, false, false, 9, false, false}, {4, true, false, 1, false, false},
        {0, true, false, 1, false, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.control << " " << c.quickRace << " " << c.split);
        // Rows must not affect each other: the second leaves the replay flag set and the third
        // expects it to be off.
        clearWorld();
        gaFrontendSettings::instance().setInQuickRaceMode(c.quickRace);
        gaFrontendSettings::instance().setSplitScreen(c.split);
        startScreen<gaFEScreenRaceRetryAI>();
        // Nothing was active when the screen started, so start has picked the first control.
        EXPECT_EQ(enUIBrokerAccess::instance().getActive(), 1);
        // Stands for the player moving to a button; the back rows use 0, no control, because back
        // does not depend on one.
        enUIBrokerAccess::instance().setActive(c.control);
        broker.setBool(enName("UI/Enabled"), true);
        const std::int32_t event =
            c.control == 0 ? gaFrontendScreenController::kEventBack : gaFrontendScreenController::kEventSelect;
        EXPECT_EQ(press(event), sceneOf(c.screen));
        EXPECT_EQ(broker.getBool(enName("FrontEnd/Replay")), c.replay);
        EXPECT_EQ(gaFrontendSettings::instance().getInQuickRaceMode(), c.quickRaceAfter);
    }
}

// Select falls on the first control, continue. Types 5, 6, 8 and 7 belong to a game mode, whose
// answer must be the scene requested. Types 2, 9 and 4 belong to none, so select must load
// nothing.
TEST_F(gaAfterRaceScreensTest, ReplayTheatreContinueAsksTheGameModeForTheNextScreen)
{
    const struct
    {
        std::int32_t raceType;
        std::int32_t raceId;
        std::int32_t screen; // -1: none
    } cases[] = {{5, 0, 36}, {6, 10, 36}, {8, 36, 36}, {7, 25, 39}, {2, 0, -1}, {9, 0, -1}, {4, 0, -1}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.raceType);
        clearWorld();
        gaRaceData::instance().setRaceType(c.raceType);
        gaRaceData::instance().setRaceId(c.raceId);
        gaRaceData::instance().setNumCars(1);
        // Types 6 and 8 go through the same gaVandorCup call, so the cup mode has to be set to
        // match the row: 5 for the invitation, 0 for the others.
        gaFrontendSettings::instance().setCupMode(c.raceType == 8 ? 5 : 0);
        startScreen<gaFEScreenReplayTheatreAI>();
        broker.setBool(enName("UI/Enabled"), true);
        EXPECT_EQ(press(gaFrontendScreenController::kEventSelect), c.screen < 0 ? "" : sceneOf(c.screen));
        // The next screen alone would not prove that the result was stored, so the challenge row
        // also looks at the win status that recording leaves behind.
        if (c.raceType == 7)
            EXPECT_NE(gaProgress::instance().getWinStatus(gaProgress::kWinFirstChallenge), 0);
    }
}

// Watching the replay must load screen 10 with the replay flag on and remember 5, this screen's
// own number, as the place to return to.
TEST_F(gaAfterRaceScreensTest, ReplayTheatreReplayComesBackToIt)
{
    // Continue would lead elsewhere for this type, to 36 in the test above, so reaching screen 10
    // shows that the mode was not asked.
    gaRaceData::instance().setRaceType(5);
    startScreen<gaFEScreenReplayTheatreAI>();
    enUIBrokerAccess::instance().setActive(2);
    broker.setBool(enName("UI/Enabled"), true);
    EXPECT_EQ(press(gaFrontendScreenController::kEventSelect), sceneOf(10));
    EXPECT_TRUE(broker.getBool(enName("FrontEnd/Replay")));
    EXPECT_EQ(gaFrontendSettings::instance().getReturnScreen(), 5);
}

// The rows cover each range of trophy ids: 0 and 2 are the ends of the championship tiers, 3 + 3 *
// 3 + 1 = 13 is a middle tier of cup 3 and so variant 37, 18 and 19 are the single trophies, and
// 20 lies past the table and gives an empty text.
TEST_F(gaAfterRaceScreensTest, TrophyTextsFollowTheUnlockValues)
{
    const struct
    {
        std::int32_t trophy, car, mode, mode2;
        std::int32_t trophyVariant; // -1: empty
    } cases[] = {{0, -1, -1, -1, 25}, {2, 23, 6, -1, 27}, {3 + 3 * 3 + 1, -1, 8, 11, 37},
                 {18, 23, -1, -1, 13}, {19, -1, -1, 10, 14}, {20, -1, -1, -1, -1}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.trophy);
        clearWorld();
        // All four values go in before the screen starts, because start reads them once and update
        // does not look again.
        broker.setInt(enName("Frontend/Trophy/TrophyWon"), c.trophy);
        broker.setInt(enName("Frontend/Trophy/CarUnlocked"), c.car);
        broker.setInt(enName("Frontend/Trophy/ModeOpened"), c.mode);
        broker.setInt(enName("Frontend/Trophy/ModeOpened2"), c.mode2);
        startScreen<gaFEScreenTrophyAI>();
        EXPECT_EQ(afterRaceString("Frontend/Trophy/TrophyText"),
                  c.trophyVariant < 0 ? "" : afterRaceText(43, c.trophyVariant));
        EXPECT_EQ(afterRaceString("Frontend/Trophy/CarUnlockedText"), c.car < 0 ? "" : afterRaceText(42, 3));
        // The car's number is itself the variant of text 53, so car 23 must show variant 23.
        EXPECT_EQ(afterRaceString("Frontend/Trophy/CarUnlockedText2"), c.car < 0 ? "" : afterRaceText(53, c.car));
        EXPECT_EQ(afterRaceString("Frontend/Trophy/ModeOpenedText"), c.mode < 0 ? "" : afterRaceText(42, 5));
        EXPECT_EQ(afterRaceString("Frontend/Trophy/ModeOpenedText2"), c.mode < 0 ? "" : afterRaceText(42, c.mode));
        // The row for trophy 19 opens only the second mode, which shows that this text does not
        // need the first.
        EXPECT_EQ(afterRaceString("Frontend/Trophy/ModeOpenedText3"), c.mode2 < 0 ? "" : afterRaceText(42, c.mode2));
    }
}

// Follows the fader through both changes of music. Starting the screen makes the menu music fall
// with the trophy listener attached, and leaving makes the trophy music fall with the menu
// listener attached. In between, back and a select on an active control must load nothing.
TEST_F(gaAfterRaceScreensTest, TrophyPlaysItsMusicIgnoresBackAndLeavesOnSelectToTheMenuMusic)
{
    // Used only on leaving, where the last press must ask for the scene of screen 17.
    broker.setInt(enName("Frontend/Trophy/ReturnScreen"), 17);
    gaFrontendSettings::instance().setMusicVolume(0.7f);
    startScreen<gaFEScreenTrophyAI>();
    enFader& fader = enFader::instance();
    EXPECT_EQ(fader.listener, &gaTrophyMusicFade::instance());
    EXPECT_FLOAT_EQ(fader.fallSpeed, 0.8f);
    EXPECT_EQ(fader.state, enFader::kFalling);
    // Called by hand in place of the fader reaching silence, which this test does not wait for.
    gaTrophyMusicFade::onFaded();
    EXPECT_STREQ(fader.trackName.getText(), gaPlayerState::getMusicTrackName(5));
    // The track rises to the volume set above, not to full volume.
    EXPECT_FLOAT_EQ(fader.ceiling, 0.7f);
    EXPECT_FLOAT_EQ(fader.riseSpeed, 0.9f);
    // Once the track is rising no listener is left, so the trophy callback is not told of a later
    // stop.
    EXPECT_EQ(fader.listener, nullptr);

    EXPECT_EQ(press(gaFrontendScreenController::kEventBack), "");
    // With control 3 active, select reports that control, which this screen does not act on.
    enUIBrokerAccess::instance().setActive(3);
    broker.setBool(enName("UI/Enabled"), true);
    EXPECT_EQ(press(gaFrontendScreenController::kEventSelect), "");
    enUIBrokerAccess::instance().setActive(0);
    EXPECT_EQ(press(gaFrontendScreenController::kEventSelect), sceneOf(17));
    EXPECT_EQ(fader.listener, &gaFrontendMusicCallback::instance());
    EXPECT_EQ(fader.state, enFader::kFalling);
    EXPECT_FLOAT_EQ(fader.fallSpeed, 0.8f);
    // Again stands in for the end of the fall; the menu music is track 1.
    fader.listener->stopped();
    EXPECT_STREQ(fader.trackName.getText(), gaPlayerState::getMusicTrackName(1));
}

// Every 2D egg of the screens after a race is drawn, in fonts that exist.
TEST(gaAfterRaceScenesTest, EveryTextIsDrawnInAFontThatExists)
{
    using AddScene = void (*)(enEggList&);
    const struct
    {
        const char* scene;
        AddScene add;
    } scenes[] = {{"RaceResults", gaAfterRaceScenes::addRaceResults},
                  {"RaceRetry", gaAfterRaceScenes::addRaceRetry},
                  {"ReplayTheatre", gaAfterRaceScenes::addReplayTheatre},
                  {"Trophy", gaAfterRaceScenes::addTrophy}};
    for (const auto& scene : scenes)
    {
        SCOPED_TRACE(scene.scene);
        enEggList list;
        scene.add(list);
        // The result must be above zero, so a scene in which nothing was drawn cannot pass.
        EXPECT_GT(expectDrawnInFontsThatExist(list), 0);
        // A label's literal is a prefix of its value: the null name's "Null" would show.
        for (const std::unique_ptr<enEgg>& egg : list.getEggs())
        {
            const enEggAISlot& face = egg->slots[0];
            enName literal;
            // A label without a Text parameter is skipped. A default enName is the null name, so a
            // literal equal to it would put that word in front of the value.
            if (face.name == enName(enUIText::kClassName) && enParamNode(face.getParams()).getString("Text", literal))
                EXPECT_NE(literal, enName()) << egg->name.getText() << " shows \"Null\" before its value";
        }
    }
}

// The retry's and the theatre's buttons carry the ids their screens choose
// by, and go round with up and down: a button of id 0 is never active, and
// select then takes whatever "UI/Active" holds (the retry's race again).
TEST(gaAfterRaceScenesTest, ButtonsCarryTheirIdsAndGoRound)
{
    using AddScene = void (*)(enEggList&);
    const struct
    {
        const char* scene;
        AddScene add;
        std::int32_t buttons;
    } scenes[] = {{"RaceRetry", gaAfterRaceScenes::addRaceRetry, 4},
                  {"ReplayTheatre", gaAfterRaceScenes::addReplayTheatre, 2}};
    for (const auto& scene : scenes)
    {
        SCOPED_TRACE(scene.scene);
        enEggList list;
        scene.add(list);
        std::vector<std::int32_t> ids;
        for (const std::unique_ptr<enEgg>& egg : list.getEggs())
            for (const enEggAISlot& slot : egg->slots)
            {
                if (slot.name != enName(gaFrontendStandardButtonAI::kClassName))
                    continue;
                const enParamNode node(slot.getParams());
                // Ids and paths count from 1, so a value still at 0 fails the checks below.
                std::int32_t id = 0, up = 0, down = 0;
                node.getInt("Button ID", id);
                node.getInt("Up Path", up);
                node.getInt("Down Path", down);
                ids.push_back(id);
                // Down goes to the next button and from the last to the first: with four buttons,
                // 3 % 4 + 1 = 4 and 4 % 4 + 1 = 1.
                EXPECT_EQ(down, id % scene.buttons + 1) << "button " << id;
                // Up goes the other way: button 1 of 4 gives (1 + 4 - 2) % 4 + 1 = 4. Adding the
                // count first keeps the left side of the remainder from being negative.
                EXPECT_EQ(up, (id + scene.buttons - 2) % scene.buttons + 1) << "button " << id;
            }
        std::vector<std::int32_t> wanted(static_cast<std::size_t>(scene.buttons));
        for (std::int32_t k = 0; k < scene.buttons; ++k)
            wanted[static_cast<std::size_t>(k)] = k + 1;
        // Compared in scene order, so the buttons must be listed from 1 upwards with none missing,
        // doubled or swapped.
        EXPECT_EQ(ids, wanted);
    }
}
