// The multiplayer entry screens: the multiplayer select's network and split
// screen choices and its back, the LAN options' pass-through to the browser
// and the internet options' host or client set-up from the command line.

#include "game/frontend/network/gaFEScreenInternetOptionsAI.h"
#include "game/frontend/network/gaFEScreenLANOptionsAI.h"
#include "game/frontend/network/gaFEScreenMultiplayerSelectAI.h"

#include "game/frontend/network/tests/gaNetworkScreenTest.h"
#include "game/race/data/gaFrontendSettings.h"
#include "game/race/data/gaRaceData.h"

#include <gtest/gtest.h>

// Both members are references to shared singletons, not copies, so a value set through them is the
// one the screens see.
class gaNetworkEntryScreensTest : public gaNetworkScreenTest
{
protected:
    gaFrontendSettings& settings = gaFrontendSettings::instance();
    gaRaceData& race = gaRaceData::instance();
};

// The state is made dirty first, with the network on, split screen on and transport 4, so the
// checks pass only if start() itself clears all three.
TEST_F(gaNetworkEntryScreensTest, MultiplayerSelectOpensWithOnePlayerAndNoNetwork)
{
    manager().setActive(true);
    // Without this, a manager that refused to switch on would let the later check that it is off
    // pass for nothing.
    ASSERT_TRUE(manager().isActive());
    settings.setSplitScreen(true);
    broker.setInt(enName("Network/Transport"), 4);
    gaFEScreenMultiplayerSelectAI ai;
    ai.start(*screen);
    EXPECT_FALSE(manager().isActive());
    EXPECT_FALSE(settings.getSplitScreen());
    EXPECT_EQ(intOf("Network/Transport"), 0);
    EXPECT_EQ(intOf("UI/Active"), 1);
}

// Each row opens a new screen, sets the state before the choice, then selects a control or goes
// back. The network row, for example, begins with all off, selects control 1 and must end with the
// manager active, transport 4 and a change to scene 19.
TEST_F(gaNetworkEntryScreensTest, MultiplayerSelectChoicesSetUpTheGameAndLeadOn)
{
    struct Case
    {
        const char* name;
        std::int32_t control; // 0: back
        bool networkBefore, splitBefore;
        bool network, split;
        std::int32_t transport, target;
    };
    for (const Case& c : {Case{"network game", 1, false, false, true, false, 4, 19},
                          Case{"split screen", 2, false, false, false, true, 0, 2},
                          Case{"back with both on", 0, true, true, false, false, 0, 1},
                          Case{"back with neither on", 0, false, false, false, false, 0, 1}})
    {
        SCOPED_TRACE(c.name);
        // The broker and the manager outlive a row, so the values and the active network left by
        // the last one have to go before the next screen opens.
        broker.clear();
        manager().setActive(false);
        gaFEScreenMultiplayerSelectAI ai;
        open(ai);
        // The state before the choice has to be set once the screen is open, because start()
        // resets the network, split screen and transport, as the test above shows.
        manager().setActive(c.networkBefore);
        settings.setSplitScreen(c.splitBefore);
        broker.setInt(enName("Network/Transport"), c.networkBefore ? 4 : 0);
        if (c.control > 0)
            selectOn(ai, c.control);
        else
            step(ai, Controller::kEventBack);
        EXPECT_EQ(manager().isActive(), c.network);
        EXPECT_EQ(settings.getSplitScreen(), c.split);
        EXPECT_EQ(intOf("Network/Transport"), c.transport);
        // Reached by the split screen row alone: HUD 0 must belong to player 0 and HUD 1 to player
        // 1, both shown.
        if (c.split)
        {
            EXPECT_EQ(race.getNumPlayers(), 2);
            for (std::int32_t hud = 0; hud < 2; ++hud)
            {
                EXPECT_TRUE(boolOf(("Hud/Hud" + std::to_string(hud) + "/Visable").c_str())) << hud;
                EXPECT_EQ(race.getHudPlayerId(hud), hud);
            }
        }
        EXPECT_EQ(changeOf(ai), sceneOf(c.target));
    }
}

// The order of the two changeOf() calls matters: the first must give scene 21 and the second an
// empty text, which shows that the request is not made again.
TEST_F(gaNetworkEntryScreensTest, LANOptionsChangesToTheBrowserInItsFirstUpdate)
{
    gaFEScreenLANOptionsAI ai;
    ai.start(*screen);
    EXPECT_EQ(changeOf(ai), sceneOf(21));
    EXPECT_EQ(changeOf(ai), "") << "one change only";
}

// Runs the set-up once as host and once as client. The host takes its own address as the game
// token and leaves host slot 0 at 0, while the client takes the host's address for both.
TEST_F(gaNetworkEntryScreensTest, InternetOptionsAsksForTheLobbyAndSetsUpHostOrClient)
{
    // Differs from kOwnAddress, 0x0A000009, so a token taken from the wrong side fails the check.
    constexpr std::int32_t kHostAddress = 0x0A000077;
    struct Case
    {
        bool hosting;
        std::int32_t sync, token, slot;
    };
    for (const Case& c : {Case{true, 1, kOwnAddress, 0}, Case{false, 2, kHostAddress, kHostAddress}})
    {
        SCOPED_TRACE(c.hosting);
        manager().setActive(false);
        broker.setInt(enName("Network/IpAddress"), kOwnAddress);
        broker.setBool(enName("Internet/Host/Active"), c.hosting);
        broker.setInt(enName("Internet/Host/IpAddress"), kHostAddress);
        // Set to false in each row, since the first row leaves it true and would hide a client
        // that never sets it.
        broker.setBool(enName("FrontEnd/Network/Browse"), false);
        // The transport's counter runs on over both rows, so the check compares with the count
        // before start() and not with 1.
        const int lookups = transport.lookups;
        gaFEScreenInternetOptionsAI ai;
        ai.start(*screen);
        EXPECT_EQ(transport.lookups, lookups + 1) << "the lobby server's name is looked up";
        // Holds although the test transport's resolveHost() returns false, so it does not depend
        // on a lookup having started.
        EXPECT_TRUE(manager().hasLobbyConnection());
        step(ai, Controller::kEventNone);
        EXPECT_TRUE(manager().isActive());
        EXPECT_EQ(intOf("Network/Transport"), 1);
        EXPECT_TRUE(boolOf("FrontEnd/Network/Browse"));
        EXPECT_EQ(intOf("Network/SyncState"), c.sync);
        EXPECT_EQ(intOf("Network/GameToken"), c.token);
        EXPECT_EQ(changeOf(ai), sceneOf(34));
        EXPECT_EQ(manager().hostSlot(0), c.slot) << "kept through the change";
    }
}
