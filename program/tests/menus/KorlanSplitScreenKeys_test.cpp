// Two people at one keyboard, in this process and headless: a split-screen
// race set up on the menus with the keyboard, as the game ships (no
// controller chosen yet), its countdown run out; the second player's
// accelerator held moves car 1 only (it stands a row ahead), then the first
// player's moves car 0 only, each with its layout's default key.

#include "program/tests/menus/KorlanFrontendRun.h"

#include "core/broker/enBroker.h"
#include "game/race/data/gaBrokerKey.h"
#include "media/input/wsInputAction.h"
#include "media/input/wsInputKeyboardMap.h"
#include "physics/vehicledata/gaVehicleOutputBroker.h"
#include "physics/vehicledata/gaVehicleOutputData.h"
#include "platform/dinput/diTypes.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>

#include <unistd.h>

namespace
{
namespace fs = std::filesystem;

constexpr const char* kSplitKeysTitle = "FrontendScreens/Title";
constexpr const char* kSplitKeysMainMenu = "FrontendScreens/ShortDemo/MainMenu";
constexpr const char* kSplitKeysMultiplayer = "FrontendScreens/MultiplayerSelect";
constexpr const char* kSplitKeysGameSelect = "FrontendScreens/ShortDemo/GameSelect";
constexpr const char* kSplitKeysQuickRace = "FrontendScreens/QuickRace2";
constexpr const char* kSplitKeysLoading = "FrontendScreens/Loading";
constexpr const char* kSplitKeysStage = "RaceTest/France1";
constexpr const char* kSplitKeysHud = "Hud/Hud1";
constexpr std::int32_t kSplitKeysSceneSteps = 120;
constexpr std::int32_t kSplitKeysPromptSteps = 300;
constexpr std::int32_t kSplitKeysCountdownSteps = 400;
constexpr std::int32_t kSplitKeysSettleSteps = 2;
constexpr std::int32_t kSplitKeysHoldSteps = 60; // two seconds of the accelerator
constexpr std::int32_t kSplitKeysPrompt = 4;     // "Frontend/TitleMode" at the prompt
constexpr std::int32_t kSplitKeysRacing = 0;     // "Race/Car0/RaceState" once the countdown ran out
constexpr float kSplitKeysDriven = 3.0f;         // m/s: a car its player drives
constexpr float kSplitKeysStill = 0.3f;          // m/s: a car nobody drives, on the grid

bool splitKeysLoads(KorlanFrontendRun& run, const char* scene, std::size_t since)
{
    const bool loaded = run.loadedSince(since, scene) ||
                        run.stepUntil([&] { return run.loadedSince(since, scene); }, kSplitKeysSceneSteps);
    if (loaded)
        run.steps(kSplitKeysSettleSteps);
    return loaded;
}

bool splitKeysPressLoads(KorlanFrontendRun& run, int key, const char* scene)
{
    const std::size_t before = run.loads().size();
    run.press(key);
    return splitKeysLoads(run, scene, before);
}

std::int32_t splitKeysInt(const std::string& path)
{
    return enBroker::instance().getInt(enName(path.c_str()));
}

float splitKeysSpeed(std::int32_t car)
{
    const gaVehicleOutputData* out = gaVehicleOutputBroker::find(gaBrokerKey().make("Car", car));
    return out != nullptr ? out->values.forwardSpeed : -1.0f;
}

// The race through the menus: the multiplayer menu, two players, the quick
// race's first choices; false, with where it stopped, when a step fails.
bool splitKeysGrid(KorlanFrontendRun& run, std::string& stopped)
{
    const auto fail = [&stopped](const char* where) {
        stopped = where;
        return false;
    };
    if (!splitKeysLoads(run, kSplitKeysTitle, 0))
        return fail("title");
    run.stepUntil([] { return splitKeysInt("Frontend/TitleMode") == kSplitKeysPrompt; }, kSplitKeysPromptSteps);
    if (!splitKeysPressLoads(run, diKey::Return, kSplitKeysMainMenu))
        return fail("main menu");
    run.press(diKey::Down);
    if (!splitKeysPressLoads(run, diKey::Return, kSplitKeysMultiplayer))
        return fail("multiplayer");
    run.press(diKey::Down);
    if (!splitKeysPressLoads(run, diKey::Return, kSplitKeysGameSelect))
        return fail("game select");
    if (!splitKeysPressLoads(run, diKey::Return, kSplitKeysQuickRace))
        return fail("quick race");
    const std::size_t before = run.loads().size();
    run.press(diKey::Return);
    if (!splitKeysLoads(run, kSplitKeysLoading, before) || !splitKeysLoads(run, kSplitKeysStage, before) ||
        !splitKeysLoads(run, kSplitKeysHud, before))
        return fail("stage");
    const auto racing = [] { return splitKeysInt("Race/Car0/RaceState") == kSplitKeysRacing; };
    run.stepUntil([&] { return !racing(); }, kSplitKeysSceneSteps);
    if (!run.stepUntil(racing, kSplitKeysCountdownSteps))
        return fail("countdown");
    return true;
}

// Each player's accelerator held in turn: both cars' speeds after each hold.
std::string holdEachPlayersAccelerator(KorlanFrontendRun& run)
{
    std::string stopped;
    if (!splitKeysGrid(run, stopped))
        return "stopped at the " + stopped;
    std::ostringstream speeds;
    speeds << "players " << splitKeysInt("Race/NumPlayers");
    const std::string maps = " maps " + std::to_string(splitKeysInt("Controller/DeviceMap/Player1")) + " " +
                             std::to_string(splitKeysInt("Controller/DeviceMap/Player2"));
    // The second player first: car 1 stands a row ahead of car 0 on the
    // grid, and car 0 driven first would push it.
    for (int keyboard = wsInputKeyboardMap::kLayouts; keyboard-- > 0;)
    {
        const int key = wsInputKeyboardMap::defaultKey(keyboard, wsInputAction::accelerator);
        run.setKey(key, true);
        run.steps(kSplitKeysHoldSteps);
        speeds << ' ' << splitKeysSpeed(0) << ' ' << splitKeysSpeed(1);
        run.setKey(key, false);
        // The driven car rolls to a stop before the other player's turn.
        const int brake = wsInputKeyboardMap::defaultKey(keyboard, wsInputAction::brake);
        run.setKey(brake, true);
        run.stepUntil([&] { return splitKeysSpeed(keyboard) < kSplitKeysStill; }, kSplitKeysCountdownSteps);
        run.setKey(brake, false);
    }
    return speeds.str() + maps;
}
} // namespace

