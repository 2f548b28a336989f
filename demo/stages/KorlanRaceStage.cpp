#include "demo/stages/KorlanRaceStage.h"

#include "demo/files/DemoFiles.h"
#include "demo/hud/KorlanRacePresentation.h"
#include "demo/stages/KorlanStageShape.h"
#include "demo/stages/StageBales.h"
#include "demo/stages/StageEggs.h"
#include "demo/stages/StageFlowGrid.h"
#include "demo/stages/StageRaceSetup.h"
#include "demo/stages/StageSkyModel.h"
#include "demo/stages/StageSurfaces.h"
#include "demo/stages/StageTrackModel.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace
{
// The stage has eggs for eight cars; the race set-up races four.
constexpr int kRaceStageCars = 4;

// One stage's model, scene and flow grids; says on the standard output what
// it made and how long that took.
bool writeStage(const std::string& root, const StageDescription& stage)
{
    const auto begun = std::chrono::steady_clock::now();
    const KorlanStageShape shape(stage);
    const bool written = writeStageModel(root + "DataGX/" + stage.scene + ".gxm", shape) &&
                         writeStageScene(root + "DataScene/" + stage.scene + ".xml", shape) &&
                         writeStageFlowGrids(root + "DataScene/" + raceStageFlowDataSet(stage), shape);
    const auto took = std::chrono::duration<double>(std::chrono::steady_clock::now() - begun).count();
    if (written && std::getenv("KORLAN_DEMO_STAGE_TIMES") != nullptr)
        std::printf("KorlanDemoData: %s (%s) %.0f m in %.3f s\n", stage.scene, stage.country, shape.raceLength(), took);
    return written;
}
} // namespace

bool writeRaceStage(const std::string& root, bool sprintOnly)
{
    std::error_code error;
    for (const char* folder : {"DataScene/RaceTest", "DataGX/RaceTest"})
        std::filesystem::create_directories(root + folder, error);
    registerStageSurfaces();
    addSurfaceTrackTextures();
    writeRaceSetup(kRaceStageCars);
    bool written = writeStageSkyModels(root) && writeHayBaleModel(root);
    const StageDescription& sprint = korlanSprintStage();
    written = written && writeStage(root, sprint);
    for (const StageDescription& stage : korlanStages())
    {
        if (&stage == &sprint)
            continue;
        written = written && (sprintOnly ? copyDemoScene(root, sprint.scene, stage.scene) : writeStage(root, stage));
    }
    return written;
}
