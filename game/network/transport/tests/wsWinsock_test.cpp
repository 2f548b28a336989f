// The socket layer's start and end around the engine's transport holder, and
// the network settings it reads from the registry store (each test writes a
// store file of its own): the bind address, the scramble keys, and values
// that cannot be used.

#include "game/network/transport/wsWinsock.h"

#include "core/services/enNetTransportService.h"
#include "core/tests/enLogCapture.h"
#include "framework/app/wsThread.h"
#include "game/network/packets/gaPacketScrambler.h"
#include "game/network/packets/gaSyncPacket.h"
#include "game/network/transport/tests/wsNetTestTools.h"
#include "game/network/transport/wsNetworkSettings.h"
#include "game/network/transport/wsWinsockTransport.h"
#include "platform/win32/Registry.h"
#include "platform/win32/tests/ScopedEnvironment.h"
#include "platform/winsock/SocketLibrary.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <mutex>

namespace
{

using netTest::ownLoopback;
using netTest::portOf;
using netTest::RecordingListener;

// Asked of the do-nothing transport only; sockets take the port the system
// gives, since another program may hold any fixed one.
constexpr std::uint16_t kDevicePort = 22222;
// The system picks the port, and portOf reads the number back for the sender.
constexpr std::uint16_t kAnyPort = 0;

// The socket layer, the transport holder and the scrambler belong to the whole process, so what
// one test changes would reach the next. Each test gets its own store file, and TearDown puts the
// shared state back.
class wsWinsockTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The process id keeps parallel runs apart, and the test's name keeps the tests of one run
        // apart.
        m_folder = std::filesystem::temp_directory_path() /
                   ("korlan-net-" + std::to_string(::getpid()) + "-" +
                    testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(m_folder);
        // The store is found through this variable, so it has to be set before a test writes a
        // value or starts the socket layer.
        m_environment.set("KORLAN_REGISTRY", (m_folder / "registry.txt").c_str());
    }
    void TearDown() override
    {
        // Runs however the test ended, also when it never started the layer or has already shut it
        // down, so shutdown has to put up with having nothing to end.
        wsWinsock::instance().shutdown();
        winsock::refuseStartup(false);
        // Keys read from one test's store would otherwise still scramble the packets of the next.
        gaPacketScrambler::instance().setKeys(gaScrambleKeys::builtIn());
        std::filesystem::remove_all(m_folder);
    }

    // Values must be written before startup, which is when the settings are read. A failed
    // assertion here returns only from this helper, but it still marks the test as failed.
    static void setValue(const char* name, const std::string& text)
    {
        ASSERT_EQ(win32::RegistryStatus::Ok, win32::registryWriteText(wsNetworkSettings::kKeyPath, name, text));
    }

    // Asked anew at each use, because startup and shutdown exchange the transport behind it. A
    // reference kept across a shutdown would name the one that is gone.
    static enNetTransport& holder() { return enNetTransportService::instance().getTransport(); }

private:
    win32::testing::ScopedEnvironment m_environment;
    std::filesystem::path m_folder;
};

TEST_F(wsWinsockTest, StartupInstallsTheTransportAndShutdownPutsTheDoNothingOneBack)
{
    ASSERT_TRUE(wsWinsock::instance().startup());
    ASSERT_NE(nullptr, wsWinsock::instance().transport());
    // The holder must give the very same object, not merely one that works alike: what the engine
    // sends through the service goes out on the socket layer's transport.
    EXPECT_EQ(wsWinsock::instance().transport(), &holder());
    EXPECT_TRUE(wsWinsock::instance().startup()) << "a second start keeps the transport";
    EXPECT_EQ(wsWinsock::instance().transport(), &holder());
    EXPECT_NE(nullptr, holder().localHostName());

    wsWinsock::instance().shutdown();
    EXPECT_EQ(nullptr, wsWinsock::instance().transport());
    RecordingListener listener;
    // From here on the do-nothing transport answers: -1 for sockets and sends, false, 0 or null
    // for the rest. Engine code can go on calling the holder after the network has ended without
    // first asking whether there is one.
    EXPECT_EQ(-1, holder().openDatagramPort(kDevicePort, &listener));
    EXPECT_EQ(-1, holder().sendDatagram("ab", 2, ownLoopback(0), kDevicePort));
    EXPECT_FALSE(holder().resolveHost("localhost", &listener));
    EXPECT_EQ(0u, holder().localAddress());
    EXPECT_EQ(nullptr, holder().localHostName());
    EXPECT_EQ(0.0f, holder().clockB());
}

