// The pause menu over a race: opening and closing with what they pause,
// lower and silence, the wrapping choice, choosing, the held-key latches,
// the drawn rows, and its part with the race's game keys.

#include "game/frontend/pause/gaFrontendPauseMenuAI.h"
#include "game/frontend/pause/gaPauseMenuScene.h"

#include "behaviours/ui/tests/uiTestTools.h"
#include "core/broker/enParamNode.h"
#include "core/graphics/enHardwareServices.h"
#include "core/xml/enXmlElement.h"
#include "framework/control/enController_Game.h"
#include "framework/control/enController_Menu.h"
#include "framework/entities/en2d.h"
#include "framework/entities/enEntityManager.h"
#include "framework/scene/enEgg.h"
#include "framework/scene/enEggList.h"
#include "game/frontend/tests/gaFrontendTestWorld.h"
#include "game/race/control/gaGameController.h"
#include "game/race/data/gaFrontendSettings.h"
#include "game/race/data/gaRaceData.h"
#include "game/race/text/gaLocal.h"
#include "media/racesounds/gaAiSoundManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <strings.h>

namespace
{
// The width given to the fake font, from which the row test works out positions: a four-character
// text is 40 wide, so its centred row begins at -20.
constexpr std::int32_t kPauseFontWidth = 10;
const char* const kPauseOpenKey = "Race/PauseMenu/Enabled";
// Named only by makeMenu's parameters; the menu writes the chosen row's text here, which
// UpAndDownWrapAndBrowse reads back.
const char* const kPauseTextKey = "Race/PauseMenu/Text";

// A step that counts itself, to see what the paused manager still ticks.
class pauseCountingAI : public enAI
{
public:
    // Keeps a reference, so the test's counter must outlive the last tick of this step.
    explicit pauseCountingAI(int& count) : enAI(enName("PauseCounting")), m_count(count) {}
    void update(enEntity&) override { ++m_count; }

private:
    int& m_count;
};

std::string pauseCodesOf(const en2dRun& run)
{
    // Each code is narrowed to a char, so the comparison with a menu text holds only for texts of
    // single-byte characters.
    std::string text;
    for (std::uint16_t code : run.codes)
        text += static_cast<char>(code);
    return text;
}
} // namespace

class gaFrontendPauseMenuTest : public gaFrontendTestWorld
{
protected:
    void SetUp() override
    {
        gaFrontendTestWorld::SetUp();
        enHardwareServices::instance().install(&m_renderer, nullptr);
        // The font is registered under the bank name that text 502 gives; the row test relies on
        // its width.
        m_renderer.addFont(enName(gaLocal::instance().text(502)), kPauseFontWidth, 12);
        gaFrontendSettings& settings = gaFrontendSettings::instance();
        // Three different volumes whose two thirds are round: 0.9 gives 0.6, 0.75 gives 0.5 and
        // 0.3 gives 0.2. A mix-up between them would show in the expectations.
        settings.setMusicVolume(0.9f);
        settings.setSFXVolume(0.75f);
        settings.setEngineVolume(0.3f);
    }

    void TearDown() override
    {
        // The services were handed a pointer to m_renderer, a member that dies with the fixture,
        // so the defaults come back before that.
        enHardwareServices::instance().restoreDefaults();
        gaFrontendTestWorld::TearDown();
    }

