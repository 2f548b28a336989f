// The lobby exchange: the registration's bytes, the reply's reading, the
// steps of an exchange driven through a scripted transport (the callbacks
// come when the test says), letting a connection go while its workers still
// owe a report, and whole exchanges on real sockets against a small lobby
// server of the test's own on its own loopback address.

#include "game/network/lobby/gaLobbyConnection.h"

#include "core/broker/enBroker.h"
#include "core/services/enNetTransportService.h"
#include "framework/entities/enEntity.h"
#include "framework/entities/enEntityManager.h"
#include "game/network/lobby/gaAiInternet.h"
#include "game/network/packets/gaPacketScrambler.h"
#include "game/network/packets/gaSyncPacket.h"
#include "game/network/play/gaNetworkManager.h"
#include "game/network/transport/tests/wsNetTestTools.h"
#include "game/network/transport/wsWinsockTransport.h"
#include "platform/winsock/NameService.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <semaphore>
#include <thread>

namespace
{
constexpr std::uint32_t kLobbyOwnAddress = 0x7f000401;
constexpr std::uint32_t kLobbyServerAddress = 0x7f000402;
constexpr std::uint32_t kLobbyPublicAddress = 0xC8010203; // 200.1.2.3
// Holds bytes above 0x7F and a zero, so a copy that stops at a zero would fail the comparisons.
const std::array<std::uint8_t, gaLobbySettings::kMarkerLength> kLobbyMarker{0xDE, 0xAD, 0x00, 0x7F};

// Keeps what the connection asks of the transport; the test plays the workers.
class gaLobbyScriptedTransport : public enNetTransport
{
public:
    int sendStream(const char* data, int length, int socket) override
    {
        streamed.emplace_back(data, data + length);
        streamSocket = socket;
        return length;
    }
    bool connectStream(std::uint32_t address, std::uint16_t port, enNetListener* l) override
    {
        connectAddress = address;
        connectPort = port;
        listener = l;
        // Runs after listener is stored, because a hook reads transport.listener while the call is
        // still going on.
        if (connectHook)
            connectHook();
        return true;
    }
    void closeSocket(int socket) override
    {
        // The race test closes a socket from its worker thread, so the list needs a lock of its
        // own.
        std::lock_guard lock(closedLock);
        closed.push_back(socket);
    }
    int openDatagramPort(std::uint16_t, enNetListener* l) override
    {
        // Kept apart from listener: datagrams go to whoever opened the port, stream events to the
        // lobby connection.
        datagramListener = l;
        return 3;
    }
    int sendDatagram(const char*, int length, std::uint32_t, std::uint16_t) override { return length; }
    bool resolveHost(const char* name, enNetListener* l) override
    {
        resolvedName = name;
        listener = l;
        return true;
    }
    std::uint32_t localAddress() override { return kLobbyOwnAddress; }

    // The last caller of resolveHost or connectStream. It is not cleared when that connection is
    // freed, so a test may call through it only while the connection still lives or still owes a
    // report.
    enNetListener* listener = nullptr;
    enNetListener* datagramListener = nullptr;
    std::string resolvedName;
    std::uint32_t connectAddress = 0;
    std::uint16_t connectPort = 0;
    std::vector<std::vector<char>> streamed;
    int streamSocket = -1;
    std::mutex closedLock;
    std::vector<int> closed;
    // Runs inside connectStream, as the lookup thread's call would.
    std::function<void()> connectHook;
};

class gaLobbyConnectionTest : public testing::Test
{
protected:
    void SetUp() override
    {
        enBroker::instance().clear();
        enNetTransportService::instance().installTransport(&transport);
        // The settings are process-wide, so TearDown has to put them back for the tests that
        // follow.
        saved = gaLobbySettings::current();
        gaLobbySettings::current().host = "lobby.example.org";
        gaLobbySettings::current().marker = kLobbyMarker;
        manager = std::make_unique<gaNetworkManager>();
        manager->setActive(true);
    }
    void TearDown() override
    {
        // Goes first because it may still hold a lobby connection, whose release closes its socket
        // through the scripted transport.
        manager.reset();
        gaLobbySettings::current() = saved;
        enNetTransportService::instance().installTransport(nullptr);
        enBroker::instance().clear();
    }

