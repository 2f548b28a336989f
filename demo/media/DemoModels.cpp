/*
 * Collects the cups' names and the models the scenes name into one set, then writes a .gxm under
 * DataGX for each: a gold trophy for a cup, a grey box for the rest. A box is written only where
 * no file stands yet, so the writers of the stages' and cars' models have to run first or their
 * places are taken by boxes.
 */
#include "demo/media/DemoModels.h"

#include "demo/media/DemoMediaPaths.h"
#include "demo/media/DemoSceneNames.h"
#include "demo/stages/StagePropModels.h"
#include "game/frontend/models/gaFrontendCupSpinnerAI.h"

#include <cstdint>
#include <filesystem>
#include <set>

namespace
{
constexpr float kCupColour[3] = {0.85f, 0.7f, 0.2f};
constexpr float kPropColour[3] = {0.6f, 0.6f, 0.6f};
const geF3v kPropLow{-0.3f, 0.0f, -0.3f}, kPropHigh{0.3f, 0.6f, 0.3f};
constexpr const char* kCupFolder = "Frontend/Cups/";
} // namespace

bool writeDemoModels(const std::string& root)
{
    // The set drops duplicates, so a cup that a scene names as well is written once.
    std::set<std::string> models;
    for (std::int32_t cup = 0; cup < gaFrontendCupSpinnerAI::kCupCount; ++cup)
        models.insert(std::string(kCupFolder) + gaFrontendCupSpinnerAI::cupName(cup));
    for (const std::string& model : demoSceneValues(root, {"en3d Model Name"}))
        models.insert(model);
    for (const std::string& model : models)
    {
        const std::filesystem::path path = demoFoldedPath(root, "DataGX/" + model + ".gxm");
        // True only when the folder is the very start of the name, in this exact case.
        const bool cup = model.rfind(kCupFolder, 0) == 0;
        // Models of the stages and cars are written before; the cups only here,
        // so an older run's cups are drawn again.
        if (!cup && std::filesystem::exists(path))
            continue;
        const std::string name = std::filesystem::path(model).filename().string();
        const bool written = cup ? writeTrophyModel(path.string(), name.c_str(), kCupColour)
                                 : writeBoxModel(path.string(), name.c_str(), kPropLow, kPropHigh, kPropColour);
        if (!written)
            return false;
    }
    return true;
}
