#include "tools/flowbuilder/sequence/enFlowBuildSequence.h"

#include "core/files/enDataFolders.h"
#include "core/files/enFilePath.h"
#include "core/files/enFileUtil.h"
#include "core/graphics/enImage.h"
#include "core/services/enServiceSlot.h"
#include "core/text/enLog.h"
#include "framework/flow/enFlowDataService.h"
#include "framework/flow/enFlowFiles.h"
#include "framework/flow/enFlowGrid.h"
#include "framework/flow/enFlowMap.h"
#include "framework/entities/enMarkerList.h"
#include "framework/entities/enMarkerManager.h"
#include "resources/images/wsGxiWriter.h"
#include "tools/flowbuilder/flow/enFlowBuilder.h"
#include "tools/flowbuilder/images/enFlowImageWriter.h"
#include "tools/flowbuilder/speed/enFlowLandscape.h"

#include <string_view>

namespace
{
constexpr std::string_view kSpeedExtension = ".sf";
constexpr std::string_view kSpeedImageSuffix = "SF.gxi";
constexpr std::string_view kFlowExtension = ".fl";
constexpr std::string_view kFlowImageSuffix = "FL.gxi";
constexpr std::string_view kDirectionExtension = ".sfl";

const enFlowBuilder::Names kBlockedAreaLists{"OutofBounds", "BadArea"};
const enFlowBuilder::Names kOpenAreaLists{"GoodArea"};

// The stages as the window shows them.
struct Stage
{
    const char* status;
    float fraction;
};
constexpr Stage kRunning{"running", 0.0f};
constexpr Stage kBuildingSpeeds{"building SF info", 0.2f};
constexpr Stage kLoadingSpeeds{"loading SF file", 0.2f};
constexpr Stage kSavingSpeeds{"saving SF file", 0.4f};
constexpr Stage kBuildingFlow{"building Flow info", 0.5f};
constexpr Stage kSavingFlow{"saving Flow file", 0.8f};
constexpr Stage kReady{"ready", 1.0f};
constexpr Stage kFailed{"failed", 0.0f};

// The image of a loaded speed file beside it: its last three characters
// (".sf") become "SF.gxi".
std::string speedImageBeside(const std::string& speedFile)
{
    const std::size_t kept = speedFile.size() >= kSpeedExtension.size() ? speedFile.size() - kSpeedExtension.size() : 0;
    return speedFile.substr(0, kept) + std::string(kSpeedImageSuffix);
}

// What the build cannot go without that the scene lacks; null when it has it all.
const char* missingPart(bool needsLandscape)
{
    const enMarkerList* raceLine = enMarkerManager::instance().getList(enName(enFlowBuilder::kRaceLineName));
    if (raceLine == nullptr || raceLine->isEmpty())
        return "race line (marker list \"RaceLine\")";
    if (!needsLandscape)
        return nullptr;
    geF3v low, high;
    if (!enFlowLandscape::boxOf(enFlowLandscape::find(), low, high))
        return "landscape (entity \"landscape\" with its model)";
    // The goal is the race line's last marker; the grid covers the landscape's box.
    const geF3v goal = raceLine->get(raceLine->getCount() - 1).getPosition();
    if (goal.x < low.x || goal.x > high.x || goal.z < low.z || goal.z > high.z)
        return "goal on the landscape (the race line's last marker)";
    return nullptr;
}

bool saveSafely(const char* path, const std::function<bool(enFile&)>& contents)
{
    return writeFileSafely(path, nullptr, contents);
}
} // namespace

enFlowBuildSequence::enFlowBuildSequence(Save save) : m_save(save ? std::move(save) : Save(&saveSafely)) {}

bool enFlowBuildSequence::run(const enFlowBuildRequest& request, const Progress& progress) const
{
    const auto report = [&progress](const Stage& stage) {
        if (progress)
            progress(stage.status, stage.fraction);
    };
    report(kRunning);

    // Every file is the scene folder + the name + its ending.
    const std::string folder = enDataFolders::instance().getScenePath();
    std::string base;
    if (request.flowName.empty() || !enFilePath::dataFileName(folder, request.flowName.c_str(), "", base))
    {
        logPrintf("enFlowBuildSequence: refused the flow file name [%s]\n", request.flowName.c_str());
        report(kFailed);
        return false;
    }
    const auto path = [&base](std::string_view ending) { return base + std::string(ending); };

    // A stage without its ground or its goal gives a flow that leads nowhere:
    // the build stops before anything is written, and the scene's files stay.
    const bool loadSpeeds = !request.speedFile.empty();
    const char* missing = missingPart(!loadSpeeds);
    if (missing != nullptr)
    {
        logPrintf("enFlowBuildSequence: no %s in the scene: nothing built\n", missing);
        report(kFailed);
        return false;
    }

    bool written = true;
    enFlowImageWriter images;
    const auto saveSpeedImage = [&](const std::string& to, const enFlowMap& map) {
        enImage image;
        images.makeSpeedImage(map, image);
        written &= m_save(to.c_str(), [&image](enFile& file) { return wsGxiWriter().write(file, image); });
    };

    enFlowMap speeds;
    enFlowGrid flow;
    std::string speedImage;
    if (loadSpeeds)
    {
        report(kLoadingSpeeds);
        // An unreadable file gives only the readers' fallback grid: building
        // on it would replace the scene's good flow files, so nothing is written.
        if (!flowReadSfFile(request.speedFile.c_str(), speeds))
        {
            logPrintf("enFlowBuildSequence: can't read the speed file [%s]\n", request.speedFile.c_str());
            report(kFailed);
            return false;
        }
        speedImage = speedImageBeside(request.speedFile);
    }
    else
    {
        report(kBuildingSpeeds);
        enFlowBuilder::buildSpeedFunction(speeds, request.delta, request.kind);
        report(kSavingSpeeds);
        written &= m_save(path(kSpeedExtension).c_str(), [&speeds](enFile& file) { return flowWriteSf(file, speeds); });
        speedImage = path(kSpeedImageSuffix);
    }
    saveSpeedImage(speedImage, speeds);

    report(kBuildingFlow);
    const bool areas = request.kind == enFlowBuilder::kRace || request.kind == enFlowBuilder::kRally;
    if (!enFlowBuilder::buildFlow(speeds, flow, areas ? kBlockedAreaLists : enFlowBuilder::Names{},
                                  areas ? kOpenAreaLists : enFlowBuilder::Names{}))
    {
        // The checks above leave only a goal the cropped grid lost: the flow files stay as they were.
        logPrintf("enFlowBuildSequence: the goal lies outside the grid: no flow written\n");
        report(kFailed);
        return false;
    }

    report(kSavingFlow);
    saveSpeedImage(path(kSpeedImageSuffix), speeds); // the flow build changed the speeds
    written &= m_save(path(kFlowExtension).c_str(), [&flow](enFile& file) { return flowWriteFl(file, flow); });
    enImage flowImage;
    enFlowImageWriter::makeFlowImage(flow, flowImage);
    written &= m_save(path(kFlowImageSuffix).c_str(),
                      [&flowImage](enFile& file) { return wsGxiWriter().write(file, flowImage); });
    written &= m_save(path(kDirectionExtension).c_str(), [&flow](enFile& file) { return flowWriteSfl(file, flow); });
    report(kReady);

    if (enFlowDataService* loader = enServiceSlot<enFlowDataService>::instance().get())
        loader->dropGrids();
    return written;
}
