// Two machines of one network game as two processes on real sockets: this
// test program runs itself a second time as the joining machine. Each binds
// the game's port on a loopback address of its own (the BindAddress setting
// in a settings store of its own), so a broadcast would reach neither: the
// guest knows the host by its address alone. The host hosts, the guest
// joins, each lists the other and the host's table gives each its car; the
// guest, killed while it sends its car's states, is warned about and dropped.

#include "game/network/play/gaNetworkManager.h"

#include "core/tests/enTestPatience.h"

#include "game/network/packets/gaCarStatePacket.h"
#include "game/network/packets/gaPacketHeader.h"
#include "game/network/packets/gaPacketScrambler.h"

#include "core/broker/enBroker.h"
#include "core/services/enNetTransportService.h"
#include "game/network/transport/tests/wsNetTestTools.h"
#include "game/network/transport/wsNetworkSettings.h"
#include "game/network/transport/wsWinsock.h"
#include "platform/win32/Registry.h"
#include "platform/win32/tests/ScopedEnvironment.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace
{
// Set in the second run: the guest's role and both addresses.
constexpr const char* kTwoMachinesGuestVariable = "KORLAN_TWO_MACHINES_GUEST";
constexpr const char* kTwoMachinesHostVariable = "KORLAN_TWO_MACHINES_HOST";
// Kind 1: machines found by address, not by broadcast.
constexpr std::int32_t kTwoMachinesByAddress = 1;
constexpr std::int32_t kTwoMachinesHosting = 1;
constexpr std::int32_t kTwoMachinesJoining = 2;
constexpr std::int32_t kTwoMachinesJoined = 3;
constexpr std::int32_t kTwoMachinesTable = 6;
// How long either side waits for the other, at most.
const auto kTwoMachinesPatience = enTestPatience(30);
// Between game steps: the other process gets its turn.
constexpr auto kTwoMachinesStepPause = std::chrono::milliseconds(1);

std::uint32_t twoMachinesAddressFrom(const char* variable)
{
    const char* text = std::getenv(variable);
    return text != nullptr ? static_cast<std::uint32_t>(std::strtoul(text, nullptr, 10)) : 0;
}

std::filesystem::path twoMachinesFolder(pid_t process, const std::string& role)
{
    return std::filesystem::temp_directory_path() /
           ("korlan-two-machines-" + std::to_string(process) + "-" + role);
}

// One machine: its own settings store bound to its address, the socket
// layer started from it and a network manager on the installed transport.
class gaTwoMachinesSide
{
public:
    gaTwoMachinesSide(const std::string& role, std::uint32_t address)
        : m_folder(twoMachinesFolder(::getpid(), role))
    {
        std::filesystem::remove_all(m_folder);
        m_environment.set("KORLAN_REGISTRY", (m_folder / "registry.txt").c_str());
        m_written = win32::registryWriteText(wsNetworkSettings::kKeyPath, wsNetworkSettings::kBindAddressValue,
                                             netTest::dotted(address)) == win32::RegistryStatus::Ok;
        m_started = m_written && wsWinsock::instance().startup();
        enBroker::instance().clear();
        enBroker::instance().setInt(enName("Network/Transport"), kTwoMachinesByAddress);
        enBroker::instance().setStringText("Settings/Player1Name", role.c_str());
        enBroker::instance().setBool(enName("FrontEnd/Network/Browse"), true);
        if (m_started)
        {
            manager = std::make_unique<gaNetworkManager>();
            manager->setActive(true);
        }
    }
    ~gaTwoMachinesSide()
    {
        manager.reset();
        wsWinsock::instance().shutdown();
        enBroker::instance().clear();
        std::error_code error;
        std::filesystem::remove_all(m_folder, error);
    }

    bool ready() const { return manager != nullptr && manager->isActive(); }

    void setState(std::int32_t state, std::uint32_t token)
    {
        enBroker::instance().setInt(enName("Network/SyncState"), state);
        enBroker::instance().setInt(enName("Network/GameToken"), static_cast<std::int32_t>(token));
    }

    // Game steps until the condition holds or patience runs out.
    bool stepUntil(const std::function<bool()>& condition)
    {
        const auto end = std::chrono::steady_clock::now() + kTwoMachinesPatience;
        while (std::chrono::steady_clock::now() < end)
        {
            manager->update();
            if (condition())
                return true;
            std::this_thread::sleep_for(kTwoMachinesStepPause);
        }
        return false;
    }

    // The listed machine at the address, or null.
    gaNetworkPeer* listed(std::uint32_t address)
    {
        for (std::int32_t i = 0; i < manager->peerCount(); ++i)
        {
            if (manager->peer(i).address == static_cast<std::int32_t>(address))
                return &manager->peer(i);
        }
        return nullptr;
    }

    std::unique_ptr<gaNetworkManager> manager;

private:
    win32::testing::ScopedEnvironment m_environment;
    std::filesystem::path m_folder;
    bool m_written = false;
    bool m_started = false;
};

// The second run of this program, as the guest; its exit status is its verdict.
pid_t twoMachinesStartGuest(std::uint32_t host, std::uint32_t guest)
{
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    const std::string filter =
        std::string("--gtest_filter=") + testing::UnitTest::GetInstance()->current_test_info()->test_suite_name() +
        "." + testing::UnitTest::GetInstance()->current_test_info()->name();
    std::vector<std::string> variables;
    for (char** entry = environ; *entry != nullptr; ++entry)
        variables.emplace_back(*entry);
    variables.push_back(std::string(kTwoMachinesGuestVariable) + "=" + std::to_string(guest));
    variables.push_back(std::string(kTwoMachinesHostVariable) + "=" + std::to_string(host));
    std::vector<char*> environment;
    for (std::string& variable : variables)
        environment.push_back(variable.data());
    environment.push_back(nullptr);
    std::string program = self;
    std::string brief = "--gtest_brief=1";
    std::vector<char*> arguments = {program.data(), const_cast<char*>(filter.c_str()), brief.data(), nullptr};
    pid_t child = -1;
    if (::posix_spawn(&child, self.c_str(), nullptr, nullptr, arguments.data(), environment.data()) != 0)
        return -1;
    return child;
}

void runTwoMachinesGuest(std::uint32_t host, std::uint32_t guest)
{
    gaTwoMachinesSide side("guest", guest);
    ASSERT_TRUE(side.ready()) << "the guest's port did not open";
    ASSERT_EQ(side.manager->ownAddress(), guest) << "the bind address is this machine's address";
    side.setState(kTwoMachinesJoining, host);
    side.manager->setHostSlot(0, static_cast<std::int32_t>(host));
    ASSERT_TRUE(side.stepUntil([&] { return side.listed(host) != nullptr; })) << "the host never answered";
    EXPECT_EQ(side.listed(host)->syncState, kTwoMachinesHosting) << "the host says it hosts";
    EXPECT_EQ(side.listed(host)->gameToken, static_cast<std::int32_t>(host));
    // The host's table comes with its state 6; the joined machine answers with 3, as the network screens do.
    ASSERT_TRUE(side.stepUntil([&] { return side.listed(host)->syncState == kTwoMachinesTable; }))
        << "the host never sent its table";
    side.setState(kTwoMachinesJoined, host);
    ASSERT_TRUE(side.stepUntil([&] { return side.manager->localCar() == 1; })) << "no car from the host's table";
    EXPECT_EQ(side.listed(host)->carIndex, 0);
    EXPECT_EQ(side.manager->peerCount(), 1);
    if (testing::Test::HasFailure())
        return;
    // Its car's states from now on, one a step, until the host ends this run:
    // the host takes them only from a guest whose checks held.
    std::vector<std::uint8_t> packet(gaPacketHeader::kMaxPacket);
    gaCarStatePacket state;
    const auto end = std::chrono::steady_clock::now() + kTwoMachinesPatience;
    while (std::chrono::steady_clock::now() < end)
    {
        side.manager->update();
        ++state.sequence;
        packet.resize(gaPacketHeader::kMaxPacket);
        packet.resize(static_cast<std::size_t>(state.write(packet)));
        gaPacketScrambler::instance().scramble(packet);
        enNetTransportService::instance().getTransport().sendDatagram(
            reinterpret_cast<const char*>(packet.data()), static_cast<int>(packet.size()), host,
            gaNetworkManager::kPort);
        std::this_thread::sleep_for(kTwoMachinesStepPause);
    }
    ADD_FAILURE() << "the host never ended the guest's run";
}

// Updates of the host from the last car state taken from the killed guest
// to each message about it, and to its drop.
struct gaTwoMachinesSilence
{
    int firstWarning = -1;
    int secondWarning = -1;
    int dropped = -1;
};

gaTwoMachinesSilence twoMachinesWatchSilence(gaTwoMachinesSide& side, gaNetworkPeer& peer, pid_t child)
{
    // A car state taken in an update leaves the counter one below the full silence.
    constexpr std::int32_t kJustTaken = gaNetworkManager::kPeerSilence - 1;
    constexpr int kTakenBeforeKill = 30;
    gaTwoMachinesSilence silence;
    int taken = 0;
    const bool sending = side.stepUntil([&] { return peer.timeout == kJustTaken && ++taken >= kTakenBeforeKill; });
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    if (!sending)
        return silence;
    // What was sent before the kill may still be on its way: count from the last one taken.
    int sinceLast = 0;
    std::string message = peer.message;
    for (int update = 0; update < 2 * gaNetworkManager::kPeerSilence && silence.dropped < 0; ++update)
    {
        side.manager->update();
        ++sinceLast;
        if (peer.timeout == kJustTaken)
            sinceLast = 0;
        if (peer.message != message)
        {
            message = peer.message;
            if (message == "has connection problems")
                silence.firstWarning = sinceLast;
            else if (message == "has continuing connection problems")
                silence.secondWarning = sinceLast;
            else if (message == "has been disconnected and has left the game")
                silence.dropped = sinceLast;
        }
    }
    return silence;
}

void runTwoMachinesHostSide(std::uint32_t host, std::uint32_t guest, pid_t& child)
{
    gaTwoMachinesSide side("host", host);
    ASSERT_TRUE(side.ready()) << "the host's port did not open";
    side.setState(kTwoMachinesHosting, host);
    child = twoMachinesStartGuest(host, guest);
    ASSERT_GT(child, 0) << "the guest's run could not be started";
    int status = -1;
    const auto guestEnded = [&] { return ::waitpid(child, &status, WNOHANG) == child; };

    const bool joined = side.stepUntil([&] {
        const gaNetworkPeer* peer = side.listed(guest);
        return guestEnded() || (peer != nullptr && peer->syncState == kTwoMachinesJoining);
    });
    EXPECT_TRUE(joined && side.listed(guest) != nullptr) << "the guest never joined";
    if (side.listed(guest) != nullptr)
    {
        EXPECT_EQ(side.listed(guest)->gameToken, static_cast<std::int32_t>(host)) << "the guest joins this game";
        // Car 0 is this machine's, car 1 the guest's.
        enBroker& broker = enBroker::instance();
        broker.setInt(enName("Network/numPlayers"), 2);
        broker.setInt(enName("Network/Car0/IpAddress"), static_cast<std::int32_t>(host));
        broker.setInt(enName("Network/Car1/IpAddress"), static_cast<std::int32_t>(guest));
        side.setState(kTwoMachinesTable, host);
        side.manager->sendSessionStateNow();
        EXPECT_TRUE(side.stepUntil([&] { return guestEnded() || side.listed(guest)->carIndex == 1; }))
            << "the guest never named its car";
        EXPECT_EQ(side.listed(guest)->carIndex, 1);
        EXPECT_EQ(side.manager->localCar(), 0);
        if (status != -1)
        {
            EXPECT_TRUE(false) << "the guest's run ended early (its output is above)";
            return;
        }
        // The guest's run is killed while it sends: it stays silent from its last car state on.
        enBroker::instance().setInt(enName("Race/NumNetworkPlayers"), 2);
        const gaTwoMachinesSilence silence = twoMachinesWatchSilence(side, *side.listed(guest), child);
        EXPECT_NEAR(silence.firstWarning, 210, 1);
        EXPECT_NEAR(silence.secondWarning, 510, 1);
        EXPECT_NEAR(silence.dropped, 659, 1);
        EXPECT_EQ(side.listed(guest), nullptr) << "the dropped guest is listed no more";
        EXPECT_EQ(enBroker::instance().getInt(enName("Race/NumNetworkPlayers")), 1);
        EXPECT_EQ(enBroker::instance().getInt(enName("Race/Car1/PlayerType")), 4);
        return;
    }
    if (status == -1)
    {
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
    }
}

void runTwoMachinesHost(std::uint32_t host, std::uint32_t guest)
{
    pid_t child = -1;
    runTwoMachinesHostSide(host, guest, child);
    // A killed guest leaves its settings store behind.
    std::error_code error;
    if (child > 0)
        std::filesystem::remove_all(twoMachinesFolder(child, "guest"), error);
}

TEST(gaNetworkTwoMachinesTest, ProcessesJoinTakeTheirCarsAndAKilledGuestIsDropped)
{
    const std::uint32_t guest = twoMachinesAddressFrom(kTwoMachinesGuestVariable);
    if (guest != 0)
        runTwoMachinesGuest(twoMachinesAddressFrom(kTwoMachinesHostVariable), guest);
    else
        runTwoMachinesHost(netTest::ownLoopback(0), netTest::ownLoopback(1));
}
} // namespace