    // The menu as a race scene holds it: its entity not freezable, with a
    // 2D part at (320, 200), beside a hidden "Tiles" entity (unless told not).
    gaFrontendPauseMenuAI& makeMenu(bool withTiles = true)
    {
        if (withTiles)
        {
            m_tiles = new enEntity;
            m_tiles->setName(enName("PauseTiles"));
            m_tiles->set2d(std::make_unique<en2d>());
            // Starts hidden, so that finding it visible after opening proves the menu showed it.
            m_tiles->get2d()->flags = static_cast<std::uint8_t>(m_tiles->get2d()->flags & ~en2d::kVisible);
        }
        m_menuEntity = new enEntity;
        m_menuEntity->setName(enName("PauseMenu"));
        m_menuEntity->setFreezable(false);
        m_menuEntity->set2d(std::make_unique<en2d>());
        m_menuEntity->get2d()->matrix.setPosition(geF3v(320.0f, 200.0f, 0.0f));
        auto menu = std::make_unique<gaFrontendPauseMenuAI>();
        enXmlElement params{enName(gaFrontendPauseMenuAI::kClassName)};
        enParamNode node(&params);
        node.setString("Enabled*", enName(kPauseOpenKey));
        node.setString("StringList*", enName("Race/PauseMenu/List"));
        node.setString("Value*", enName("Race/PauseMenu/Index"));
        node.setString("CurrentText*", enName(kPauseTextKey));
        node.setString("Tiles", enName("PauseTiles"));
        node.setInt("Height", 2);
        // The parameters must be read before setAI, because setAI starts the menu and its list is
        // expected under the key named here.
        menu->readParams(m_menuEntity, params);
        m_menuEntity->setAI(0, std::move(menu)); // starts it
        // Ownership has moved into the entity, so the menu is fetched back from slot 0.
        return *static_cast<gaFrontendPauseMenuAI*>(m_menuEntity->getAI(0));
    }

    // The cast is unchecked: slot 0 must still hold the menu, so this can't be used before
    // makeMenu or after the slot has been emptied.
    gaFrontendPauseMenuAI& menu() const { return *static_cast<gaFrontendPauseMenuAI*>(m_menuEntity->getAI(0)); }

    // One step of the menu with the menu keys held as given.
    void menuStep(bool up, bool down, bool select, bool back)
    {
        enController_Menu& keys = *menu().getMenuController();
        keys.up = up;
        keys.down = down;
        keys.select = select;
        keys.back = back;
        // Updates the menu directly instead of ticking the entity manager, so no other entity
        // moves and neither priorities nor freezing play a part.
        m_menuEntity->getAI(0)->update(*m_menuEntity);
    }
    // Leaves every latch released, so a key held in the next step counts as a fresh press.
    void idle() { menuStep(false, false, false, false); }
    // A press after a step with nothing held.
    void tapDown() { idle(); menuStep(false, true, false, false); }
    void tapUp() { idle(); menuStep(true, false, false, false); }
    void tapSelect() { idle(); menuStep(false, false, true, false); }
    void tapBack() { idle(); menuStep(false, false, false, true); }

    // Opens it as the race's request does.
    void openMenu()
    {
        broker.setBool(enName(kPauseOpenKey), true);
        idle();
    }

    std::int32_t index() { return broker.getInt(enName("Race/PauseMenu/Index")); }
    // The entity must have a 2D part; it is read without a check.
    static bool shown(const enEntity* entity) { return (entity->get2d()->flags & en2d::kVisible) != 0; }

    FakeBankRenderer m_renderer;
    enEntity* m_menuEntity = nullptr;
    // Stays null in a fixture whose menu is made without tiles.
    enEntity* m_tiles = nullptr;
};

TEST_F(gaFrontendPauseMenuTest, StartsClosedWithTheTwoEntriesAndAHiddenArrow)
{
    // A request written before the menu exists must be dropped while it is being set up: the key
    // reads false once makeMenu returns, and the idle step below leaves the menu closed.
    broker.setBool(enName(kPauseOpenKey), true);
    gaFrontendPauseMenuAI& pause = makeMenu();
    EXPECT_FALSE(broker.getBool(enName(kPauseOpenKey)));
    const enStringList* list = broker.getStringList(enName("Race/PauseMenu/List"));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->size(), 2u);
    // Row numbers start at 0 and text variants at 1, so row 0 shows variant 1 and row 1 shows
    // variant 2.
    EXPECT_STREQ((*list)[0].getText(), gaLocal::instance().textVariant(80, 1));
    EXPECT_STREQ((*list)[1].getText(), gaLocal::instance().textVariant(80, 2));
    ASSERT_NE(pause.getSelectionArrow(), nullptr);
    EXPECT_FALSE(pause.getSelectionArrow()->isFreezable());
    EXPECT_FALSE(shown(pause.getSelectionArrow()));
    idle();
    EXPECT_FALSE(pause.isOpen());
}

