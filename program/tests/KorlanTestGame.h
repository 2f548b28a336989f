#pragma once
// The game set up in this process as the program sets it up, on the demo data
// written into a folder of the test's own: shared by the in-process runs.

#include "core/broker/enBroker.h"
#include "core/text/enCommandLine.h"
#include "framework/app/wsApplication.h"
#include "framework/app/wsThread.h"
#include "framework/entities/enMarkerManager.h"
#include "framework/scene/enEggListManager.h"
#include "program/KorlanDemoData.h"
#include "program/KorlanParts.h"
#include "program/KorlanStageTable.h"
#include "game/frontend/root/gaFrontendAI.h"

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

// In the written demo data of the working folder, the short sprint's scene
// in place of every race stage's and attract race's: a race through the
// menus then ends in seconds.
inline void raceTheSprintEverywhere()
{
    const std::filesystem::path scenes = "DataScene";
    const std::filesystem::path sprint = scenes / (std::string(korlanSprintStage().scene) + ".xml");
    std::error_code error;
    const auto replace = [&](const std::string& scene) {
        std::filesystem::copy_file(sprint, scenes / (scene + ".xml"), std::filesystem::copy_options::overwrite_existing,
                                   error);
    };
    for (const StageDescription& stage : korlanStages())
        if (&stage != &korlanSprintStage())
            replace(stage.scene);
    for (std::int32_t counter = 0; counter < gaFrontendAI::kAttractSceneCount; ++counter)
    {
        const std::string scene = "RaceTest" + std::string(gaFrontendAI::attractScene(counter)).substr(8);
        if (findKorlanStage(scene) == nullptr) // a stage's own name, in another case, is done
            replace(scene);
    }
}

// Writes the demo data into the folder, makes it the working folder (the
// data folders are found from it on first use), lets tailor change the
// written data, and sets the game up there with the scene as its start scene;
// the run's settings stay in the folder, not the user's. False when the data
// cannot be written; otherwise what the set-up answered.
inline bool setUpKorlanOnDemoData(const std::string& folder, const char* startScene,
                                  const std::function<void()>& tailor = {})
{
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    std::filesystem::current_path(folder, error);
    if (error || !writeDemoData(std::filesystem::current_path().string()))
        return false;
    if (tailor)
        tailor();
    // The generator left its values and lists behind: the game starts from its files.
    enBroker::instance().clear();
    enEggListManager::instance().clear();
    enMarkerManager::instance().clear();
    const std::string registry = std::filesystem::current_path().string() + "/registry.txt";
    setenv("KORLAN_REGISTRY", registry.c_str(), 1);

    installKorlanPrototypeMakers();
    installKorlanSubsystems();
    enCommandLine& arguments = enCommandLine::instance();
    arguments.clear();
    arguments.add("-loadscene");
    arguments.add(startScene);
    return wsApplication::instance().setup();
}

// The game's shut-down, as the program ends: every worker joined.
inline void shutDownKorlan()
{
    wsApplication::instance().shutdown();
    wsThread::stopAll();
}
