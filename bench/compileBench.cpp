// The first load of a stage: a generated terrain (a ground grid with gentle
// height noise, 300 walls and posts) read from its ".gxm" bytes, compiled by
// the optimiser and written as ".dx" bytes; and the BSP stage alone on the
// same tree. The peer is the plain-scan plane choice the search replaced,
// run in the same program, so the ratio is one machine at one time. Peak
// heap is reported beside each.

#include "benchSupport.h"

#include "collision/tests/moBspReferenceSplitter.h"
#include "collision/hulls/moHullKernel.h"
#include "collision/primitives/moPlaneThickness.h"
#include "core/broker/enBroker.h"
#include "resources/caches/wsDxModelWriter.h"
#include "resources/source/moGxmReader.h"
#include "resources/source/moGxmWriter.h"
#include "tools/optimiser/moBspStage.h"
#include "tools/optimiser/moOptimiser.h"
#include "tools/optimiser/tests/moTerrainModel.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace
{
constexpr int kModelVersion = 7;
constexpr std::uint32_t kSeed = 1;
constexpr double kMegabyte = 1024.0 * 1024.0;

const std::vector<std::uint8_t>& terrainBytes(int triangles)
{
    static std::map<int, std::vector<std::uint8_t>> made;
    auto found = made.find(triangles);
    if (found == made.end())
        found = made.emplace(triangles, moGxmWriter::write(*moTerrainModel::make(triangles, kSeed), kModelVersion)).first;
    return found->second;
}

void resetBuildState()
{
    enBroker::instance().clear();
    moPlaneThickness::set(moPlaneThickness::kInitial);
    moHullKernel::setThickness(moHullKernel::kInitialThickness);
    moBspBuildNode::setAxisSplitDepth(moBspBuildNode::kInitialAxisSplitDepth);
}

void compileRun(benchmark::State& state, int triangles, bool reference)
{
    const std::vector<std::uint8_t>& bytes = terrainBytes(triangles);
    std::optional<moBspReferenceSplitter::Scope> scope;
    if (reference)
        scope.emplace();
    const wsDxModelWriter writer([](std::uint32_t) { return enName("ground.tga"); });
    std::size_t written = 0;
    benchHeap::resetPeak();
    for (auto _ : state)
    {
        resetBuildState();
        std::unique_ptr<moModel> tree = moGxmReader().readBytes(bytes);
        const std::unique_ptr<wsDxModel> model = moOptimiser().optimise(*tree);
        written = writer.encode(*model).size();
        benchmark::DoNotOptimize(written);
    }
    state.counters["peak_MB"] = static_cast<double>(benchHeap::peak()) / kMegabyte;
    state.counters["dx_MB"] = static_cast<double>(written) / kMegabyte;
}

void bspStageRun(benchmark::State& state, int triangles, bool reference)
{
    const std::vector<std::uint8_t>& bytes = terrainBytes(triangles);
    std::optional<moBspReferenceSplitter::Scope> scope;
    if (reference)
        scope.emplace();
    benchHeap::resetPeak();
    for (auto _ : state)
    {
        state.PauseTiming();
        resetBuildState();
        std::unique_ptr<moModel> tree = moGxmReader().readBytes(bytes);
        state.ResumeTiming();
        moBspStage stage;
        moBspFaceTable faces;
        benchmark::DoNotOptimize(stage.build(*tree, faces));
    }
    state.counters["peak_MB"] = static_cast<double>(benchHeap::peak()) / kMegabyte;
}

const bool registered = [] {
    for (const int triangles : {25000, 50000, 100000})
    {
        const std::string size = std::to_string(triangles);
        benchAdd("compile_terrain_" + size + "/korlan", compileRun, triangles, false)->Iterations(1);
        benchAdd("compile_terrain_" + size + "/peer:reference", compileRun, triangles, true)->Iterations(1);
        benchAdd("bsp_stage_terrain_" + size + "/korlan", bspStageRun, triangles, false)->Iterations(1);
        benchAdd("bsp_stage_terrain_" + size + "/peer:reference", bspStageRun, triangles, true)->Iterations(1);
    }
    return true;
}();
} // namespace