TEST_F(gaFrontendPauseMenuTest, OpeningPausesLowersSilencesAndHighlightsContinue)
{
    gaFrontendPauseMenuAI& pause = makeMenu();
    for (const int car : {0, 1})
        broker.setFloat(enName(("ForceFeedback/Car" + std::to_string(car) + "/Stiffness").c_str()), 0.5f);
    // Starting on row 1 makes the later 0 meaningful: opening must put the choice back on the
    // first row.
    broker.setInt(enName("Race/PauseMenu/Index"), 1);
    openMenu();
    EXPECT_TRUE(pause.isOpen());
    EXPECT_TRUE(enEntityManager::instance().isPaused());
    EXPECT_EQ(index(), 0);
    EXPECT_TRUE(shown(m_tiles));
    EXPECT_TRUE(shown(m_menuEntity));
    EXPECT_TRUE(shown(pause.getSelectionArrow()));
    gaFrontendSettings& settings = gaFrontendSettings::instance();
    EXPECT_FLOAT_EQ(settings.getMusicVolume(), 0.6f);
    EXPECT_FLOAT_EQ(settings.getSFXVolume(), 0.5f);
    EXPECT_FLOAT_EQ(settings.getEngineVolume(), 0.2f);
    for (const int car : {0, 1})
        for (const char* field : {"VibrationStrength", "Stiffness", "HorizontalPush", "SpringStrength"})
        {
            const std::string key = "ForceFeedback/Car" + std::to_string(car) + "/" + field;
            // Only Stiffness was written beforehand, so for the other three fields this shows that
            // opening really wrote the zero.
            EXPECT_TRUE(broker.isDefined(enName(key.c_str()))) << key;
            EXPECT_EQ(broker.getFloat(enName(key.c_str())), 0.0f) << key;
        }
}

TEST_F(gaFrontendPauseMenuTest, UpAndDownWrapAndBrowse)
{
    makeMenu();
    openMenu();
    // Throws away whatever was played up to here, so the list at the end holds the sounds of the
    // moves alone.
    takeSounds();
    tapDown();
    EXPECT_EQ(index(), 1);
    EXPECT_STREQ(broker.getString(enName(kPauseTextKey)).getText(), gaLocal::instance().textVariant(80, 2));
    tapDown();
    EXPECT_EQ(index(), 0);
    // The index goes 0, 1, 0 and then, wrapping upwards from the first row, 1 again.
    tapUp();
    EXPECT_EQ(index(), 1);
    menuStep(true, false, false, false); // still held: no new press
    EXPECT_EQ(index(), 1);
    // Three sounds for four steps with a key down: the step that only kept up held moved nothing
    // and played nothing.
    EXPECT_EQ(takeSounds(), (std::vector<std::string>{"Frontend/Browse", "Frontend/Browse", "Frontend/Browse"}));
}

