#pragma once
// What the fuzz targets that run the game's own screens and scenes share: a
// data folder of the process's own, entered for one input and left after it
// (so libFuzzer's relative corpus paths still hold between inputs), every
// behaviour and parameter-set class registered as the game hook registers
// them, and the main loop's fixed step. Headless; main thread only.

#include "core/broker/enBroker.h"
#include "core/broker/enXmlDataList.h"
#include "core/files/enASyncFileQueue.h"
#include "core/files/enDataFolders.h"
#include "core/files/tests/enFileQueueDrain.h"
#include "core/files/wsFile.h"
#include "framework/app/enPrototypeMakers.h"
#include "framework/entities/enAIList.h"
#include "framework/entities/enEntityManager.h"
#include "framework/scene/enSceneManager.h"
#include "framework/scene/gaManager.h"
#include "game/frontend/gamePrototypes.h"
#include "game/race/player/gaPlayerState.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <unistd.h>

namespace gaFuzzWorld
{
constexpr std::string_view kFolderPrefix = "korlan-fuzz-";

// libFuzzer ends a run without exit handlers, so each process removes the
// folders of processes that are gone.
inline void removeFoldersOfEndedRuns()
{
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::temp_directory_path(), error))
    {
        const std::string name = entry.path().filename().string();
        if (name.size() <= kFolderPrefix.size() || name.compare(0, kFolderPrefix.size(), kFolderPrefix) != 0 ||
            name.find_first_not_of("0123456789", kFolderPrefix.size()) != std::string::npos ||
            !entry.is_directory(error))
            continue;
        const long pid = std::strtol(name.c_str() + kFolderPrefix.size(), nullptr, 10);
        if (pid > 0 && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH)
            std::filesystem::remove_all(entry.path(), error);
    }
}

// The process's data folder, made on first use and removed at exit.
inline const std::filesystem::path& dataFolder()
{
    static const std::filesystem::path folder = [] {
        removeFoldersOfEndedRuns();
        const std::filesystem::path made =
            std::filesystem::temp_directory_path() / (std::string(kFolderPrefix) + std::to_string(::getpid()));
        std::error_code error;
        std::filesystem::remove_all(made, error);
        for (const char* sub : {"DataGame", "DataScene"})
            std::filesystem::create_directories(made / sub, error);
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(dataFolder(), ignored);
        });
        return made;
    }();
    return folder;
}

// The data folder is the working folder while one of these lives.
class InDataFolder
{
public:
    InDataFolder() : m_previous(std::filesystem::current_path())
    {
        wsFile::closeArchive();
        std::filesystem::current_path(dataFolder());
        m_folders = std::make_unique<enDataFolders>(dataFolder().string().c_str());
        m_previousFolders = enDataFolders::replaceInstance(m_folders.get());
    }
    ~InDataFolder()
    {
        wsFile::closeArchive();
        enDataFolders::replaceInstance(m_previousFolders);
        std::error_code error;
        std::filesystem::current_path(m_previous, error);
    }
    InDataFolder(const InDataFolder&) = delete;
    InDataFolder& operator=(const InDataFolder&) = delete;

private:
    std::filesystem::path m_previous;
    std::unique_ptr<enDataFolders> m_folders;
    enDataFolders* m_previousFolders = nullptr;
};

// Every class the game registers, made by the libraries' own makers.
inline void registerEveryClass()
{
    enPrototypeMakers& makers = enPrototypeMakers::instance();
    makers.reset();
    installGamePrototypes();
    enAIList::instance().clear();
    enXmlDataList::instance().clear();
    gaManager::instance().registerBehaviours();
    gaManager::instance().registerParamSets();
}

// One fixed step of the main loop, file jobs included.
inline void step()
{
    enSceneManager& scenes = enSceneManager::instance();
    scenes.stepServices();
    scenes.tickEntities();
    enASyncFileQueue::instance().process();
    scenes.postStepServices();
}

// Nothing of the last input left to the next: values, player state.
inline void freshState()
{
    enBroker::instance().clear();
    gaPlayerState::instance().resetForTests();
}

// The world empty again: entities, egg lists, sounds, waiting file jobs.
inline void clearWorld()
{
    fileTest::drainFileQueue();
    enSceneManager::instance().resetScene();
    fileTest::drainFileQueue();
}
} // namespace gaFuzzWorld
