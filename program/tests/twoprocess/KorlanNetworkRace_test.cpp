// Two game processes race the demo data's stage against each other over real
// sockets: this test program runs itself a second time as the joining
// machine. Each binds the game's port on a loopback address of its own (the
// BindAddress setting in its own settings store) and runs the whole game
// headless. The host hosts, the guest joins by the host's address, the
// host's table gives each its car, and both load the stage through the
// network start. Each drives its own car (player type 1) with a test driver
// that writes the car's controller as a computer driver does; on the other
// machine that car is a remote car (player type 3) following the states it
// sends. Both finish and the race ends on both. A second race is begun
// alike, and the host kills the guest while the cars race: the host warns
// about it twice and drops it.

#include "program/tests/races/KorlanRaceRun.h"

#include "core/broker/enBroker.h"
#include "framework/entities/enEntity.h"
#include "framework/entities/enEntityManager.h"
#include "framework/entities/enMarkerList.h"
#include "framework/entities/enMarkerManager.h"
#include "framework/scene/enSceneManager.h"
#include "game/network/play/gaNetworkManager.h"
#include "game/network/transport/tests/wsNetTestTools.h"
#include "game/network/transport/wsNetworkSettings.h"
#include "game/race/data/gaBrokerKey.h"
#include "game/race/data/gaRaceData.h"
#include "game/race/finish/gaRaceFinishAI.h"
#include "physics/vehicle/tests/gaTestDriver.h"
#include "physics/vehicledata/gaVehicleOutputBroker.h"
#include "physics/vehicledata/gaVehicleOutputData.h"
#include "platform/win32/Registry.h"
#include "demo/stages/KorlanRaceStage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace
{
// Set in the second run: both addresses and where the guest reports.
constexpr const char* kNetworkRaceGuestVariable = "KORLAN_NETWORK_RACE_GUEST";
constexpr const char* kNetworkRaceHostVariable = "KORLAN_NETWORK_RACE_HOST";
constexpr const char* kNetworkRaceReportVariable = "KORLAN_NETWORK_RACE_REPORT";
// The suite the second run runs: its set-up is the guest's whole run.
constexpr const char* kNetworkRaceSuite = "KorlanNetworkRaceTest";

// Kind 1: machines found by address, not by broadcast.
constexpr std::int32_t kNetworkRaceByAddress = 1;
// Sync states.
constexpr std::int32_t kNetworkRaceHosting = 1;
constexpr std::int32_t kNetworkRaceJoining = 2;
constexpr std::int32_t kNetworkRaceWaiting = 3;
constexpr std::int32_t kNetworkRaceSetUp = 6;
constexpr std::int32_t kNetworkRaceRacing = 8;
// Player types and the finishing rule of a network race.
constexpr std::int32_t kNetworkRaceLocalPlayer = 1;
constexpr std::int32_t kNetworkRaceRemotePlayer = 3;
constexpr std::int32_t kNetworkRaceDroppedPlayer = 4;
constexpr std::int32_t kNetworkRaceAllFinish = 0;
constexpr std::int32_t kNetworkRaceNoDevice = -2;
constexpr int kNetworkRaceCars = 2;
constexpr std::int32_t kNetworkRaceCarRacing = 0; // "Race/Car%d/RaceState"

// The game's own pace, so both machines send and show their states alike.
constexpr auto kNetworkRaceStep = std::chrono::microseconds(33333);
// How long either side waits for the other's process at a stage: the
// sockets' patience (5 s, scaled for a loaded machine) this many times.
constexpr int kNetworkRacePatienceShares = 6;
// Steps of a whole race at most.
constexpr int kNetworkRaceMostSteps = 3000;
// Steps a machine stays on a race it has seen end, sending its finish, before the next.
constexpr int kNetworkRaceResultsSteps = 30;
// Car states the host takes from the racing guest before killing it.
constexpr int kNetworkRaceTakenBeforeKill = 30;

// The test driver: the road's middle some way ahead, at a speed the curves allow.
constexpr float kNetworkRaceLookAhead = 12.0f; // m
constexpr float kNetworkRaceSteerGain = 2.0f;  // steering per radian off the target
constexpr float kNetworkRaceTopSpeed = 22.0f;  // m/s
// Each car keeps to the side of the road it starts on, clear of the other.
constexpr float kNetworkRaceWidestLane = 2.0f; // m from the middle

// A remote car shown from one of its machine's car states stands where
// that car stood when it sent the state, moved on by one game step: within
// this distance of the car's path over the next two steps from that state.
// Counted in the states' sequence numbers, so however busy the machine, a
// process held back changes only which states come late.
constexpr float kNetworkRaceFollowTolerance = 0.5f; // m
constexpr std::size_t kNetworkRaceFollowSteps = 2;
// Sequence numbers wrap at this.
constexpr int kNetworkRaceSequences = 256;

std::chrono::steady_clock::duration networkRacePatience()
{
    return netTest::patience() * kNetworkRacePatienceShares;
}

std::uint32_t networkRaceAddressFrom(const char* variable)
{
    const char* text = std::getenv(variable);
    return text != nullptr ? static_cast<std::uint32_t>(std::strtoul(text, nullptr, 10)) : 0;
}

std::filesystem::path networkRaceFolder(pid_t process, const std::string& role)
{
    return std::filesystem::temp_directory_path() /
           ("korlan-network-race-" + std::to_string(process) + "-" + role);
}

// Where a car stood after a game step: its own car with the sequence number
// of the state it sent that step; the other machine's car with that of the
// state it was shown from, steady when neither that step nor the one before
// it made up for a missing state (an extrapolation, or a blend back).
struct NetworkRaceSample
{
    int sequence = 0;
    bool steady = false;
    geF3v position;
};

// What one machine saw of its first race.
struct NetworkRaceTrace
{
    bool racing = false;   // it reached sync state 8
    bool finished = false; // its own car finished
    bool over = false;     // the race as a whole ended there
    std::string failure;   // why it stopped, when it did
    std::size_t localBeforeFinish = 0; // samples of its own car before it finished
    std::vector<NetworkRaceSample> local;  // its own car, every step of the race
    std::vector<NetworkRaceSample> remote; // the other machine's car, as it showed it until it finished

    std::string write() const
    {
        std::ostringstream out;
        out.precision(9);
        out << "racing " << racing << "\nfinished " << finished << "\nover " << over << "\nbeforeFinish "
            << localBeforeFinish << "\n";
        for (const auto& [word, samples] : {std::pair{"local", &local}, std::pair{"remote", &remote}})
            for (const NetworkRaceSample& s : *samples)
                out << word << " " << s.sequence << " " << s.steady << " " << s.position.x << " " << s.position.y
                    << " " << s.position.z << "\n";
        if (!failure.empty())
            out << "failure " << failure << "\n";
        return out.str();
    }

    static NetworkRaceTrace read(const std::string& text)
    {
        NetworkRaceTrace trace;
        std::istringstream in(text);
        std::string word;
        while (in >> word)
        {
            if (word == "racing")
                in >> trace.racing;
            else if (word == "finished")
                in >> trace.finished;
            else if (word == "over")
                in >> trace.over;
            else if (word == "beforeFinish")
                in >> trace.localBeforeFinish;
            else if (word == "failure")
                std::getline(in, trace.failure);
            else if (word == "local" || word == "remote")
            {
                NetworkRaceSample s;
                in >> s.sequence >> s.steady >> s.position.x >> s.position.y >> s.position.z;
                (word == "local" ? trace.local : trace.remote).push_back(s);
            }
        }
        return trace;
    }
};

// Updates of the host from the last car state taken from the killed guest
// to each message about it.
struct NetworkRaceSilence
{
    bool killedWhileRacing = false;
    std::vector<std::pair<std::string, int>> messages; // text, updates since the last car state
    std::int32_t networkPlayers = -1; // "Race/NumNetworkPlayers" after the drop
    std::int32_t guestCarType = -1;   // its car's player type after the drop
};

float networkRaceDistanceToPath(const geF3v& p, const NetworkRaceSample& a, const NetworkRaceSample& b)
{
    const geF3v ab = b.position - a.position;
    const float length2 = ab.lengthSquared();
    const float t = length2 > 0.0f ? std::clamp(dot(p - a.position, ab) / length2, 0.0f, 1.0f) : 0.0f;
    return (p - (a.position + ab * t)).length();
}

// The greatest distance from a remote car shown steadily from a state to
// its machine's car's path from the step that state was sent in; compared
// counts the samples measured. The sequence numbers wrap, so a number names
// every step it was sent in: the nearest of those paths counts (they lie a
// long drive apart, apart from standing on the grid).
float networkRaceWorstFollow(const std::vector<NetworkRaceSample>& shown, const std::vector<NetworkRaceSample>& driven,
                             std::size_t& compared)
{
    compared = 0;
    if (driven.size() < 2)
        return std::numeric_limits<float>::infinity();
    std::vector<std::vector<std::size_t>> stepsOf(kNetworkRaceSequences);
    for (std::size_t k = 0; k < driven.size(); ++k)
        stepsOf[static_cast<std::size_t>(driven[k].sequence % kNetworkRaceSequences)].push_back(k);
    float worst = 0.0f;
    for (const NetworkRaceSample& s : shown)
    {
        const std::vector<std::size_t>& steps = stepsOf[static_cast<std::size_t>(s.sequence % kNetworkRaceSequences)];
        if (!s.steady || steps.empty())
            continue;
        float nearest = std::numeric_limits<float>::infinity();
        for (const std::size_t step : steps)
        {
            const std::size_t last = std::min(step + kNetworkRaceFollowSteps, driven.size() - 1);
            for (std::size_t k = step; k < last; ++k)
                nearest = std::min(nearest, networkRaceDistanceToPath(s.position, driven[k], driven[k + 1]));
        }
        if (nearest == std::numeric_limits<float>::infinity())
            continue; // sent in the last step driven: no path after it
        worst = std::max(worst, nearest);
        ++compared;
    }
    return worst;
}

// One machine: the whole game set up in a folder of its own, its port bound
// to its own loopback address, and a test driver for its car.
class NetworkRaceMachine
{
public:
    NetworkRaceMachine(const std::string& role, std::uint32_t own, std::uint32_t host)
        : m_folder(networkRaceFolder(::getpid(), role)), m_own(own), m_host(host)
    {
        std::filesystem::remove_all(m_folder);
        std::filesystem::create_directories(m_folder);
        ::setenv("KORLAN_HEADLESS", "1", 1);
        // The run's settings store, which the race run names again: bound to this machine's address.
        ::setenv("KORLAN_REGISTRY", (m_folder / "registry.txt").c_str(), 1);
        const bool bound = win32::registryWriteText(wsNetworkSettings::kKeyPath, wsNetworkSettings::kBindAddressValue,
                                                    netTest::dotted(own)) == win32::RegistryStatus::Ok;
        m_begun = bound && m_run.begin(m_folder.string(), kNetworkRaceCars);
        if (!m_begun)
            return;
        enBroker& broker = enBroker::instance();
        broker.setInt(enName("Network/Transport"), kNetworkRaceByAddress);
        broker.setStringText("Settings/Player1Name", role.c_str());
        manager().setActive(true);
    }

    ~NetworkRaceMachine()
    {
        if (m_begun)
            manager().setActive(false);
        m_run.end();
        std::error_code error;
        std::filesystem::current_path(std::filesystem::temp_directory_path(), error);
        std::filesystem::remove_all(m_folder, error);
    }

    bool ready() { return m_begun && manager().isActive() && manager().ownAddress() == m_own; }
    static gaNetworkManager& manager() { return gaNetworkManager::instance(); }

    void setState(std::int32_t state)
    {
        enBroker::instance().setInt(enName("Network/SyncState"), state);
        enBroker::instance().setInt(enName("Network/GameToken"), static_cast<std::int32_t>(m_host));
    }

    // The listed machine at the address, or null.
    gaNetworkPeer* listed(std::uint32_t address)
    {
        for (std::int32_t i = 0; i < manager().peerCount(); ++i)
        {
            if (manager().peer(i).address == static_cast<std::int32_t>(address))
                return &manager().peer(i);
        }
        return nullptr;
    }

    // Manager updates at the game's pace, as the frontend ticks it, until the condition holds.
    bool waitInMenus(const std::function<bool()>& condition)
    {
        const auto end = std::chrono::steady_clock::now() + networkRacePatience();
        while (std::chrono::steady_clock::now() < end)
        {
            manager().update();
            if (condition())
                return true;
            std::this_thread::sleep_for(kNetworkRaceStep);
        }
        return false;
    }

    // What the frontend root writes before a network race, then the stage's load.
    void launch(std::int32_t ownCar, bool writeTable)
    {
        m_ownCar = ownCar;
        m_steadyBefore = false;
        m_driver = gaTestDriver(ownCar);
        m_tyresSet = false;
        m_laneChosen = false;
        writeRaceSetup(kNetworkRaceCars);
        enBroker& broker = enBroker::instance();
        gaRaceData& race = gaRaceData::instance();
        for (int car = 0; car < kNetworkRaceCars; ++car)
        {
            race.setCarPlayerType(car, car == ownCar ? kNetworkRaceLocalPlayer : kNetworkRaceRemotePlayer);
            // The test driver alone writes the car's controller: no device does.
            broker.setInt(gaBrokerKey().make("Controller/DeviceMap/Player", car + 1), kNetworkRaceNoDevice);
        }
        if (writeTable)
        {
            broker.setInt(enName("Network/numPlayers"), kNetworkRaceCars);
            broker.setInt(enName("Network/Car0/IpAddress"), static_cast<std::int32_t>(m_host));
            broker.setInt(enName("Network/Car1/IpAddress"), static_cast<std::int32_t>(m_other));
        }
        race.setNumPlayers(1);
        race.setNumNetworkPlayers(kNetworkRaceCars - 1);
        broker.setInt(enName("Race/FinishingType"), kNetworkRaceAllFinish);
        broker.setBool(enName("Race/RecordReplay"), false);
        race.setNetworkBrowse(true);
        setState(kNetworkRaceSetUp);
        manager().sendSessionStateNow();
        // The first race's load was queued by the game's set-up.
        if (m_raced)
            enSceneManager::instance().loadScene(enName(KorlanRaceRun::kStage), true, true);
        m_raced = true;
        m_run.serveFiles();
    }

    void setOther(std::uint32_t other) { m_other = other; }

    // One game step at the game's pace, the test driver first.
    void step()
    {
        drive();
        m_run.step();
        m_next = std::max(m_next + kNetworkRaceStep, std::chrono::steady_clock::now() - kNetworkRaceStep);
        std::this_thread::sleep_until(m_next);
    }

    // One game step as fast as it goes.
    void stepUnpaced()
    {
        drive();
        m_run.step();
    }

    static bool racing() { return enBroker::instance().getInt(enName("Network/SyncState")) == kNetworkRaceRacing; }
    bool ownCarRacing() const
    {
        return enBroker::instance().getInt(gaBrokerKey().make("Race/Car", m_ownCar, "/RaceState")) ==
               kNetworkRaceCarRacing;
    }
    bool ownCarFinished() const { return gaRaceData::instance().getCarFinished(m_ownCar); }
    static bool raceOver()
    {
        enEntity* race = enEntityManager::instance().findEntity(enName("RaceFinish"));
        const auto* finish = race != nullptr ? dynamic_cast<const gaRaceFinishAI*>(race->getAI(0)) : nullptr;
        return finish != nullptr && finish->over();
    }

    static const gaVehicleOutputData* car(int index)
    {
        return gaVehicleOutputBroker::find(gaBrokerKey().make("Car", index));
    }

    // The first race, from the load to its end here and a short stay on it,
    // unless the other machine is found gone.
    NetworkRaceTrace race(const std::function<bool()>& otherGone)
    {
        NetworkRaceTrace trace;
        long shownDelays = 0;
        const int remote = kNetworkRaceCars - 1 - m_ownCar;
        int afterOver = 0;
        for (int count = 0; count < kNetworkRaceMostSteps && afterOver < kNetworkRaceResultsSteps; ++count)
        {
            if (otherGone())
                break;
            step();
            trace.racing = trace.racing || racing();
            trace.finished = trace.finished || ownCarFinished();
            trace.over = trace.over || raceOver();
            if (trace.over)
                ++afterOver;
            const gaVehicleOutputData* own = car(m_ownCar);
            const gaVehicleOutputData* other = car(remote);
            const std::optional<int> shown = shownSequence();
            if (!trace.racing || own == nullptr || other == nullptr)
                continue;
            trace.local.push_back({manager().sequence(), true, own->values.position});
            if (!trace.finished)
                trace.localBeforeFinish = trace.local.size();
            if (shown && !otherCarFinished(remote))
            {
                trace.remote.push_back({*shown, m_steadyBefore && steadyNow(), other->values.position});
                shownDelays += listed(m_other)->delay;
            }
            m_steadyBefore = steadyNow();
        }
        if (!trace.over)
            trace.failure = "the race never ended";
        // A figure, no verdict: how far behind its newest state the other car is shown.
        if (!trace.remote.empty())
            std::printf("the other car shown %.2f states (%.0f ms) behind its newest on average\n",
                        static_cast<double>(shownDelays) / static_cast<double>(trace.remote.size()),
                        std::chrono::duration<double, std::milli>(kNetworkRaceStep).count() *
                            static_cast<double>(shownDelays) / static_cast<double>(trace.remote.size()));
        return trace;
    }

    // Steps of the second race until the car states taken from the racing
    // machine at the address reach the count; false when they never do.
    bool raceUntilTaken(std::uint32_t address, int count, const std::function<bool()>& otherGone)
    {
        int taken = 0;
        for (int steps = 0; steps < kNetworkRaceMostSteps && !otherGone(); ++steps)
        {
            step();
            const gaNetworkPeer* peer = listed(address);
            if (peer != nullptr && racing() && ownCarRacing() && peer->syncState == kNetworkRaceRacing &&
                peer->timeout >= gaNetworkManager::kPeerSilence - 1 && ++taken >= count)
                return true;
        }
        return false;
    }

private:
    // After a step: the sequence number of the state the other machine's car
    // was shown from (the ring is not touched between its drive and here).
    std::optional<int> shownSequence()
    {
        gaNetworkPeer* peer = listed(m_other);
        if (peer == nullptr || peer->delay < 0 || peer->delay >= gaNetworkPeer::kRingSize)
            return std::nullopt;
        return peer->at(peer->delay).sequence;
    }

    // The last drive showed the other machine's car from a state as it came:
    // nothing was missing and no blend back from a guess was under way.
    bool steadyNow()
    {
        const gaNetworkPeer* peer = listed(m_other);
        return peer != nullptr && peer->missCount == 0 && peer->smoothingSteps == 0;
    }

    static bool otherCarFinished(int car)
    {
        return gaRaceData::instance().getCarFinished(car) ||
               enBroker::instance().getBool(gaBrokerKey().make("Network/Car", car, "/Finished"));
    }

    // Toward the road's middle ahead (the stage's race line), easing off above the top speed.
    void drive()
    {
        const gaVehicleOutputData* own = car(m_ownCar);
        const enMarkerList* line = enMarkerManager::instance().getList(enName("RaceLine"));
        if (own == nullptr || line == nullptr || line->getCount() < 2)
            return;
        if (!m_tyresSet)
            m_tyresSet = m_driver.setTyreType(gaTestDriver::kDefaultTyreType);
        const geF3v position = own->values.position;
        if (!m_laneChosen)
        {
            // On the grid, where the road runs straight along z about x = 0.
            m_lane = std::clamp(position.x, -kNetworkRaceWidestLane, kNetworkRaceWidestLane);
            m_laneChosen = true;
        }
        // Before the line and beyond it the road runs straight on from its ends.
        const float aheadZ = position.z + kNetworkRaceLookAhead;
        const geF3v first = line->get(0).getPosition();
        geF3v target = aheadZ < first.z ? first : line->get(line->getCount() - 1).getPosition();
        target.z = aheadZ;
        for (int k = 0; k + 1 < line->getCount(); ++k)
        {
            const geF3v a = line->get(k).getPosition();
            const geF3v b = line->get(k + 1).getPosition();
            if (aheadZ < a.z || aheadZ > b.z)
                continue;
            target = a + (b - a) * ((aheadZ - a.z) / (b.z - a.z));
            break;
        }
        target.x += m_lane;
        const geF3v toTarget = target - position;
        const geF3v side = own->values.transform.row(0);
        const geF3v forward = own->values.transform.row(2);
        const float angle = std::atan2(toTarget.x * side.x + toTarget.z * side.z,
                                       toTarget.x * forward.x + toTarget.z * forward.z);
        const float steering = std::clamp(kNetworkRaceSteerGain * angle, -1.0f, 1.0f);
        const bool fast = own->values.forwardSpeed > kNetworkRaceTopSpeed;
        m_driver.update(fast ? 0.0f : 1.0f, 0.0f, steering);
    }

    KorlanRaceRun m_run;
    std::filesystem::path m_folder;
    std::uint32_t m_own = 0;
    std::uint32_t m_host = 0;
    std::uint32_t m_other = 0;
    bool m_begun = false;
    bool m_raced = false;
    std::int32_t m_ownCar = 0;
    gaTestDriver m_driver{0};
    bool m_tyresSet = false;
    bool m_laneChosen = false;
    float m_lane = 0.0f;
    bool m_steadyBefore = false;
    std::chrono::steady_clock::time_point m_next = std::chrono::steady_clock::now();
};

void networkRaceWriteReport(const NetworkRaceTrace& trace)
{
    const char* path = std::getenv(kNetworkRaceReportVariable);
    if (path == nullptr)
        return;
    const std::string temporary = std::string(path) + ".part";
    {
        std::ofstream out(temporary);
        out << trace.write();
    }
    std::filesystem::rename(temporary, path);
}

// The second run of this program: the joining machine. It reports what it
// saw of the first race, then races again until the host kills it.
[[noreturn]] void runNetworkRaceGuest(std::uint32_t host, std::uint32_t guest)
{
    NetworkRaceTrace trace;
    const auto fail = [&](const char* why) {
        trace.failure = why;
        networkRaceWriteReport(trace);
        std::_Exit(1);
    };
    NetworkRaceMachine side("guest", guest, host);
    if (!side.ready())
        fail("the guest's game or port did not start");
    side.setOther(host);
    side.setState(kNetworkRaceJoining);
    NetworkRaceMachine::manager().setHostSlot(0, static_cast<std::int32_t>(host));
    enBroker::instance().setBool(enName("FrontEnd/Network/Browse"), true);
    if (!side.waitInMenus([&] { return side.listed(host) != nullptr; }))
        fail("the host never answered");
    // Waiting for the host to start, as the network screens wait; its table gives this machine its car.
    side.setState(kNetworkRaceWaiting);
    if (!side.waitInMenus([&] {
            const gaNetworkPeer* peer = side.listed(host);
            return peer->syncState == kNetworkRaceSetUp && NetworkRaceMachine::manager().localCar() == 1;
        }))
        fail("no car from the host's table");
    side.launch(1, false);
    trace = side.race([] { return false; });
    networkRaceWriteReport(trace);
    if (!trace.failure.empty())
        std::_Exit(1);
    // The next race, begun alike; the host ends this run while it goes.
    NetworkRaceMachine::manager().resetFinishState();
    side.launch(1, false);
    const auto end = std::chrono::steady_clock::now() + 2 * networkRacePatience();
    while (std::chrono::steady_clock::now() < end)
        side.step();
    std::_Exit(1);
}

pid_t networkRaceStartGuest(std::uint32_t host, std::uint32_t guest, const std::filesystem::path& report)
{
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    const std::string filter =
        std::string("--gtest_filter=") + kNetworkRaceSuite + ".*";
    std::vector<std::string> variables;
    for (char** entry = environ; *entry != nullptr; ++entry)
        variables.emplace_back(*entry);
    variables.push_back(std::string(kNetworkRaceGuestVariable) + "=" + std::to_string(guest));
    variables.push_back(std::string(kNetworkRaceHostVariable) + "=" + std::to_string(host));
    variables.push_back(std::string(kNetworkRaceReportVariable) + "=" + report.string());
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

std::string networkRaceReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}
} // namespace

class KorlanNetworkRaceTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        const std::uint32_t guest = networkRaceAddressFrom(kNetworkRaceGuestVariable);
        if (guest != 0)
            runNetworkRaceGuest(networkRaceAddressFrom(kNetworkRaceHostVariable), guest);
        const std::uint32_t host = netTest::ownLoopback(0);
        const std::filesystem::path report =
            std::filesystem::temp_directory_path() / ("korlan-network-race-" + std::to_string(::getpid()) + ".report");
        std::filesystem::remove(report);
        pid_t child = -1;
        runHost(host, netTest::ownLoopback(1), report, child);
        // A killed guest leaves its folder behind.
        std::error_code error;
        if (child > 0)
            std::filesystem::remove_all(networkRaceFolder(child, "guest"), error);
        if (std::filesystem::exists(report))
            guestTrace = NetworkRaceTrace::read(networkRaceReadFile(report));
        else
            guestTrace.failure = "the guest wrote no report";
        std::filesystem::remove(report);
    }

    static void runHost(std::uint32_t host, std::uint32_t guest, const std::filesystem::path& report, pid_t& child)
    {
        NetworkRaceMachine side("host", host, host);
        if (!side.ready())
        {
            hostTrace.failure = "the host's game or port did not start";
            return;
        }
        side.setOther(guest);
        side.setState(kNetworkRaceHosting);
        enBroker::instance().setBool(enName("FrontEnd/Network/Browse"), true);
        child = networkRaceStartGuest(host, guest, report);
        if (child <= 0)
        {
            hostTrace.failure = "the guest's run could not be started";
            return;
        }
        bool alive = true;
        bool killed = false;
        const auto guestGone = [&] {
            alive = alive && ::waitpid(child, nullptr, WNOHANG) != child;
            return !alive;
        };
        const auto killGuest = [&] {
            if (!guestGone())
            {
                ::kill(child, SIGKILL);
                ::waitpid(child, nullptr, 0);
                alive = false;
                killed = true;
            }
        };
        raceAgainstGuest(side, guest, guestGone, killGuest);
        if (!alive && !killed && hostTrace.failure.empty())
            hostTrace.failure = "the guest's run ended early (its output is above)";
        killGuest();
    }

    static void raceAgainstGuest(NetworkRaceMachine& side, std::uint32_t guest, const std::function<bool()>& guestGone,
                                 const std::function<void()>& killGuest)
    {
        // Each lists the other; then this machine's table: car 0 its own, car 1 the guest's.
        const bool joined = side.waitInMenus([&] {
            const gaNetworkPeer* peer = side.listed(guest);
            return guestGone() || (peer != nullptr && peer->syncState == kNetworkRaceWaiting);
        });
        if (!joined || guestGone())
        {
            hostTrace.failure = "the guest never joined";
            return;
        }
        side.launch(0, true);
        hostTrace = side.race(guestGone);
        if (!hostTrace.failure.empty())
            return;

        // The next race, begun alike; the guest is killed once its car races.
        NetworkRaceMachine::manager().resetFinishState();
        side.launch(0, true);
        if (!side.raceUntilTaken(guest, kNetworkRaceTakenBeforeKill, guestGone))
            return;
        silence.killedWhileRacing = true;
        killGuest();
        watchSilence(side, guest);
    }

    // What was sent before the kill may still be on its way: counted from the last car state taken.
    static void watchSilence(NetworkRaceMachine& side, std::uint32_t guest)
    {
        int index = -1;
        for (std::int32_t i = 0; i < NetworkRaceMachine::manager().peerCount(); ++i)
            if (NetworkRaceMachine::manager().peer(i).address == static_cast<std::int32_t>(guest))
                index = i;
        if (index < 0)
            return;
        // The test reads the messages as the stage's chat console reads them:
        // the console, which would take each first, goes.
        if (enEntity* console = enEntityManager::instance().findEntity(enName("ChatConsole")))
            console->kill();
        int sinceLast = 0;
        bool dropped = false;
        NetworkRaceMachine::manager().peer(index).messageFlag = false;
        for (int update = 0; update < 2 * gaNetworkManager::kPeerSilence && !dropped; ++update)
        {
            side.stepUnpaced();
            gaNetworkPeer& peer = NetworkRaceMachine::manager().peer(index);
            ++sinceLast;
            if (peer.timeout >= gaNetworkManager::kPeerSilence - 1)
                sinceLast = 0;
            if (!peer.messageFlag)
                continue;
            // Read as the chat console reads it.
            peer.messageFlag = false;
            silence.messages.emplace_back(peer.message, sinceLast);
            dropped = peer.dropped();
        }
        enBroker& broker = enBroker::instance();
        silence.networkPlayers = broker.getInt(enName("Race/NumNetworkPlayers"));
        silence.guestCarType = broker.getInt(enName("Race/Car1/PlayerType"));
    }

    void SetUp() override
    {
        ASSERT_TRUE(hostTrace.failure.empty()) << hostTrace.failure;
        ASSERT_TRUE(guestTrace.failure.empty()) << guestTrace.failure;
    }

    static NetworkRaceTrace hostTrace;
    static NetworkRaceTrace guestTrace;
    static NetworkRaceSilence silence;
};

