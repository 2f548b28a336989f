// The main menu: what its start sets up (focus, network play, attract mode,
// the quit popup's texts, the idle time, the menu music), where its buttons
// lead, and the quit popup that ends the program only on "YES".

#include "game/frontend/menus/gaFEScreenMainMenuAI.h"
#include "game/frontend/menus/gaFEScreenMusicCallback.h"

#include "core/broker/enParamNode.h"
#include "core/services/enNetTransportService.h"
#include "core/xml/enXmlElement.h"
#include "game/frontend/buttons/gaFrontendStandardButtonAI.h"
#include "game/frontend/popup/gaFrontendPopupAI.h"
#include "game/frontend/screens/gaFrontendScreenNames.h"
#include "game/frontend/tests/gaFrontendWidgetTools.h"
#include "game/network/play/gaNetworkManager.h"
#include "game/race/data/gaFrontendSettings.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
constexpr std::int32_t kMenuEventDown = 1;
constexpr std::int32_t kMenuEventSelect = 4;
constexpr std::int32_t kMenuEventBack = 5;
constexpr std::int32_t kMenuEventUp = 7;
// The popup and the standard button on the chooser share this id. It must equal the button number
// for which the menu's update calls confirmQuit.
constexpr std::int32_t kMenuQuitId = 5;

// A transport whose port opens, so the network manager can be switched on.
class gaMainMenuTransport : public enNetTransport
{
public:
    int openDatagramPort(std::uint16_t, enNetListener*) override { return 3; }
    std::uint32_t localAddress() override { return 0x0A000009; }
};
} // namespace

class gaFEScreenMainMenuTest : public gaFrontendWidgetTest
{
protected:
    void SetUp() override
    {
        gaFrontendWidgetTest::SetUp();
        enNetTransportService::instance().installTransport(&m_transport);
    }
    void TearDown() override
    {
        // Undoes SetUp in reverse. The manager is switched off while its transport still exists,
        // and the transport is uninstalled before the fixture that owns it is destroyed; both
        // services outlive the test.
        gaNetworkManager::instance().setActive(false);
        enNetTransportService::instance().installTransport(nullptr);
        gaFrontendWidgetTest::TearDown();
    }

    // Putting the AI into the slot also starts it, so whatever a test wants start to find in the
    // broker must be set before this call. The entity owns the menu; the returned pointer lasts
    // until the slot is refilled or the entity cleared.
    gaFEScreenMainMenuAI* startMenu()
    {
        m_screen = makeScreenEntity("MainMenu");
        m_screen->setTickPriority(5);
        auto menu = std::make_unique<gaFEScreenMainMenuAI>();
        gaFEScreenMainMenuAI* raw = menu.get();
        m_screen->setAI(0, std::move(menu));
        return raw;
    }
    // A fresh menu's button selected: it asks for the one load, of the screen.
    void selectOnFreshMenu(std::int32_t button, std::int32_t screen)
    {
        gaFEScreenMainMenuAI* menu = startMenu();
        // Set after the start and before the steps, along with the focus: the select acts on
        // whichever button is active at that moment.
        broker.setBool(enName("UI/Enabled"), true);
        enUIBrokerAccess::instance().setActive(button);
        step(menu);
        step(menu, kMenuEventSelect);
        // Exactly one load: a select that matched two exits, or a request repeated by a later
        // update, would show here.
        EXPECT_EQ(waitingLoads(), 1u);
        EXPECT_EQ(requestedScene(), gaFrontendScreenNames::scenePath(screen));
    }
    void step(gaFEScreenMainMenuAI* menu, std::int32_t event = 0)
    {
        setEvent(event);
        menu->update(*m_screen);
    }

