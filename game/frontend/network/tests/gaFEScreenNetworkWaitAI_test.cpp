// The network wait screen: the names of the game's players, and the change
// to loading: the host's once every peer of its game is ready, a client's
// once the game's host (and no other peer) begins the race.

#include "game/frontend/network/gaFEScreenNetworkWaitAI.h"

#include "game/frontend/network/tests/gaNetworkScreenTest.h"

#include <gtest/gtest.h>

namespace
{
// Runs the wait screen as host and as client and checks when it moves on to loading, scene 10. As
// in the lobby, the token decides: this machine's own address makes it the host, which watches its
// clients, and any other address here makes it a client, which watches the peer at that address.
// Peers of other games are mixed in to show that the token filters them out. Start empties the
// name list, and the following step fills it from the peers present.
constexpr std::int32_t kWaitHost = 0x0A000200;
constexpr std::int32_t kWaitOtherHost = 0x0A000300;
} // namespace

class gaFEScreenNetworkWaitAITest : public gaNetworkScreenTest
{
};

TEST_F(gaFEScreenNetworkWaitAITest, ThePlayerListNamesTheGamesPeersAsWritten)
{
    struct Peer
    {
        const char* name;
        std::int32_t token;
    };
    struct Case
    {
        const char* title;
        // In the order added, which is also the order expected in the list once peers of other
        // games are left out.
        std::vector<Peer> peers;
        std::vector<std::string> names; // empty: the "no games" text
    };
    const std::vector<Case> cases{
        {"none", {}, {}},
        {"other game only", {{"BOB", kWaitOtherHost}}, {}},
        {"names in list order", {{"", kWaitHost}, {"BOB", kWaitOtherHost}, {"ALICE", kWaitHost}}, {"NoName", "ALICE"}},
        {"a name like a format", {{"%s%n", kWaitHost}}, {"%s%n"}}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.title);
        manager().clearPeers();
        broker.setInt(enName("Network/GameToken"), kWaitHost);
        gaFEScreenNetworkWaitAI ai;
        ai.start(*screen);
        // Start leaves the list empty, even without the "no games" text; that text is written by
        // the step below.
        EXPECT_TRUE(listOf("List/NetworkGames").empty());
        std::int32_t address = 1;
        for (const Peer& peer : c.peers)
            addPeer(kWaitHost + address++, peer.name, peer.token, 2);
        step(ai, Controller::kEventNone);
        EXPECT_EQ(listOf("List/NetworkGames"), c.names.empty() ? std::vector<std::string>{localText(21, 3)} : c.names);
    }
}

TEST_F(gaFEScreenNetworkWaitAITest, TheHostLoadsOnceEveryPeerOfItsGameIsReady)
{
    struct Case
    {
        const char* title;
        std::vector<std::int32_t> ownGame, otherGame; // sync states
        bool loads;
    };
    // With no peer of its own there is nobody to wait for, so the host loads at once. The last two
    // cases hold a stranger at state 2, which must not delay it.
    const std::vector<Case> cases{{"no peer", {}, {}, true},
                                  {"every peer ready", {3, 3}, {}, true},
                                  {"one not ready", {3, 2}, {}, false},
                                  {"only another game's peer", {}, {2}, true},
                                  {"another game's peer not ready", {3}, {2}, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.title);
        manager().clearPeers();
        broker.setInt(enName("Network/GameToken"), kOwnAddress);
        std::int32_t address = 1;
        for (const std::int32_t state : c.ownGame)
            addPeer(kWaitHost + address++, "CLIENT", kOwnAddress, state);
        for (const std::int32_t state : c.otherGame)
            addPeer(kWaitHost + address++, "STRANGER", kWaitOtherHost, state);
        gaFEScreenNetworkWaitAI ai;
        // The peers are already in place, so opening the screen is enough to reach the decision.
        open(ai);
        EXPECT_EQ(changeOf(ai), c.loads ? sceneOf(10) : "");
    }
}

TEST_F(gaFEScreenNetworkWaitAITest, AClientIsReadyAndLoadsOnlyWhenItsHostStarts)
{
    struct Case
    {
        const char* title;
        // The value -2 is used by this test alone and means that no host peer is added.
        std::int32_t hostState;  // -2: no host record
        std::int32_t otherState; // another client of the game
        bool loads;
    };
    for (const Case& c : {Case{"host starting", 6, 2, true}, Case{"host starting late", 7, 3, true},
                          Case{"host in its lobby", 1, 3, false},
                          Case{"another client at 6", 1, 6, false}, Case{"no host, a client at 7", -2, 7, false}})
    {
        SCOPED_TRACE(c.title);
        manager().clearPeers();
        broker.setInt(enName("Network/GameToken"), kWaitHost);
        // Begins at 2 so that the change to 3 can be put down to opening the screen.
        broker.setInt(enName("Network/SyncState"), 2);
        gaFEScreenNetworkWaitAI ai;
        open(ai);
        EXPECT_EQ(intOf("Network/SyncState"), 3);
        // Added after opening, so the host's state is first met in the step below. In the last
        // case another client is at 7, and without a host record that must not start the load.
        if (c.hostState != -2)
            addPeer(kWaitHost, "HOST", kWaitHost, c.hostState);
        addPeer(kWaitHost + 1, "CLIENT", kWaitHost, c.otherState);
        step(ai, Controller::kEventNone);
        EXPECT_EQ(changeOf(ai), c.loads ? sceneOf(10) : "");
    }
}

TEST_F(gaFEScreenNetworkWaitAITest, BackReturnsToTheLobbyOverALoadOfTheSameUpdate)
{
    broker.setInt(enName("Network/GameToken"), kOwnAddress);
    // Not ready yet, so opening the screen does not already load.
    gaNetworkPeer& client = addPeer(kWaitHost, "CLIENT", kOwnAddress, 2);
    gaFEScreenNetworkWaitAI ai;
    open(ai);
    // Now the host's condition for loading is met in the very step that also brings the back
    // event. Back has to win, and the one change left is to the lobby, scene 34.
    client.syncState = 3;
    step(ai, Controller::kEventBack);
    EXPECT_EQ(changeOf(ai), sceneOf(34));
}