NetworkRaceTrace KorlanNetworkRaceTest::hostTrace;
NetworkRaceTrace KorlanNetworkRaceTest::guestTrace;
NetworkRaceSilence KorlanNetworkRaceTest::silence;

TEST_F(KorlanNetworkRaceTest, BothMachinesRaceThroughTheNetworkStart)
{
    EXPECT_TRUE(hostTrace.racing) << "the host never reached racing";
    EXPECT_TRUE(guestTrace.racing) << "the guest never reached racing";
}

TEST_F(KorlanNetworkRaceTest, EachCarMovesOnTheOtherMachineAlongItsPath)
{
    for (const auto& [shown, driven, drivenBeforeFinish, what] :
         {std::tuple{&hostTrace.remote, &guestTrace.local, guestTrace.localBeforeFinish, "the guest's car on the host"},
          std::tuple{&guestTrace.remote, &hostTrace.local, hostTrace.localBeforeFinish, "the host's car on the guest"}})
    {
        SCOPED_TRACE(what);
        ASSERT_GE(drivenBeforeFinish, 2u);
        ASSERT_LE(drivenBeforeFinish, driven->size());
        const geF3v start = driven->front().position;
        const geF3v end = (*driven)[drivenBeforeFinish - 1].position;
        EXPECT_GT((end - start).length(), 300.0f) << "the car drove the stage";
        std::size_t compared = 0;
        EXPECT_LT(networkRaceWorstFollow(*shown, *driven, compared), kNetworkRaceFollowTolerance);
        EXPECT_GT(compared, drivenBeforeFinish / 2) << "most of the drive was shown";
    }
}

