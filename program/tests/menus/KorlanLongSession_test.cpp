// A long session played headless by keys, as a player plays it. The race
// select walked over every stage of the race table: each stage chosen by its
// row and entry, its name carried to the quick race, its own scene raced a
// few steps. And laps of one script (a quick race, its replay, the network
// screens) for more than half an hour of game time: at each return to the
// main menu the game steps the screen change took and what the process holds
// (heap, resident memory, threads, descriptors, live entities, interned
// names, broker entries), so that nothing a lap leaves behind adds up. The
// figures are printed; the verdicts count steps and objects, never time.

#include "core/broker/enBroker.h"
#include "core/text/enNameManager.h"
#include "framework/entities/enEntity.h"
#include "framework/entities/enEntityManager.h"
#include "media/sound/wsDsMusic.h"
#include "media/sound/wsDsSoundManager.h"
#include "physics/vehicledata/gaVehicleOutputBroker.h"
#include "physics/vehicledata/gaVehicleOutputData.h"
#include "platform/dinput/diTypes.h"
#include "demo/stages/KorlanStageTable.h"
#include "program/tests/menus/KorlanFrontendRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include <malloc.h>
#include <unistd.h>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KORLAN_SESSION_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define KORLAN_SESSION_ASAN 1
#endif
#ifdef KORLAN_SESSION_ASAN
#include <sanitizer/allocator_interface.h>
#endif