    // The quit popup as the menu's scene holds it: the popup in slot 1 and a
    // standard button of its id in slot 2, beside a disabled button 4 above.
    gaFrontendPopupAI* makeQuitPopup()
    {
        enEntity* tiles = makeWidgetEntity("SureTiles", false);
        tiles->get2d()->flags = static_cast<std::uint8_t>(tiles->get2d()->flags & ~en2d::kVisible);
        enEntity* disabled = makeWidgetEntity("Progress");
        // Button 4 is disabled and points down to the quit button, so the test can bring the focus
        // to the popup with a real down event, as a player would.
        addWidget<gaFrontendStandardButtonAI>(disabled, [](enParamNode& node) {
            node.setInt("Button ID", 4);
            node.setInt("Down Path", kMenuQuitId);
            node.setBool("Enabled", false);
        });
        m_sureText = makeWidgetEntity("SureText", false);
        enEntity* chooser = makeWidgetEntity("SureChooser");
        // One less than the menu's priority of 5, so the order in which popup and menu handle the
        // same select is fixed and does not depend on which entity was made first.
        chooser->setTickPriority(4);
        auto popup = std::make_unique<gaFrontendPopupAI>();
        gaFrontendPopupAI* raw = popup.get();
        enXmlElement element{enName(gaFrontendPopupAI::kClassName)};
        enParamNode node(&element);
        node.setInt("Button ID", kMenuQuitId);
        // The starred keys here carry broker paths. They are the ones the menu uses itself: it
        // reads this flag to show the text, fills the list and reads the index in confirmQuit. A
        // path that differs on one side would cut the popup off from the menu.
        node.setString("Enabled*", enName("Frontend/MainMenu/SurePopup"));
        node.setInt("Up Path", 4);
        node.setString("StringList*", enName("Frontend/MainMenu/SureList"));
        node.setString("Value*", enName("Frontend/MainMenu/SureIndex"));
        node.setString("Tiles", enName("SureTiles"));
        node.setInt("Height", 2);
        raw->readParams(chooser, element);
        chooser->setAI(1, std::move(popup));
        // Shares the entity and the id with the popup, so a select on button 5 reaches both the
        // popup and the menu's own handling.
        addWidget<gaFrontendStandardButtonAI>(chooser, [](enParamNode& n) {
            n.setInt("Button ID", kMenuQuitId);
            n.setBool("Enabled", true);
        });
        return raw;
    }

    gaMainMenuTransport m_transport;
    enEntity* m_screen = nullptr;
    enEntity* m_sureText = nullptr;
};

TEST_F(gaFEScreenMainMenuTest, StartSetsUpFocusNetworkAttractModeAndTheQuitTexts)
{
    // On where the manager can open its port (one made earlier without a
    // transport stays off); the switch-off also clears the network finishes.
    gaNetworkManager::instance().setActive(true);
    broker.setBool(enName("Network/Car0/Finished"), true);
    broker.setBool(enName("Race/AttractMode"), true);
    gaFEScreenMainMenuAI* menu = startMenu();
    EXPECT_EQ(enUIBrokerAccess::instance().getActive(), 1) << "no remembered control: the first button";
    EXPECT_FALSE(gaNetworkManager::instance().isActive());
    EXPECT_FALSE(broker.getBool(enName("Network/Car0/Finished")));
    EXPECT_FALSE(broker.getBool(enName("Race/AttractMode")));
    const enStringList* sure = broker.getStringList(enName("Frontend/MainMenu/SureList"));
    // Stops the test here if the list is absent, before the pointer is used below.
    ASSERT_NE(sure, nullptr);
    ASSERT_EQ(sure->size(), 2u);
    EXPECT_STREQ((*sure)[0].getText(), "YES");
    EXPECT_STREQ((*sure)[1].getText(), "NO");
    // Position 1 is "NO" in the list just checked, so the popup opens on the answer that does not
    // quit.
    EXPECT_EQ(intOf("Frontend/MainMenu/SureIndex"), 1);
    EXPECT_EQ(menu->getAttractTime(), 1800) << "\"Race/TimeToAttract\" never set";
    EXPECT_EQ(menu->getIdleCountdown(), 1800);
}

TEST_F(gaFEScreenMainMenuTest, ARememberedControlAndAnAttractTimeAreKept)
{
    // The number ending the path is this screen's own, 1. With 3 stored there the active control
    // is no longer -1 when start looks, so the fallback to button 1 does not apply.
    broker.setInt(enName("Frontend/LastActive/1"), 3);
    broker.setInt(enName("Race/TimeToAttract"), 600);
    gaFEScreenMainMenuAI* menu = startMenu();
    EXPECT_EQ(enUIBrokerAccess::instance().getActive(), 3);
    EXPECT_EQ(menu->getAttractTime(), 600);
}