TEST_F(KorlanNetworkRaceTest, BothCarsFinishAndTheRaceEndsOnBoth)
{
    EXPECT_TRUE(hostTrace.finished);
    EXPECT_TRUE(guestTrace.finished);
    EXPECT_TRUE(hostTrace.over) << "the race did not end on the host";
    EXPECT_TRUE(guestTrace.over) << "the race did not end on the guest";
}

TEST_F(KorlanNetworkRaceTest, AGuestKilledMidRaceIsWarnedAboutTwiceAndDropped)
{
    ASSERT_TRUE(silence.killedWhileRacing) << "the second race never had the guest racing";
    const auto at = [&](const char* text) {
        std::vector<int> counts;
        for (const auto& [message, count] : silence.messages)
            if (message == text)
                counts.push_back(count);
        return counts;
    };
    const auto near = [](const std::vector<int>& counts, int expected) {
        return std::any_of(counts.begin(), counts.end(), [&](int c) { return std::abs(c - expected) <= 1; });
    };
    EXPECT_TRUE(near(at("has connection problems"), 210));
    EXPECT_TRUE(near(at("has continuing connection problems"), 510));
    const std::vector<int> dropped = at("has been disconnected and has left the game");
    ASSERT_EQ(dropped.size(), 1u);
    EXPECT_NEAR(dropped.front(), 659, 1);
    EXPECT_EQ(silence.networkPlayers, 0);
    EXPECT_EQ(silence.guestCarType, kNetworkRaceDroppedPlayer);
}