TEST_F(wsWinsockTest, ShutdownJoinsTheWorkersOfOpenPorts)
{
    setValue(wsNetworkSettings::kBindAddressValue, netTest::dotted(ownLoopback(0)));
    ASSERT_TRUE(wsWinsock::instance().startup());
    RecordingListener listener;
    // portOf gives 0 for a negative socket, so the check below also catches an open that failed.
    const std::uint16_t open = portOf(holder().openDatagramPort(kAnyPort, &listener));
    ASSERT_NE(0, open);
    // A dotted address needs no name server, but its answer still comes through a worker, which
    // makes the third thread that shutdown has to join.
    ASSERT_TRUE(holder().resolveHost("10.1.2.3", &listener));
    const int threads = wsThread::countStarted();
    wsWinsock::instance().shutdown();
    // The port's worker, its broadcast socket's (a bound port hears broadcasts) and the lookup's.
    EXPECT_EQ(threads - 3, wsThread::countStarted());
    // The port is free again: its socket was closed.
    wsWinsockTransport again(ownLoopback(0));
    // Same address and same port number: this open would fail if shutdown had left the old socket
    // bound.
    const int port = again.openDatagramPort(open, &listener);
    EXPECT_GE(port, 0);
    again.closeSocket(port);
}

TEST_F(wsWinsockTest, RefusedSocketLibraryInstallsNothing)
{
    // The refusal is a switch for the whole process; TearDown turns it off again.
    winsock::refuseStartup(true);
    EXPECT_FALSE(wsWinsock::instance().startup());
    EXPECT_EQ(nullptr, wsWinsock::instance().transport());
    // The holder still answers as the do-nothing transport does, so a failed start leaves the
    // engine with something to call.
    EXPECT_EQ(0u, holder().localAddress());
}

TEST_F(wsWinsockTest, BindAddressFromTheStoreIsThisMachinesAddress)
{
    setValue(wsNetworkSettings::kBindAddressValue, netTest::dotted(ownLoopback(1)));
    ASSERT_TRUE(wsWinsock::instance().startup());
    EXPECT_EQ(ownLoopback(1), holder().localAddress());
    // Datagrams go out from it too.
    wsWinsockTransport receiver(ownLoopback(0));
    RecordingListener listener;
    const int port = receiver.openDatagramPort(kAnyPort, &listener);
    ASSERT_GE(port, 0);
    // The holder has no port open, yet the datagram leaves from the configured address, as the
    // sender checked below shows. Without the setting the receiver could see another loopback
    // address.
    EXPECT_EQ(2, holder().sendDatagram("hi", 2, ownLoopback(0), portOf(port)));
    ASSERT_TRUE(listener.waitFor([](const RecordingListener& l) { return !l.data.empty(); }));
    EXPECT_EQ(ownLoopback(1), listener.dataSoFar()[0].from);
    receiver.closeSocket(port);
}

// Unscrambles what arrives with the process's scrambler, as the network
// manager's receiver does, and keeps the packets.
class UnscramblingListener : public RecordingListener
{
public:
    void onData(const char* buffer, int length, std::uint32_t sender) override
    {
        std::array<std::uint8_t, gaPacketHeader::kMaxPacket> packet{};
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(buffer);
        // The result goes into a buffer of its own, as the received bytes are read-only. The size
        // returned is that of the plain packet; zero or less means it was not accepted, and it is
        // dropped unrecorded, so the waits below count only packets that could be read.
        const int size = gaPacketScrambler::instance().unscramble({bytes, static_cast<std::size_t>(length)}, packet);
        if (size > 0)
            RecordingListener::onData(reinterpret_cast<const char*>(packet.data()), size, sender);
    }
};

