// The network game browser: what its start resets and asks for, which peers
// it lists, the buttons' visibility and navigation for a number of games
// (beyond four), hosting, joining, a join whose game vanished, and back.

#include "game/frontend/network/gaFEScreenNetworkGamesAI.h"

#include "game/frontend/network/tests/gaNetworkScreenTest.h"

#include <gtest/gtest.h>

#include <array>

// Drives the game browser through a scripted broker, peer manager and transport, and reads back
// what the screen wrote. Most tests open the screen, add peers by hand, then step it with no
// event: one step lists the games, the next updates the buttons. Peers go in after the screen
// starts, because its start empties the peer list. Game n belongs to join button n, whose control
// number is n + 2, so list position, button and caption have to stay in step. The fixture's
// pointers refer to entities that one test rebuilds for each case.
class gaFEScreenNetworkGamesAITest : public gaNetworkScreenTest
{
protected:
    // Base for the addresses of the peers here. A host's address doubles as its game token, so
    // addHosts gives host 2 the address and the token kFirstHost + 2.
    static constexpr std::int32_t kFirstHost = 0x0A000100;

    void makeBrowserScene()
    {
        hostButton = makeButton("NG_HostGame", 2);
        // Control 2 is the host button, so games 1 to 4 take controls 3 to 6. The navigation and
        // selection tests count on this numbering.
        for (std::int32_t game = 1; game <= 4; ++game)
            joins[static_cast<std::size_t>(game - 1)] =
                makeButton(("NG_JoinGame" + std::to_string(game)).c_str(), game + 2);
        panel = makeScreenEntity("GameBrowser");
        panel->set2d(std::make_unique<en2d>());
        // The flags start at 0, so whatever visibility the test later reads was set by the screen.
        panel->get2d()->flags = 0;
    }
    // Hosts 1 to n, each hosting its own game.
    static void addHosts(std::int32_t count)
    {
        for (std::int32_t host = 1; host <= count; ++host)
            addPeer(kFirstHost + host, "HOST" + std::to_string(host), kFirstHost + host, 1);
    }
    // Returned in the order up, right, down, left, the order in which the expected arrays are
    // written.
    static std::array<std::int32_t, 4> paths(const gaFrontendStandardButtonAI* button)
    {
        const enUINavigation& navigation = button->getNavigation();
        return {navigation.up, navigation.right, navigation.down, navigation.left};
    }

    gaFrontendStandardButtonAI* hostButton = nullptr;
    std::array<gaFrontendStandardButtonAI*, 4> joins{};
    enEntity* panel = nullptr;
};

TEST_F(gaFEScreenNetworkGamesAITest, StartResetsTheSessionClearsPeersAndProbes)
{
    struct Case
    {
        const char* storedName; // null: never set
        const char* name;
    };
    for (const Case& c : {Case{nullptr, "KORLAN-PC"}, Case{"ALREADY", "ALREADY"}})
    {
        SCOPED_TRACE(c.name);
        broker.clear();
        broker.setInt(enName("Network/IpAddress"), kOwnAddress);
        // In the other case the key stays undefined, and start has to fill in a name itself. A
        // name already stored must survive.
        if (c.storedName != nullptr)
            broker.setStringText("Settings/Player1Name", c.storedName);
        // State 2, token 77 and the old peer are leftovers of an earlier session. They differ from
        // the expected -1, 0 and empty list, so the reset can be seen.
        broker.setInt(enName("Network/SyncState"), 2);
        broker.setInt(enName("Network/GameToken"), 77);
        addPeer(kFirstHost, "OLD", kFirstHost, 1);
        // The transport's counter runs on from case to case, so the test compares it with its
        // value just before start.
        const int probes = transport.broadcasts;
        gaFEScreenNetworkGamesAI ai;
        ai.start(*screen);
        EXPECT_EQ(stringOf("Settings/Player1Name"), c.name);
        EXPECT_TRUE(boolOf("FrontEnd/Network/Browse"));
        EXPECT_EQ(intOf("Network/SyncState"), -1);
        EXPECT_EQ(intOf("Network/GameToken"), 0);
        EXPECT_EQ(intOf("UI/Active"), 2);
        EXPECT_EQ(manager().peerCount(), 0);
        EXPECT_EQ(transport.broadcasts, probes + 1);
        EXPECT_EQ(listOf("List/NetworkGames"), std::vector<std::string>{localText(21, 3)});
    }
}

