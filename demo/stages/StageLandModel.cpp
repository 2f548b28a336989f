#include "demo/stages/StageLandModel.h"

#include "demo/stages/KorlanStageLand.h"
#include "demo/stages/KorlanStageShape.h"
#include "demo/stages/StageMaterials.h"
#include "demo/stages/StageModelBuilder.h"
#include "demo/stages/StageSectionFaces.h"
#include "demo/stages/StageTrackModel.h"
#include "resources/source/moGroup.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace
{
// Cells on a side of a tile of the land around the stage: each tile its own
// drawn node, so the far view culls the land tile by tile.
constexpr int kLandTileCells = 16;
constexpr float kSkirtBelowLand = 1.0f; // m, the edge's drawn skirt under the lowest land

// A face down from the world's edge's top to under the lowest land, seen
// from outside: where the land around falls away from a leg (towards a
// lower leg close by), the edge stands on a bank of earth, not on air.
void addEdgeSkirts(StageModelBuilder& builder, const KorlanStageShape& shape, float bottom)
{
    const std::vector<StageSection>& all = shape.sections();
    const float reach = KorlanStageShape::reach();
    const auto down = [bottom](geF3v p) { return geF3v(p.x, bottom, p.z); };
    for (float side : {-1.0f, 1.0f})
        for (std::size_t k = 0; k + 1 < all.size(); ++k)
        {
            const geF3v a = sectionPoint(all[k], side * reach, kStageEdgeHeight);
            const geF3v b = sectionPoint(all[k + 1], side * reach, kStageEdgeHeight);
            builder.facingQuad({down(a), a, b, down(b)}, (all[k].across + all[k + 1].across) * side,
                               StageMaterials::kEdge);
        }
    for (const auto& [end, facing] : {std::pair{all.front(), -1.0f}, std::pair{all.back(), 1.0f}})
    {
        const geF3v behind = sectionForward(end) * (facing * KorlanStageShape::kEdgeThickness);
        const geF3v a = sectionPoint(end, -reach, kStageEdgeHeight) + behind;
        const geF3v b = sectionPoint(end, reach, kStageEdgeHeight) + behind;
        builder.facingQuad({down(a), a, b, down(b)}, sectionForward(end) * facing, StageMaterials::kEdge);
    }
}
} // namespace

// Each tile a grid of floor quads split as KorlanStageLand::heightAt takes
// them (from each cell's low corner to its high corner), so that its heights
// are the drawn surface's.
void addStageLand(StageModelBuilder& builder, moNode& parent, const KorlanStageShape& shape)
{
    const KorlanStageLand land(shape);
    for (int ti = 0; ti < land.columns(); ti += kLandTileCells)
        for (int tj = 0; tj < land.rows(); tj += kLandTileCells)
        {
            const std::string tile =
                "land" + std::to_string(ti / kLandTileCells) + "_" + std::to_string(tj / kLandTileCells);
            moGroup* group = builder.group(parent, tile.c_str());
            for (int i = ti; i < std::min(ti + kLandTileCells, land.columns()); ++i)
                for (int j = tj; j < std::min(tj + kLandTileCells, land.rows()); ++j)
                {
                    const auto corner = [&land](int ci, int cj) {
                        return geF3v(land.cornerX(ci), land.cornerHeight(ci, cj), land.cornerZ(cj));
                    };
                    builder.quad({corner(i, j), corner(i, j + 1), corner(i + 1, j + 1), corner(i + 1, j)},
                                 StageMaterials::kLand, true);
                }
            builder.mesh(*group, "land");
        }
    moGroup* skirts = builder.group(parent, "skirts");
    addEdgeSkirts(builder, shape, land.lowestLand() - kSkirtBelowLand);
    builder.mesh(*skirts, "skirts");
}
