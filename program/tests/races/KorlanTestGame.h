#pragma once
// The game set up in this process as the program sets it up, on the demo data
// written into a folder of the test's own: shared by the in-process runs.

#include "core/broker/enBroker.h"
#include "core/text/enCommandLine.h"
#include "framework/app/wsApplication.h"
#include "framework/app/wsThread.h"
#include "framework/entities/enMarkerManager.h"
#include "framework/scene/enEggListManager.h"
#include "demo/game/KorlanDemoData.h"
#include "program/KorlanParts.h"
#include "program/tests/races/KorlanDemoDataCache.h"

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

// Writes the demo data into the folder (a copy of this build's, see
// KorlanDemoDataCache.h), makes it the working folder (the
// data folders are found from it on first use), lets tailor change the
// written data, and sets the game up there with the scene as its start scene
// and the further arguments on its command line (by default with the sprint in
// place of every stage, for a quick finish); the run's settings stay in the
// folder, not the user's. False when the data cannot be written; otherwise
// what the set-up answered. With keepData the folder's data is used as an
// earlier run left it (its saves among it).
inline bool setUpKorlanOnDemoData(const std::string& folder, const char* startScene,
                                  const std::function<void()>& tailor = {},
                                  const std::vector<std::string>& furtherArguments = {}, bool keepData = false,
                                  DemoStages stages = DemoStages::sprintOnly)
{
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    std::filesystem::current_path(folder, error);
    if (error || (!keepData && !korlanDemoDataCache::writeInto(std::filesystem::current_path(), stages)))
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
    for (const std::string& argument : furtherArguments)
        arguments.add(argument.c_str());
    return wsApplication::instance().setup();
}

// The game's shut-down, as the program ends: every worker joined.
inline void shutDownKorlan()
{
    wsApplication::instance().shutdown();
    wsThread::stopAll();
}