TEST_F(wsWinsockTest, ScrambleKeysFromTheStoreAreUsedByBothEnds)
{
    const gaScrambleKeys keys{{0xA0, 0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 0xA6, 0xA7, 0xA8, 0xA9, 0xAA},
                              {0x0B, 0x0E, 0x11, 0x14, 0x17, 0x1A, 0x1D, 0x20, 0x23, 0x26, 0x29, 0x2C, 0x2F}};
    setValue(wsNetworkSettings::kBindAddressValue, netTest::dotted(ownLoopback(0)));
    // Two digits make a byte, so key A's 11 bytes take 22 digits and key B's 13 take 26. The
    // letters are in mixed case on purpose: both cases must read as the same key.
    setValue(wsNetworkSettings::kScrambleKeyAValue, "a0a1a2a3A4A5A6A7a8a9aA");
    setValue(wsNetworkSettings::kScrambleKeyBValue, "0B0E1114171A1D202326292C2F");
    ASSERT_TRUE(wsWinsock::instance().startup());
    // Startup itself hands the keys to the process's scrambler; the test never sets them there.
    ASSERT_EQ(keys, gaPacketScrambler::instance().keys());

    UnscramblingListener listener;
    const int port = holder().openDatagramPort(kAnyPort, &listener);
    ASSERT_GE(port, 0);
    gaSyncPacket sync;
    sync.name = "Ada";
    sync.gameToken = ownLoopback(0);
    std::array<std::uint8_t, gaPacketHeader::kMaxPacket> buffer{};
    const int length = sync.write(buffer);
    ASSERT_GT(length, 0);
    const std::vector<std::uint8_t> plain(buffer.begin(), buffer.begin() + length);
    for (int i = 0; i < 2; ++i) // one packet on each key
    {
        // scramble changes the packet in place, so each pass starts from a new copy of the plain
        // bytes.
        std::vector<std::uint8_t> packet = plain;
        gaPacketScrambler::instance().scramble(packet);
        // The built-in keys read something else out of it.
        std::array<std::uint8_t, gaPacketHeader::kMaxPacket> misread{};
        // A scrambler of its own, made with the built-in keys. The length comes out right even
        // with the wrong keys, so only the bytes can tell the difference; the first two are left
        // out of the comparison.
        ASSERT_EQ(length, gaPacketScrambler().unscramble(packet, misread));
        EXPECT_FALSE(std::equal(plain.begin() + 2, plain.end(), misread.begin() + 2));
        EXPECT_EQ(length, holder().sendDatagram(reinterpret_cast<const char*>(packet.data()), length, ownLoopback(0),
                                                portOf(port)));
    }
    ASSERT_TRUE(listener.waitFor([](const RecordingListener& l) { return l.data.size() == 2; }));
    for (const auto& data : listener.dataSoFar())
    {
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(data.bytes.data());
        const std::optional<gaSyncPacket> read = gaSyncPacket::read({bytes, data.bytes.size()});
        ASSERT_TRUE(read.has_value());
        // Reading the packet back and comparing the whole of it shows that the name and the token
        // survived both keys.
        EXPECT_EQ(sync, *read);
    }
    holder().closeSocket(port);
}

