#include "demo/stages/StageScenery.h"

#include "demo/stages/KorlanStageShape.h"
#include "demo/stages/StageMaterials.h"
#include "demo/stages/StageModelBuilder.h"
#include "demo/stages/StageSectionFaces.h"

#include <iterator>

namespace
{
constexpr float kGantryHeight = 5.5f; // m, the beam's underside
constexpr float kGantryBeam = 0.8f;   // m deep
constexpr float kGantryPost = 0.4f;   // m square

// A gantry stands this far along the road past the start line, or past the
// finish line.
struct GantryRow
{
    bool pastFinish;
    float ahead; // m
    int material;
};
// The start gantry stands ahead of the grid: over it, its beam would lie
// across the top of the chase view until the car drove out from under it.
constexpr GantryRow kGantries[] = {{false, 20.0f, StageMaterials::kStart}, {true, 0.0f, StageMaterials::kFinish}};

// Trees on the land: a trunk and a crown, kTreeSetback metres beyond the
// roadside and a pattern's step more.
constexpr float kTreeSetback = 5.0f;
constexpr float kTreeSetbacks[] = {0.0f, 3.0f, 6.0f, 1.5f, 4.5f};
constexpr float kTrunkHalf = 0.25f, kTrunkHeight = 2.5f;
constexpr float kCrownHalf = 1.5f, kCrownHeight = 4.0f;

void addGantry(StageModelBuilder& builder, const StageSection& at, int material)
{
    const float side = KorlanStageShape::kRoadHalfWidth + KorlanStageShape::kVergeWidth +
                       KorlanStageShape::kRoadsideWidth * 0.5f;
    const geF3v forward = sectionForward(at);
    for (float s : {-1.0f, 1.0f})
    {
        const geF3v foot = sectionPoint(at, s * side);
        builder.box(foot - geF3v(kGantryPost, 0.0f, kGantryPost),
                    foot + geF3v(kGantryPost, kGantryHeight + kGantryBeam, kGantryPost), material);
    }
    // The beam as a block along the section, its faces turned with the road.
    const geF3v half = forward * (kGantryPost * 0.5f);
    const geF3v l0 = sectionPoint(at, -side, kGantryHeight), r0 = sectionPoint(at, side, kGantryHeight);
    const geF3v l1 = sectionPoint(at, -side, kGantryHeight + kGantryBeam);
    const geF3v r1 = sectionPoint(at, side, kGantryHeight + kGantryBeam);
    builder.facingQuad({l0 - half, l1 - half, r1 - half, r0 - half}, -forward, material);
    builder.facingQuad({l0 + half, l1 + half, r1 + half, r0 + half}, forward, material);
    builder.facingQuad({l0 - half, l0 + half, r0 + half, r0 - half}, geF3v(0.0f, -1.0f, 0.0f), material);
    builder.facingQuad({l1 - half, l1 + half, r1 + half, r1 - half}, geF3v(0.0f, 1.0f, 0.0f), material);
}
} // namespace

void addStageGantries(StageModelBuilder& builder, const KorlanStageShape& shape)
{
    for (const GantryRow& gantry : kGantries)
        addGantry(builder, shape.sectionAt((gantry.pastFinish ? shape.raceLength() : 0.0f) + gantry.ahead),
                  gantry.material);
}

void addStageTrees(StageModelBuilder& builder, const KorlanStageShape& shape)
{
    const float spacing = shape.stage().treeSpacing;
    if (spacing <= 0.0f)
        return;
    const float base = KorlanStageShape::kRoadHalfWidth + KorlanStageShape::kVergeWidth +
                       KorlanStageShape::kRoadsideWidth + kTreeSetback;
    int count = 0;
    for (float along = shape.firstAlong() + spacing * 0.5f; along < shape.lastAlong(); along += spacing, ++count)
    {
        const float side = (count % 2 == 0) ? 1.0f : -1.0f;
        const float across = side * (base + kTreeSetbacks[count % std::size(kTreeSetbacks)]);
        const geF3v foot = shape.groundPoint(along, across);
        builder.box(foot - geF3v(kTrunkHalf, 0.0f, kTrunkHalf), foot + geF3v(kTrunkHalf, kTrunkHeight, kTrunkHalf),
                    StageMaterials::kTrunk);
        builder.box(foot + geF3v(-kCrownHalf, kTrunkHeight, -kCrownHalf),
                    foot + geF3v(kCrownHalf, kTrunkHeight + kCrownHeight, kCrownHalf), StageMaterials::kCrown);
    }
}