TEST_F(gaFEScreenMainMenuTest, TheIdleCountdownRestartsOnAMoveAndHoldsWhileThePopupShows)
{
    // A short time, unlike the default of 1800, so that a restart and the popup's hold give
    // different numbers below.
    broker.setInt(enName("Race/TimeToAttract"), 100);
    gaFEScreenMainMenuAI* menu = startMenu();
    // The first update already counts as a move, as the remembered control begins at -1: the
    // countdown is set to 100 and then loses one.
    step(menu);
    EXPECT_EQ(menu->getIdleCountdown(), 99);
    step(menu);
    EXPECT_EQ(menu->getIdleCountdown(), 98);
    // From 98 the move sets it back to 100, and the same update takes one off, hence 99 and not
    // 100.
    enUIBrokerAccess::instance().setActive(2);
    step(menu);
    EXPECT_EQ(menu->getIdleCountdown(), 99);
    // The flag alone is enough, no popup is needed. The hold is at the popup's own 1800 steps and
    // not at the 100 set above.
    broker.setBool(enName("Frontend/MainMenu/SurePopup"), true);
    step(menu);
    EXPECT_EQ(menu->getIdleCountdown(), 1800);
}

TEST_F(gaFEScreenMainMenuTest, AskedForMusicItFadesTheOldOutAndTheMenuTrackIn)
{
    gaFrontendSettings::instance().setMusicVolume(0.7f);
    enFader& fader = enFader::instance();
    // Music held at half level gives the fade something to fall from; the fall can then be told
    // apart from the start of the new track.
    fader.state = enFader::kHeld;
    fader.level = 0.5f;
    broker.setBool(enName("Frontend/StartFrontendMusic"), true);
    startMenu();
    EXPECT_FALSE(broker.getBool(enName("Frontend/StartFrontendMusic")));
    EXPECT_EQ(fader.state, enFader::kFalling);
    EXPECT_FLOAT_EQ(fader.fallSpeed, 0.8f);
    // Falling from 0.5 at 0.8 a second takes 0.625 seconds. The listener becomes null when
    // fadedOut has run, which ends the loop; the limit of 40 makes a fade that never ends fail the
    // next check instead of hanging.
    for (int i = 0; i < 40 && fader.listener; ++i)
        fader.update();
    EXPECT_EQ(fader.listener, nullptr);
    EXPECT_EQ(fader.state, enFader::kStartRequested);
    EXPECT_STREQ(fader.trackName.getText(), "Music/Frontend");
    EXPECT_TRUE(fader.loop);
    EXPECT_FLOAT_EQ(fader.riseSpeed, 0.9f);
    EXPECT_FLOAT_EQ(fader.ceiling, 0.7f);

    m_screen->setAI(0, nullptr);
    // Put back to held by hand, so that a second fade would be seen as falling. The flag was
    // cleared on the first visit, so none is expected.
    fader.state = enFader::kHeld;
    startMenu();
    EXPECT_EQ(fader.state, enFader::kHeld) << "a second visit leaves the music alone";
    EXPECT_EQ(fader.listener, nullptr);
}

TEST_F(gaFEScreenMainMenuTest, ButtonsOneToFourLeadToTheirScreensAndBackStays)
{
    makeRootEntity(true);
    const struct
    {
        std::int32_t button;
        std::int32_t screen;
    } cases[] = {{1, 27}, {2, 18}, {3, 12}, {4, 8}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.button);
        // A value other than 0, so the reset by the quick race button shows, as does its absence
        // for the other three.
        broker.setInt(enName("Race/Type"), 5);
        selectOnFreshMenu(c.button, c.screen);
        EXPECT_EQ(intOf("Race/Type"), c.button == 1 ? 0 : 5);
        fileTest::drainFileQueue();
    }
    // Back matches no row of the exit table, so nothing is loaded even though a root entity is
    // there to take a request.
    gaFEScreenMainMenuAI* menu = startMenu();
    step(menu);
    step(menu, kMenuEventBack);
    step(menu);
    EXPECT_EQ(waitingLoads(), 0u);
}