namespace
{
namespace fs = std::filesystem;

constexpr const char* kTitleScene = "FrontendScreens/Title";
constexpr const char* kMainMenuScene = "FrontendScreens/ShortDemo/MainMenu";
constexpr const char* kQuickRaceScene = "FrontendScreens/QuickRace";
constexpr const char* kRaceSelectScene = "FrontendScreens/ShortDemo/RaceSelect";
constexpr const char* kLoadingScene = "FrontendScreens/Loading";
constexpr const char* kHudScene = "Hud/Hud0";
constexpr const char* kFrontendScene = "Frontend";
constexpr const char* kRetryScene = "FrontendScreens/RaceRetry";
constexpr const char* kMultiplayerScene = "FrontendScreens/MultiplayerSelect";
constexpr const char* kNetworkGamesScene = "FrontendScreens/NetworkGames";

// Step budgets: far above what each part takes, so a stuck script fails, not hangs.
constexpr std::int32_t kSceneSteps = 90;
constexpr std::int32_t kVideoSteps = 300;
constexpr std::int32_t kCountdownSteps = 400;
constexpr std::int32_t kControlPresses = 12;
constexpr std::int32_t kSettleSteps = 2;
constexpr std::int32_t kPauseMenuSteps = 10;
constexpr std::int32_t kTitlePrompt = 4;

// The controls of the screens the script uses (their button ids).
constexpr std::int32_t kMainQuickRace = 1;
constexpr std::int32_t kMainMultiplayer = 2;
constexpr std::int32_t kNetworkGame = 1;
constexpr std::int32_t kQuickRaceStart = 1;
constexpr std::int32_t kQuickRaceTrack = 3;
constexpr std::int32_t kRowChooser = 1;
constexpr std::int32_t kRaceChooser = 2;
constexpr std::int32_t kRetryReplay = 2;

// Race numbers: cup c's races are 10 + 3c to 12 + 3c, and race r runs the
// stage of row r modulo 10 of the stage table: races 10 to 19 are the ten
// stages once each.
constexpr std::int32_t kFirstCupRace = 10;
constexpr std::int32_t kRacesPerCup = 3;
constexpr std::int32_t kStages = 10;
constexpr std::int32_t kStageWalkRaceSteps = 30;
constexpr float kLeastDriven = 1.0f; // m: a car that raced has left its place on the grid

// The lap: a race of this many steps after its countdown, its replay, the
// network game browser held open, back to the main menu after each.
constexpr std::int32_t kLapRaceSteps = 2700;       // 90 s
constexpr std::int32_t kLapReplaySteps = 4000;     // the replay runs to its end well within this
constexpr std::int32_t kLapNetworkSteps = 900;     // 30 s in the browser
constexpr std::int32_t kLaps = 9;
constexpr std::int32_t kStepsPerGameMinute = 30 * 60;
constexpr std::int32_t kLeastGameMinutes = 30;
// A screen change may take a step or two more, never a growing number.
constexpr std::int32_t kChangeStepMargin = 2;
// Heap held from one lap to the next beyond this is growth: caches of the
// first lap are full by the second, so later laps hold the same.
constexpr long kHeapMarginBytes = 2L * 1024 * 1024;

enBroker& sessionBroker()
{
    return enBroker::instance();
}

std::int32_t sessionInt(const char* path)
{
    return sessionBroker().getInt(enName(path));
}

std::string sessionText(const char* path)
{
    const char* text = sessionBroker().getStringText(path).getText();
    return text != nullptr ? text : "";
}

// What the process holds at one moment.
struct SessionHoldings
{
    long heapBytes = 0; // live heap: the sanitizer's count, else malloc's
    long residentKb = 0;
    int threads = 0;
    int descriptors = 0;
    int entities = 0;
    int names = 0;
    int brokerEntries = 0;
};

long liveHeapBytes()
{
#ifdef KORLAN_SESSION_ASAN
    return static_cast<long>(__sanitizer_get_current_allocated_bytes());
#else
    return static_cast<long>(mallinfo2().uordblks);
#endif
}

long statusField(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string prefix = std::string(field) + ":";
    while (std::getline(status, line))
        if (line.rfind(prefix, 0) == 0)
            return std::stol(line.substr(prefix.size()));
    return -1;
}

int openDescriptors()
{
    int count = 0;
    std::error_code error;
    for (fs::directory_iterator it("/proc/self/fd", error), end; !error && it != end; it.increment(error))
        ++count;
    return count;
}

int liveEntities()
{
    int count = 0;
    enEntityManager& entities = enEntityManager::instance();
    for (int priority = enEntity::kHighestPriority; priority >= enEntity::kLowestPriority; --priority)
    {
        const enEntityLink& head = entities.getTickList(priority);
        for (enEntityLink* link = head.getNext(); link != &head; link = link->getNext())
            count += link->getOwner()->isKilled() ? 0 : 1;
    }
    return count;
}

// A new menu track is decoded on the music's own worker for as long as the
// machine takes, not for a number of steps: the worker is waited for, so a
// count of threads holds those that stay, whatever the speed.
void meetMusicStarter()
{
    if (wsDsMusic* music = wsDsSoundManager::instance().music())
        music->joinStarter();
}

SessionHoldings holdings()
{
    SessionHoldings now;
    now.heapBytes = liveHeapBytes();
    now.residentKb = statusField("VmRSS");
    now.threads = static_cast<int>(statusField("Threads"));
    now.descriptors = openDescriptors();
    now.entities = liveEntities();
    now.names = enNameManager::instance().getCount();
    now.brokerEntries = sessionBroker().getEntryCount();
    return now;
}

// One return to the main menu.
struct MenuReturn
{
    int lap = 0;
    std::string from;
    std::int32_t changeSteps = 0; // from the key that left the screen to the main menu's load
    std::int32_t sessionSteps = 0;
    long changeMicroseconds = 0; // for the report only
    SessionHoldings held;
};

// One stage of the race select walk.
struct StageRun
{
    std::int32_t race = 0;
    std::string shownName; // the race select's name of the highlighted race
    std::string quickRaceName;
    std::string raceName;  // the scene the race set-up names
    bool sceneLoaded = false;
    bool raced = false;
};

// The script's keys and waits over a run; a failed step is kept as a line.
class SessionPlayer
{
public:
    explicit SessionPlayer(KorlanFrontendRun& run) : m_run(run) {}

    std::vector<std::string> failures;

    bool check(bool held, const std::string& what)
    {
        if (!held)
            failures.push_back(what);
        return held;
    }

    // The scene's next load since the last one found, within the steps.
    bool waitForScene(const char* scene, std::int32_t most = kSceneSteps)
    {
        const auto found = [&] {
            return m_run.takeLoad(m_seen, scene);
        };
        const bool loaded = found() || m_run.stepUntil(found, most);
        return check(loaded, std::string("\"") + scene + "\" did not load (requested: \"" +
                                 KorlanFrontendRun::requestedScene() + "\")");
    }

