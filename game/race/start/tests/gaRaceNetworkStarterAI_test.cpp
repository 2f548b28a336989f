// The network start's handshake, against a network double that holds the
// peers and counts what the starter asks of it.
#include "game/race/start/gaRaceNetworkStarterAI.h"

#include "core/services/enNetTransport.h"
#include "core/services/enNetTransportService.h"
#include "game/race/tests/gaRaceTest.h"
#include "physics/simulation/gaPhysicsNetwork.h"

#include <gtest/gtest.h>

namespace
{
// Doubles as the game token: startAs writes it as this machine's token, and a peer counts as one
// of the host's game when its gameToken equals it.
constexpr std::int32_t kHost = 0x0a000001;
constexpr std::int32_t kClient = 0x0a000002;

// Stands in for the physics network. The list is public so that a test can change a peer's state
// between two ticks, and peers() returns a copy, so such a change shows at the next call.
class PeersDouble : public gaPhysicsNetwork
{
public:
    bool isActive() override { return true; }
    std::vector<Peer> peers() override { return list; }
    std::int32_t peerCount() override { return static_cast<std::int32_t>(list.size()); }
    void sendSessionStateNow() override
    {
        // Records the state the broker holds at the moment of the call, so an 8 in sentStates also
        // proves that the starter wrote the state before it asked for the send.
        sentStates.push_back(enBroker::instance().getInt(enName("Network/SyncState")));
    }
    void resetRemoteCars() override { ++remoteResets; }

    Peer& add(std::int32_t address, std::int32_t gameToken, std::int32_t syncState)
    {
        Peer peer;
        peer.address = address;
        peer.gameToken = gameToken;
        peer.syncState = syncState;
        list.push_back(peer);
        // The reference points into the vector and is lost at the next add; tests that change a
        // peer later go through list[index] instead.
        return list.back();
    }

    std::vector<Peer> list;
    std::vector<std::int32_t> sentStates;
    int remoteResets = 0;
};

// Counts the restarts of clock B, which tell the two roles apart: a client restarts it once when
// it switches, a host not at all.
class ClockDouble : public enNetTransport
{
public:
    void restartClockB() override { ++restartsB; }
    int restartsB = 0;
};

class gaRaceNetworkStarterTest : public gaRaceTest
{
protected:
    void SetUp() override
    {
        gaRaceTest::SetUp();
        // The doubles are members of the fixture while the services hold plain pointers to them,
        // so TearDown has to take both out again before the fixture is destroyed.
        gaPhysicsNetwork::install(&network);
        enNetTransportService::instance().installTransport(&clock);
    }
    void TearDown() override
    {
        enNetTransportService::instance().installTransport(nullptr);
        gaPhysicsNetwork::install(nullptr);
        gaRaceTest::TearDown();
    }

    // This machine at its address in the host's game, the start waiting.
    void startAs(std::int32_t address)
    {
        // The address against the token decides the role: with kHost both are equal and the
        // machine is the host, with kClient they differ. The broker values must stand before the
        // starter is attached.
        broker.setInt(enName("Network/IpAddress"), address);
        broker.setInt(enName("Network/GameToken"), kHost);
        broker.setBool(enName("FrontEnd/Network/Browse"), true);
        broker.setBool(enName("Race/NetworkSyncActive"), true);
        m_entity = new enEntity;
        m_entity->setAI(0, std::make_unique<gaRaceNetworkStarterAI>());
    }

    // Runs updates until the starter has ended (the update it did) or the limit.
    int runUntilEnded(int limit)
    {
        // Counts from this call, not from the start of the test; 0 means that the limit was
        // reached. The killed flag is read straight after the tick, while the reference still
        // holds the entity.
        for (int update = 1; update <= limit; ++update)
        {
            manager.tick();
            if (m_entity->isKilled())
                return update;
        }
        return 0;
    }

    std::int32_t syncState() { return broker.getInt(enName("Network/SyncState")); }

    PeersDouble network;
    ClockDouble clock;
    enEntityRef m_entity;
};
} // namespace