TEST_F(gaFEScreenNetworkGamesAITest, OnlyHostsInAGameOfTheirOwnAreListed)
{
    struct Case
    {
        const char* name;
        std::int32_t sync, token;
        bool dropped, listed;
    };
    for (const Case& c : {Case{"hosting", 1, kFirstHost, false, true}, Case{"client in a lobby", 2, kFirstHost, false, false},
                          Case{"host of token 0", 1, 0, false, false}, Case{"ready client", 3, kFirstHost, false, false},
                          Case{"dropped host", 1, kFirstHost, true, false}})
    {
        SCOPED_TRACE(c.name);
        gaFEScreenNetworkGamesAI ai;
        ai.start(*screen);
        // Added after start, which would have removed it. The cases vary state, token and presence
        // one at a time around the one listed combination: state 1, a token other than 0, not
        // dropped.
        gaNetworkPeer& peer = addPeer(kFirstHost, "SOMEONE", c.token, c.sync);
        if (c.dropped)
            dropPeer(peer);
        ai.rebuildGameList();
        EXPECT_EQ(ai.getGameCount(), c.listed ? 1 : 0);
    }
}

TEST_F(gaFEScreenNetworkGamesAITest, ButtonsAndNavigationFollowTheNumberOfGames)
{
    struct Case
    {
        std::int32_t hosts;
        std::int32_t shown;
        std::array<std::int32_t, 4> hostPaths;
        // Down leads to the next join button shown, and from the last one round to the host
        // button. With two games, join 1 (control 3) goes down to 4 and join 2 (control 4) goes
        // down to 2. Buttons that are hidden also point down to 2.
        std::array<std::int32_t, 4> joinDowns;
    };
    for (const Case& c : {Case{0, 0, {2, 2, 2, 2}, {2, 2, 2, 2}}, Case{1, 1, {3, 2, 3, 2}, {2, 2, 2, 2}},
                          Case{2, 2, {4, 2, 3, 2}, {4, 2, 2, 2}}, Case{4, 4, {6, 2, 3, 2}, {4, 5, 6, 2}},
                          Case{5, 4, {6, 2, 3, 2}, {4, 5, 6, 2}}})
    {
        SCOPED_TRACE(c.hosts);
        // Entities, broker entries and peers are all rebuilt, because captions and button states
        // of the previous case would otherwise be taken for results of this one.
        enEntityManager::instance().clear();
        broker.clear();
        broker.setInt(enName("Network/IpAddress"), kOwnAddress);
        makeRootEntity(true);
        screen = makeScreenEntity("Screen");
        makeBrowserScene();
        manager().clearPeers();
        gaFEScreenNetworkGamesAI ai;
        open(ai);
        addHosts(c.hosts);
        step(ai, Controller::kEventNone); // lists the games
        // Control 7 lies past the last join button, 6, so the screen has to move the active
        // control in each case. With five games it lands on 4 + 2 = 6, with none on the host
        // button, 2.
        enUIBrokerAccess::instance().setActive(7);
        step(ai, Controller::kEventNone); // shows them
        EXPECT_EQ(ai.getGameCount(), c.hosts);
        EXPECT_EQ(intOf("UI/Active"), c.shown + 2) << "pulled back to the last button there is";
        EXPECT_EQ(paths(hostButton), c.hostPaths);
        for (std::int32_t game = 1; game <= 4; ++game)
        {
            SCOPED_TRACE(game);
            const gaFrontendStandardButtonAI* join = joins[static_cast<std::size_t>(game - 1)];
            EXPECT_EQ(join->isVisible(), game <= c.shown);
            const std::int32_t id = game + 2;
            // Up is the control before, which for join 1 is the host button, 2. Left and right
            // stay on the button itself. This holds for hidden buttons too.
            EXPECT_EQ(paths(join), (std::array<std::int32_t, 4>{game == 1 ? 2 : id - 1, id,
                                                                c.joinDowns[static_cast<std::size_t>(game - 1)], id}));
            const std::string caption = "Frontend/NG_JoinGame" + std::to_string(game);
            // The broker was cleared for this case, so a defined caption can only come from the
            // steps above.
            EXPECT_EQ(broker.isDefined(enName(caption.c_str())), game <= c.shown);
            if (game <= c.shown)
                EXPECT_EQ(stringOf(caption.c_str()), "HOST" + std::to_string(game));
        }
        EXPECT_EQ(visible(panel), c.hosts == 0);
        // The list keeps its one text even when games exist; the hosts' names go into the button
        // captions instead.
        EXPECT_EQ(listOf("List/NetworkGames"), std::vector<std::string>{localText(21, 3)});
    }
}