    // Up or down until the control is the active one.
    bool focus(std::int32_t control, int key)
    {
        for (std::int32_t k = 0; k < kControlPresses && sessionInt("UI/Active") != control; ++k)
            m_run.press(key);
        return check(sessionInt("UI/Active") == control,
                     "control " + std::to_string(control) + " never active (" + std::to_string(sessionInt("UI/Active")) +
                         ")");
    }

    // Left or right until the value reads wanted; a move waits for the grid
    // button's slide, so each press is given steps to take.
    bool moveTo(const char* path, std::int32_t wanted)
    {
        for (std::int32_t k = 0; k < 4 * kControlPresses && sessionInt(path) != wanted; ++k)
        {
            m_run.press(sessionInt(path) < wanted ? diKey::Right : diKey::Left);
            m_run.steps(kSettleSteps);
        }
        return check(sessionInt(path) == wanted,
                     std::string(path) + " was " + std::to_string(sessionInt(path)) + ", wanted " + std::to_string(wanted));
    }

    bool toMainMenu()
    {
        if (!waitForScene(kTitleScene))
            return false;
        const bool prompt =
            m_run.stepUntil([] { return sessionInt("Frontend/TitleMode") == kTitlePrompt; }, kVideoSteps);
        check(prompt, "the title's prompt never showed");
        m_run.steps(kSettleSteps);
        m_run.press(diKey::Return);
        return waitForScene(kMainMenuScene) && settle();
    }

    bool settle()
    {
        m_run.steps(kSettleSteps);
        return true;
    }

    // Main menu to the quick race's race select, the race chosen there by its
    // row and entry, back on the quick race.
    bool chooseRace(std::int32_t race, StageRun* seen)
    {
        const std::int32_t row = (race - kFirstCupRace) / kRacesPerCup;
        const std::int32_t entry = (race - kFirstCupRace) % kRacesPerCup;
        if (!focus(kMainQuickRace, diKey::Up))
            return false;
        m_run.press(diKey::Return);
        if (!waitForScene(kQuickRaceScene) || !settle() || !focus(kQuickRaceTrack, diKey::Down))
            return false;
        m_run.press(diKey::Return);
        if (!waitForScene(kRaceSelectScene) || !settle())
            return false;
        if (!focus(kRowChooser, diKey::Up) || !moveTo("UI/XYButton/YValue", row) || !focus(kRaceChooser, diKey::Down) ||
            !moveTo("UI/XYButton/XValue", entry))
            return false;
        if (seen != nullptr)
            seen->shownName = sessionText("Frontend/RaceSelect/RaceName");
        m_run.press(diKey::Return);
        if (!waitForScene(kQuickRaceScene) || !settle())
            return false;
        if (seen != nullptr)
            seen->quickRaceName = sessionText("Frontend/QuickRace/CurrentRaceString");
        return check(sessionInt("Frontend/QuickRace/Track") == race,
                     "the quick race's track was " + std::to_string(sessionInt("Frontend/QuickRace/Track")) +
                         ", wanted " + std::to_string(race));
    }

    // Start on the quick race: the loading screen, the stage, its HUD, and
    // the countdown over; true once car 0 races.
    bool startRace(const std::string& stage, StageRun* seen)
    {
        if (!focus(kQuickRaceStart, diKey::Up))
            return false;
        const std::size_t before = m_run.loads().size();
        m_run.press(diKey::Return);
        if (seen != nullptr)
            seen->raceName = sessionText("Race/RaceName");
        if (!waitForScene(kLoadingScene) || !waitForScene(stage.c_str()))
            return false;
        if (seen != nullptr)
            seen->sceneLoaded = m_run.loadedSince(before, stage.c_str());
        return waitForScene(kHudScene) && awaitRacing();
    }

    bool awaitRacing()
    {
        const auto racing = [] { return sessionInt("Race/Car0/RaceState") == 0; };
        // The countdown holds the car in another state first.
        const bool held = !racing() || m_run.stepUntil([&] { return !racing(); }, kSceneSteps);
        return check(held && m_run.stepUntil(racing, kCountdownSteps), "the countdown never ended");
    }

    // Accelerating for the steps; whether car 0 drove off its place.
    bool race(std::int32_t steps)
    {
        const geF3v before = carZeroAt();
        m_run.setKey(diKey::A, true);
        m_run.steps(steps);
        m_run.setKey(diKey::A, false);
        m_run.step();
        const geF3v after = carZeroAt();
        const float moved = std::hypot(after.x - before.x, after.z - before.z);
        return check(moved > kLeastDriven, "car 0 drove " + std::to_string(moved) + " m");
    }

