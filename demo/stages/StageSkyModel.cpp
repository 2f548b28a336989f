/*
 * Builds one closed box per cloud set, with walls and lid in the sky material and a floor in the
 * land material, and saves each as a model below the given root. writeStageSkyModels makes a set's
 * folder and name and hands them to writeSkyModel, which fills a fresh builder, so no geometry
 * carries over between sets. The first save that fails ends the run.
 */
#include "demo/stages/StageSkyModel.h"

#include "demo/stages/StageMaterials.h"
#include "demo/stages/StageModelBuilder.h"
#include "game/race/sky/gaAiCloudSetUp.h"
#include "resources/source/moGroup.h"
#include "resources/source/moModel.h"

#include <filesystem>
#include <system_error>

namespace
{
// The box's origin stands at the cloud layer's bottom.
constexpr float kSkyBoxHalfSize = 800.0f; // m
constexpr float kSkyBoxTop = 700.0f;      // m over the box's origin
constexpr float kSkyLandDepth = 1.0f;  // m, the land under the road

// Every face looks inwards, at the camera in the middle.
bool writeSkyModel(const std::string& path, const char* name)
{
    StageModelBuilder builder(name);
    moGroup* dome = builder.group(builder.root(), "dome");
    const float h = kSkyBoxHalfSize, top = kSkyBoxTop;
    // Heights count from the cloud layer's bottom, so minus that height is level zero, and the
    // land lies 1 m below it.
    const float land = -gaAiCloudSetUp::kDefaultBottomHeight - kSkyLandDepth;
    const geF3v corners[4] = {{-h, 0.0f, -h}, {h, 0.0f, -h}, {h, 0.0f, h}, {-h, 0.0f, h}};
    for (int side = 0; side < 4; ++side)
    {
        const geF3v& a = corners[side];
        const geF3v& b = corners[(side + 1) % 4];
        // The box is centred in x and z, so two neighbouring corners add up to a vector out
        // through their wall: for side 0 it is (0, 0, -1600), negated to (0, 0, 1600).
        const geF3v inwards = -(a + b);
        builder.facingQuad({a, b, geF3v(b.x, top, b.z), geF3v(a.x, top, a.z)}, inwards, StageMaterials::kSky);
    }
    builder.facingQuad({geF3v(-h, top, -h), geF3v(h, top, -h), geF3v(h, top, h), geF3v(-h, top, h)},
                       geF3v(0.0f, -1.0f, 0.0f), StageMaterials::kSky);
    builder.facingQuad({geF3v(-h, land, -h), geF3v(h, land, -h), geF3v(h, land, h), geF3v(-h, land, h)},
                       geF3v(0.0f, 1.0f, 0.0f), StageMaterials::kLand);
    builder.mesh(*dome, "sky");
    return builder.save(path);
}
} // namespace

bool writeStageSkyModels(const std::string& root)
{
    for (std::int32_t set = 0; set < gaAiCloudSetUp::kCloudSets; ++set)
    {
        const std::string folder = root + "DataGX/Misc/Sky/cloud" + std::to_string(set) + "/";
        std::error_code error;
        std::filesystem::create_directories(folder, error);
        const std::string name = "clouds" + std::to_string(set);
        if (!writeSkyModel(folder + name + ".gxm", name.c_str()))
            return false;
    }
    return true;
}
