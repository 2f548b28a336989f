/*
 * Runs the network manager without a socket. A transport double keeps every packet the manager
 * sends and plays datagrams into the listener it was given, while the process-wide broker carries
 * the settings in and the results out. The order matters: setActive opens the port and so supplies
 * the listener, a receive hands a datagram over, and the next update shows its effect. The
 * fixtures build on one another: the base one owns transport and manager, the cars one adds two
 * physics cars, and the forgery one also installs the manager as the physics network for the
 * race-finish behaviour.
 */
#include "game/network/play/gaNetworkManager.h"
#include "game/network/play/gaNetworkRemoteCars.h"

#include "core/broker/enBroker.h"
#include "core/services/enNetTransportService.h"
#include "core/tests/enLogCapture.h"
#include "game/network/packets/gaCarStatePacket.h"
#include "game/network/packets/gaFinishedCarPacket.h"
#include "game/network/packets/gaPacketScrambler.h"
#include "game/network/packets/gaSyncPacket.h"
#include "framework/entities/enEntity.h"
#include "framework/entities/enEntityManager.h"
#include "game/race/finish/gaRaceFinishAI.h"
#include "physics/contacts/gaContactSet.h"
#include "physics/vehicle/gaTyreTable.h"
#include "physics/vehicle/tests/gaCarScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace
{
constexpr std::uint32_t kManagerOwnAddress = 0x7f000301;
// One above this machine's own address. The tests make further machines by adding to these two, so
// a new offset must not land on one already in use: own + 2, for instance, is also kManagerHost +
// 1.
constexpr std::uint32_t kManagerHost = 0x7f000302;

// Records what the manager sends and lets the test play the receive thread.
class gaManagerTransportDouble : public enNetTransport
{
public:
    struct Sent
    {
        std::uint32_t to = 0; // 0 for a broadcast
        std::vector<std::uint8_t> packet;
    };

    // Copies the bytes, so a record stays valid when the caller reuses its buffer, and reports the
    // whole length as sent. The port is ignored.
    int sendDatagram(const char* buffer, int length, std::uint32_t to, std::uint16_t) override
    {
        sent.push_back({to, std::vector<std::uint8_t>(buffer, buffer + length)});
        return length;
    }
    int broadcastDatagram(const char* buffer, int length, std::uint16_t) override
    {
        // Recorded under address 0, which is how a test tells a broadcast from a datagram to one
        // machine.
        return sendDatagram(buffer, length, 0, 0);
    }
    int openDatagramPort(std::uint16_t, enNetListener* l) override
    {
        // The attempt is counted and the listener kept before the result is decided, so a failing
        // bind shows in the count as well.
        ++opened;
        listener = l;
        return bindFails ? -1 : 0; // a POSIX socket can be 0
    }
    // With the listener gone, a later receive stops at its assertion instead of calling an old
    // pointer.
    void closeSocket(int) override { listener = nullptr; }
    std::uint32_t localAddress() override { return kManagerOwnAddress; }

    // The packets of one layout sent to the address so far, unscrambled.
    template <class Packet>
    std::vector<Packet> packetsTo(std::uint32_t to) const
    {
        std::vector<Packet> packets;
        for (const Sent& s : sent)
        {
            std::array<std::uint8_t, gaPacketHeader::kMaxPacket> plain{};
            const int length = gaPacketScrambler::instance().unscramble(s.packet, plain);
            // A negative length means the bytes did not unscramble; such packets, and those for
            // other addresses, are passed over rather than failing the test.
            if (s.to != to || length < 0)
                continue;
            // An empty result from read drops the packet, so one list of sent packets can hold
            // several layouts and each query picks out its own.
            if (auto packet = Packet::read(std::span<const std::uint8_t>(plain.data(), static_cast<std::size_t>(length))))
                packets.push_back(*packet);
        }
        return packets;
    }
    std::vector<gaSyncPacket> syncsTo(std::uint32_t to) const { return packetsTo<gaSyncPacket>(to); }

    // Grows until a test clears it. Tests that count packets clear it after their set-up, so the
    // count covers just the steps that follow.
    std::vector<Sent> sent;
    enNetListener* listener = nullptr;
    int opened = 0;
    bool bindFails = false;
};

// Gives each test an empty broker and a manager that is still off; a test calls setActive itself
// once its settings are in the broker.
class gaNetworkManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        enBroker::instance().clear();
        // Installed before the manager is made, so whatever the manager asks of the transport,
        // from its constructor on, reaches the double.
        enNetTransportService::instance().installTransport(&transport);
        manager = std::make_unique<gaNetworkManager>();
    }
    void TearDown() override
    {
        // The manager goes first, while the double is still installed, so anything it does with
        // the transport on the way out still finds one.
        manager.reset();
        enNetTransportService::instance().installTransport(nullptr);
        enBroker::instance().clear();
    }

    // A datagram from another machine, as the receive thread hands it over.
    void receive(std::uint32_t from, std::vector<std::uint8_t> packet, bool scrambled = true)
    {
        // The packet came by value, so scrambling it in place leaves the caller's bytes plain and
        // ready to be sent again.
        if (scrambled)
            gaPacketScrambler::instance().scramble(packet);
        // Needs an earlier setActive(true). A failed assertion here leaves just this helper; the
        // calling test runs on.
        ASSERT_NE(transport.listener, nullptr);
        transport.listener->onData(reinterpret_cast<const char*>(packet.data()), static_cast<int>(packet.size()), from);
    }
    void receiveSync(std::uint32_t from, const gaSyncPacket& sync)
    {
        std::vector<std::uint8_t> packet(gaPacketHeader::kMaxPacket);
        // write fills a buffer of the largest size and returns the length used; cutting to it
        // keeps the unused tail out of the datagram.
        packet.resize(static_cast<std::size_t>(sync.write(packet)));
        receive(from, packet);
    }
    void receiveCarState(std::uint32_t from, std::uint8_t sequence)
    {
        // Everything but the sequence keeps its default: enough where a test needs a sign of life
        // from a peer and not a motion.
        gaCarStatePacket state;
        state.sequence = sequence;
        std::vector<std::uint8_t> packet(gaPacketHeader::kMaxPacket);
        packet.resize(static_cast<std::size_t>(state.write(packet)));
        receive(from, packet);
    }
    // The host's table arrives and this machine sets its race up from it.
    void raceFromTable(std::uint32_t host, const std::vector<std::uint32_t>& players)
    {
        // Entry i of players is the address of the machine that drives car i. The sync itself
        // names car 0 for its sender whatever the table says, so a test whose host drives another
        // car sends a further sync afterwards. Both callers set the game token to the host and run
        // an update before this.
        gaSyncPacket table = syncFrom(host, 6, 0);
        table.hasPlayerTable = true;
        table.playerCount = static_cast<std::int32_t>(players.size());
        std::copy(players.begin(), players.end(), table.players.begin());
        receiveSync(host, table);
        // Takes the table in first; the state then changes to 6, and the second update runs with
        // the table already known.
        manager->update();
        enBroker::instance().setInt(enName("Network/SyncState"), 6);
        manager->update();
    }
    static gaSyncPacket syncFrom(std::uint32_t token, std::uint8_t state, std::uint8_t car)
    {
        // The token is the address of the game's host, so a machine claims to be in a game by
        // naming that address. A wanted answer and a player table are left for the caller to add.
        gaSyncPacket sync;
        sync.gameToken = token;
        sync.syncState = state;
        sync.carIndex = car;
        sync.name = "other";
        return sync;
    }

    // Declared before the manager, so it is destroyed after it even if TearDown did not run.
    gaManagerTransportDouble transport;
    std::unique_ptr<gaNetworkManager> manager;
};