    static geF3v carZeroAt()
    {
        const gaVehicleOutputData* out = gaVehicleOutputBroker::find(enName("Car0"));
        return out != nullptr ? out->values.position : geF3v(0.0f, 0.0f, 0.0f);
    }

    // The pause menu's quit: the frontend again, on the retry screen.
    bool quitRace()
    {
        m_run.press(diKey::Escape);
        m_run.steps(kPauseMenuSteps);
        m_run.press(diKey::Down);
        m_run.press(diKey::Return);
        return waitForScene(kFrontendScene) && waitForScene(kRetryScene) && settle();
    }

    // The retry screen's replay, watched to its end or left by the pause menu.
    bool watchReplay()
    {
        if (!focus(kRetryReplay, diKey::Down))
            return false;
        m_run.press(diKey::Return);
        if (!waitForScene(kLoadingScene) || !waitForScene(kHudScene, 2 * kSceneSteps))
            return false;
        const std::size_t before = m_run.loads().size();
        const bool over =
            m_run.stepUntil([&] { return m_run.loadedSince(before, kFrontendScene); }, kLapReplaySteps);
        if (!over)
            return quitRace();
        return waitForScene(kFrontendScene) && waitForScene(kRetryScene) && settle();
    }

    // Escape from the screen until the main menu shows; the return recorded.
    bool backToMainMenu(int lap, const std::string& from, std::vector<MenuReturn>& returns)
    {
        const std::int32_t leftOn = m_run.stepCount();
        const auto began = std::chrono::steady_clock::now();
        for (std::int32_t k = 0; k < kControlPresses; ++k)
        {
            const std::size_t before = m_run.loads().size();
            m_run.press(diKey::Escape);
            const bool changed = m_run.stepUntil([&] { return m_run.loads().size() > before; }, kSceneSteps);
            if (!check(changed, "Escape on " + from + " changed no screen"))
                return false;
            if (m_run.loadedSince(before, kMainMenuScene))
                break;
        }
        if (!waitForScene(kMainMenuScene, 0))
            return false;
        MenuReturn back;
        back.lap = lap;
        back.from = from;
        back.changeSteps = m_run.loads()[m_seen - 1].step - leftOn;
        back.sessionSteps = m_run.stepCount();
        back.changeMicroseconds = static_cast<long>(
            std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - began).count());
        settle();
        meetMusicStarter();
        back.held = holdings();
        returns.push_back(back);
        return true;
    }

    // The network game browser from the main menu, held open, and back.
    bool visitNetworkScreens(std::int32_t steps)
    {
        if (!focus(kMainMultiplayer, diKey::Down))
            return false;
        m_run.press(diKey::Return);
        if (!waitForScene(kMultiplayerScene) || !settle() || !focus(kNetworkGame, diKey::Up))
            return false;
        m_run.press(diKey::Return);
        if (!waitForScene(kNetworkGamesScene, 2 * kSceneSteps))
            return false;
        m_run.steps(steps);
        return true;
    }

private:
    KorlanFrontendRun& m_run;
    std::size_t m_seen = 0;
};

std::string sessionLines(const std::vector<std::string>& lines)
{
    std::string joined;
    for (const std::string& line : lines)
        joined += "\n  " + line;
    return joined;
}

// ---- the race select walk over every stage ----

struct StageWalkOutcome
{
    bool exitedCleanly = false;
    std::vector<std::string> failures;
    std::vector<StageRun> stages;
};

std::string stageWalkBody(KorlanFrontendRun& run)
{
    SessionPlayer player(run);
    std::vector<StageRun> stages;
    if (player.toMainMenu())
    {
        for (std::int32_t stage = 0; stage < kStages; ++stage)
        {
            StageRun seen;
            seen.race = kFirstCupRace + stage;
            const std::string scene = korlanStageOfRace(seen.race).scene;
            const bool ok = player.chooseRace(seen.race, &seen) && player.startRace(scene, &seen);
            seen.raced = ok && player.race(kStageWalkRaceSteps);
            stages.push_back(seen);
            std::vector<MenuReturn> ignored;
            if (!ok || !player.quitRace() || !player.backToMainMenu(0, "the retry", ignored))
                break;
        }
    }
    std::ostringstream out;
    for (const std::string& failure : player.failures)
        out << "F\t" << failure << "\n";
    for (const StageRun& stage : stages)
        out << "S\t" << stage.race << "\t" << stage.shownName << "\t" << stage.quickRaceName << "\t" << stage.raceName
            << "\t" << stage.sceneLoaded << "\t" << stage.raced << "\n";
    return out.str();
}