TEST_F(wsWinsockTest, SettingsThatCannotBeUsedKeepTheDefaultsWithOneLogLine)
{
    struct Case
    {
        const char* value;
        std::string text;
        const char* log;
    };
    // Each text misses its rule in one way: 20 digits where 22 are needed, 22 characters of which
    // the last is no hexadecimal digit, 28 or 200 where 26 are needed, an address part of 256, or
    // a host of 254 characters, one above the limit. An empty bind address counts as not set and
    // logs nothing.
    const Case cases[] = {
        {wsNetworkSettings::kScrambleKeyAValue, std::string(20, 'a'),
         "wsWinsock: ScrambleKeyA needs 22 hexadecimal digits - the built-in key stays\n"},
        {wsNetworkSettings::kScrambleKeyAValue, "0123456789abcdef01234g",
         "wsWinsock: ScrambleKeyA needs 22 hexadecimal digits - the built-in key stays\n"},
        {wsNetworkSettings::kScrambleKeyBValue, std::string(28, '1'),
         "wsWinsock: ScrambleKeyB needs 26 hexadecimal digits - the built-in key stays\n"},
        {wsNetworkSettings::kScrambleKeyBValue, std::string(200, '1'),
         "wsWinsock: ScrambleKeyB needs 26 hexadecimal digits - the built-in key stays\n"},
        {wsNetworkSettings::kBindAddressValue, "lobby",
         "wsWinsock: BindAddress is no IPv4 address - every interface is used\n"},
        {wsNetworkSettings::kBindAddressValue, "127.0.0.256",
         "wsWinsock: BindAddress is no IPv4 address - every interface is used\n"},
        {wsNetworkSettings::kBindAddressValue, "", ""},
        {wsNetworkSettings::kLobbyMarkerValue, "4b524c",
         "wsWinsock: LobbyMarker needs 8 hexadecimal digits - the built-in marker stays\n"},
        {wsNetworkSettings::kLobbyHostValue, std::string(254, 'h'),
         "wsWinsock: LobbyHost is longer than 253 characters - the built-in host stays\n"},
        {wsNetworkSettings::kLobbyHostValue, std::string(400, 'h'),
         "wsWinsock: LobbyHost is longer than 253 characters - the built-in host stays\n"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        setValue(c.value, c.text);
        // Made after the value is written, so the text compared holds only what read() logs. The
        // exact match also rules out a second line.
        enLogCapture log;
        const wsNetworkSettings settings = wsNetworkSettings::read();
        EXPECT_EQ(c.log, log.text());
        EXPECT_EQ(0u, settings.bindAddress);
        // The bad value must not spoil the rest: whichever setting is wrong, the address, keys,
        // host and marker are all checked against their defaults.
        EXPECT_EQ(gaScrambleKeys::builtIn(), settings.keys);
        EXPECT_EQ(gaLobbySettings().host, settings.lobby.host);
        EXPECT_EQ(gaLobbySettings().marker, settings.lobby.marker);
        // Emptied so that the next case finds a single bad value in the store; a leftover one
        // would add its own log line there.
        setValue(c.value, "");
    }
    enLogCapture log;
    EXPECT_EQ(0u, wsNetworkSettings::read().bindAddress) << "an empty store";
    EXPECT_EQ("", log.text());
}

TEST_F(wsWinsockTest, TheLobbySettingsReachEveryLobbyConnection)
{
    // The lobby settings are shared by the whole process and TearDown does not restore them, so
    // this test keeps a copy and puts it back at its end.
    const gaLobbySettings before = gaLobbySettings::current();
    setValue(wsNetworkSettings::kBindAddressValue, netTest::dotted(ownLoopback(0)));
    setValue(wsNetworkSettings::kLobbyHostValue, "lobby.example.org");
    setValue(wsNetworkSettings::kLobbyMarkerValue, "0aFF1e00");
    ASSERT_TRUE(wsWinsock::instance().startup());
    EXPECT_EQ("lobby.example.org", gaLobbySettings::current().host);
    // The digits are taken in pairs from the left, in either case: 0aFF1e00 becomes 0A, FF, 1E,
    // 00. The marker is a row of bytes, not a number, so no byte order comes into it.
    const std::array<std::uint8_t, gaLobbySettings::kMarkerLength> marker{0x0A, 0xFF, 0x1E, 0x00};
    EXPECT_EQ(marker, gaLobbySettings::current().marker);
    gaLobbySettings::current() = before;
}

} // namespace
