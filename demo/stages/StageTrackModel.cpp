#include "demo/stages/StageTrackModel.h"

#include "demo/stages/KorlanStageShape.h"
#include "demo/stages/StageLandModel.h"
#include "demo/stages/StageMaterials.h"
#include "demo/stages/StageModelBuilder.h"
#include "demo/stages/StageScenery.h"
#include "demo/stages/StageSectionFaces.h"
#include "resources/source/moGroup.h"
#include "resources/source/moModel.h"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <vector>

namespace
{
// Sections to a stretch of the stage model: its drawn nodes stay small.
constexpr std::size_t kChunkSections = 40;
// The roadside stops this far past the finish line: the run-out beyond is
// open land to the world's edge, where finished cars braking on their last
// steering slide wide and stop on the grass instead of against a wall.
constexpr float kWalledPastFinish = 20.0f; // m
// By StageRoadside.
constexpr float kRoadsideHeights[] = {1.0f, 1.2f, 1.0f}; // m: wall, fence, bank
static_assert(std::size(kRoadsideHeights) == 3);
constexpr float kFloorDepth = 10.0f; // m, the closed band's floor under each section of the road

// The ground's level pieces across a section, below the edge's top: the
// land, the roadside's tops (where the roadside stands) and the road with
// its verges; distance across from, to, and height over the road.
struct LevelPiece
{
    float from, to, height;
};

std::vector<LevelPiece> levelPieces(bool walled, float roadsideHeight)
{
    using Shape = KorlanStageShape;
    const float verge = Shape::kRoadHalfWidth + Shape::kVergeWidth, roadside = verge + Shape::kRoadsideWidth;
    const float land = roadside + Shape::kLandWidth;
    if (!walled)
        return {{-land, land, 0.0f}};
    return {{-land, -roadside, 0.0f}, {-roadside, -verge, roadsideHeight}, {-verge, verge, 0.0f},
            {verge, roadside, roadsideHeight}, {roadside, land, 0.0f}};
}

// The collision tree takes what lies behind a face for solid, and is right
// only where the faces close a solid: open under the world's edge, the
// ground under one road and the air over another met around its rim, and a
// car found a floor in mid-air or none under the road. So the band of road,
// roadside and edge is closed underneath: a skirt down each edge's outer
// face to a floor under the band.
void addUnderside(StageModelBuilder& builder, const std::vector<StageSection>& all)
{
    const float reach = KorlanStageShape::reach();
    for (std::size_t k = 0; k + 1 < all.size(); ++k)
    {
        for (float side : {-1.0f, 1.0f})
            builder.facingQuad({sectionPoint(all[k], side * reach, -kFloorDepth), sectionPoint(all[k], side * reach),
                                sectionPoint(all[k + 1], side * reach),
                                sectionPoint(all[k + 1], side * reach, -kFloorDepth)},
                               (all[k].across + all[k + 1].across) * side, StageMaterials::kEdge);
        builder.facingQuad({sectionPoint(all[k], -reach, -kFloorDepth), sectionPoint(all[k + 1], -reach, -kFloorDepth),
                            sectionPoint(all[k + 1], reach, -kFloorDepth), sectionPoint(all[k], reach, -kFloorDepth)},
                           geF3v(0.0f, -1.0f, 0.0f), StageMaterials::kEdge);
    }
}

// Across either end of the world, from edge to edge: the road ends at a
// wall as high as the edge, a slab as thick, closed on every side but the
// one it shares with the band.
void addEndWall(StageModelBuilder& builder, const StageSection& end, float facingAlong, bool walled,
                float roadsideHeight)
{
    constexpr int kEdge = StageMaterials::kEdge;
    constexpr float kTop = kStageEdgeHeight;
    const float reach = KorlanStageShape::reach();
    const geF3v facing = sectionForward(end) * facingAlong;
    StageSection back = end;
    back.centre = end.centre - facing * KorlanStageShape::kEdgeThickness;
    for (const LevelPiece& piece : levelPieces(walled, roadsideHeight))
        builder.facingQuad({sectionPoint(end, piece.from, piece.height), sectionPoint(end, piece.to, piece.height),
                            sectionPoint(end, piece.to, kTop), sectionPoint(end, piece.from, kTop)},
                           facing, kEdge);
    builder.facingQuad({sectionPoint(end, -reach, kTop), sectionPoint(back, -reach, kTop),
                        sectionPoint(back, reach, kTop), sectionPoint(end, reach, kTop)},
                       geF3v(0.0f, 1.0f, 0.0f), kEdge);
    builder.facingQuad({sectionPoint(back, -reach, -kFloorDepth), sectionPoint(back, -reach, kTop),
                        sectionPoint(back, reach, kTop), sectionPoint(back, reach, -kFloorDepth)},
                       -facing, kEdge);
    for (float side : {-1.0f, 1.0f})
        builder.facingQuad({sectionPoint(end, side * reach, -kFloorDepth), sectionPoint(end, side * reach, kTop),
                            sectionPoint(back, side * reach, kTop), sectionPoint(back, side * reach, -kFloorDepth)},
                           end.across * side, kEdge);
    builder.facingQuad({sectionPoint(end, -reach, -kFloorDepth), sectionPoint(back, -reach, -kFloorDepth),
                        sectionPoint(back, reach, -kFloorDepth), sectionPoint(end, reach, -kFloorDepth)},
                       geF3v(0.0f, -1.0f, 0.0f), kEdge);
}
} // namespace