TEST_F(gaNetworkManagerTest, TurningOnTwiceOpensOnceAndEmptiesTwice)
{
    manager->setActive(true);
    // A peer and a host slot exist before the second call, so the zeros below show that it emptied
    // them and not that they were empty from the start.
    receiveSync(kManagerHost, syncFrom(kManagerHost, 2, 1));
    manager->update();
    manager->setHostSlot(0, static_cast<std::int32_t>(kManagerHost));
    ASSERT_EQ(manager->peerCount(), 1);
    manager->setActive(true);
    EXPECT_EQ(transport.opened, 1);
    EXPECT_EQ(manager->peerCount(), 0);
    EXPECT_EQ(manager->hostSlot(0), 0);
    EXPECT_TRUE(manager->isActive());
}

TEST_F(gaNetworkManagerTest, AFailedBindIsLoggedAndLeavesTheManagerOff)
{
    transport.bindFails = true;
    // Has to exist before setActive, since the message is written during that call.
    enLogCapture log;
    manager->setActive(true);
    EXPECT_NE(log.text().find("gaNetworkManager: UDP listen port (22222) bind failed\n"), std::string::npos);
    EXPECT_FALSE(manager->isActive());
    EXPECT_TRUE(manager->isBroken());
}

TEST_F(gaNetworkManagerTest, AProbeExchangeStopsAfterTwoPackets)
{
    manager->setActive(true);
    // A probe is two bytes, its type and a zero, and travels unscrambled.
    receive(kManagerHost, {static_cast<std::uint8_t>(gaPacketType::Probe), 0}, false);
    manager->update();
    auto answers = transport.syncsTo(kManagerHost);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_TRUE(answers[0].answerWanted); // a stranger

    // This reply asks for an answer itself, so the manager must send one more packet. That one no
    // longer wants an answer, which leaves neither side a reason to go on.
    gaSyncPacket reply = syncFrom(kManagerHost, 2, 1);
    reply.answerWanted = true;
    receiveSync(kManagerHost, reply);
    transport.sent.clear();
    manager->update();
    answers = transport.syncsTo(kManagerHost);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_FALSE(answers[0].answerWanted); // now a peer: the exchange ends
}

// A two-byte probe under a forged address must not draw a whole session
// packet to just any machine: only to this machine's network, a host slot
// or a machine that has a session here.
TEST_F(gaNetworkManagerTest, AProbeIsAnsweredOnlyNearHomeOrWithinASession)
{
    constexpr std::uint32_t kFarAway = 0x0A000005; // another network
    struct Case
    {
        const char* who;
        std::uint32_t from;
        bool hostSlot;
        bool peer;
        bool answered;
    };
    // The three strangers to this network share one address, so the outcome depends on the host
    // slot and the peer record alone.
    const Case cases[] = {
        {"a machine of this network", kManagerHost, false, false, true},
        {"a stranger elsewhere", kFarAway, false, false, false},
        {"the host chosen to join", kFarAway, true, false, true},
        {"a peer elsewhere", kFarAway, false, true, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.who);
        // The manager is still active from the case before; turning it on again empties its peers
        // and host slots, so no case inherits the last one's.
        manager->setActive(true);
        if (c.hostSlot)
            manager->setHostSlot(0, static_cast<std::int32_t>(c.from));
        if (c.peer)
            receiveSync(c.from, syncFrom(kManagerHost, 1, 0));
        // Takes in the peer's sync, if the case has one. Clearing the record afterwards keeps the
        // packets this causes out of the count below.
        manager->update();
        transport.sent.clear();
        receive(c.from, {static_cast<std::uint8_t>(gaPacketType::Probe), 0}, false);
        manager->update();
        EXPECT_EQ(transport.syncsTo(c.from).size(), c.answered ? 1u : 0u);
    }
}

