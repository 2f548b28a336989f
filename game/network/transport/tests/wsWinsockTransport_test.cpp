// The transport on real sockets, all on this test process's own loopback
// addresses: datagrams, ports and their workers, closing (from outside and
// from a worker's own callback), streams, host lookup, this machine's address
// and name, the stopwatches, and a real broadcast inside a network namespace
// of the test's own.

#include "game/network/transport/wsWinsockTransport.h"

#include "framework/app/wsThread.h"
#include "game/network/transport/tests/wsNetTestTools.h"
#include "platform/win32/PerformanceCounter.h"
#include "platform/winsock/NameService.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stop_token>
#include <thread>

namespace
{

using netTest::ownLoopback;
using netTest::portOf;
using netTest::RecordingListener;
using netTest::UnheardPort;

// The game's port, in the network namespace of the broadcast case alone:
// elsewhere another program may hold it, and the cases take the port the
// system gives.
constexpr std::uint16_t kGamePort = 22222;
// Port 0 asks the system for a free port. The number it chose is then read back with portOf,
// because a peer needs the real one to send to.
constexpr std::uint16_t kAnyPort = 0;

// Byte i is (i * 7 + seed) & 0xFF. As 7 is odd, 256 bytes in a row hold each byte value exactly
// once, and another seed shifts the whole pattern: bytesOf(1, 1) is 0x01, while bytesOf(4095,
// 4095) starts with 0xFF.
std::string bytesOf(int length, int seed = 0)
{
    std::string bytes(static_cast<std::size_t>(length), '\0');
    for (int i = 0; i < length; ++i)
        bytes[static_cast<std::size_t>(i)] = static_cast<char>((i * 7 + seed) & 0xFF);
    return bytes;
}

// Two transports, each bound to a loopback address of its own, stand in for two machines. A
// listener local to a test body is destroyed before these members are, so a case closes its port
// before it ends; otherwise a worker could call a listener that is gone.
class wsWinsockTransportTest : public testing::Test
{
protected:
    const std::uint32_t here = ownLoopback(0);
    const std::uint32_t there = ownLoopback(1);
    wsWinsockTransport transport{here};
    wsWinsockTransport peer{there};
};

TEST_F(wsWinsockTransportTest, DatagramArrivesWithItsExactBytesAndItsSender)
{
    RecordingListener listener;
    const int port = transport.openDatagramPort(kAnyPort, &listener);
    ASSERT_GE(port, 0);
    const std::uint16_t number = portOf(port);
    // All 256 byte values are in it, the zero byte included, so a transport that treated the
    // buffer as text would be caught.
    const std::string every = bytesOf(256);
    // The empty datagram is passed over; the next one comes first.
    EXPECT_EQ(0, peer.sendDatagram("", 0, here, number));
    EXPECT_EQ(256, peer.sendDatagram(every.data(), 256, here, number));
    ASSERT_TRUE(listener.waitFor([](const RecordingListener& l) { return !l.data.empty(); }));
    // The worker may still be running and adding to the list, so the test looks at a copy taken
    // under the listener's lock.
    const auto data = listener.dataSoFar();
    EXPECT_EQ(every, data[0].bytes);
    EXPECT_EQ(there, data[0].from);
    transport.closeSocket(port);
}

TEST_F(wsWinsockTransportTest, DatagramsAboveTheReadSizeAreDroppedWholeNotCut)
{
    RecordingListener listener;
    const int port = transport.openDatagramPort(kAnyPort, &listener);
    ASSERT_GE(port, 0);
    // The two sizes that must be dropped go first and the small ones last, so once the 1-byte
    // datagram is in, the fate of the large ones is settled. The length doubles as the seed: a cut
    // 5000-byte datagram would start with 0x88 and could not pass for the 4095-byte one, which
    // starts with 0xFF.
    for (int length : {5000, 4096, 4095, 1})
    {
        const std::string bytes = bytesOf(length, length);
        // Sending reports the full length for the dropped sizes too: the limit is on the reading
        // side, and the sender learns nothing of the loss.
        EXPECT_EQ(length, peer.sendDatagram(bytes.data(), length, here, portOf(port))) << length;
    }
    // The wait ends at two or more, and the exact count and contents are checked afterwards, so an
    // extra or cut datagram fails the case instead of being waited past.
    ASSERT_TRUE(listener.waitFor([](const RecordingListener& l) { return l.data.size() >= 2; }));
    const auto data = listener.dataSoFar();
    ASSERT_EQ(2u, data.size());
    EXPECT_EQ(bytesOf(4095, 4095), data[0].bytes);
    EXPECT_EQ(bytesOf(1, 1), data[1].bytes);
    transport.closeSocket(port);
}

TEST_F(wsWinsockTransportTest, HeldPortGivesNoSocketAndStartsNoWorker)
{
    RecordingListener listener;
    const int port = transport.openDatagramPort(kAnyPort, &listener);
    ASSERT_GE(port, 0);
    const std::uint16_t held = portOf(port);
    // Counted after the first port is open, so its two workers are already in the number and a
    // refused open must leave it as it is.
    const int threadsBefore = wsThread::countStarted();
    wsWinsockTransport second{here};
    EXPECT_EQ(-1, second.openDatagramPort(held, &listener)) << "another transport on the address";
    EXPECT_EQ(-1, transport.openDatagramPort(held, &listener)) << "the same transport again";
    EXPECT_EQ(0, second.workerCount());
    EXPECT_EQ(2, transport.workerCount()) << "the bound port's worker and its broadcast socket's";
    EXPECT_EQ(threadsBefore, wsThread::countStarted());
    // One call ends both workers, the port's and the broadcast socket's: the count goes from 2 to
    // 0, with no separate close for the broadcast socket.
    transport.closeSocket(port);
    EXPECT_EQ(0, transport.workerCount());
    const int again = second.openDatagramPort(held, &listener);
    EXPECT_GE(again, 0) << "the closed port is free again";
    second.closeSocket(again);
}

TEST_F(wsWinsockTransportTest, ClosingAPortReturnsAfterItsWorkerEndedWhileDatagramsStream)
{
    // The port is the one the system gave the first round, opened again in
    // each later one; the sender streams to it throughout.
    std::atomic<std::uint16_t> streamedTo{0};
    // Counts passes of the sender's loop, not datagrams: a pass before the first port is known
    // sends nothing and counts too.
    std::atomic<int> sent{0};
    // Stopped and joined however the test ends: a failed assertion below
    // ends this test, not the whole program.
    const std::jthread sender([&](std::stop_token stop) {
        const std::string bytes = bytesOf(64);
        while (!stop.stop_requested())
        {
            // The port is read once into a local, so the test for zero and the send use the same
            // value even when the main thread changes it in between.
            if (const std::uint16_t port = streamedTo)
                peer.sendDatagram(bytes.data(), 64, here, port);
            ++sent;
        }
    });
    // Closing races with a worker that is receiving, and one round could miss a bad interleaving,
    // so the race is run twenty times.
    for (int round = 0; round < 20; ++round)
    {
        SCOPED_TRACE(round);
        RecordingListener listener;
        // In round 0 this is port 0, any free one. Each later round asks for the number just
        // closed, so a close that returned before the socket was released would make this open
        // fail.
        const int port = transport.openDatagramPort(streamedTo, &listener);
        ASSERT_GE(port, 0);
        streamedTo = portOf(port);
        // Three arrivals show that the worker is in the middle of the stream when the close comes,
        // not still starting up.
        ASSERT_TRUE(listener.waitFor([](const RecordingListener& l) { return l.data.size() >= 3; }));
        transport.closeSocket(port);
        // The listener sets this flag on entering onData and clears it on leaving. It must be
        // clear as soon as closeSocket returns, since the listener is destroyed at the end of the
        // round.
        EXPECT_FALSE(listener.inside) << "a callback still ran";
        EXPECT_EQ(0, transport.workerCount());
        const std::size_t received = listener.dataSoFar().size();
        // More datagrams go out; none of them may reach the listener now.
        const int target = sent + 50;
        // The sender still aims at the closed port, as streamedTo is not cleared. Waiting for 50
        // more passes gives a worker that had outlived the close the chance to show itself by a
        // higher count.
        while (sent < target)
            std::this_thread::yield();
        EXPECT_EQ(received, listener.dataSoFar().size());
    }
}

// Games bound to loopback addresses of one machine find each other by
// broadcast: a bound port hears a broadcast sent from another bound address,
// and no longer once it is closed.
TEST_F(wsWinsockTransportTest, ABoundPortHearsABroadcastFromAnotherBoundAddress)
{
    RecordingListener listener;
    const int port = peer.openDatagramPort(kGamePort, &listener);
    ASSERT_GE(port, 0);
    // Other programs on the machine may broadcast to the same port, so the wait looks for a
    // datagram from this test's own address rather than for the first to arrive.
    const auto fromHere = [&](const RecordingListener& l) {
        return std::any_of(l.data.begin(), l.data.end(), [&](const auto& d) { return d.from == here; });
    };
    // The sender has no port open here: it can broadcast from its bound address alone. The result
    // is the payload's length, as for a plain datagram.
    EXPECT_EQ(3, transport.broadcastDatagram("abc", 3, kGamePort));
    ASSERT_TRUE(listener.waitFor(fromHere));
    peer.closeSocket(port);
    EXPECT_EQ(0, peer.workerCount()) << "the broadcast socket closes with its port";
}

TEST_F(wsWinsockTransportTest, ClosingFromTheWorkersOwnCallbackEndsItWithoutWaiting)
{
    RecordingListener listener;
    // Atomic because the worker's thread reads it in the hook while this thread writes it. The
    // hook can't see the -1, as nothing is sent to the port until the assignment is done.
    std::atomic<int> port{-1};
    // The hook runs on the port's own worker, and a thread can't join itself. A close that waited
    // for the worker, as one from outside does, would hang here.
    listener.dataHook = [&](const std::string&) { transport.closeSocket(port); };
    port = transport.openDatagramPort(kAnyPort, &listener);
    ASSERT_GE(port, 0);
    const std::uint16_t number = portOf(port);
    // Three are sent though one closes the port: the others are there to be read if the loop
    // wrongly went on after the callback.
    for (int i = 0; i < 3; ++i)
        peer.sendDatagram("abc", 3, here, number);
    ASSERT_TRUE(listener.waitFor([](const RecordingListener& l) { return !l.data.empty(); }));
    // The worker closes the port as its loop ends: the port can be had again.
    wsWinsockTransport second{here};
    RecordingListener other;
    int again = -1;
    const auto deadline = std::chrono::steady_clock::now() + netTest::patience();
    // The recorded datagram shows only that the callback has run. The worker closes the socket a
    // little later, so the open is tried again until it succeeds or patience runs out.
    while (again < 0 && std::chrono::steady_clock::now() < deadline)
    {
        again = second.openDatagramPort(number, &other);
        std::this_thread::yield();
    }
    ASSERT_GE(again, 0);
    EXPECT_EQ(1u, listener.dataSoFar().size()) << "the loop ended with the callback that closed it";
    // A close from outside leaves no workers. Here one remains of the port's two: the worker that
    // ran the close and so could not be joined by it.
    EXPECT_EQ(1, transport.workerCount()) << "it stays listed until the transport ends";
    second.closeSocket(again);
}

TEST_F(wsWinsockTransportTest, StreamRoundTripThroughListenConnectAndSend)
{
    RecordingListener server;
    RecordingListener client;
    const int listening = transport.listenStream(kAnyPort, &server);
    ASSERT_GE(listening, 0);
    // True means only that the attempt has begun. Its outcome comes later through onConnected, as
    // a socket or a negative number.
    ASSERT_TRUE(peer.connectStream(here, portOf(listening), &client));
    ASSERT_TRUE(client.waitFor([](const RecordingListener& l) { return !l.connected.empty(); }));
    const int connection = client.connected[0];
    ASSERT_GE(connection, 0);
    ASSERT_TRUE(server.waitFor([](const RecordingListener& l) { return !l.accepted.empty(); }));
    // The pair holds the client's address and the server's own socket for this one connection.
    // Replies go to that socket, not to the listening one.
    const int accepted = server.accepted[0].second;

    EXPECT_EQ(5, peer.sendStream("hello", 5, connection));
    ASSERT_TRUE(server.waitFor([](const RecordingListener& l) { return !l.data.empty(); }));
    EXPECT_EQ("hello", server.dataSoFar()[0].bytes);
    // On a stream the sender given to onData is the address that onAccept was told, so a server
    // can match data to its client by it.
    EXPECT_EQ(server.accepted[0].first, server.dataSoFar()[0].from);

    EXPECT_EQ(5, transport.sendStream("world", 5, accepted));
    ASSERT_TRUE(client.waitFor([](const RecordingListener& l) { return !l.data.empty(); }));
    EXPECT_EQ("world", client.dataSoFar()[0].bytes);
    EXPECT_EQ(here, client.dataSoFar()[0].from);

    // Closing from this end joins the connection's worker before it returns, so the count can be
    // checked at once, with no wait.
    peer.closeConnection(connection);
    EXPECT_EQ(0, peer.workerCount());
    // The server's side ends by itself when the peer goes. Comparing the whole list also catches a
    // second onClosed for the same socket.
    ASSERT_TRUE(server.waitFor([&](const RecordingListener& l) { return l.closed == std::vector<int>{accepted}; }));
    transport.closeSocket(listening);
    EXPECT_EQ(0, transport.workerCount());
}

TEST_F(wsWinsockTransportTest, RefusedClientIsClosedAtOnce)
{
    RecordingListener server;
    // onAccept now returns false, which tells the transport to close the new connection itself.
    server.acceptClients = false;
    RecordingListener client;
    const int listening = transport.listenStream(kAnyPort, &server);
    ASSERT_GE(listening, 0);
    ASSERT_TRUE(peer.connectStream(here, portOf(listening), &client));
    ASSERT_TRUE(client.waitFor([](const RecordingListener& l) { return !l.closed.empty(); }));
    // The system completes the connection before the server gets to refuse it, so the client first
    // hears of a connected socket and then of the same socket closed. A refusal therefore looks
    // different from a port where nobody listens.
    EXPECT_EQ(client.connected, client.closed) << "the refused connection ends for the client";
    EXPECT_TRUE(server.dataSoFar().empty());
    transport.closeSocket(listening);
}

TEST_F(wsWinsockTransportTest, ConnectingWhereNobodyListensGivesMinusTwo)
{
    // Holding the port without listening keeps other programs from taking it, so the connection is
    // sure to be refused.
    const UnheardPort nobody(here);
    ASSERT_NE(0, nobody.port);
    RecordingListener client;
    ASSERT_TRUE(peer.connectStream(here, nobody.port, &client));
    ASSERT_TRUE(client.waitFor([](const RecordingListener& l) { return !l.connected.empty(); }));
    // The -2 takes the place of a socket. No onClosed follows, since there was never a connection
    // to end.
    EXPECT_EQ(std::vector<int>{-2}, client.connected);
    EXPECT_TRUE(client.closed.empty());
}

TEST_F(wsWinsockTransportTest, EndedLookupsAndConnectionsAreDroppedNotHeld)
{
    // Each lobby attempt is a lookup and a connection that end by themselves.
    constexpr int kAttempts = 24;
    const UnheardPort nobody(here);
    ASSERT_NE(0, nobody.port);
    // Both callbacks are awaited in each round because the listener lives only that long. If ended
    // workers were kept, each transport would list 24 of them after the loop.
    for (int i = 0; i < kAttempts; ++i)
    {
        RecordingListener listener;
        ASSERT_TRUE(transport.resolveHost("lobby.invalid", &listener));
        ASSERT_TRUE(listener.waitFor([](const RecordingListener& l) { return !l.resolved.empty(); }));
        ASSERT_TRUE(peer.connectStream(here, nobody.port, &listener));
        ASSERT_TRUE(listener.waitFor([](const RecordingListener& l) { return !l.connected.empty(); }));
    }
    // The last ones may still be winding down.
    const auto deadline = std::chrono::steady_clock::now() + netTest::patience();
    // A callback comes from a worker that is still running, so the counts may reach zero a little
    // after the last one. Hence the poll with a deadline instead of a single check.
    while ((transport.workerCount() > 0 || peer.workerCount() > 0) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();
    EXPECT_EQ(0, transport.workerCount());
    EXPECT_EQ(0, peer.workerCount());
}

// Counts the questions and passes them on to the system's service.
class CountingNames : public winsock::NameService
{
public:
    // The reference to the service in use is taken in the initialiser, before the body puts this
    // object in its place. The other way round, m_system would be this object and each question
    // would call itself without end.
    CountingNames() : m_system(winsock::nameService()) { winsock::setNameService(this); }
    ~CountingNames() override { winsock::setNameService(nullptr); }

    std::string hostName() override { return m_system.hostName(); }
    std::uint32_t resolve(const char* name) override
    {
        ++lookups;
        return m_system.resolve(name);
    }
    std::vector<std::uint32_t> interfaceAddresses() override { return m_system.interfaceAddresses(); }

    // Atomic, as the lookup runs on a worker's thread while the test reads the count from its own.
    std::atomic<int> lookups{0};

private:
    winsock::NameService& m_system;
};

TEST_F(wsWinsockTransportTest, ResolveHostAsksTheResolverOnlyForRealNames)
{
    struct Case
    {
        const char* name;
        std::uint32_t address;
        int lookups;
    };
    // The last three names show how the reserved name is matched: as a final label or as the whole
    // name, in any letter case, and with or without the closing dot. They report address 0 without
    // a lookup.
    const Case cases[] = {
        {"192.168.0.10", 0xC0A8000Au, 0},  // a dotted address stands as it is
        {"localhost", 0x7F000001u, 1},
        {"lobby.invalid", 0u, 0},          // a reserved name: no name server is asked
        {"Lobby.INVALID.", 0u, 0},
        {"invalid", 0u, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A new counter for each case starts from zero, and it is made before the lookup begins so
        // that no question slips past it.
        CountingNames names;
        RecordingListener listener;
        ASSERT_TRUE(transport.resolveHost(c.name, &listener));
        ASSERT_TRUE(listener.waitFor([](const RecordingListener& l) { return !l.resolved.empty(); }));
        EXPECT_EQ(std::vector<std::uint32_t>{c.address}, listener.resolved);
        EXPECT_EQ(c.lookups, names.lookups);
    }
    RecordingListener noName;
    // A null name is still accepted, and its error comes through onFailure. A name that merely
    // can't be resolved comes through onResolved with address 0.
    ASSERT_TRUE(transport.resolveHost(nullptr, &noName));
    ASSERT_TRUE(noName.waitFor([](const RecordingListener& l) { return l.failures == 1; }));
    EXPECT_TRUE(noName.resolved.empty());
}

TEST_F(wsWinsockTransportTest, FormatAddressWritesAtMostSizeLessOneCharacters)
{
    struct Case
    {
        std::uint32_t address;
        int size;
        const char* text;
        int written;
    };
    const Case cases[] = {
        {0x7F000001u, 16, "127.0.0.1", 9},
        {0xFFFFFFFFu, 16, "255.255.255.255", 15},
        {0xC0A8000Au, 8, "192.168", 7},
        {0x7F000001u, 1, "", 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        char buffer[16];
        // Filled with a letter so that a missing closing zero shows up as stray text in the
        // comparison.
        std::memset(buffer, 'x', sizeof buffer);
        EXPECT_EQ(c.written, transport.formatAddress(c.address, buffer, c.size));
        EXPECT_STREQ(c.text, buffer);
    }
    // With size 0 there is no room even for the closing zero, so the buffer must stay as it was.
    char untouched[4] = "abc";
    EXPECT_EQ(0, transport.formatAddress(0x7F000001u, untouched, 0));
    EXPECT_STREQ("abc", untouched);
}

TEST(wsWinsockTransportClocks, StopwatchesCountSecondsOnTheCounterEach)
{
    // The clock runs at 1000 ticks a second, so 250 ticks are 0.25 seconds. It starts at 50,000,
    // which would show in the results if a stopwatch counted from zero rather than from its own
    // start.
    win32::TestClock clock(1000, 50'000);
    win32::PerformanceClock* previous = win32::setPerformanceClock(&clock);
    {
        wsWinsockTransport transport;
        clock.advance(250);
        EXPECT_FLOAT_EQ(0.25f, transport.clockA()) << "both run from the transport's making";
        transport.restartClockB();
        EXPECT_FLOAT_EQ(0.0f, transport.clockB());
        clock.advance(1000);
        EXPECT_FLOAT_EQ(1.0f, transport.clockB());
        // Restarting B left A alone: 250 + 1000 ticks since the transport was made give 1.25
        // seconds. After A's restart the reverse holds, and B reads 1000 + 500 ticks, 1.5 seconds.
        EXPECT_FLOAT_EQ(1.25f, transport.clockA());
        transport.restartClockA();
        clock.advance(500);
        EXPECT_FLOAT_EQ(0.5f, transport.clockA());
        EXPECT_FLOAT_EQ(1.5f, transport.clockB());
    }
    // The test clock is a local, so the earlier one must be put back before this function returns.
    // The inner block has ended the transport by then.
    win32::setPerformanceClock(previous);
}

// A machine of the test's making: its host name, what the name resolves to,
// and its interfaces.
class FakeMachine : public winsock::NameService
{
public:
    FakeMachine(std::string host, std::uint32_t address, std::vector<std::uint32_t> interfaces)
        : m_host(std::move(host)), m_address(address), m_interfaces(std::move(interfaces))
    {
        winsock::setNameService(this);
    }
    ~FakeMachine() override { winsock::setNameService(nullptr); }

    std::string hostName() override { return m_host; }
    std::uint32_t resolve(const char* name) override
    {
        ++lookups;
        // Only the machine's own name resolves, compared by its text. A transport that asked for
        // another name would get 0 and fail the cases that expect the resolved address.
        return name == m_host ? m_address : 0;
    }
    std::vector<std::uint32_t> interfaceAddresses() override { return m_interfaces; }

    int lookups = 0;

private:
    std::string m_host;
    std::uint32_t m_address;
    std::vector<std::uint32_t> m_interfaces;
};

TEST(wsWinsockTransportNames, LocalAddressIsOneThatPeersCanReach)
{
    struct Case
    {
        const char* edge;
        std::uint32_t bindAddress;
        std::uint32_t resolvesTo;
        std::vector<std::uint32_t> interfaces;
        std::uint32_t expected;
    };
    const std::uint32_t lan = 0xC0A80107u;     // 192.168.1.7
    const std::uint32_t hostsFile = 0x7F000101u; // 127.0.1.1
    const Case cases[] = {
        {"the name resolves to a LAN address", 0, lan, {0x7F000001u}, lan},
        {"a loopback result gives way to an interface", 0, hostsFile, {0x7F000001u, 0, 0x0A000005u, lan}, 0x0A000005u},
        {"no other interface keeps the loopback result", 0, hostsFile, {0x7F000001u}, hostsFile},
        {"a name that does not resolve", 0, 0, {lan}, 0},
        {"a bind address is the answer", 0x7F050607u, lan, {lan}, 0x7F050607u},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.edge);
        FakeMachine machine("korlan-box", c.resolvesTo, c.interfaces);
        wsWinsockTransport transport(c.bindAddress);
        EXPECT_EQ(c.expected, transport.localAddress());
        // A bind address settles the answer without a lookup; otherwise the name is looked up
        // exactly once.
        EXPECT_EQ(c.bindAddress != 0 ? 0 : 1, machine.lookups);
    }
}

TEST(wsWinsockTransportNames, LocalHostNameIsKeptToItsBuffer)
{
    const std::string longName(300, 'k');
    for (const std::string& name : {std::string("korlan-box"), std::string(), longName})
    {
        FakeMachine machine(name, 0, {});
        wsWinsockTransport transport;
        // For a name that fits, substr returns it whole, so one expectation covers the short, the
        // empty and the cut name. The empty name must come back as empty text.
        EXPECT_EQ(name.substr(0, wsWinsockTransport::kHostNameLength), transport.localHostName());
    }
}

// A real broadcast to 255.255.255.255 leaves this machine's network, so it is
// sent only inside a network namespace that the test makes, where the only
// interface is loopback: the test runs itself there for this one case.
constexpr const char* kInsideNamespace = "KORLAN_TEST_INSIDE_NET_NAMESPACE";

void broadcastInsideTheNamespace(const char* resultFile)
{
    wsWinsockTransport transport; // every interface, as a game without a bind address
    RecordingListener listener;
    const int port = transport.openDatagramPort(kGamePort, &listener);
    // A failed assertion returns from this function, so the result file is not written and the
    // parent run finds no text in it.
    ASSERT_GE(port, 0);
    EXPECT_EQ(5, transport.broadcastDatagram("probe", 5, kGamePort));
    ASSERT_TRUE(listener.waitFor([](const RecordingListener& l) { return !l.data.empty(); }));
    EXPECT_EQ("probe", listener.dataSoFar()[0].bytes);
    transport.closeSocket(port);
    // The file is the child's report to its parent, written only when none of the checks above has
    // failed.
    if (!testing::Test::HasFailure())
        std::ofstream(resultFile) << "received";
}

TEST(wsWinsockTransportBroadcast, BroadcastArrivesOnThePortOfEveryInterface)
{
    // The variable both marks the child run and carries the path of its result file. Without this
    // branch the child would try to make a namespace and start itself again.
    if (const char* resultFile = std::getenv(kInsideNamespace))
    {
        broadcastInsideTheNamespace(resultFile);
        return;
    }
    // The namespace's loopback carries the limited broadcast.
    const std::string setUp = "PATH=\"$PATH:/usr/sbin:/sbin\" unshare -rn sh -c 'ip link set lo up && "
                              "ip route add 255.255.255.255/32 dev lo src 127.0.0.1";
    // A trial run of the set-up alone. The text of setUp stops inside the quoted shell script, so
    // the closing quote is added here, while the real command below first adds the exec. A machine
    // that does not allow this skips the case rather than failing it.
    if (std::system((setUp + "' >/dev/null 2>&1").c_str()) != 0)
        GTEST_SKIP() << "no network namespace with a loopback route can be made here (unshare -rn or ip refused)";
    // Resolved here, in the test process: inside the shell that runs the command, the same link
    // would name the shell.
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    const std::string result =
        (std::filesystem::temp_directory_path() / ("korlan-broadcast-" + std::to_string(::getpid()))).string();
    // A file left by an earlier run with the same process id could already say received and let a
    // failed child pass.
    std::filesystem::remove(result);
    // Sharding variables would leave the one case to another shard.
    const std::string command = "env -u GTEST_TOTAL_SHARDS -u GTEST_SHARD_INDEX " + std::string(kInsideNamespace) +
                                "='" + result + "' " + setUp + " && exec \"" + self +
                                "\" --gtest_filter=wsWinsockTransportBroadcast.* --gtest_brief=1' >/dev/null 2>&1";
    // The exec replaces the shell with the test program, so the child's own exit status comes back
    // here.
    const int status = std::system(command.c_str());
    std::ifstream in(result);
    std::string text;
    in >> text;
    std::filesystem::remove(result);
    EXPECT_EQ(0, status);
    // A zero status alone would not prove that the broadcast case ran; the text in the file does.
    // If the file was never written, the text stays empty and the check fails.
    EXPECT_EQ("received", text);
}

} // namespace