TEST_F(gaFEScreenNetworkGamesAITest, HostingMakesThisMachineTheGameAndOpensTheLobby)
{
    gaFEScreenNetworkGamesAI ai;
    open(ai);
    // No browser scene is built here: hosting works from the active control number alone.
    selectOn(ai, 2);
    EXPECT_EQ(intOf("FrontEnd/Network/selectedCar"), -1);
    EXPECT_EQ(intOf("FrontEnd/Network/selectedCourse"), -1);
    EXPECT_EQ(intOf("FrontEnd/Network/selectedGameType"), -1);
    EXPECT_EQ(intOf("Network/SyncState"), 1);
    EXPECT_EQ(intOf("Network/GameToken"), kOwnAddress);
    EXPECT_EQ(changeOf(ai), sceneOf(34));
}

TEST_F(gaFEScreenNetworkGamesAITest, JoiningTakesTheListedHostsTokenAndOpensTheLobby)
{
    makeBrowserScene();
    gaFEScreenNetworkGamesAI ai;
    open(ai);
    addHosts(2);
    step(ai, Controller::kEventNone);
    // Control 4 is the second join button, so the token expected below is that of host 2.
    selectOn(ai, 4);
    EXPECT_FALSE(ai.isJoinPending());
    EXPECT_EQ(intOf("Network/SyncState"), 2);
    EXPECT_EQ(intOf("Network/GameToken"), kFirstHost + 2);
    EXPECT_EQ(changeOf(ai), sceneOf(34));
}

TEST_F(gaFEScreenNetworkGamesAITest, AJoinWhoseGameVanishedInThatUpdateIsRefusedAndNotRetried)
{
    makeBrowserScene();
    gaFEScreenNetworkGamesAI ai;
    open(ai);
    addHosts(2);
    step(ai, Controller::kEventNone);
    step(ai, Controller::kEventNone);
    // Makes sure the second game was on offer first; otherwise the refusal could merely mean that
    // it was never listed.
    ASSERT_TRUE(joins[1]->isVisible());
    // Peers count from 0, so this is HOST2. Its record goes after the list was built but before
    // the selection is handled, which leaves the screen with an outdated list.
    dropPeer(manager().peer(1));
    selectOn(ai, 4);
    EXPECT_FALSE(ai.isJoinPending());
    EXPECT_EQ(intOf("Network/SyncState"), -1);
    EXPECT_EQ(intOf("Network/GameToken"), 0);
    EXPECT_EQ(changeOf(ai), "");
    // Asked a second time on purpose: a join still held back would show up here as a late scene
    // change.
    EXPECT_EQ(changeOf(ai), "");
    // One game is left, so the last button shown is 1 + 2 = 3.
    EXPECT_EQ(intOf("UI/Active"), 3) << "pulled back to the game left";
}

TEST_F(gaFEScreenNetworkGamesAITest, BackClearsTheBrowseFlagAndReturnsToMultiplayerSelect)
{
    gaFEScreenNetworkGamesAI ai;
    open(ai);
    step(ai, Controller::kEventBack);
    EXPECT_FALSE(boolOf("FrontEnd/Network/Browse"));
    EXPECT_EQ(changeOf(ai), sceneOf(18));
}