TEST(KorlanSplitScreenKeysTest, EachPlayersKeysMoveOnlyThatPlayersCar)
{
    const fs::path folder = fs::temp_directory_path() / ("korlan-split-keys-" + std::to_string(::getpid()));
    const KorlanFrontendRun::ChildResult child =
        KorlanFrontendRun::runInChild(folder.string(), holdEachPlayersAccelerator);
    EXPECT_TRUE(child.exitedCleanly);
    std::istringstream in(child.text);
    std::string word;
    int players = 0;
    float speeds[4] = {-1.0f, -1.0f, -1.0f, -1.0f};
    in >> word >> players >> speeds[0] >> speeds[1] >> speeds[2] >> speeds[3];
    ASSERT_TRUE(in) << child.text;
    EXPECT_EQ(players, 2);
    // Player 2's key: car 1 drives away, car 0 stays on the grid.
    EXPECT_LT(speeds[0], kSplitKeysStill) << "player 2's key moved car 0: " << child.text;
    EXPECT_GT(speeds[1], kSplitKeysDriven) << child.text;
    // Player 1's key: car 0 drives, car 1 (stopped by its brake) stays.
    EXPECT_GT(speeds[2], kSplitKeysDriven) << child.text;
    EXPECT_LT(speeds[3], kSplitKeysStill) << "player 1's key moved car 1: " << child.text;
}