std::vector<std::string> tabbed(const std::string& line)
{
    std::vector<std::string> fields;
    std::istringstream in(line);
    std::string field;
    while (std::getline(in, field, '\t'))
        fields.push_back(field);
    return fields;
}

// Each tab-separated line the child wrote: failures ("F") into the list, every
// other record handed to the reader.
template <class Reader>
void readChildLines(const std::string& text, std::vector<std::string>& failures, Reader read)
{
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line))
    {
        const std::vector<std::string> f = tabbed(line);
        if (f.size() == 2 && f[0] == "F")
            failures.push_back(f[1]);
        else
            read(f);
    }
}

StageWalkOutcome readStageWalk(const KorlanFrontendRun::ChildResult& child)
{
    StageWalkOutcome outcome;
    outcome.exitedCleanly = child.exitedCleanly;
    readChildLines(child.text, outcome.failures, [&](const std::vector<std::string>& f) {
        if (f.size() == 7 && f[0] == "S")
            outcome.stages.push_back({std::stoi(f[1]), f[2], f[3], f[4], f[5] == "1", f[6] == "1"});
    });
    return outcome;
}

fs::path sessionFolder(const char* name)
{
    return fs::temp_directory_path() / ("korlan-long-session-" + std::to_string(::getpid())) / name;
}

TEST(KorlanStageWalkTest, EveryStageOfTheRaceTableIsChosenByKeysAndRacesUnderItsOwnName)
{
    const StageWalkOutcome walk =
        readStageWalk(KorlanFrontendRun::runInChild(sessionFolder("stages").string(), stageWalkBody));
    EXPECT_TRUE(walk.exitedCleanly) << "the walk's process failed";
    EXPECT_TRUE(walk.failures.empty()) << sessionLines(walk.failures);
    ASSERT_EQ(walk.stages.size(), static_cast<std::size_t>(kStages));
    std::vector<std::string> scenes;
    for (const StageRun& stage : walk.stages)
    {
        SCOPED_TRACE("race " + std::to_string(stage.race));
        const std::string scene = korlanStageOfRace(stage.race).scene;
        EXPECT_FALSE(stage.shownName.empty());
        EXPECT_EQ(stage.quickRaceName, stage.shownName) << "the quick race names another race than the row chose";
        EXPECT_EQ(stage.raceName, scene);
        EXPECT_TRUE(stage.sceneLoaded) << scene << " did not load";
        EXPECT_TRUE(stage.raced) << "car 0 did not race on " << scene;
        scenes.push_back(scene);
    }
    std::sort(scenes.begin(), scenes.end());
    EXPECT_EQ(std::unique(scenes.begin(), scenes.end()), scenes.end()) << "a stage was reached twice, so one never";
}

// A stage file cut in half, chosen on the race select: the race never runs,
// so no results of it; the main menu comes back and names the stage and why.
std::string cutStageBody(KorlanFrontendRun& run)
{
    SessionPlayer player(run);
    const std::string scene = korlanStageOfRace(kFirstCupRace).scene;
    const fs::path file = fs::path("DataScene") / (scene + ".xml");
    std::error_code error;
    const auto size = fs::file_size(file, error);
    player.check(!error && size > 2, "no stage file " + file.string());
    if (!error)
        fs::resize_file(file, size / 2, error);
    std::ostringstream out;
    const bool chosen = player.toMainMenu() && player.chooseRace(kFirstCupRace, nullptr) &&
                        player.focus(kQuickRaceStart, diKey::Up);
    if (chosen)
    {
        const std::size_t before = run.loads().size();
        run.press(diKey::Return);
        player.waitForScene(kLoadingScene);
        const bool back = run.stepUntil([&] { return run.loadedSince(before, kMainMenuScene); }, 4 * kSceneSteps);
        player.check(back, "the main menu did not come back");
        run.steps(kSettleSteps);
        for (std::size_t k = before; k < run.loads().size(); ++k)
            out << "L\t" << run.loads()[k].scene << "\n";
        out << "N\t" << sessionText("Frontend/Notice") << "\t" << sessionText("Frontend/NoticeReason") << "\n";
    }
    for (const std::string& failure : player.failures)
        out << "F\t" << failure << "\n";
    return out.str();
}