TEST_F(gaNetworkManagerTest, WhileRacingAStrangerIsIgnoredAndThePeerListHasACeiling)
{
    manager->setActive(true);
    // The manager learns its state from the broker in update, so the state is set and an update
    // run before the stranger's sync arrives.
    enBroker::instance().setInt(enName("Network/SyncState"), gaNetworkManager::kRacing);
    manager->update();
    receiveSync(kManagerHost, syncFrom(kManagerHost, 8, 1));
    manager->update();
    EXPECT_EQ(manager->peerCount(), 0);

    // Leaves the race, because strangers are listed again only outside it; the ceiling could not
    // be reached otherwise.
    enBroker::instance().setInt(enName("Network/SyncState"), -1);
    manager->update();
    enLogCapture log;
    // 40 distinct addresses in one update. The count has to stay above kMaxPeers, or neither the
    // ceiling nor the log line would come into play.
    for (std::uint32_t i = 0; i < 40; ++i)
        receiveSync(kManagerHost + 16 + i, syncFrom(kManagerHost, 2, 200));
    manager->update();
    EXPECT_EQ(manager->peerCount(), static_cast<std::int32_t>(gaNetworkManager::kMaxPeers));
    EXPECT_EQ(manager->peer(0).carIndex, -1); // 200 names no car
    const std::string said = log.text();
    const std::size_t first = said.find("peer list full");
    ASSERT_NE(first, std::string::npos);
    EXPECT_EQ(said.find("peer list full", first + 1), std::string::npos); // said once
}

// Counts updates up to the three marks of a silent peer and checks the update before each mark as
// well, so a warning that comes one update early fails too.
TEST_F(gaNetworkManagerTest, ASilentPeerIsWarnedTwiceThenDropped)
{
    enBroker& broker = enBroker::instance();
    broker.setInt(enName("Network/GameToken"), static_cast<std::int32_t>(kManagerHost));
    broker.setInt(enName("Race/NumNetworkPlayers"), 2);
    manager->setActive(true);
    manager->update(); // rereads the token
    raceFromTable(kManagerHost, {kManagerHost, kManagerOwnAddress}); // the host's car is 0
    receiveCarState(kManagerHost, 1);
    manager->update();
    // A reference into the manager's list, used throughout the silence; it relies on the record
    // staying where it is until the end.
    gaNetworkPeer& peer = manager->peer(0);
    // The car state refilled the allowance to kPeerSilence and the same update already took one
    // off.
    ASSERT_EQ(peer.timeout, gaNetworkManager::kPeerSilence - 1);

    struct Mark
    {
        int afterUpdates;
        const char* message;
    };
    const Mark marks[] = {{210, "has connection problems"},
        {510, "has continuing connection problems"},
        {659, "has been disconnected and has left the game"}};
    // Starts at 1 because the update that took the car state has counted already. For the first
    // mark the loop runs 208 updates, from 1 to 209, the flag is still down, and the next one, the
    // 210th, raises it.
    int updates = 1;
    for (const Mark& mark : marks)
    {
        while (updates < mark.afterUpdates - 1)
        {
            manager->update();
            ++updates;
        }
        EXPECT_FALSE(peer.messageFlag) << mark.message;
        // Checked before the first mark alone: from the first warning on the trouble flag has been
        // raised.
        if (mark.afterUpdates == marks[0].afterUpdates)
            EXPECT_FALSE(broker.getBool(enName("Internet/NetworkTrouble"))) << "a peer heard lately is no trouble";
        manager->update();
        ++updates;
        EXPECT_TRUE(peer.messageFlag) << mark.message;
        EXPECT_TRUE(broker.getBool(enName("Internet/NetworkTrouble"))) << mark.message;
        EXPECT_EQ(peer.message, mark.message);
        // Lowered by hand, as a reader of the message would, so that the next mark is seen to
        // raise it anew.
        peer.messageFlag = false;
    }
    EXPECT_TRUE(peer.dropped());
    // Dropping the peer takes one off the 2 set above and changes the player type of its car, car
    // 0, to 4. The peer's address is also the game token, so the host counts as lost.
    EXPECT_EQ(broker.getInt(enName("Race/NumNetworkPlayers")), 1);
    EXPECT_EQ(broker.getInt(enName("Race/Car0/PlayerType")), 4);
    EXPECT_TRUE(broker.getBool(enName("Network/LostHost")));
    EXPECT_TRUE(broker.getBool(enName("Internet/NetworkTrouble")));
    manager->resetFinishState();
    EXPECT_FALSE(broker.getBool(enName("Network/LostHost")));

    // From here on the peer reference describes the new machine, since its sync reuses the dropped
    // record instead of adding a second one.
    receiveSync(kManagerHost + 1, syncFrom(kManagerHost, 3, 2));
    manager->update();
    EXPECT_EQ(manager->peerCount(), 1); // the dropped record is taken again
    EXPECT_EQ(manager->peer(0).address, static_cast<std::int32_t>(kManagerHost + 1));
}