// The road is cut into stretches of kChunkSections sections, each its own
// groups, so that no drawn node of the compiled model grows past what one
// draw takes.
bool writeStageModel(const std::string& path, const KorlanStageShape& shape)
{
    using Shape = KorlanStageShape;
    const std::vector<StageSection>& all = shape.sections();
    const StageDescription& stage = shape.stage();
    const std::string name = korlanStageBaseName(stage);
    StageModelBuilder builder(name.c_str(), &stage);
    moGroup* track = builder.group(builder.root(), "track$bsp");
    moGroup* ground = builder.group(*track, "ground$landdb");
    const float road = Shape::kRoadHalfWidth, verge = road + Shape::kVergeWidth;
    const float roadside = verge + Shape::kRoadsideWidth, land = roadside + Shape::kLandWidth;
    const int vergeMaterial = StageMaterials::kVerges + static_cast<int>(stage.verge);
    const auto surfaceOf = [](const StageSection& s) { return StageMaterials::kRoads + static_cast<int>(s.surface); };
    const auto vergeOf = [vergeMaterial](const StageSection&) { return vergeMaterial; };
    const auto landOf = [](const StageSection&) { return StageMaterials::kLand; };
    const float height = kRoadsideHeights[static_cast<int>(stage.roadside)];
    const float walledTo = shape.raceLength() + kWalledPastFinish;
    for (std::size_t first = 0; first + 1 < all.size(); first += kChunkSections)
    {
        const std::size_t last = std::min(all.size() - 1, first + kChunkSections);
        const std::vector<StageSection> part(all.begin() + static_cast<std::ptrdiff_t>(first),
                                             all.begin() + static_cast<std::ptrdiff_t>(last) + 1);
        const std::string chunk = std::to_string(first / kChunkSections);
        moGroup* floor = builder.group(*ground, ("stretch" + chunk).c_str());
        addSectionStrip(builder, part, -road, road, surfaceOf);
        builder.mesh(*floor, "road");
        addSectionStrip(builder, part, -verge, -road, vergeOf);
        addSectionStrip(builder, part, road, verge, vergeOf);
        builder.mesh(*floor, "verges");
        addSectionStrip(builder, part, -land, -roadside, landOf);
        addSectionStrip(builder, part, roadside, land, landOf);
        builder.mesh(*floor, "land");
        moGroup* sides = builder.group(*track, ("sides" + chunk).c_str());
        // The walled sections, then the open run-out's.
        std::size_t open = 0;
        while (open < part.size() && part[open].along <= walledTo)
            ++open;
        const std::vector<StageSection> walled(part.begin(), part.begin() + static_cast<std::ptrdiff_t>(open));
        addSectionBlock(builder, walled, -verge, -1.0f, Shape::kRoadsideWidth, height, StageMaterials::kRoadside);
        addSectionBlock(builder, walled, verge, 1.0f, Shape::kRoadsideWidth, height, StageMaterials::kRoadside);
        if (open > 0 && open < part.size())
            for (float side : {-1.0f, 1.0f})
                addSectionBlockEnd(builder, part[open - 1], side * verge, side, Shape::kRoadsideWidth, height, 1.0f,
                                   StageMaterials::kRoadside);
        builder.mesh(*sides, "roadside");
        if (open < part.size())
        {
            const std::vector<StageSection> runOut(part.begin() + static_cast<std::ptrdiff_t>(open > 0 ? open - 1 : 0),
                                                   part.end());
            addSectionStrip(builder, runOut, -roadside, -verge, landOf);
            addSectionStrip(builder, runOut, verge, roadside, landOf);
            builder.mesh(*floor, "runout");
        }
        addSectionBlock(builder, part, -land, -1.0f, Shape::kEdgeThickness, kStageEdgeHeight, StageMaterials::kEdge);
        addSectionBlock(builder, part, land, 1.0f, Shape::kEdgeThickness, kStageEdgeHeight, StageMaterials::kEdge);
        addUnderside(builder, part);
        builder.mesh(*sides, "edge");
    }
    moGroup* ends = builder.group(*track, "ends");
    addEndWall(builder, all.front(), 1.0f, all.front().along <= walledTo, height);
    addEndWall(builder, all.back(), -1.0f, all.back().along <= walledTo, height);
    builder.mesh(*ends, "edge");
    moGroup* scenery = builder.group(builder.root(), "scenery");
    addStageGantries(builder, shape);
    builder.mesh(*scenery, "gantries");
    addStageTrees(builder, shape);
    builder.mesh(*scenery, "trees");
    addStageLand(builder, *builder.group(builder.root(), "surroundings"), shape);
    return builder.save(path);
}