TEST(KorlanStageWalkTest, AStageCutInHalfSaysSoOnTheMainMenuAndShowsNoResults)
{
    const KorlanFrontendRun::ChildResult child =
        KorlanFrontendRun::runInChild(sessionFolder("cut").string(), cutStageBody);
    EXPECT_TRUE(child.exitedCleanly) << "the run's process failed";
    std::vector<std::string> failures, loads;
    std::string notice, reason;
    std::istringstream lines(child.text);
    std::string line;
    while (std::getline(lines, line))
    {
        const std::vector<std::string> f = tabbed(line);
        if (f.size() == 2 && f[0] == "F")
            failures.push_back(f[1]);
        else if (f.size() == 2 && f[0] == "L")
            loads.push_back(f[1]);
        else if (f.size() >= 2 && f[0] == "N")
        {
            notice = f[1];
            reason = f.size() > 2 ? f[2] : "";
        }
    }
    EXPECT_TRUE(failures.empty()) << sessionLines(failures);
    const std::string scene = korlanStageOfRace(kFirstCupRace).scene;
    for (const std::string& load : loads)
    {
        EXPECT_NE(load, "FrontendScreens/RaceResults") << "the race that never ran has results";
        EXPECT_NE(load, kHudScene) << "the race's HUD loaded";
    }
    std::string upper = scene;
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_NE(notice.find("CANNOT LOAD"), std::string::npos) << notice;
    EXPECT_NE(notice.find(upper), std::string::npos) << notice;
    EXPECT_FALSE(reason.empty()) << "the main menu does not say why";
    std::error_code error;
    fs::remove_all(sessionFolder("cut").parent_path(), error);
}

// ---- the long session ----

struct SoakOutcome
{
    bool exitedCleanly = false;
    std::vector<std::string> failures;
    std::vector<MenuReturn> returns;
};

std::string soakBody(KorlanFrontendRun& run)
{
    SessionPlayer player(run);
    std::vector<MenuReturn> returns;
    const std::string scene = korlanStageOfRace(kFirstCupRace).scene;
    bool going = player.toMainMenu();
    for (int lap = 1; going && lap <= kLaps; ++lap)
    {
        going = player.chooseRace(kFirstCupRace, nullptr) && player.startRace(scene, nullptr) &&
                player.race(kLapRaceSteps) && player.quitRace() && player.watchReplay() &&
                player.backToMainMenu(lap, "the retry", returns) && player.visitNetworkScreens(kLapNetworkSteps) &&
                player.backToMainMenu(lap, "the network games", returns);
    }
    std::ostringstream out;
    for (const std::string& failure : player.failures)
        out << "F\t" << failure << "\n";
    for (const MenuReturn& back : returns)
    {
        const SessionHoldings& h = back.held;
        out << "R\t" << back.lap << "\t" << back.from << "\t" << back.changeSteps << "\t" << back.sessionSteps << "\t"
            << back.changeMicroseconds << "\t" << h.heapBytes << "\t" << h.residentKb << "\t" << h.threads << "\t"
            << h.descriptors << "\t" << h.entities << "\t" << h.names << "\t" << h.brokerEntries << "\n";
    }
    return out.str();
}

SoakOutcome readSoak(const KorlanFrontendRun::ChildResult& child)
{
    SoakOutcome outcome;
    outcome.exitedCleanly = child.exitedCleanly;
    readChildLines(child.text, outcome.failures, [&](const std::vector<std::string>& f) {
        if (f.size() == 13 && f[0] == "R")
        {
            MenuReturn back;
            back.lap = std::stoi(f[1]);
            back.from = f[2];
            back.changeSteps = std::stoi(f[3]);
            back.sessionSteps = std::stoi(f[4]);
            back.changeMicroseconds = std::stol(f[5]);
            back.held = {std::stol(f[6]), std::stol(f[7]), std::stoi(f[8]), std::stoi(f[9]),
                         std::stoi(f[10]), std::stoi(f[11]), std::stoi(f[12])};
            outcome.returns.push_back(back);
        }
    });
    return outcome;
}

class KorlanLongSessionTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        soak = readSoak(KorlanFrontendRun::runInChild(sessionFolder("soak").string(), soakBody));
        // The figures, for whoever reads the log.
        std::printf("lap  from               steps  change  change-us  heap-kB  rss-kB  thr  fds  ents  names  broker\n");
        for (const MenuReturn& r : soak.returns)
            std::printf("%3d  %-17s %6d  %6d  %9ld  %7ld  %6ld  %3d  %3d  %4d  %5d  %6d\n", r.lap, r.from.c_str(),
                        r.sessionSteps, r.changeSteps, r.changeMicroseconds, r.held.heapBytes / 1024,
                        r.held.residentKb, r.held.threads, r.held.descriptors, r.held.entities, r.held.names,
                        r.held.brokerEntries);
        std::fflush(stdout);
        std::error_code error;
        fs::remove_all(sessionFolder("soak").parent_path(), error);
    }

    // The returns of a lap from the same screen, in order.
    static std::vector<MenuReturn> returnsFrom(const std::string& from)
    {
        std::vector<MenuReturn> found;
        for (const MenuReturn& r : soak.returns)
            if (r.from == from)
                found.push_back(r);
        return found;
    }

    static SoakOutcome soak;
};

SoakOutcome KorlanLongSessionTest::soak;

TEST_F(KorlanLongSessionTest, TheScriptPlaysMoreThanHalfAnHourOfGameTime)
{
    EXPECT_TRUE(soak.exitedCleanly) << "the session's process failed";
    EXPECT_TRUE(soak.failures.empty()) << sessionLines(soak.failures);
    ASSERT_EQ(soak.returns.size(), static_cast<std::size_t>(2 * kLaps));
    EXPECT_GE(soak.returns.back().sessionSteps, kLeastGameMinutes * kStepsPerGameMinute);
}

TEST_F(KorlanLongSessionTest, TheLastReturnToTheMainMenuTakesNoMoreStepsThanTheFirst)
{
    for (const char* from : {"the retry", "the network games"})
    {
        SCOPED_TRACE(from);
        const std::vector<MenuReturn> returns = returnsFrom(from);
        ASSERT_GE(returns.size(), 2u);
        EXPECT_LE(returns.back().changeSteps, returns.front().changeSteps + kChangeStepMargin);
    }
}

// The first lap fills what lives for the session (the stage's models, the
// names and broker values of a race); from the second lap on, a lap that
// leaves the process holding more than the one before has left something
// behind. The heap rises and falls by a few megabytes over a few laps (the
// buffers that grow until they are reused): its highest over the later laps
// stays at its highest over the earlier ones.
TEST_F(KorlanLongSessionTest, NothingTheProcessHoldsGrowsFromOneLapToTheNext)
{
    for (const char* from : {"the retry", "the network games"})
    {
        SCOPED_TRACE(from);
        const std::vector<MenuReturn> returns = returnsFrom(from);
        ASSERT_GE(returns.size(), 5u);
        for (std::size_t lap = 2; lap < returns.size(); ++lap)
        {
            SCOPED_TRACE("lap " + std::to_string(returns[lap].lap));
            const SessionHoldings& was = returns[lap - 1].held;
            const SessionHoldings& now = returns[lap].held;
            EXPECT_EQ(now.threads, was.threads);
            EXPECT_EQ(now.descriptors, was.descriptors);
            EXPECT_EQ(now.entities, was.entities);
            EXPECT_EQ(now.names, was.names);
            EXPECT_EQ(now.brokerEntries, was.brokerEntries);
        }
        const std::size_t half = 1 + (returns.size() - 1) / 2;
        long earlier = 0, later = 0;
        for (std::size_t lap = 1; lap < returns.size(); ++lap)
            (lap < half ? earlier : later) = std::max(lap < half ? earlier : later, returns[lap].held.heapBytes);
        EXPECT_LE(later, earlier + kHeapMarginBytes)
            << "the heap's highest grew from " << earlier << " to " << later << " bytes";
    }
}
} // namespace