TEST_F(gaNetworkManagerTest, AFinishedCarPacketRecordsTheFinishGlobally)
{
    enBroker& broker = enBroker::instance();
    broker.setInt(enName("Network/GameToken"), static_cast<std::int32_t>(kManagerHost));
    manager->setActive(true);
    manager->update();
    raceFromTable(kManagerHost, {kManagerOwnAddress, kManagerHost}); // the host's car is 1 here
    // Corrects the car from the 0 that the table's sync named to 1, so the finish below lands on
    // car 1. It also puts the peer in state 8, which makes the 0 expected afterwards a real
    // change.
    receiveSync(kManagerHost, syncFrom(kManagerHost, 8, 1));
    gaFinishedCarPacket finish;
    finish.finishTime = 93.5f;
    finish.sequence = 5;
    finish.hasChat = true;
    finish.chat.id = 9;
    finish.chat.text = "gg";
    std::vector<std::uint8_t> packet(gaPacketHeader::kMaxPacket);
    packet.resize(static_cast<std::size_t>(finish.write(packet)));
    receive(kManagerHost, packet);
    manager->update();
    EXPECT_TRUE(broker.getBool(enName("Network/Car1/Finished")));
    EXPECT_FLOAT_EQ(broker.getFloat(enName("Race/Car1/Time")), 93.5f);
    // The level at which the time is stored, not its value: 0 is the global one.
    EXPECT_EQ(broker.getLevel(enName("Race/Car1/Time")), 0);
    gaNetworkPeer& peer = manager->peer(0);
    EXPECT_EQ(peer.syncState, 0);
    EXPECT_EQ(peer.message, "gg");
    // A finish counts as a sign of life like a car state: the allowance was refilled and one
    // update taken off.
    EXPECT_EQ(peer.timeout, gaNetworkManager::kPeerSilence - 1);
}

TEST_F(gaNetworkManagerTest, TheHostsTableGivesThisMachineItsCar)
{
    enBroker::instance().setInt(enName("Network/GameToken"), static_cast<std::int32_t>(kManagerHost));
    manager->setActive(true);
    manager->update();
    gaSyncPacket sync = syncFrom(kManagerHost, 6, 0);
    sync.hasPlayerTable = true;
    sync.playerCount = 3;
    // The position in the table is the car number: this machine's address is the third entry, so
    // its car is 2.
    sync.players = {kManagerHost, kManagerHost + 1, kManagerOwnAddress};
    receiveSync(kManagerHost, sync);
    manager->update();
    EXPECT_EQ(manager->localCar(), 2);
    EXPECT_EQ(enBroker::instance().getInt(enName("Network/numPlayers")), 3);
    EXPECT_EQ(enBroker::instance().getInt(enName("Network/Car2/IpAddress")), static_cast<std::int32_t>(kManagerOwnAddress));
}

TEST_F(gaNetworkManagerTest, SessionStateGoesEveryUpdateOnALocalNetworkElseEveryThird)
{
    struct Case
    {
        std::int32_t transportKind;
        std::size_t expected;
    };
    // Over six updates, one packet each gives 6 for kind 4, and one in three gives 2 for kind 1.
    for (const Case c : {Case{4, 6}, Case{1, 2}})
    {
        SCOPED_TRACE(c.transportKind);
        enBroker::instance().setInt(enName("Network/Transport"), c.transportKind);
        enBroker::instance().setBool(enName("FrontEnd/Network/Browse"), true);
        manager->setActive(true);
        receiveSync(kManagerHost, syncFrom(kManagerHost, 2, 1));
        manager->update();
        transport.sent.clear();
        for (int i = 0; i < 6; ++i)
            manager->update();
        EXPECT_EQ(transport.syncsTo(kManagerHost).size(), c.expected);
        // Off before the next case, so that its setActive(true) starts with the other transport
        // kind already in the broker.
        manager->setActive(false);
    }
}
} // namespace

// The sender, with cars of a physics manager: this machine's car 0 (player
// type 1) and another machine's car 1 (type 3), and a peer in this game.
namespace
{
class gaNetworkManagerCarsTest : public gaNetworkManagerTest
{
protected:
    void SetUp() override
    {
        // The entity manager and the tyre table outlive a test, so both are cleared here and again
        // in TearDown.
        enEntityManager::instance().clear();
        gaTyreTable::resetForTests();
        gaNetworkManagerTest::SetUp();
        // Made after the base set-up because that one clears the broker.
        scene = std::make_unique<gaCarScene>(2);
        ASSERT_EQ(scene->carCount(), 2);
        // Car 1 becomes a car that another machine drives, so sendLocalCars has one local car, car
        // 0, to send.
        scene->car(1)->playerType = 3;
        enBroker::instance().setInt(enName("Network/GameToken"), static_cast<std::int32_t>(kManagerHost));
    }
    void TearDown() override
    {
        // The cars go first, while the manager and the entity manager they were made with still
        // exist.
        scene.reset();
        gaNetworkManagerTest::TearDown();
        enEntityManager::instance().clear();
        gaTyreTable::resetForTests();
    }

    // Active, in the host's game, with the host as its one peer.
    void joinHost()
    {
        // The first update reads the game token that SetUp stored, the second takes the host's
        // sync. Clearing the record at the end drops what joining sent.
        manager->setActive(true);
        manager->update();
        receiveSync(kManagerHost, syncFrom(kManagerHost, 3, 1));
        manager->update();
        ASSERT_EQ(manager->peerCount(), 1);
        transport.sent.clear();
    }
    std::vector<gaCarStatePacket> carStatesToHost() const { return transport.packetsTo<gaCarStatePacket>(kManagerHost); }

