#include "demo/stages/StageBales.h"

#include "demo/stages/KorlanStageShape.h"
#include "demo/stages/StageEggs.h"
#include "demo/stages/StageMaterials.h"
#include "demo/stages/StageModelBuilder.h"
#include "framework/scene/enEgg.h"
#include "game/race/effects/gaAiHayBale.h"
#include "resources/source/moGroup.h"
#include "resources/source/moModel.h"

#include <cmath>
#include <filesystem>
#include <system_error>

namespace
{
constexpr float kBaleTurn = 85.0f;   // degrees
constexpr float kBaleSpacing = 8.0f; // m along the bend
constexpr int kBalesPerBend = 4;
const geF3v kBaleLow(-0.6f, 0.0f, -1.0f), kBaleHigh(0.6f, 1.1f, 1.0f);
// A bale's body stands square to the world whatever the road's heading, and
// one whose corner rests at the wall's foot is driven into the wall by the
// first car that pushes it (the corner keeps the ground as its contact): its
// middle stands in from the roadside by its half diagonal and a gap.
constexpr float kBaleWallGap = 0.3f; // m
const float kBaleInset = std::hypot(kBaleHigh.x, kBaleHigh.z) + kBaleWallGap;
constexpr float kBaleColour[3] = {0.85f, 0.75f, 0.35f};
} // namespace

bool writeHayBaleModel(const std::string& root)
{
    const std::string path = root + "DataGX/" + gaAiHayBale::kModel + ".gxm";
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
    StageModelBuilder builder("haybale");
    builder.box(kBaleLow, kBaleHigh, StageMaterials::kRoadside);
    builder.recolour(StageMaterials::kRoadside, kBaleColour);
    builder.mesh(builder.root(), "haybale");
    moGroup* hull = builder.group(builder.root(), "$chull(haybale)");
    builder.box(kBaleLow, kBaleHigh, StageMaterials::kRoadside);
    builder.mesh(*hull, "hull");
    return builder.save(path);
}

void addStageBaleEggs(enEggList& list, const KorlanStageShape& shape, const StagePiece& piece, float start, int& bale)
{
    if (!shape.stage().hayBales || std::fabs(piece.turn) < kBaleTurn)
        return;
    // The outside of a left bend (to +x) lies towards -x.
    const float side = piece.turn < 0.0f ? 1.0f : -1.0f;
    const float across = side * (KorlanStageShape::kRoadHalfWidth + KorlanStageShape::kVergeWidth - kBaleInset);
    const float middle = start + piece.length * 0.5f;
    for (int k = 0; k < kBalesPerBend; ++k)
    {
        const float along = middle + (static_cast<float>(k) - 0.5f * (kBalesPerBend - 1)) * kBaleSpacing;
        enEgg& egg = addStageEggAt(list, "Bale" + std::to_string(bale++), shape.groundPoint(along, across));
        setStageEggSlot(egg, 0, gaAiHayBale::kClassName);
    }
}