TEST_F(gaFrontendPauseMenuTest, ChoosingClosesAndOnlyQuitAsksTheRaceToQuit)
{
    for (const std::int32_t entry : {0, 1})
    {
        SCOPED_TRACE(entry);
        // Each round builds its own menu; makeMenu then replaces m_tiles and m_menuEntity, so
        // nothing may use the old pointers in between.
        clearWorld();
        gaFrontendSettings::instance().setMusicVolume(0.9f);
        gaFrontendSettings::instance().setEngineVolume(0.3f);
        gaFrontendPauseMenuAI& pause = makeMenu();
        openMenu();
        // Set after opening, so that closing has something to clear. Left true, it would be taken
        // by the game keys as another pause, as the race test below uses it.
        broker.setBool(enName("Controller/Pause"), true);
        if (entry == 1)
            tapDown();
        tapSelect();
        EXPECT_FALSE(pause.isOpen());
        // Expected false for entry 0 and true for entry 1, so CONTINUE must not leave a quit
        // request behind.
        EXPECT_EQ(broker.getBool(enName("Controller/QuitRace")), entry == 1);
        EXPECT_FALSE(broker.getBool(enName("Controller/Pause")));
        EXPECT_FALSE(broker.getBool(enName(kPauseOpenKey)));
        EXPECT_FALSE(enEntityManager::instance().isPaused());
        EXPECT_FALSE(shown(m_tiles));
        EXPECT_FALSE(shown(pause.getSelectionArrow()));
        EXPECT_FLOAT_EQ(gaFrontendSettings::instance().getMusicVolume(), 0.9f);
        EXPECT_FLOAT_EQ(gaFrontendSettings::instance().getEngineVolume(), 0.3f);
    }
}

TEST_F(gaFrontendPauseMenuTest, KeysHeldWhileOpeningWaitForARelease)
{
    gaFrontendPauseMenuAI& pause = makeMenu();
    broker.setBool(enName(kPauseOpenKey), true);
    // The first step opens the menu with down, select and back already held, and the second keeps
    // them held. Neither may move, choose or close, so the index stays 0 and the menu stays open.
    menuStep(false, true, true, true);
    menuStep(false, true, true, true);
    EXPECT_TRUE(pause.isOpen());
    EXPECT_EQ(index(), 0);
    // tapSelect begins with an idle step, which is the release the latches wait for; its select
    // then counts and closes the menu.
    tapSelect();
    EXPECT_FALSE(pause.isOpen());
}

TEST_F(gaFrontendPauseMenuTest, RowsAreCentredThirtyApartWithTheArrowAtTheChoice)
{
    gaFrontendPauseMenuAI& pause = makeMenu();
    openMenu();
    tapDown();
    const en2d& part = *m_menuEntity->get2d();
    std::vector<const en2dRun*> rows;
    // Empty runs are skipped, so the count below covers only runs that carry text.
    for (const en2dRun& run : part.getRuns())
        if (!run.codes.empty())
            rows.push_back(&run);
    ASSERT_EQ(rows.size(), 2u);
    const std::string texts[] = {gaLocal::instance().textVariant(80, 1), gaLocal::instance().textVariant(80, 2)};
    float y = 0.0f;
    // Row positions are relative to the entity's own matrix: the first row lies at y 0 and the
    // second at -30.
    for (std::size_t i = 0; i < 2; ++i, y -= 30.0f)
    {
        const float width = static_cast<float>(texts[i].size() * kPauseFontWidth);
        EXPECT_EQ(pauseCodesOf(*rows[i]), texts[i]);
        EXPECT_FLOAT_EQ(rows[i]->position.x, -width / 2.0f) << i;
        EXPECT_FLOAT_EQ(rows[i]->position.y, y) << i;
        // The chosen row, here the second, is drawn at full brightness and the other at 0.8.
        EXPECT_FLOAT_EQ(rows[i]->colour.x, i == 1 ? 1.0f : 0.8f) << i;
    }
    const float chosenWidth = static_cast<float>(texts[1].size() * kPauseFontWidth);
    const geF3v arrow = pause.getSelectionArrow()->get2d()->matrix.position();
    // The arrow is placed in frame coordinates, 20 left of the chosen row's start: with a row 40
    // wide, 320 - 20 - 20 = 280. Its y is the menu's 200, raised by 20 and lowered by one row, so
    // 190.
    EXPECT_FLOAT_EQ(arrow.x, 320.0f - 20.0f - chosenWidth / 2.0f);
    EXPECT_FLOAT_EQ(arrow.y, 200.0f + 20.0f - 30.0f);
}