TEST_F(gaRaceNetworkStarterTest, AHostWithOneWaitingPeerSetsEightOnTheThirtiethUpdateAndEndsOnTheNext)
{
    network.add(kClient, kHost, 7);
    startAs(kHost);
    // A waiting peer takes one from a grace of 30 on each update, so a single peer uses it up on
    // the 30th.
    for (int update = 1; update <= 29; ++update)
    {
        manager.tick();
        ASSERT_NE(syncState(), 8) << update;
    }
    manager.tick(); // 30
    EXPECT_EQ(syncState(), 8);
    EXPECT_EQ(network.sentStates, std::vector<std::int32_t>{8});
    EXPECT_EQ(network.remoteResets, 1);
    EXPECT_FALSE(broker.getBool(enName("FrontEnd/Network/Browse")));
    EXPECT_FALSE(m_entity->isKilled());
    // Ready and finished are two steps for a host: state 8 goes out on this update, but the flag
    // that holds the countdown back falls one update later.
    EXPECT_TRUE(broker.getBool(enName("Race/NetworkSyncActive")));
    manager.tick(); // 31
    EXPECT_TRUE(m_entity->isKilled());
    EXPECT_FALSE(broker.getBool(enName("Race/NetworkSyncActive")));
    EXPECT_EQ(clock.restartsB, 0) << "the host keeps its race clock";
}

TEST_F(gaRaceNetworkStarterTest, ThreeWaitingPeersRunTheGraceOutThreeTimesAsFast)
{
    for (std::int32_t peer = 2; peer <= 4; ++peer)
        network.add(kHost + peer, kHost, 7);
    // Its state of 0 would hold the host for good if the starter did not compare game tokens.
    network.add(0x0b000001, 0x0b000000, 0); // another game's machine holds nothing
    startAs(kHost);
    for (int update = 1; update <= 10; ++update)
        manager.tick();
    // Three peers take three an update: nine updates take 27 of the 30, and the first peer on the
    // 10th makes it 28, which leaves 2 and still holds the start.
    EXPECT_NE(syncState(), 8) << "on the 10th the first peer still leaves a grace of 2";
    manager.tick();
    EXPECT_EQ(syncState(), 8);
}

TEST_F(gaRaceNetworkStarterTest, AHostWaitsForEveryPeerOfItsGameHoweverLong)
{
    network.add(kHost + 1, kHost, 7);
    network.add(kHost + 2, kHost, 0); // not loaded yet
    startAs(kHost);
    for (int update = 1; update <= 60; ++update)
    {
        manager.tick();
        ASSERT_NE(syncState(), 8) << update;
    }
    // The one peer that held the host back is now waiting too, so the very next update, the 61st,
    // must set 8 without a new grace.
    network.list[1].syncState = 7;
    manager.tick();
    EXPECT_EQ(syncState(), 8) << "the grace ran out long before and is never started again";
}

TEST_F(gaRaceNetworkStarterTest, AHostWithoutPeersIsReadyAtOnce)
{
    startAs(kHost);
    manager.tick();
    EXPECT_EQ(syncState(), 8);
    // The count starts anew with this call, so the 1 stands for the second update in all: state 8
    // on the first, the end on the second.
    EXPECT_EQ(runUntilEnded(1), 1);
}

TEST_F(gaRaceNetworkStarterTest, AClientWhoseHostRacesSwitchesOnItsFirstUpdate)
{
    // The peer whose address equals the game token is the host, and its 8 is what a client waits
    // for.
    network.add(kHost, kHost, 8);
    startAs(kClient);
    // Unlike a host, a client sets 8 and ends within the same update.
    EXPECT_EQ(runUntilEnded(1), 1);
    EXPECT_EQ(syncState(), 8);
    EXPECT_EQ(network.sentStates, std::vector<std::int32_t>{8}) << "it never declared 7";
    EXPECT_EQ(network.remoteResets, 1);
    EXPECT_EQ(clock.restartsB, 1);
    EXPECT_FALSE(broker.getBool(enName("Race/NetworkSyncActive")));
    EXPECT_FALSE(broker.getBool(enName("FrontEnd/Network/Browse")));
}

TEST_F(gaRaceNetworkStarterTest, AWaitingMachineDeclaresSevenFromItsEighteenthUpdate)
{
    network.add(kHost, kHost, 7);
    startAs(kClient);
    for (int update = 1; update <= 25; ++update)
    {
        manager.tick();
        if (update < 18)
            ASSERT_FALSE(broker.isDefined(enName("Network/SyncState"))) << update;
        else
            ASSERT_EQ(syncState(), 7) << update;
    }
    // The 7 is written to the broker alone; an immediate send is kept for the 8.
    EXPECT_TRUE(network.sentStates.empty());
    network.list[0].syncState = 8;
    EXPECT_EQ(runUntilEnded(1), 1);
    EXPECT_EQ(syncState(), 8);
}