// Left through the retry screen, a two players' game keeps its split screen;
// the game select button opens one player's, and so does the quick race's
// (else the stage chosen there leads back to the two players' quick race).
TEST_F(gaFEScreenMainMenuTest, TheOnePlayerButtonsOpenOnePlayersScreens)
{
    const struct
    {
        const char* name;
        std::int32_t button;
        std::int32_t screen;
        std::int32_t raceType; // after the select, from 6
    } cases[] = {{"game select", 6, 2, 6}, {"quick race", 1, 27, 0}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Both are emptied before the new root is made: entities of the first round would
        // otherwise still be found by name, and its split screen and race type would carry over.
        enEntityManager::instance().clear();
        broker.clear();
        makeRootEntity(true);
        broker.setBool(enName("Frontend/SplitScreen"), true);
        // From 6, the game select must leave the type alone, while the quick race sets it to 0
        // before its mode has been chosen. Split screen goes off for both.
        broker.setInt(enName("Race/Type"), 6);
        selectOnFreshMenu(c.button, c.screen);
        EXPECT_FALSE(broker.getBool(enName("Frontend/SplitScreen")));
        EXPECT_EQ(intOf("Race/Type"), c.raceType);
        fileTest::drainFileQueue();
    }
}

TEST_F(gaFEScreenMainMenuTest, SelectOnTheOpenQuitPopupQuitsOnlyOnYes)
{
    const struct
    {
        const char* name;
        std::int32_t moveInPopup; // the event while the popup is open
        bool quits;
    } cases[] = {{"yes", kMenuEventUp, true}, {"no", 0, false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        enEntityManager::instance().clear();
        broker.clear();
        gaFrontendPopupAI* popup = makeQuitPopup();
        startMenu();
        // From here the whole manager is ticked, not just the menu: the popup, the standard
        // buttons and the menu have to see the same events in their proper order.
        enEntityManager::instance().tick();
        enUIBrokerAccess::instance().setActive(4); // the disabled button
        const auto tickWith = [](std::int32_t event) {
            setEvent(event);
            enEntityManager::instance().tick();
        };
        tickWith(0);
        tickWith(kMenuEventDown);
        ASSERT_EQ(enUIBrokerAccess::instance().getActive(), kMenuQuitId);
        // The focus is on the quit button but the popup is closed, so the menu keeps the text
        // hidden. Once the popup is open, the menu's own update makes it visible.
        EXPECT_FALSE(shown(m_sureText));
        tickWith(0);
        tickWith(kMenuEventSelect); // the closed popup opens; nothing quits
        EXPECT_FALSE(broker.getBool(enName("Game/Quit")));
        ASSERT_TRUE(popup->isOpen());
        tickWith(0);
        EXPECT_TRUE(shown(m_sureText));
        // Up moves from "NO" at 1 to "YES" at 0. The other case sends event 0, which leaves the
        // choice on "NO" where start put it.
        tickWith(c.moveInPopup);
        tickWith(0);
        tickWith(kMenuEventSelect);
        EXPECT_EQ(broker.getBool(enName("Game/Quit")), c.quits);
        // The popup closes after either answer; the quit flag is what tells them apart.
        EXPECT_FALSE(popup->isOpen());
    }
}

TEST_F(gaFEScreenMainMenuTest, TheQuitCheckWithoutItsPopupDoesNothing)
{
    gaFEScreenMainMenuAI* menu = startMenu();
    // Already on "YES", so the index would allow a quit and only the absent popup can hold it
    // back. The three calls then meet no chooser, a chooser with an empty slot, and a slot holding
    // another kind of AI.
    broker.setInt(enName("Frontend/MainMenu/SureIndex"), 0);
    menu->confirmQuit();
    enEntity* chooser = makeWidgetEntity("SureChooser");
    menu->confirmQuit();
    chooser->setAI(1, std::make_unique<gaFrontendStandardButtonAI>());
    menu->confirmQuit();
    EXPECT_FALSE(broker.getBool(enName("Game/Quit")));
}