TEST_F(gaFrontendPauseMenuTest, FreezableEntitiesStopAndTheMusicFollowsTheVolumeWhileOpen)
{
    int ticks = 0;
    auto* frozen = new enEntity;
    // Made before the menu so that its step comes first in a tick; the counts below depend on that
    // order.
    frozen->setAI(0, std::make_unique<pauseCountingAI>(ticks));
    auto* sound = new enEntity;
    sound->setAI(0, std::make_unique<gaAiSoundManager>());
    makeMenu();
    enEntityManager& entities = enEntityManager::instance();
    enController_Menu& keys = *menu().getMenuController();
    entities.tick();
    EXPECT_FLOAT_EQ(enFader::instance().ceiling, 0.9f);
    EXPECT_EQ(ticks, 1);
    broker.setBool(enName(kPauseOpenKey), true);
    entities.tick(); // opens after the counter's step
    // Taken after the opening tick, in which the counter had still had its turn, so any later
    // change would have happened during the pause.
    const int whenOpened = ticks;
    entities.tick();
    EXPECT_EQ(ticks, whenOpened);
    EXPECT_FLOAT_EQ(enFader::instance().ceiling, 0.6f);
    // The closing tick adds nothing, since the counter's turn is past when the menu lifts the
    // pause. The tick after it adds one, hence a total of one more over two ticks.
    keys.select = true;
    entities.tick();
    keys.select = false;
    entities.tick();
    EXPECT_EQ(ticks, whenOpened + 1);
    EXPECT_FLOAT_EQ(enFader::instance().ceiling, 0.9f);
}

TEST_F(gaFrontendPauseMenuTest, WithoutTilesItStillOpensAndCloses)
{
    // The parameters still name "PauseTiles", but no entity here bears that name, so the menu must
    // manage without its backdrop.
    gaFrontendPauseMenuAI& pause = makeMenu(false);
    openMenu();
    EXPECT_TRUE(pause.isOpen());
    tapBack();
    EXPECT_FALSE(pause.isOpen());
}

TEST_F(gaFrontendPauseMenuTest, DestroyingItWhileOpenGivesTheVolumesBack)
{
    makeMenu();
    openMenu();
    // Emptying the slot destroys the menu without a close. The settings outlive it, so volumes
    // left lowered would be lowered again by the next menu: 0.9 to 0.6, then to 0.4.
    m_menuEntity->setAI(0, nullptr);
    EXPECT_FLOAT_EQ(gaFrontendSettings::instance().getMusicVolume(), 0.9f);
    EXPECT_FLOAT_EQ(gaFrontendSettings::instance().getSFXVolume(), 0.75f);
    EXPECT_FLOAT_EQ(gaFrontendSettings::instance().getEngineVolume(), 0.3f);
}

// The game keys tick before the menu, as race scenes order them.
class gaFrontendPauseMenuRaceTest : public gaFrontendPauseMenuTest
{
protected:
    void raceStep(bool escape, bool back)
    {
        enController_Game* keys = nullptr;
        // Finds the game keys' controller by type among all registered ones; if several match, the
        // last in the list is used.
        for (enController* controller : enController::list())
            if (auto* game = dynamic_cast<enController_Game*>(controller))
                keys = game;
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_NE(keys, nullptr);
        // Escape is passed as the edge of a press, true for one step, whereas back is the held
        // state that the menu latches by itself.
        keys->commands[enController_Game::kEscapePressed] = escape;
        m_controllerEntity->getAI(0)->update(*m_controllerEntity);
        menuStep(false, false, false, back);
    }

    void makeRace()
    {
        // raceStep needs this entity, so makeRace has to come before it.
        m_controllerEntity = new enEntity;
        m_controllerEntity->setAI(0, std::make_unique<gaGameController>());
        makeMenu();
    }

    enEntity* m_controllerEntity = nullptr;
};

