// The demo game left alone at the title: its attract race of four computer
// cars starts after the title's wait, every car crosses the finish, and the
// title comes back when the attract time is over. And every race number of
// the race table loads its scene. The game sets up once per process, so
// each run is a process of its own, its findings handed back as lines.

#include "core/broker/enBroker.h"
#include "framework/scene/enSceneManager.h"
#include "game/frontend/menus/gaFEScreenTitleScreenAI.h"
#include "game/race/attract/gaAttractModeAI.h"
#include "game/race/data/gaBrokerKey.h"
#include "game/race/data/gaRaceData.h"
#include "game/race/player/gaPlayerState.h"
#include "program/tests/menus/KorlanFrontendRun.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <sstream>
#include <string>

#include <unistd.h>

namespace
{
namespace fs = std::filesystem;

constexpr const char* kDemoRaceTitle = "FrontendScreens/Title";
constexpr const char* kDemoRaceAttractScene = "Racetest/france2";
constexpr std::int32_t kDemoRacePromptMode = 4;
constexpr std::int32_t kDemoRaceCars = 4;
constexpr std::int32_t kDemoRaceComputerPlayer = 2;
constexpr std::int32_t kDemoRaceRaces = 39;
// Budgets far above what each part takes, so a stuck run fails, not hangs.
constexpr std::int32_t kDemoRaceSceneSteps = 60;
constexpr std::int32_t kDemoRaceVideoSteps = 300;
constexpr std::int32_t kDemoRaceSlack = 60;
// The title's wait goes on through the loading screen's updates and the load.
constexpr std::int32_t kDemoRaceLoadingSteps = 8;

// Findings of a child process: "key value" lines.
using DemoRaceFindings = std::map<std::string, std::string>;

struct DemoRaceOutcome
{
    bool exitedCleanly = false;
    DemoRaceFindings findings;
};

// The body runs in a child process on a fresh demo data set.
DemoRaceOutcome demoRaceInChild(const std::string& name,
                                const std::function<void(KorlanFrontendRun&, DemoRaceFindings&)>& body)
{
    const fs::path base = fs::temp_directory_path() / ("korlan-demo-race-" + std::to_string(::getpid()));
    const KorlanFrontendRun::ChildResult child =
        KorlanFrontendRun::runInChild((base / name).string(), [&body](KorlanFrontendRun& run) {
            DemoRaceFindings findings;
            body(run, findings);
            std::string lines;
            for (const auto& [key, value] : findings)
                lines += key + ' ' + value + '\n';
            return lines;
        });
    DemoRaceOutcome outcome;
    outcome.exitedCleanly = child.exitedCleanly;
    std::istringstream in(child.text);
    std::string line;
    while (std::getline(in, line))
    {
        const std::size_t space = line.find(' ');
        if (space != std::string::npos)
            outcome.findings[line.substr(0, space)] = line.substr(space + 1);
    }
    std::error_code error;
    fs::remove_all(base, error);
    return outcome;
}

// The step that served the scene's first load since the given count, 0 for none.
std::int32_t demoRaceLoadStep(const KorlanFrontendRun& run, std::size_t since, const char* scene)
{
    for (std::size_t k = since; k < run.loads().size(); ++k)
        if (run.loads()[k].scene == scene)
            return run.loads()[k].step;
    return 0;
}

bool demoRaceTitlePrompt(KorlanFrontendRun& run)
{
    return run.stepUntil([&] { return run.loadedSince(0, kDemoRaceTitle); }, kDemoRaceSceneSteps) &&
           run.stepUntil(
               [] { return enBroker::instance().getInt(enName("Frontend/TitleMode")) == kDemoRacePromptMode; },
               kDemoRaceVideoSteps);
}

std::string demoRaceCarPath(std::int32_t car, const char* word)
{
    return gaBrokerKey().make("Race/Car", car, word).getText();
}

// Each car's time as it is first seen over the finish, its float's bits in hex.
void demoRaceNoteFinishes(DemoRaceFindings& findings)
{
    enBroker& broker = enBroker::instance();
    for (std::int32_t car = 0; car < kDemoRaceCars; ++car)
    {
        const std::string key = "finish" + std::to_string(car);
        if (findings.count(key) != 0 || !broker.getBool(enName(demoRaceCarPath(car, "/Finished").c_str())))
            continue;
        const float time = broker.getFloat(enName(demoRaceCarPath(car, "/Time").c_str()));
        std::uint32_t bits = 0;
        std::memcpy(&bits, &time, sizeof(bits));
        findings[key] = std::to_string(bits);
    }
}

// Left at the title: the steps to the attract race and back, who drives,
// the cars' times at the finish and the step the last one was home.
void demoRaceAttract(KorlanFrontendRun& run, DemoRaceFindings& findings)
{
    if (!demoRaceTitlePrompt(run))
        return;
    const std::int32_t prompt = run.stepCount();
    const std::size_t before = run.loads().size();
    if (!run.stepUntil([&] { return run.loadedSince(before, kDemoRaceAttractScene); },
                       gaFEScreenTitleScreenAI::kAttractSteps + kDemoRaceSlack))
        return;
    const std::int32_t raceStart = demoRaceLoadStep(run, before, kDemoRaceAttractScene);
    findings["toAttract"] = std::to_string(raceStart - prompt);
    findings["cars"] = std::to_string(gaRaceData::instance().getNumCars());
    for (std::int32_t car = 0; car < kDemoRaceCars; ++car)
        findings["type" + std::to_string(car)] = std::to_string(gaRaceData::instance().getCarPlayerType(car));
    const std::size_t raceLoads = run.loads().size();
    run.stepUntil(
        [&] {
            demoRaceNoteFinishes(findings);
            bool allHome = true;
            for (std::int32_t car = 0; car < kDemoRaceCars; ++car)
                allHome = allHome && findings.count("finish" + std::to_string(car)) != 0;
            if (allHome && findings.count("lastHome") == 0)
                findings["lastHome"] = std::to_string(run.stepCount() - raceStart);
            return run.loadedSince(raceLoads, kDemoRaceTitle);
        },
        gaAttractModeAI::kDefaultTime + kDemoRaceSlack);
    const std::int32_t titleAgain = demoRaceLoadStep(run, raceLoads, kDemoRaceTitle);
    if (titleAgain > 0)
        findings["toTitle"] = std::to_string(titleAgain - raceStart);
}

// Every race number's scene, named by the race table, loaded in turn.
void demoRaceEveryScene(KorlanFrontendRun& run, DemoRaceFindings& findings)
{
    if (!demoRaceTitlePrompt(run))
        return;
    for (std::int32_t race = 0; race < kDemoRaceRaces; ++race)
    {
        const std::string scene = gaPlayerState::instance().getRaceEntry(race).scene;
        const std::size_t before = run.loads().size();
        enSceneManager::instance().loadScene(enName(scene.c_str()), true, true);
        const bool loaded =
            !scene.empty() &&
            run.stepUntil([&] { return run.loadedSince(before, scene.c_str()); }, kDemoRaceSceneSteps);
        findings["race" + std::to_string(race)] = (loaded ? "loaded:" : "missing:") + scene;
    }
}

std::string demoRaceLines(const DemoRaceFindings& findings)
{
    std::string lines;
    for (const auto& [key, value] : findings)
        lines += "\n  " + key + " " + value;
    return lines;
}

std::int32_t demoRaceInt(const DemoRaceFindings& findings, const std::string& key)
{
    const auto found = findings.find(key);
    return found != findings.end() ? std::atoi(found->second.c_str()) : -1;
}

TEST(KorlanDemoRaceTest, LeftAtTheTitleTheAttractRaceRunsToTheFinishAndTheTitleReturns)
{
    const DemoRaceOutcome attract = demoRaceInChild("attract", demoRaceAttract);
    ASSERT_TRUE(attract.exitedCleanly);
    SCOPED_TRACE(demoRaceLines(attract.findings));
    const std::int32_t toAttract = demoRaceInt(attract.findings, "toAttract");
    EXPECT_GE(toAttract, gaFEScreenTitleScreenAI::kAttractSteps);
    EXPECT_LE(toAttract, gaFEScreenTitleScreenAI::kAttractSteps + kDemoRaceLoadingSteps);
    EXPECT_EQ(demoRaceInt(attract.findings, "cars"), kDemoRaceCars);
    for (std::int32_t car = 0; car < kDemoRaceCars; ++car)
        EXPECT_EQ(demoRaceInt(attract.findings, "type" + std::to_string(car)), kDemoRaceComputerPlayer)
            << "car " << car << " is not a computer car";
    for (std::int32_t car = 0; car < kDemoRaceCars; ++car)
    {
        const auto finish = attract.findings.find("finish" + std::to_string(car));
        ASSERT_NE(finish, attract.findings.end()) << "car " << car << " never finished";
        const auto bits = static_cast<std::uint32_t>(std::stoul(finish->second));
        float time = 0.0f;
        std::memcpy(&time, &bits, sizeof(time));
        EXPECT_TRUE(std::isfinite(time) && time > 0.0f) << "car " << car << " finished in " << time;
    }
    // The demonstration ends with its race: soon after the last car is home.
    const std::int32_t toTitle = demoRaceInt(attract.findings, "toTitle");
    const std::int32_t lastHome = demoRaceInt(attract.findings, "lastHome");
    ASSERT_GT(lastHome, 0);
    EXPECT_GE(toTitle, lastHome + gaAttractModeAI::kAfterFinishSteps - 1);
    EXPECT_LE(toTitle, lastHome + gaAttractModeAI::kAfterFinishSteps + kDemoRaceLoadingSteps);
    EXPECT_LT(toTitle, gaAttractModeAI::kDefaultTime);
}

TEST(KorlanDemoRaceTest, EveryRaceNumberLoadsItsScene)
{
    const DemoRaceOutcome scenes = demoRaceInChild("scenes", demoRaceEveryScene);
    ASSERT_TRUE(scenes.exitedCleanly);
    for (std::int32_t race = 0; race < kDemoRaceRaces; ++race)
    {
        const auto found = scenes.findings.find("race" + std::to_string(race));
        ASSERT_NE(found, scenes.findings.end()) << "race " << race << " was not tried";
        EXPECT_EQ(found->second.rfind("loaded:", 0), 0u) << "race " << race << ": " << found->second;
    }
}
} // namespace