    // Started, resolved and connected on socket 7; the first update sends the registration.
    void connect()
    {
        manager->connectLobby();
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_NE(transport.listener, nullptr);
        transport.listener->onResolved(kLobbyServerAddress);
        transport.listener->onConnected(7);
        manager->update();
        // Counts the sends of the whole test, so a test that connects again must clear streamed
        // first.
        ASSERT_EQ(transport.streamed.size(), 1u);
    }
    void serverSends(std::vector<std::uint8_t> bytes)
    {
        // The bytes only land in the connection's buffer here; they take effect in the next
        // manager update.
        transport.listener->onData(reinterpret_cast<const char*>(bytes.data()), static_cast<int>(bytes.size()),
            kLobbyServerAddress);
    }
    // True after success and failure alike, so the tests look at publicAddress as well.
    static bool connectOver() { return enBroker::instance().getBool(enName("Internet/Connect")); }

    gaLobbyScriptedTransport transport;
    gaLobbySettings saved;
    std::unique_ptr<gaNetworkManager> manager;
};

TEST(gaLobbyMessages, TheRegistrationAndTheReplyKeepTheirBytes)
{
    const auto bytes = gaLobbyConnection::registration(0xC0A80105, kLobbyMarker, 0x1234);
    const std::array<std::uint8_t, 12> expected{1, 0xC0, 0xA8, 0x01, 0x05, 0xDE, 0xAD, 0x00, 0x7F, 0x34, 0, 0};
    EXPECT_EQ(bytes, expected);

    struct Case
    {
        const char* name;
        std::vector<std::uint8_t> reply;
        std::optional<std::uint32_t> address;
    };
    const Case cases[] = {
        {"whole", {1, 200, 1, 2, 3}, kLobbyPublicAddress},
        {"with more behind it", {1, 255, 254, 253, 252, 9, 9}, 0xFFFEFDFC},
        {"short", {1, 200, 1, 2}, std::nullopt},
        {"not begun with 1", {2, 200, 1, 2, 3}, std::nullopt},
        {"empty", {}, std::nullopt},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(gaLobbyConnection::readReply(c.reply), c.address);
    }
}

TEST_F(gaLobbyConnectionTest, AReplyInTwoPiecesIsUsedInTheStepAfterTheSecond)
{
    // Set before connecting, as the value is read when the registration is sent. Only the low byte
    // of 0x105 travels, hence the 5 in the expected registration below.
    enBroker::instance().setInt(enName("Internet/transport"), 0x105);
    connect();
    EXPECT_EQ(transport.resolvedName, "lobby.example.org");
    EXPECT_EQ(transport.connectAddress, kLobbyServerAddress);
    EXPECT_EQ(transport.connectPort, 22222);
    EXPECT_EQ(transport.streamSocket, 7);
    const auto registration = gaLobbyConnection::registration(kLobbyOwnAddress, kLobbyMarker, 5);
    // char may be signed, so 0xDE could compare as a negative number without the cast.
    EXPECT_TRUE(std::equal(registration.begin(), registration.end(), transport.streamed[0].begin(),
        [](std::uint8_t a, char b) { return a == static_cast<std::uint8_t>(b); }));
    EXPECT_EQ(transport.streamed[0].size(), 12u);
    EXPECT_FALSE(connectOver());

    // Three of the five bytes: readReply finds no address, the exchange stays open and the manager
    // keeps its local address.
    serverSends({1, 200, 1});
    manager->update();
    EXPECT_FALSE(connectOver());
    EXPECT_EQ(manager->publicAddress(), kLobbyOwnAddress);
    // Completes the buffer to {1, 200, 1, 2, 3}, which reads as 0xC8010203.
    serverSends({2, 3});
    manager->update();
    EXPECT_TRUE(connectOver());
    EXPECT_EQ(manager->publicAddress(), kLobbyPublicAddress);
    EXPECT_EQ(transport.streamed.size(), 1u) << "registered once";
    // The manager lets go one step after the key turned true. No report is owed by then, so
    // release closes socket 7 itself.
    manager->update();
    EXPECT_FALSE(manager->hasLobbyConnection()) << "let go once the exchange is over";
    EXPECT_EQ(transport.closed, std::vector<int>{7});
}

TEST_F(gaLobbyConnectionTest, ThePublicAddressCountsAsThisMachines)
{
    connect();
    serverSends({1, 200, 1, 2, 3});
    manager->update();
    ASSERT_EQ(manager->publicAddress(), kLobbyPublicAddress);

    gaSyncPacket sync;
    sync.gameToken = kLobbyPublicAddress;
    sync.syncState = 2;
    std::vector<std::uint8_t> packet(gaPacketHeader::kMaxPacket);
    // The buffer starts at the largest packet size to give write its room, then shrinks to the
    // length write returns.
    packet.resize(static_cast<std::size_t>(sync.write(packet)));
    // Comes after the cut, so exactly the delivered bytes are scrambled.
    gaPacketScrambler::instance().scramble(packet);
    // Both deliveries carry the same bytes, so a different outcome comes from the sender or from
    // the setting changed between them.
    const auto deliver = [&](std::uint32_t from) {
        transport.datagramListener->onData(
            reinterpret_cast<const char*>(packet.data()), static_cast<int>(packet.size()), from);
        manager->update();
    };
    deliver(kLobbyPublicAddress);
    EXPECT_EQ(manager->peerCount(), 0) << "our own datagram came back";
    enBroker::instance().setInt(enName("Network/Transport"), 1);
    manager->update();
    deliver(kLobbyServerAddress + 1);
    EXPECT_EQ(manager->peerCount(), 1);
    EXPECT_EQ(manager->hostSlot(1), static_cast<std::int32_t>(kLobbyServerAddress + 1))
        << "a machine in the game we host under the public address";
}

TEST_F(gaLobbyConnectionTest, RepliesThatCannotBeUsedLeaveNoAddress)
{
    struct Case
    {
        const char* name;
        std::vector<std::uint8_t> reply;
        bool serverCloses;
    };
    // Without a close, a wrong first byte leaves the connection waiting for good, so the first
    // case expects the key to stay false. The other two end only because onClosed marks the
    // exchange finished.
    const Case cases[] = {
        {"not begun with 1, open", {2, 200, 1, 2, 3}, false},
        {"1 and closed", {1}, true},
        {"not begun with 1, closed", {0, 200, 1, 2, 3}, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Starting a connection sets Internet/Connect back to false, so one case's result does not
        // carry into the next.
        connect();
        serverSends(c.reply);
        if (c.serverCloses)
            transport.listener->onClosed(7);
        // More steps than the outcome needs, so that an address taken late would show as well.
        for (int step = 0; step < 3; ++step)
            manager->update();
        EXPECT_EQ(connectOver(), c.serverCloses);
        EXPECT_EQ(manager->publicAddress(), kLobbyOwnAddress);
        transport.streamed.clear(); // the next case's connection takes this one's place
    }
}

TEST_F(gaLobbyConnectionTest, ReplyBytesPastTheBufferAreDropped)
{
    connect();
    serverSends({1, 200});
    // 2 bytes held and 2046 more make 2048, which reaches the limit, so this piece is dropped
    // whole and the count stays at 2.
    serverSends(std::vector<std::uint8_t>(gaLobbyConnection::kBufferSize - 2, 9)); // one past the room
    // Lands right behind {1, 200} and completes {1, 200, 1, 2, 3}; had any of the nines been kept,
    // the address would differ.
    serverSends({1, 2, 3});
    manager->update();
    EXPECT_EQ(manager->publicAddress(), kLobbyPublicAddress);
}

TEST_F(gaLobbyConnectionTest, LettingGoBeforeALookupOrConnectReportsIsClean)
{
    auto lookingUp = gaLobbyConnection::make(manager.get());
    lookingUp->start();
    enNetListener* lookup = transport.listener;
    // The lookup still owes its report, so this only marks the connection abandoned; the object
    // lives on for the call below.
    lookingUp.reset();
    lookup->onResolved(kLobbyServerAddress); // frees it, connecting nothing
    EXPECT_EQ(transport.connectAddress, 0u);

    auto connecting = gaLobbyConnection::make(manager.get());
    connecting->start();
    transport.listener->onResolved(kLobbyServerAddress);
    EXPECT_EQ(transport.connectAddress, kLobbyServerAddress);
    // onResolved has returned but the connect has not reported. The connect call is no longer
    // running, so onConnected itself does the freeing.
    connecting.reset();
    transport.listener->onConnected(9); // closes the new connection and frees
    EXPECT_EQ(transport.closed, std::vector<int>{9});

    auto failing = gaLobbyConnection::make(manager.get());
    failing->start();
    failing.reset();
    // Frees the connection through the failure path, where there is no socket to close. No
    // expectation follows: a wrong free would show as a crash or under a memory checker.
    transport.listener->onFailure();
}

// Holds a connect report right after it lets go of the lobby lock until the
// test says, so that the lookup thread's connect call ends in that window.
struct gaLobbyReportWindow
{
    // Static because the hook is a plain function pointer and can carry no object. Both semaphores
    // start at 0, so hold announces the unlock and then stops until goOn is released.
    static inline std::binary_semaphore unlocked{0};
    static inline std::binary_semaphore goOn{0};
    static void hold()
    {
        unlocked.release();
        goOn.acquire();
    }
};

TEST_F(gaLobbyConnectionTest, AConnectReportRacingTheEndOfTheConnectCallTouchesNoFreedConnection)
{
    // The owner lets go while the lookup thread is inside the connect call;
    // the connect worker reports from its own thread and lets go of the lock,
    // then the connect call ends and frees the connection, and only then does
    // the report go on: it must read nothing of the connection any more.
    auto connection = gaLobbyConnection::make(manager.get());
    connection->start();
    gaLobbyConnection::reportUnlockedHook = &gaLobbyReportWindow::hold;
    std::thread worker;
    bool reportUnlocked = false;
    // Runs inside connectStream on the test's own thread, which plays the lookup thread here.
    transport.connectHook = [&] {
        // The connect's report is awaited, so this only marks the connection abandoned. It can
        // take the lobby lock because onResolved lets go of it around the connect call.
        connection.reset();
        enNetListener* report = transport.listener;
        worker = std::thread([report] { report->onConnected(9); });
        // Once this succeeds, the worker has been through reportArrived, which saw the connect
        // call running and set m_freeAfterConnectCall. Only then may the call end.
        reportUnlocked = gaLobbyReportWindow::unlocked.try_acquire_for(netTest::patience());
    };
    // Finds m_freeAfterConnectCall set and deletes the connection while the worker is held in the
    // hook.
    transport.listener->onResolved(kLobbyServerAddress); // the connect call ends: it frees the connection
    // The worker goes on with its local copies alone: the transport, socket 9 and a false free, so
    // it closes the socket and deletes nothing.
    gaLobbyReportWindow::goOn.release();
    // Joined before the hooks are cleared and the closed sockets are read, since the worker uses
    // both.
    worker.join();
    // The hook captures this test's locals by reference, so it must not outlive them.
    transport.connectHook = nullptr;
    gaLobbyConnection::reportUnlockedHook = nullptr;
    EXPECT_TRUE(reportUnlocked) << "the report never let go of the lock";
    std::lock_guard lock(transport.closedLock);
    EXPECT_EQ(transport.closed, std::vector<int>{9}) << "the abandoned connection is closed";
}

// The lobby server of the tests: accepts on port 22222 of its own loopback
// address and keeps what the client sends.
class gaLobbyFixtureServer
{
public:
    explicit gaLobbyFixtureServer(std::uint32_t address) : m_transport(address)
    {
        // A negative value means that listening failed; the test checks it before going on.
        listening = m_transport.listenStream(gaLobbyConnection::kPort, &listener);
    }
    ~gaLobbyFixtureServer() { m_transport.closeSocket(listening); }

    int send(const std::vector<std::uint8_t>& bytes, int client)
    {
        return m_transport.sendStream(reinterpret_cast<const char*>(bytes.data()), static_cast<int>(bytes.size()), client);
    }

    // Declared before m_transport and so destroyed after it: the transport was given this
    // listener's address.
    netTest::RecordingListener listener;
    int listening = -1;

private:
    wsWinsockTransport m_transport;
};

// Counts the name questions and answers none.
class gaLobbyCountingNames : public winsock::NameService
{
public:
    // Takes the place of the name service for as long as the object lives, so a test only has to
    // keep it in scope.
    gaLobbyCountingNames() { winsock::setNameService(this); }
    ~gaLobbyCountingNames() override { winsock::setNameService(nullptr); }
    std::string hostName() override { return "lobbytest"; }
    std::uint32_t resolve(const char*) override
    {
        ++questions;
        // 0 is the answer that onResolved treats as a failed lookup.
        return 0;
    }
    std::vector<std::uint32_t> interfaceAddresses() override { return {}; }

    // Atomic because lookups may run on the transport's threads while the test reads the count.
    std::atomic<int> questions{0};
};

class gaLobbySocketTest : public testing::Test
{
protected:
    void SetUp() override
    {
        enBroker::instance().clear();
        enEntityManager::instance().clear();
        enNetTransportService::instance().installTransport(&transport);
        saved = gaLobbySettings::current();
    }
    void TearDown() override
    {
        // The entities go first, as a behaviour among them may still hold a connection that closes
        // through the transport.
        enEntityManager::instance().clear();
        gaLobbySettings::current() = saved;
        enNetTransportService::instance().installTransport(nullptr);
        enBroker::instance().clear();
    }

    // Steps until the condition holds, a few seconds at most.
    template <class Condition>
    static bool stepUntil(Condition condition, const std::function<void()>& step)
    {
        const auto end = std::chrono::steady_clock::now() + netTest::patience();
        // Checked before the first step, so a condition that already holds costs no step at all.
        while (!condition())
        {
            if (std::chrono::steady_clock::now() > end)
                return false;
            step();
            // Gives the transport's threads time to work between two steps.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    // The behaviour on an entity of its own, stepped until it removes its entity.
    static bool internetRunsOut()
    {
        auto* entity = new enEntity;
        entity->setAI(0, std::make_unique<gaAiInternet>());
        // Reads the entity after its behaviour has called kill, so it relies on kill only marking
        // the entity.
        return stepUntil([&] { return entity->isKilled(); }, [&] { entity->getAI(0)->update(*entity); });
    }

    // Must stay above transport, which is initialised from it: members are built in the order they
    // are declared.
    const std::uint32_t here = netTest::ownLoopback(0);
    const std::uint32_t there = netTest::ownLoopback(1);
    wsWinsockTransport transport{here};
    gaLobbySettings saved;
};

TEST_F(gaLobbySocketTest, AWholeExchangeTeachesTheManagerItsPublicAddress)
{
    // Listens before the manager connects, or the attempt would find the port closed and the
    // exchange would end in failure.
    gaLobbyFixtureServer server(there);
    ASSERT_GE(server.listening, 0);
    gaLobbySettings::current().host = netTest::dotted(there);
    gaLobbySettings::current().marker = kLobbyMarker;
    gaNetworkManager manager;
    manager.setActive(true);
    ASSERT_TRUE(manager.isActive());
    manager.connectLobby();
    ASSERT_TRUE(stepUntil([&] { return !server.listener.dataSoFar().empty(); }, [&] { manager.update(); }));
    // The transport value is 0 because SetUp cleared the broker and nothing has set the key since.
    const auto registration = gaLobbyConnection::registration(here, kLobbyMarker, 0);
    EXPECT_EQ(server.listener.dataSoFar()[0].bytes,
        std::string(reinterpret_cast<const char*>(registration.data()), registration.size()));
    // Has to stop the test on failure, since the next line takes the first accepted client and
    // answers on its socket.
    ASSERT_EQ(server.listener.accepted.size(), 1u);
    EXPECT_EQ(server.send({1, 200, 1, 2, 3}, server.listener.accepted[0].second), 5);
    ASSERT_TRUE(stepUntil([] { return enBroker::instance().getBool(enName("Internet/Connect")); },
        [&] { manager.update(); }));
    EXPECT_EQ(manager.publicAddress(), kLobbyPublicAddress);
    manager.update();
    EXPECT_FALSE(manager.hasLobbyConnection());
    manager.setActive(false);
}

TEST_F(gaLobbySocketTest, WithTheServersPortClosedTheBehaviourEndsItsEntity)
{
    // No server is created at this address, so the connect fails. That marks the exchange
    // finished, the next connection update raises the key, and the behaviour then kills its
    // entity.
    gaLobbySettings::current().host = netTest::dotted(there);
    EXPECT_TRUE(internetRunsOut());
    EXPECT_TRUE(enBroker::instance().getBool(enName("Internet/Connect")));
}

TEST_F(gaLobbySocketTest, TheBuiltInHostEndsTheExchangeWithoutAskingTheResolver)
{
    gaLobbyCountingNames names;
    // A fresh gaLobbySettings carries the built-in host whatever current() holds by now.
    gaLobbySettings::current().host = gaLobbySettings().host;
    EXPECT_TRUE(internetRunsOut());
    // The entity's end alone would also fit a lookup that failed; the count shows that the name
    // service was not asked.
    EXPECT_EQ(names.questions.load(), 0);
}
} // namespace