TEST_F(gaFrontendPauseMenuRaceTest, BackAfterAPauseFromTheCarsBindingClosesForGood)
{
    makeRace();
    // Stands for a pause asked for without Escape; the next step of the game keys turns it into
    // the menu's open request.
    broker.setBool(enName("Controller/Pause"), true);
    raceStep(false, false);
    EXPECT_TRUE(menu().isOpen());
    raceStep(false, true);
    EXPECT_FALSE(menu().isOpen());
    // Several further steps, because a pause or open request left over from closing would reopen
    // the menu in one of them.
    for (int i = 0; i < 3; ++i)
        raceStep(false, false);
    EXPECT_FALSE(menu().isOpen());
    EXPECT_FALSE(enEntityManager::instance().isPaused());
}

TEST_F(gaFrontendPauseMenuRaceTest, EscapeClosesAMenuOpenedByEscapeForGood)
{
    makeRace();
    raceStep(true, true); // the press: the game keys' edge, the menu's back held
    EXPECT_TRUE(menu().isOpen());
    // Back is still held from the opening press, so nothing happens; the following step releases
    // it. The second press then reaches both sides in one step, the game keys asking for a pause
    // and the menu closing, and the menu must win.
    raceStep(false, true);
    raceStep(false, false);
    raceStep(true, true); // pressed again
    EXPECT_FALSE(menu().isOpen());
    raceStep(false, true);
    raceStep(false, false);
    EXPECT_FALSE(menu().isOpen());
}

TEST_F(gaFrontendPauseMenuRaceTest, QuitInAQuickRaceGoesBackToTheFrontendAtRaceRetry)
{
    gaFrontendSettings::instance().setActive(true);
    gaRaceData::instance().setRaceType(2);
    makeRace();
    raceStep(true, false);
    EXPECT_TRUE(menu().isOpen());
    // The taps step only the menu, so the quit request is still there to be checked before the
    // game keys act on it in the next raceStep.
    tapDown();
    tapSelect();
    EXPECT_TRUE(broker.getBool(enName("Controller/QuitRace")));
    raceStep(false, false);
    EXPECT_EQ(requestedScene(), "Frontend");
    EXPECT_EQ(gaFrontendSettings::instance().getReturnScreen(), 25);
}

// The menu and its tiles are drawn over the race on the whole frame once
// opened (a 2D part without the draw flag is a billboard in the world), and
// keep ticking while the race is paused.
TEST(gaPauseMenuSceneTest, TheMenuAndItsTilesDrawOnTheFrameHiddenUntilOpened)
{
    enEggList list;
    gaPauseMenuScene::addEggs(list);
    int drawn = 0;
    for (const std::unique_ptr<enEgg>& egg : list.getEggs())
    {
        SCOPED_TRACE(egg->name.getText());
        EXPECT_EQ(egg->flags & enEgg::kFreezable, 0);
        // The game keys have no 2D part to check; for them only the freezable flag matters.
        if (egg->use2d != 1)
            continue;
        EXPECT_NE(egg->flags2d & enEgg::kDraw2d, 0);
        EXPECT_NE(egg->flags2d & enEgg::kGlobal2d, 0);
        EXPECT_EQ(egg->flags2d & enEgg::kVisible, 0);
        EXPECT_EQ(egg->flags2d & enEgg::kZBuffered, 0);
        ++drawn;
    }
    // Exactly the menu and its tiles must have been checked, so the loop can't pass by skipping
    // them.
    EXPECT_EQ(drawn, 2);
    // The rows' font: text 502 names a font bank.
    const char* bank = gaLocal::instance().textAsBank(502).getText();
    // Compares just the first five characters, in either case, so "Fonts/Small" would pass. The
    // null test comes first because strncasecmp must not be given null.
    EXPECT_TRUE(bank != nullptr && strncasecmp(bank, "fonts", 5) == 0) << (bank ? bank : "none");
}
