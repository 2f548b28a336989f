// KorlanBuildData: loads every model, texture and image bank of a data folder
// through the game's own BuildData, so their caches are built before the
// game's first run there; fails when any of them fails to load.
// Usage: KorlanBuildData <folder>
#include "core/files/enDataFolders.h"
#include "core/text/enCommandLine.h"
#include "editor/commands/wsBuildData.h"
#include "framework/app/wsApplication.h"
#include "framework/app/wsThread.h"
#include "program/KorlanParts.h"
#include "platform/win32/DebugOutput.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

namespace
{
// The game set up headless in the data folder, the working folder, as it
// runs there: BuildData walks its graphics folder. The registry the set-up
// reads stays outside the data.
bool buildCaches()
{
    std::error_code error;
    const std::filesystem::path registry =
        std::filesystem::temp_directory_path() / ("korlan-build-data-registry-" + std::to_string(::getpid()));
    setenv("KORLAN_REGISTRY", registry.c_str(), 1);
    setenv("KORLAN_HEADLESS", "1", 1);

    installKorlanPrototypeMakers();
    installKorlanSubsystems();
    enCommandLine::instance().clear();
    // Thousands of lines of set-up and cache building, shown only when it fails.
    const win32::DebugOutputRecorder quiet;
    bool built = false;
    if (wsApplication::instance().setup())
    {
        wsBuildData builder(wsBuildData::resourceLoaders());
        builder.run(enDataFolders::instance().getGxPath());
        const wsBuildDataCounts& counts = builder.counts();
        std::printf("KorlanBuildData: %d models (%d failed), %d textures (%d failed), "
                    "%d image banks (%d failed)\n",
                    counts.models, counts.failedModels, counts.textures, counts.failedTextures, counts.imageBanks,
                    counts.failedImageBanks);
        built = counts.failedModels == 0 && counts.failedTextures == 0 && counts.failedImageBanks == 0;
    }
    wsApplication::instance().shutdown();
    wsThread::stopAll();
    std::filesystem::remove(registry, error);
    if (!built)
        std::fprintf(stderr, "%s\nKorlanBuildData: the caches were not all built\n", quiet.joined().c_str());
    return built;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "Usage: KorlanBuildData <folder>\n");
        return 2;
    }
    // The game finds its folders from the working folder.
    std::error_code error;
    std::filesystem::current_path(argv[1], error);
    if (error)
    {
        std::fprintf(stderr, "KorlanBuildData: cannot enter %s\n", argv[1]);
        return 1;
    }
    return buildCaches() ? 0 : 1;
}