    std::unique_ptr<gaCarScene> scene;
};

TEST_F(gaNetworkManagerCarsTest, AChatLineGoesOutInExactlyFiveCarPackets)
{
    joinHost();
    manager->setChatLine("see you at the finish");
    // Three steps more than the line lasts, so the test sees it stop as well as start: packets 0
    // to 4 carry it, 5 to 7 do not.
    for (int step = 0; step < 8; ++step)
        manager->sendLocalCars(scene->manager());
    const std::vector<gaCarStatePacket> states = carStatesToHost();
    ASSERT_EQ(states.size(), 8u) << "one per update for the one local car";
    for (std::size_t i = 0; i < states.size(); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(states[i].hasChat, i < 5);
        if (states[i].hasChat)
            EXPECT_EQ(states[i].chat.text, "see you at the finish");
    }
}

TEST_F(gaNetworkManagerCarsTest, OnALocalNetworkProbesAreBroadcastAndCarStatesGoFull)
{
    struct Case
    {
        std::int32_t transportKind;
        bool broadcast;
        bool compressed;
    };
    for (const Case c : {Case{4, true, false}, Case{1, false, true}})
    {
        SCOPED_TRACE(c.transportKind);
        enBroker::instance().setInt(enName("Network/Transport"), c.transportKind);
        joinHost();
        // Gives the probe a target where it is not broadcast; without a host slot there would be
        // no single address to expect.
        manager->setHostSlot(0, static_cast<std::int32_t>(kManagerHost));
        for (int step = 0; step < 60; ++step) // to the next probe
            manager->update();
        // Recognised by its raw bytes, since a probe goes out unscrambled and is no sync or car
        // state that packetsTo could read.
        const auto probe = std::find_if(transport.sent.begin(), transport.sent.end(), [](const auto& s) {
            return s.packet.size() == 2 && s.packet[0] == static_cast<std::uint8_t>(gaPacketType::Probe);
        });
        ASSERT_NE(probe, transport.sent.end());
        EXPECT_EQ(probe->to, c.broadcast ? 0u : kManagerHost);
        transport.sent.clear();
        manager->sendLocalCars(scene->manager());
        const std::vector<gaCarStatePacket> states = carStatesToHost();
        ASSERT_EQ(states.size(), 1u);
        EXPECT_EQ(states[0].compressed, c.compressed);
        // A full state carries its optional blocks too, so the receiver gets momentum, wheel spin
        // and engine speed.
        if (!c.compressed)
            EXPECT_TRUE(states[0].hasMomentum && states[0].hasWheels && states[0].hasEngineSpeed);
        manager->setActive(false);
    }
}

TEST_F(gaNetworkManagerCarsTest, AContactWithAnotherCarSendsTheFasterSidesMotion)
{
    struct Case
    {
        const char* name;
        geF3v ownVelocity;
        geF3v otherVelocity;
        geF3v sent; // y halved
    };
    // The speeds decide. In the first case the other car does about 5.5 against 1, so its motion
    // goes out with y 2 halved to 1. At 3 against 3 the other's still goes out. In the last this
    // car does about 7.2 against 1, so its own is negated and y 4 becomes -2.
    const Case cases[] = {
        {"the other car is faster: its own motion", {1.0f, 0.0f, 0.0f}, {5.0f, 2.0f, -1.0f}, {5.0f, 1.0f, -1.0f}},
        {"equally fast: the other's", {0.0f, 3.0f, 0.0f}, {3.0f, 0.0f, 0.0f}, {3.0f, 0.0f, 0.0f}},
        {"this car is faster: its motion reversed", {6.0f, 4.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, {-6.0f, -2.0f, 0.0f}},
    };
    joinHost();
    gaRigidBody& own = scene->car(0)->body();
    gaRigidBody& other = scene->car(1)->body();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        own.velocity = c.ownVelocity;
        other.velocity = c.otherVelocity;
        // Both spins are zeroed, so the cases differ in linear velocity alone.
        own.angularVelocity = other.angularVelocity = geF3v();
        gaContactSet& contacts = scene->manager().contactSet();
        // Drops the contact of the case before; otherwise two contacts between the same cars would
        // stand side by side.
        contacts.update(gaPhysicsManager::kSubStep);
        contacts.contacts().addContact(&own, &other, geF3v::zero, geF3v::unitX, 0.0f, 0.0f, 0.5f, 0.5f, 0,
            geF3v::zero, geF3v::zero, -1, -1);
        transport.sent.clear();
        manager->sendLocalCars(scene->manager());
        const std::vector<gaCarStatePacket> states = carStatesToHost();
        ASSERT_EQ(states.size(), 1u);
        EXPECT_TRUE(states[0].hasContact);
        // Names the other car of the pair, not the sender's own.
        EXPECT_EQ(states[0].contactCar, 1);
        EXPECT_EQ(states[0].contactVelocity, c.sent);
    }
    // The same call without a new contact after it leaves the set empty, and the packet must then
    // carry no contact block.
    scene->manager().contactSet().update(gaPhysicsManager::kSubStep);
    transport.sent.clear();
    manager->sendLocalCars(scene->manager());
    ASSERT_EQ(carStatesToHost().size(), 1u);
    EXPECT_FALSE(carStatesToHost()[0].hasContact) << "no contact, no block";
}

// False for a NaN and for either infinity in any component, which a comparison with a limit would
// not tell apart as plainly.
bool finiteVector(const geF3v& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// The host sends its car 1 with huge momenta and contacts with this
// machine's car 0, a finish time near the float's largest, then strangers
// and noise: both cars keep a finite motion and the race goes on.
TEST_F(gaNetworkManagerCarsTest, AHostilePeerLeavesTheRaceRunning)
{
    enBroker& broker = enBroker::instance();
    manager->setActive(true);
    manager->update();
    gaSyncPacket table = syncFrom(kManagerHost, 6, 1);
    table.hasPlayerTable = true;
    table.playerCount = 2;
    table.players = {kManagerOwnAddress, kManagerHost};
    receiveSync(kManagerHost, table);
    manager->update();
    ASSERT_EQ(manager->localCar(), 0);
    // The table's sync left the peer in state 6; this one moves it to racing along with this
    // machine.
    receiveSync(kManagerHost, syncFrom(kManagerHost, gaNetworkManager::kRacing, 1));
    broker.setInt(enName("Network/SyncState"), gaNetworkManager::kRacing);
    manager->update();
    ASSERT_EQ(manager->peerCount(), 1);

    const auto& vehicles = scene->manager().vehicles();
    constexpr int kSteps = 40;
    for (int step = 1; step <= kSteps; ++step)
    {
        gaCarStatePacket state;
        // Runs from 1 to 40; the packets after the loop go on with 41 and 42, so they are not
        // older than what was already taken.
        state.sequence = static_cast<std::uint8_t>(step);
        // Position and orientation are ordinary ones, which leaves the motion as the outrageous
        // part of the packet.
        state.position = {gaCarScene::kCarSpacing, gaCarScene::kRestHeight, 0.0f};
        state.orientation = geF4q::identity;
        state.hasMomentum = true;
        // Finite as a float, but its square, 1e60, is far beyond the float's range, so a length
        // computed from it without a check becomes infinite.
        state.linearMomentum = {1e30f, -1e30f, 1e30f};
        state.angularMomentum = {1e30f, 1e30f, -1e30f};
        state.hasWheels = true;
        state.wheelSpin = {1e30f, -1e30f, 1e30f, 1e30f};
        state.hasEngineSpeed = true;
        state.engineSpeed = 1e30f;
        state.hasContact = true;
        state.contactCar = 0;
        // Grows with each step, so every packet reports a new contact motion; the first is already
        // 100 times kMaxContactSpeed in each component.
        state.contactVelocity = {1e4f * step, 1e4f, -1e4f};
        state.contactAngularVelocity = {1e30f, 0.0f, 1e30f};
        std::vector<std::uint8_t> packet(gaPacketHeader::kMaxPacket);
        packet.resize(static_cast<std::size_t>(state.write(packet)));
        receive(kManagerHost, packet);
        // One game step in its order: update takes the packet in, driveRemoteCars applies it to
        // the cars, and the scene then runs the physics on the result.
        manager->update();
        manager->driveRemoteCars(vehicles);
        scene->update();
    }
    for (int car = 0; car < 2; ++car)
    {
        SCOPED_TRACE(car);
        const gaRigidBody& body = scene->car(car)->body();
        EXPECT_TRUE(finiteVector(body.position));
        EXPECT_TRUE(finiteVector(body.velocity));
        EXPECT_TRUE(finiteVector(body.angularVelocity));
        // Holds for both cars: the one the peer drives, and this machine's car, which the reported
        // contacts push.
        EXPECT_LE(body.velocity.length(), gaNetworkRemoteCars::kMaxRemoteSpeed);
    }

    gaCarStatePacket stranger;
    stranger.sequence = kSteps + 1;
    stranger.hasContact = true;
    // Far outside the kCarCount cars there are, so the contact must not be used as an index.
    stranger.contactCar = 200;
    std::vector<std::uint8_t> strangerPacket(gaPacketHeader::kMaxPacket);
    strangerPacket.resize(static_cast<std::size_t>(stranger.write(strangerPacket)));
    receive(kManagerHost, strangerPacket);
    std::vector<std::uint8_t> notANumber = strangerPacket;
    // strangerPacket is still plain, as receive scrambles its own copy, so byte offsets hold here.
    // Four bytes of all ones read as a NaN in either byte order.
    std::fill(notANumber.begin() + 5, notANumber.begin() + 9, std::uint8_t{0xff}); // a NaN position
    receive(kManagerHost, notANumber);

    gaFinishedCarPacket finish;
    finish.finishTime = 3e38f;
    finish.sequence = kSteps + 2;
    std::vector<std::uint8_t> finished(gaPacketHeader::kMaxPacket);
    finished.resize(static_cast<std::size_t>(finish.write(finished)));
    receive(kManagerHost, finished);
    manager->update();
    // The sent 3e38 is a valid float, so a check for finite values would let it through; the
    // recorded time needs a ceiling as well.
    EXPECT_LE(broker.getFloat(enName("Race/Car1/Time")), 99999.0f);

    // A fixed start value makes the noise the same in every run, so a failure can be repeated.
    std::uint32_t noise = 12345;
    for (std::uint32_t i = 0; i < 1000; ++i)
    {
        receive(kManagerHost + 100 + i, {static_cast<std::uint8_t>(gaPacketType::Probe), 0}, false);
        receiveSync(kManagerHost + 100 + i, syncFrom(kManagerHost, 2, static_cast<std::uint8_t>(i)));
        // Lengths go from 1 to 64 bytes, from less than a probe to well into a packet's fields.
        std::vector<std::uint8_t> random(1 + i % 64);
        for (std::uint8_t& byte : random)
            byte = static_cast<std::uint8_t>((noise = noise * 1103515245u + 12345u) >> 16);
        // Even turns are scrambled, so the noise gets past unscrambling to the packet readers; odd
        // turns arrive as raw bytes.
        receive(kManagerHost + 100 + i, random, i % 2 == 0);
        // Each turn hands over three datagrams, so about 300 pile up between two of these updates.
        if (i % 100 == 0)
        {
            manager->update();
            manager->driveRemoteCars(vehicles);
            scene->update();
        }
    }
    // Takes in what arrived after the last update in the loop, at i = 900, before the final
    // checks.
    manager->update();
    EXPECT_TRUE(manager->isActive());
    EXPECT_EQ(manager->peerCount(), 1); // no stranger joins a race
    EXPECT_EQ(manager->peer(0).carIndex, 1);
    EXPECT_TRUE(finiteVector(scene->car(0)->body().position));
    EXPECT_TRUE(finiteVector(scene->car(1)->body().position));
}

// Forged traffic at a host whose one real guest joins and races: a third
// machine of this network (or a flood of them) claims the host's game, a car
// of the host or a finish of the host's car. The guest still joins and the
// host can start well within the time-out of one silent peer, the host's own
// car and result stay its own, and the race ends only once both real cars
// have finished.
constexpr std::uint32_t kForgeryGuest = kManagerOwnAddress + 2;
constexpr std::uint32_t kForger = kManagerOwnAddress + 8;
// The flooders take the 40 addresses from here up, own + 16 to own + 55, clear of the guest at + 2
// and the forger at + 8.
constexpr std::uint32_t kFirstFlooder = kManagerOwnAddress + 16;
constexpr int kFlooders = 40;
// Half the allowance of one silent peer: a guest who had to wait until a forged peer timed out
// would miss it.
constexpr int kJoinWithin = gaNetworkManager::kPeerSilence / 2; // updates
constexpr int kHostFinishesAt = 700; // race updates: past a forger's whole time-out
// Later than the host's finish, so that a race ending in the 60 updates between shows that the
// guest was not waited for.
constexpr int kGuestFinishesAt = 760;
constexpr int kRaceUpdates = 800;
constexpr float kHostTime = 23.5f;  // s
constexpr float kGuestTime = 25.0f; // s
// Differs from both real times, so a forged result is recognised wherever it is recorded.
constexpr float kForgedTime = 1.0f; // s

enum class gaForgery
{
    HostsTokenInTheLobby, // a sync claiming the host's game and car 0, then a finish of 1 s
    CarOfThisMachine,     // at the race's set-up a sync claiming car 0, then a few car states and silence
    FinishForCarZero,     // at the race's set-up a sync claiming car 0, then finishes of 1 s for it
    FloodInTheLobby,      // 40 addresses each claiming the host's game once
};

class gaNetworkForgeryTest : public gaNetworkManagerTest
{
protected:
    void SetUp() override
    {
        gaNetworkManagerTest::SetUp();
        // Done after the base set-up because the manager is made there. The fixture keeps
        // ownership; the installed pointer is a plain one.
        gaPhysicsNetwork::install(manager.get());
    }
    void TearDown() override
    {
        // Taken out before the base TearDown destroys the manager, or the installed pointer would
        // dangle.
        gaPhysicsNetwork::install(nullptr);
        gaNetworkManagerTest::TearDown();
    }

    void receiveFinish(std::uint32_t from, float time, std::uint8_t sequence)
    {
        gaFinishedCarPacket finish;
        finish.finishTime = time;
        finish.sequence = sequence;
        std::vector<std::uint8_t> packet(gaPacketHeader::kMaxPacket);
        packet.resize(static_cast<std::size_t>(finish.write(packet)));
        receive(from, packet);
    }

    // What the lobby screen waits for before the host may start: the guest
    // listed in this game and every machine listed in it ready.
    bool hostMayStart()
    {
        bool guest = false;
        for (std::int32_t i = 0; i < manager->peerCount(); ++i)
        {
            const gaNetworkPeer& peer = manager->peer(i);
            // A peer in another game neither holds the start up nor counts as the guest.
            if (peer.gameToken != static_cast<std::int32_t>(kManagerOwnAddress))
                continue;
            // One machine listed in this game and not in state 3 blocks the start, even if the
            // guest is ready. A forger listed in state 2 would therefore hold the host until it
            // timed out.
            if (peer.syncState != 3)
                return false;
            guest = guest || peer.address == static_cast<std::int32_t>(kForgeryGuest);
        }
        return guest;
    }
};

// Plays each forgery through lobby, set-up and race in one go: the guest has to get in quickly,
// then the host's car and result and the end of the race are checked.
TEST_F(gaNetworkForgeryTest, ForgedTrafficNeitherHoldsTheGuestNorTouchesTheHostsCar)
{
    bool first = true;
    for (const gaForgery forgery : {gaForgery::HostsTokenInTheLobby, gaForgery::CarOfThisMachine,
                                    gaForgery::FinishForCarZero, gaForgery::FloodInTheLobby})
    {
        SCOPED_TRACE(static_cast<int>(forgery));
        if (!first)
        {
            // The framework ran SetUp for the first case and will run TearDown after the last, so
            // calling the pair between cases keeps the two matched.
            TearDown(); // a fresh manager and broker for each case
            SetUp();
        }
        first = false;
        enBroker& broker = enBroker::instance();
        const auto own = static_cast<std::int32_t>(kManagerOwnAddress);
        // Hosting, as the browser leaves it for the lobby.
        manager->setActive(true);
        broker.setInt(enName("Network/SyncState"), 1);
        broker.setInt(enName("Network/GameToken"), own);
        broker.setBool(enName("FrontEnd/Network/Browse"), true);
        manager->update();
        if (forgery == gaForgery::HostsTokenInTheLobby)
        {
            // Claims the host's game with state 2, not ready, which would hold up hostMayStart if
            // this machine were listed.
            receiveSync(kForger, syncFrom(kManagerOwnAddress, 2, 0));
            receiveFinish(kForger, kForgedTime, 1);
        }
        if (forgery == gaForgery::FloodInTheLobby)
            for (int i = 0; i < kFlooders; ++i)
                receiveSync(kFirstFlooder + static_cast<std::uint32_t>(i), syncFrom(kManagerOwnAddress, 2, 0));
        manager->update();

        int joinedAfter = -1;
        // The guest repeats its sync in each update, as one refused at first may be let in later.
        // The loop gives up after a silent peer's whole allowance, leaving -1.
        for (int update = 1; update <= gaNetworkManager::kPeerSilence && joinedAfter < 0; ++update)
        {
            receiveSync(kForgeryGuest, syncFrom(kManagerOwnAddress, 3, 0)); // ready
            manager->update();
            if (hostMayStart())
                joinedAfter = update;
        }
        ASSERT_GT(joinedAfter, 0) << "the guest never got in";
        EXPECT_LT(joinedAfter, kJoinWithin);

        // The race as the frontend root sets it up: car 0 this machine's, car 1 the guest's.
        broker.setInt(enName("Network/Car0/IpAddress"), own);
        broker.setInt(enName("Network/Car1/IpAddress"), static_cast<std::int32_t>(kForgeryGuest));
        broker.setInt(enName("Network/numPlayers"), 2);
        broker.setInt(enName("Race/NumCars"), 2);
        broker.setInt(enName("Race/NumPlayers"), 1);
        broker.setInt(enName("Race/NumNetworkPlayers"), 1);
        broker.setInt(enName("Race/Car0/PlayerType"), 1);
        broker.setInt(enName("Race/Car1/PlayerType"), 3);
        broker.setInt(enName("Race/FinishingType"), 0); // every player finishes
        broker.setInt(enName("Network/SyncState"), 6);
        manager->sendSessionStateNow();
        // The guest takes car 1 from this machine's table and says so, as a real one does.
        receiveSync(kForgeryGuest, syncFrom(kManagerOwnAddress, 6, 1));
        // Arrives after the guest's sync and before the update that handles both, while the state
        // is still 6: once racing, a stranger is ignored and the forgery would not be tried.
        if (forgery == gaForgery::CarOfThisMachine || forgery == gaForgery::FinishForCarZero)
            receiveSync(kForger, syncFrom(kManagerOwnAddress, 6, 0));
        manager->update();
        broker.setInt(enName("Network/SyncState"), gaNetworkManager::kRacing);
        auto finishBehaviour = std::make_unique<gaRaceFinishAI>();
        // Taken before ownership moves into the entity; it stays valid as long as the entity keeps
        // its behaviour.
        gaRaceFinishAI& finish = *finishBehaviour;
        enEntityRef race(new enEntity);
        race->setAI(0, std::move(finishBehaviour));

        int overAt = -1;
        for (int update = 1; update <= kRaceUpdates && overAt < 0; ++update)
        {
            // Wraps at 256: update 255 gives 255, update 256 gives 0 and update 800 gives 32, so
            // the race also runs across the wrap several times.
            const auto sequence = static_cast<std::uint8_t>(update);
            // The guest sends car states up to update 759 and from 760 on a finish in every
            // update, so it is not silent at any point.
            if (update < kGuestFinishesAt)
                receiveCarState(kForgeryGuest, sequence);
            else
                receiveFinish(kForgeryGuest, kGuestTime, sequence);
            // Five car states and then nothing: a forger taken for a peer would time out before
            // the host finishes at 700, and dropping it could then touch car 0.
            if (forgery == gaForgery::CarOfThisMachine && update <= 5)
                receiveCarState(kForger, sequence);
            if (forgery == gaForgery::FinishForCarZero && update >= 20)
                receiveFinish(kForger, kForgedTime, sequence);
            if (update == kHostFinishesAt)
            {
                // Stands in for this machine's own race, which would record its result in the
                // broker; the time is stored before the flag that announces it.
                broker.setFloat(enName("Race/Car0/Time"), kHostTime);
                broker.setBool(enName("Race/Car0/Finished"), true);
            }
            // The manager runs first, so a finish received in this turn is in the broker when the
            // finish behaviour looks.
            manager->update();
            finish.update(*race.get());
            if (finish.over())
                overAt = update;
        }
        // A race that did not end within kRaceUpdates leaves -1 and fails here too.
        EXPECT_GE(overAt, kGuestFinishesAt) << "the race ended before the guest finished";
        EXPECT_FLOAT_EQ(broker.getFloat(enName("Race/Car0/Time")), kHostTime);
        EXPECT_FLOAT_EQ(broker.getFloat(enName("Race/Car1/Time")), kGuestTime);
        // A dropped peer turns its car's player type into 4 and takes one off the network players.
        // Type 1 and a count of 1 show that no drop was charged to the host's car.
        EXPECT_EQ(broker.getInt(enName("Race/Car0/PlayerType")), 1);
        EXPECT_EQ(broker.getInt(enName("Race/NumNetworkPlayers")), 1);
        EXPECT_EQ(manager->localCar(), 0);
        // Ends the entity and with it the behaviour that finish refers to, before the next case
        // tears the manager down.
        race->kill();
    }
}

} // namespace
