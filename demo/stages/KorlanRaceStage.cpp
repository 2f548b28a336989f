#include "demo/stages/KorlanRaceStage.h"
#include "demo/hud/KorlanDemoHud.h"
#include "demo/hud/KorlanRacePresentation.h"

#include "core/broker/enBroker.h"
#include "core/broker/enParamNode.h"
#include "core/collision/enSurfaceTypeParser.h"
#include "core/files/enByteReader.h"
#include "core/files/enFile.h"
#include "core/files/enFileUtil.h"
#include "core/xml/enXmlElement.h"
#include "core/xml/enXmlWriter.h"
#include "framework/entities/enMarkerList.h"
#include "framework/entities/enMarkerManager.h"
#include "framework/flow/enFlowFiles.h"
#include "framework/flow/enFlowGrid.h"
#include "framework/flow/enFlowMap.h"
#include "framework/scene/enEgg.h"
#include "framework/scene/enEggList.h"
#include "framework/scene/enEggListManager.h"
#include "framework/scene/enEggListXml.h"
#include "game/drivers/flow/enFlowPropagation.h"
#include "game/drivers/manager/gaIContAIManager.h"
#include "game/drivers/profile/gaIContDriverParams.h"
#include "game/frontend/pause/gaPauseMenuScene.h"
#include "game/network/chat/gaNetworkConsole.h"
#include "game/network/lobby/gaConnectionIconAi.h"
#include "game/network/play/gaAiNetworkManager.h"
#include "game/race/attract/gaAttractModeAI.h"
#include "game/race/cameras/gaCameraManagerAI.h"
#include "game/race/effects/gaAiHayBale.h"
#include "game/race/cameras/gaCameraManagerParams.h"
#include "game/race/car/gaBootAICar.h"
#include "game/race/clock/gaRaceTimerAI.h"
#include "game/race/finish/gaRaceFinishAI.h"
#include "game/race/finish/gaRaceFinishAreaAI.h"
#include "game/race/hud/gaHudLoader.h"
#include "game/race/progress/gaRaceLineAI.h"
#include "game/race/resets/gaVehicleResetManager.h"
#include "game/race/sky/gaAiCloudSetUp.h"
#include "game/race/splits/gaRacePaceNoteAI.h"
#include "game/race/splits/gaRacePostFirstSplitTimeAI.h"
#include "game/race/splits/gaRaceSplitTimeAI.h"
#include "game/race/start/gaRaceStarterAI.h"
#include "media/racesounds/gaAiSoundManager.h"
#include "physics/simulation/gaPhysicsManager.h"
#include "physics/vehicle/gaTyreParams.h"
#include "physics/vehicledata/gaTyreParamBroker.h"
#include "physics/vehicledata/gaVehicleDescription.h"
#include "physics/vehicledata/gaVehicleParamBroker.h"
#include "resources/source/moGroup.h"
#include "resources/source/moGxmWriter.h"
#include "resources/source/moMaterial.h"
#include "resources/source/moMesh.h"
#include "resources/source/moModel.h"
#include "demo/stages/KorlanStageLand.h"
#include "demo/stages/KorlanStageShape.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace
{
constexpr int kStageModelVersion = 7;
// The network trouble mark: a large "!" of the menus' font at the top right (2D y up).
constexpr const char* kConnectionIconFont = "fonts/font10/font_small";
constexpr std::int32_t kConnectionIconGlyph = '!';
constexpr float kConnectionIconScale = 3.0f;
constexpr geF3v kConnectionIconAt{600.0f, 470.0f, 0.0f};
// Sections to a stretch of the stage model: its drawn nodes stay small.
constexpr std::size_t kChunkSections = 40;
// Cells on a side of a tile of the land around the stage: each tile its own
// drawn node, so the far view culls the land tile by tile.
constexpr int kLandTileCells = 16;
// The roadside stops this far past the finish line: the run-out beyond is
// open land to the world's edge, where finished cars braking on their last
// steering slide wide and stop on the grass instead of against a wall.
constexpr float kWalledPastFinish = 20.0f; // m

constexpr float kRoadsideHeights[] = {1.0f, 1.2f, 1.0f}; // m: wall, fence, bank
static_assert(std::size(kRoadsideHeights) == 3);
constexpr float kEdgeHeight = 3.0f; // m, the world's edge: no car climbs it
constexpr float kSkirtBelowLand = 1.0f; // m, the edge's drawn skirt under the lowest land
constexpr float kFloorDepth = 10.0f;    // m, the closed band's floor under each section of the road

constexpr float kRaceLineStep = 20.0f;
// The outer limits run inside the verges: a car whose middle is this near
// the roadside is against it, off the course, and the reset manager puts it
// back on the road.
constexpr float kOuterLimitInset = 1.2f; // m
constexpr float kLimitStep = KorlanStageShape::kSectionStep;
constexpr float kGridHeight = 0.63f; // m, the default car's body centre at rest
// The race's views: one player's, or the two of a split screen.
constexpr std::int32_t kRaceViews = 2;
constexpr float kFinishHalfSize = 10.0f;

// The timing: splits at these parts of the race, each seen within its radius.
constexpr float kSplitParts[] = {0.25f, 0.5f, 0.75f};
constexpr float kSplitRadius = 15.0f;       // m, inside the walls
constexpr float kFirstSplitSeconds = 90.0f; // the countdown race's time to the first split
// Pace notes: a call before every bend of at least kNoteTurn degrees, heard
// within kNoteDistance of its trigger, kNoteLead metres before the bend.
constexpr float kNoteTurn = 40.0f;
constexpr float kSharpTurn = 100.0f; // degrees: a hairpin's call
constexpr float kNoteLead = 50.0f;   // m
constexpr float kNoteDistance = 20.0f;
// Notes by bend (the HUD's pictures of the calls): easy, sharp; right, then
// left. A bend to +x turns left, as the driver sees it (the Right key turns
// from +z towards -x).
using PaceNote = KorlanDemoHudPaceNotes;
// Hay bales on the outside of the sharp bends, on the verge by the roadside.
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
// The gantries over the start and the finish.
constexpr float kGantryHeight = 5.5f; // m, the beam's underside
constexpr float kGantryBeam = 0.8f;   // m deep
constexpr float kGantryPost = 0.4f;   // m square
// The start gantry stands this far ahead of the grid: over it, its beam would
// lie across the top of the chase view until the car drove out from under it.
constexpr float kStartGantryAhead = 20.0f; // m along the road
// Trees on the land: a trunk and a crown, kTreeSetback metres beyond the roadside.
constexpr float kTreeSetback = 5.0f;
constexpr float kTrunkHalf = 0.25f, kTrunkHeight = 2.5f;
constexpr float kCrownHalf = 1.5f, kCrownHeight = 4.0f;

// The flow grids cover the stage with a margin.
constexpr float kFlowCellSize = 2.5f;
constexpr float kFlowMargin = 8.0f;
constexpr float kFlowGoalBeforeEnd = 30.0f; // m short of the run-out's end
// The march goes this many cells into the blocked ground beside the verges
// (a car pressed against the roadside still finds its way) and no farther:
// the rest of the stage's box is most of its cells.
constexpr int kFlowBlockedReach = 4;
constexpr float kFastHalfWidth = 2.0f; // m either side of the middle at full speed
constexpr float kRoadEdgeSpeed = 0.4f;
constexpr float kVergeSpeed = 0.1f;

// Surfaces by index, as the race's surface names list them.
constexpr const char* kSurfaceNames[] = {"tarmac", "harddirt", "gravel", "grass", "mud",
                                         "metal",  "rubber",   "rock",   "hay",   "water"};
static_assert(std::size(kSurfaceNames) == static_cast<std::size_t>(StageSurface::count));
constexpr float kSurfaceQuality = 1.0f;
constexpr float kSurfaceFriction = 1.0f;
constexpr float kSurfaceRestitution = 0.2f;

// The stage model's materials: a road and a verge of every surface, then
// the roadside, land, world's edge, sky, gantries and trees.
constexpr int kSurfaceCount = static_cast<int>(StageSurface::count);
constexpr int kVergeMaterials = kSurfaceCount;
constexpr int kRoadsideMaterial = 2 * kSurfaceCount;
constexpr int kLandMaterial = kRoadsideMaterial + 1;
constexpr int kEdgeMaterial = kLandMaterial + 1;
constexpr int kSkyMaterial = kEdgeMaterial + 1;
constexpr int kStartMaterial = kSkyMaterial + 1;
constexpr int kFinishMaterial = kStartMaterial + 1;
constexpr int kTrunkMaterial = kFinishMaterial + 1;
constexpr int kCrownMaterial = kTrunkMaterial + 1;
constexpr int kMaterialCount = kCrownMaterial + 1;
// Road colours by surface; a verge is its surface's colour, darker.
// Gravel is pale and greyish: darker than the dust it raises and light
// enough that its faint ruts show.
constexpr float kSurfaceColours[][3] = {{0.42f, 0.42f, 0.44f}, {0.55f, 0.42f, 0.28f}, {0.70f, 0.66f, 0.58f},
                                        {0.20f, 0.50f, 0.15f}, {0.35f, 0.25f, 0.15f}, {0.60f, 0.62f, 0.65f},
                                        {0.10f, 0.10f, 0.10f}, {0.50f, 0.48f, 0.45f}, {0.85f, 0.75f, 0.35f},
                                        {0.20f, 0.35f, 0.60f}};
static_assert(std::size(kSurfaceColours) == static_cast<std::size_t>(StageSurface::count));
constexpr float kVergeShade = 0.8f;
// The world's edge is a bank of the land's own earth, a shade darker.
constexpr float kEdgeShade = 0.8f;
constexpr float kSkyColour[3] = {0.45f, 0.65f, 0.90f};
constexpr float kStartColour[3] = {0.10f, 0.55f, 0.15f};
constexpr float kFinishColour[3] = {0.85f, 0.10f, 0.10f};
constexpr float kTrunkColour[3] = {0.35f, 0.22f, 0.12f};
constexpr float kCrownColour[3] = {0.10f, 0.32f, 0.12f};

// The sky: a box around the camera, drawn before everything and behind it,
// one for each of the race's cloud sets. Its floor is the land beyond the
// stage, just below the road; the box's origin stands at the layer's bottom.
constexpr float kSkyHalfSize = 800.0f; // m
constexpr float kSkyTop = 700.0f;      // m over the box's origin
constexpr float kSkyLandDepth = 1.0f;  // m, the land under the road
constexpr std::int8_t kSkyDrawPriority = 6; // drawn first

// The cars: roster names, computer drivers. The stage has eggs for eight
// cars; the race set-up races four, and a car the set-up does not name
// removes itself.
constexpr const char* kCars[] = {"TamsorVela", "VorelliStrada", "KastenQR9", "Bravik440T"};
constexpr int kRosterCount = static_cast<int>(std::size(kCars));
constexpr int kCarCount = 4;
constexpr int kStageCars = 8;
constexpr std::int32_t kComputerPlayer = 2;
constexpr std::int32_t kRaceTypeRace = 2;
constexpr std::int32_t kFinishingType = 1;
constexpr std::int32_t kNoDevices = -2;
// One tyre type per difficulty level.
constexpr int kTyreTypes = 5;
constexpr float kCarBody[3] = {0.10f, 0.30f, 0.80f};
constexpr float kWheelColour[3] = {0.08f, 0.08f, 0.08f};
constexpr float kWheelRadius = 0.38f; // m, the default description's
constexpr float kWheelHalfWidth = 0.12f;
// The steering's lock falls with speed: full lock up to the description's
// minimum speed, then lock x max / (max + (speed - min) x scale); at 20 m/s
// a fifth of a radian, enough for the stages' fast bends and no more.
constexpr float kSteerScale = 10.0f;
// The rear brakes hold about a third of the braking, as a road car's do:
// under hard braking the weight leaves the rear wheels, and at an even
// split they locked first and turned a car braking straight at 36 m/s round.
constexpr float kRearBrakeTorque = 1200.0f; // N·m, the front's stays 2300
// The car's body box about the wheels' mounts (the body's origin, 0.4 m over
// the ground at rest), which is also its collision hull (the cabin on it is
// drawn only): its middle about the height of its centre of mass, so a wall's
// face pushes the car aside instead of lifting it, with 0.3 m of ground
// clearance, and its top under every roadside's top (0.9 m over the ground
// at rest), so the hull meets only a roadside's face, never reaches over it.
// The wheels stand inside its sides (their outer faces flush with them): a
// wheel's ground probe reaching out past the hull would land on the top of
// a wall the body leans on and throw that side up.
constexpr geF3v kCarBodyLow(-0.9f, -0.1f, -2.0f), kCarBodyHigh(0.9f, 0.5f, 2.0f); // m
constexpr float kCarTrack = 2.0f * (kCarBodyHigh.x - kWheelHalfWidth);            // m, between the wheels' middles
// The menus' model: the body down to the ground, its wheels under it.
constexpr geF3v kMenuCarLow(-0.9f, 0.0f, -2.0f), kMenuCarHigh(0.9f, 1.3f, 2.0f); // m

// The stage's model and flow names: the scene's last part.
std::string stageBaseName(const StageDescription& stage)
{
    const std::string scene = stage.scene;
    return scene.substr(scene.rfind('/') + 1);
}

std::string flowDataSet(const StageDescription& stage)
{
    return stageBaseName(stage) + "Flow";
}

geF3v offset(const StageSection& s, float distance, float height = 0.0f)
{
    geF3v p = s.centre + s.across * distance;
    p.y += height;
    return p;
}

geF3v forwardOf(const StageSection& s)
{
    return geF3v(-s.across.z, 0.0f, s.across.x);
}

struct Colour
{
    float rgb[3];
};

std::array<Colour, kMaterialCount> stageColours(const StageDescription* stage)
{
    std::array<Colour, kMaterialCount> colours{};
    const auto set = [&](int material, const float (&rgb)[3], float shade = 1.0f) {
        for (int c = 0; c < 3; ++c)
            colours[static_cast<std::size_t>(material)].rgb[c] = rgb[c] * shade;
    };
    for (int s = 0; s < kSurfaceCount; ++s)
    {
        set(s, kSurfaceColours[s]);
        set(kVergeMaterials + s, kSurfaceColours[s], kVergeShade);
    }
    const float kPlainLand[3] = {0.25f, 0.40f, 0.18f};
    const float kPlainWall[3] = {0.60f, 0.55f, 0.50f};
    set(kRoadsideMaterial, stage != nullptr ? stage->roadsideColour : kPlainWall);
    set(kLandMaterial, stage != nullptr ? stage->land : kPlainLand);
    set(kEdgeMaterial, stage != nullptr ? stage->land : kPlainLand, kEdgeShade);
    set(kSkyMaterial, kSkyColour);
    set(kStartMaterial, kStartColour);
    set(kFinishMaterial, kFinishColour);
    set(kTrunkMaterial, kTrunkColour);
    set(kCrownMaterial, kCrownColour);
    return colours;
}

// The material names carry the surface the collision reads from them.
std::string materialName(int material)
{
    if (material < kSurfaceCount)
        return std::string("road_$surfacetype(") + kSurfaceNames[material] + ")";
    if (material < kRoadsideMaterial)
        return std::string("verge_$surfacetype(") + kSurfaceNames[material - kVergeMaterials] + ")";
    switch (material)
    {
    case kRoadsideMaterial:
        return "roadside_$surfacetype(rock)";
    case kLandMaterial:
        return "land_$surfacetype(grass)";
    case kEdgeMaterial:
        return "edge_$surfacetype(rock)";
    case kSkyMaterial:
        return "sky";
    case kStartMaterial:
        return "start";
    case kFinishMaterial:
        return "finish";
    case kTrunkMaterial:
        return "trunk";
    default:
        return "crown";
    }
}

// A source model of quads, each of one material coloured by it; meshes go
// under the groups the caller makes.
class StageModelBuilder
{
public:
    explicit StageModelBuilder(const char* name, const StageDescription* stage = nullptr)
    {
        m_model->setName(name);
        m_model->normals.append(geF3v(0.0f, 1.0f, 0.0f));
        const std::array<Colour, kMaterialCount> colours = stageColours(stage);
        for (int m = 0; m < kMaterialCount; ++m)
        {
            moMaterial material;
            material.name = materialName(m).c_str();
            m_model->materials.push_back(material);
            const Colour& c = colours[static_cast<std::size_t>(m)];
            m_model->colours.push_back({c.rgb[0], c.rgb[1], c.rgb[2], 1.0f});
        }
    }

    moModel& root() { return *m_model; }

    moGroup* group(moNode& parent, const char* name)
    {
        auto group = std::make_unique<moGroup>();
        group->setName(name);
        group->optimisable = false;
        return static_cast<moGroup*>(parent.appendChild(std::move(group)));
    }

    // Corners in the order low side near, low side far, high side far, high
    // side near: facing up for floors.
    void quad(const geF3v (&corners)[4], int material, bool floor)
    {
        const auto first = static_cast<std::int32_t>(m_model->positions.size());
        for (const geF3v& corner : corners)
            m_model->positions.append(corner);
        for (const auto& shape : kTriangles)
        {
            moTriangle triangle;
            for (int k = 0; k < 3; ++k)
            {
                triangle.V[k] = first + shape[k];
                triangle.C[k] = material;
                if (floor)
                    triangle.N[k] = 0;
            }
            triangle.M = material;
            m_model->Triangles.push_back(triangle);
        }
    }

    // The triangles added since the last mesh, as one mesh.
    void mesh(moNode& parent, const char* name)
    {
        auto mesh = std::make_unique<moMesh>();
        mesh->setName(name);
        mesh->Index = m_meshStart;
        mesh->Size = static_cast<std::int32_t>(m_model->Triangles.size()) - m_meshStart;
        mesh->optimisable = false;
        m_meshStart = static_cast<std::int32_t>(m_model->Triangles.size());
        parent.appendChild(std::move(mesh));
    }

    std::size_t triangles() const { return m_model->Triangles.size(); }
    std::vector<std::uint8_t> write() const { return moGxmWriter::write(*m_model, kStageModelVersion); }

private:
    static constexpr std::int32_t kTriangles[2][3] = {{0, 1, 2}, {0, 2, 3}};

    std::unique_ptr<moModel> m_model = std::make_unique<moModel>();
    std::int32_t m_meshStart = 0;
};

// A quad whose triangles face the given way, whatever the order of its
// corners around it.
void addFacingQuad(StageModelBuilder& builder, const geF3v (&corners)[4], const geF3v& facing, int material)
{
    const geF3v normal = cross(corners[1] - corners[0], corners[2] - corners[0]);
    if (dot(normal, facing) >= 0.0f)
        builder.quad(corners, material, false);
    else
        builder.quad({corners[3], corners[2], corners[1], corners[0]}, material, false);
}

// An axis-aligned box seen from outside.
void addBox(StageModelBuilder& builder, const geF3v& low, const geF3v& high, int material)
{
    const geF3v c[8] = {{low.x, low.y, low.z},   {high.x, low.y, low.z},   {high.x, high.y, low.z},
                        {low.x, high.y, low.z},  {low.x, low.y, high.z},   {high.x, low.y, high.z},
                        {high.x, high.y, high.z}, {low.x, high.y, high.z}};
    constexpr int kFaces[6][4] = {{3, 7, 6, 2}, {0, 1, 5, 4}, {0, 3, 2, 1}, {4, 5, 6, 7}, {0, 4, 7, 3}, {1, 2, 6, 5}};
    const geF3v middle = (low + high) * 0.5f;
    for (const auto& face : kFaces)
    {
        const geF3v q[4] = {c[face[0]], c[face[1]], c[face[2]], c[face[3]]};
        addFacingQuad(builder, {q[0], q[1], q[2], q[3]}, (q[0] + q[1] + q[2] + q[3]) * 0.25f - middle, material);
    }
}

// A floor strip between two distances across, section to section; the
// material of each quad by its section.
void addStrip(StageModelBuilder& builder, const std::vector<StageSection>& all, float from, float to,
              const std::function<int(const StageSection&)>& material)
{
    for (std::size_t k = 0; k + 1 < all.size(); ++k)
        builder.quad({offset(all[k], from), offset(all[k + 1], from), offset(all[k + 1], to),
                      offset(all[k], to)},
                     material(all[k]), true);
}

// A block standing on the line at the distance, the thickness deep on the
// side away from the road: its inner face, top and outer face. The collision
// tree takes what lies behind a face for solid, so a block of one sheet
// drawn both ways would make the air over the ground beside it solid as
// well, and wheels probing there would find no ground.
void addBlock(StageModelBuilder& builder, const std::vector<StageSection>& all, float at, float outwards,
              float thickness, float height, int material)
{
    const float beyond = at + outwards * thickness;
    const geF3v up(0.0f, 1.0f, 0.0f);
    for (std::size_t k = 0; k + 1 < all.size(); ++k)
    {
        const geF3v a0 = offset(all[k], at), b0 = offset(all[k + 1], at);
        const geF3v a1 = offset(all[k], at, height), b1 = offset(all[k + 1], at, height);
        const geF3v c0 = offset(all[k], beyond), d0 = offset(all[k + 1], beyond);
        const geF3v c1 = offset(all[k], beyond, height), d1 = offset(all[k + 1], beyond, height);
        const geF3v away = (all[k].across + all[k + 1].across) * outwards;
        addFacingQuad(builder, {a0, a1, b1, b0}, -away, material);
        addFacingQuad(builder, {c0, c1, d1, d0}, away, material);
        addFacingQuad(builder, {a1, c1, d1, b1}, up, material);
    }
}

// The block's end across the section, facing along the road: where the
// roadside stops, its inside stays closed.
void addBlockEnd(StageModelBuilder& builder, const StageSection& at, float from, float outwards, float thickness,
                 float height, float facingAlong, int material)
{
    const float beyond = from + outwards * thickness;
    addFacingQuad(builder, {offset(at, from), offset(at, from, height), offset(at, beyond, height), offset(at, beyond)},
                  forwardOf(at) * facingAlong, material);
}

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
            addFacingQuad(builder,
                          {offset(all[k], side * reach, -kFloorDepth), offset(all[k], side * reach),
                           offset(all[k + 1], side * reach), offset(all[k + 1], side * reach, -kFloorDepth)},
                          (all[k].across + all[k + 1].across) * side, kEdgeMaterial);
        addFacingQuad(builder,
                      {offset(all[k], -reach, -kFloorDepth), offset(all[k + 1], -reach, -kFloorDepth),
                       offset(all[k + 1], reach, -kFloorDepth), offset(all[k], reach, -kFloorDepth)},
                      geF3v(0.0f, -1.0f, 0.0f), kEdgeMaterial);
    }
}

// Across either end of the world, from edge to edge: the road ends at a
// wall as high as the edge, a slab as thick, closed on every side but the
// one it shares with the band.
void addEndWall(StageModelBuilder& builder, const StageSection& end, float facingAlong, bool walled,
                float roadsideHeight)
{
    const float reach = KorlanStageShape::reach();
    const geF3v facing = forwardOf(end) * facingAlong;
    StageSection back = end;
    back.centre = end.centre - facing * KorlanStageShape::kEdgeThickness;
    for (const LevelPiece& piece : levelPieces(walled, roadsideHeight))
        addFacingQuad(builder,
                      {offset(end, piece.from, piece.height), offset(end, piece.to, piece.height),
                       offset(end, piece.to, kEdgeHeight), offset(end, piece.from, kEdgeHeight)},
                      facing, kEdgeMaterial);
    addFacingQuad(builder,
                  {offset(end, -reach, kEdgeHeight), offset(back, -reach, kEdgeHeight),
                   offset(back, reach, kEdgeHeight), offset(end, reach, kEdgeHeight)},
                  geF3v(0.0f, 1.0f, 0.0f), kEdgeMaterial);
    addFacingQuad(builder,
                  {offset(back, -reach, -kFloorDepth), offset(back, -reach, kEdgeHeight),
                   offset(back, reach, kEdgeHeight), offset(back, reach, -kFloorDepth)},
                  -facing, kEdgeMaterial);
    for (float side : {-1.0f, 1.0f})
        addFacingQuad(builder,
                      {offset(end, side * reach, -kFloorDepth), offset(end, side * reach, kEdgeHeight),
                       offset(back, side * reach, kEdgeHeight), offset(back, side * reach, -kFloorDepth)},
                      end.across * side, kEdgeMaterial);
    addFacingQuad(builder,
                  {offset(end, -reach, -kFloorDepth), offset(back, -reach, -kFloorDepth),
                   offset(back, reach, -kFloorDepth), offset(end, reach, -kFloorDepth)},
                  geF3v(0.0f, -1.0f, 0.0f), kEdgeMaterial);
}

// Two posts beyond the verges and a beam over the road, drawn only.
void addGantry(StageModelBuilder& builder, const StageSection& at, int material)
{
    const float side = KorlanStageShape::kRoadHalfWidth + KorlanStageShape::kVergeWidth +
                       KorlanStageShape::kRoadsideWidth * 0.5f;
    const geF3v forward = forwardOf(at);
    for (float s : {-1.0f, 1.0f})
    {
        const geF3v foot = offset(at, s * side);
        addBox(builder, foot - geF3v(kGantryPost, 0.0f, kGantryPost),
               foot + geF3v(kGantryPost, kGantryHeight + kGantryBeam, kGantryPost), material);
    }
    // The beam as a block along the section, its faces turned with the road.
    const geF3v half = forward * (kGantryPost * 0.5f);
    const geF3v l0 = offset(at, -side, kGantryHeight), r0 = offset(at, side, kGantryHeight);
    const geF3v l1 = offset(at, -side, kGantryHeight + kGantryBeam), r1 = offset(at, side, kGantryHeight + kGantryBeam);
    addFacingQuad(builder, {l0 - half, l1 - half, r1 - half, r0 - half}, -forward, material);
    addFacingQuad(builder, {l0 + half, l1 + half, r1 + half, r0 + half}, forward, material);
    addFacingQuad(builder, {l0 - half, l0 + half, r0 + half, r0 - half}, geF3v(0.0f, -1.0f, 0.0f), material);
    addFacingQuad(builder, {l1 - half, l1 + half, r1 + half, r1 - half}, geF3v(0.0f, 1.0f, 0.0f), material);
}

// Trees beside the road every so often, sides taking turns, set back by a
// fixed pattern: the same stage gives the same trees.
void addTrees(StageModelBuilder& builder, const KorlanStageShape& shape)
{
    const float spacing = shape.stage().treeSpacing;
    if (spacing <= 0.0f)
        return;
    constexpr float kSetbacks[] = {0.0f, 3.0f, 6.0f, 1.5f, 4.5f};
    const float base = KorlanStageShape::kRoadHalfWidth + KorlanStageShape::kVergeWidth +
                       KorlanStageShape::kRoadsideWidth + kTreeSetback;
    int count = 0;
    for (float along = shape.firstAlong() + spacing * 0.5f; along < shape.lastAlong(); along += spacing, ++count)
    {
        const float side = (count % 2 == 0) ? 1.0f : -1.0f;
        const float across = side * (base + kSetbacks[count % std::size(kSetbacks)]);
        const geF3v foot = shape.groundPoint(along, across);
        addBox(builder, foot - geF3v(kTrunkHalf, 0.0f, kTrunkHalf), foot + geF3v(kTrunkHalf, kTrunkHeight, kTrunkHalf),
               kTrunkMaterial);
        addBox(builder, foot + geF3v(-kCrownHalf, kTrunkHeight, -kCrownHalf),
               foot + geF3v(kCrownHalf, kTrunkHeight + kCrownHeight, kCrownHalf), kCrownMaterial);
    }
}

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
            const geF3v a = offset(all[k], side * reach, kEdgeHeight), b = offset(all[k + 1], side * reach, kEdgeHeight);
            addFacingQuad(builder, {down(a), a, b, down(b)}, (all[k].across + all[k + 1].across) * side, kEdgeMaterial);
        }
    for (const auto& [end, facing] : {std::pair{all.front(), -1.0f}, std::pair{all.back(), 1.0f}})
    {
        const geF3v behind = forwardOf(end) * (facing * KorlanStageShape::kEdgeThickness);
        const geF3v a = offset(end, -reach, kEdgeHeight) + behind, b = offset(end, reach, kEdgeHeight) + behind;
        addFacingQuad(builder, {down(a), a, b, down(b)}, forwardOf(end) * facing, kEdgeMaterial);
    }
}

// The land around the stage, tile by tile, each a grid of floor quads split
// as KorlanStageLand::heightAt takes them (from each cell's low corner to its
// high corner), so that its heights are the drawn surface's; the edge's
// skirts reach down into it.
void addLand(StageModelBuilder& builder, moNode& parent, const KorlanStageShape& shape)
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
                    builder.quad({corner(i, j), corner(i, j + 1), corner(i + 1, j + 1), corner(i + 1, j)}, kLandMaterial,
                                 true);
                }
            builder.mesh(*group, "land");
        }
    moGroup* skirts = builder.group(parent, "skirts");
    addEdgeSkirts(builder, shape, land.lowestLand() - kSkirtBelowLand);
    builder.mesh(*skirts, "skirts");
}

// Road, verges and land in the land database and the BSP; roadside and the
// world's edge in the BSP only; gantries, trees and the land around drawn only. The road is
// cut into stretches of kChunkSections sections, each its own groups, so
// that no drawn node of the compiled model grows past what one draw takes.
bool writeStageModel(const std::string& path, const KorlanStageShape& shape)
{
    using Shape = KorlanStageShape;
    const std::vector<StageSection>& all = shape.sections();
    const StageDescription& stage = shape.stage();
    const std::string name = stageBaseName(stage);
    StageModelBuilder builder(name.c_str(), &stage);
    moGroup* track = builder.group(builder.root(), "track$bsp");
    moGroup* ground = builder.group(*track, "ground$landdb");
    const float road = Shape::kRoadHalfWidth, verge = road + Shape::kVergeWidth;
    const float roadside = verge + Shape::kRoadsideWidth, land = roadside + Shape::kLandWidth;
    const int vergeMaterial = kVergeMaterials + static_cast<int>(stage.verge);
    const auto surfaceOf = [](const StageSection& s) { return static_cast<int>(s.surface); };
    const auto vergeOf = [vergeMaterial](const StageSection&) { return vergeMaterial; };
    const auto landOf = [](const StageSection&) { return kLandMaterial; };
    const float height = kRoadsideHeights[static_cast<int>(stage.roadside)];
    const float walledTo = shape.raceLength() + kWalledPastFinish;
    for (std::size_t first = 0; first + 1 < all.size(); first += kChunkSections)
    {
        const std::size_t last = std::min(all.size() - 1, first + kChunkSections);
        const std::vector<StageSection> part(all.begin() + static_cast<std::ptrdiff_t>(first),
                                             all.begin() + static_cast<std::ptrdiff_t>(last) + 1);
        const std::string chunk = std::to_string(first / kChunkSections);
        moGroup* floor = builder.group(*ground, ("stretch" + chunk).c_str());
        addStrip(builder, part, -road, road, surfaceOf);
        builder.mesh(*floor, "road");
        addStrip(builder, part, -verge, -road, vergeOf);
        addStrip(builder, part, road, verge, vergeOf);
        builder.mesh(*floor, "verges");
        addStrip(builder, part, -land, -roadside, landOf);
        addStrip(builder, part, roadside, land, landOf);
        builder.mesh(*floor, "land");
        moGroup* sides = builder.group(*track, ("sides" + chunk).c_str());
        // The walled sections, then the open run-out's.
        std::size_t open = 0;
        while (open < part.size() && part[open].along <= walledTo)
            ++open;
        const std::vector<StageSection> walled(part.begin(), part.begin() + static_cast<std::ptrdiff_t>(open));
        addBlock(builder, walled, -verge, -1.0f, Shape::kRoadsideWidth, height, kRoadsideMaterial);
        addBlock(builder, walled, verge, 1.0f, Shape::kRoadsideWidth, height, kRoadsideMaterial);
        if (open > 0 && open < part.size())
            for (float side : {-1.0f, 1.0f})
                addBlockEnd(builder, part[open - 1], side * verge, side, Shape::kRoadsideWidth, height, 1.0f,
                            kRoadsideMaterial);
        builder.mesh(*sides, "roadside");
        if (open < part.size())
        {
            const std::vector<StageSection> runOut(part.begin() + static_cast<std::ptrdiff_t>(open > 0 ? open - 1 : 0),
                                                   part.end());
            addStrip(builder, runOut, -roadside, -verge, landOf);
            addStrip(builder, runOut, verge, roadside, landOf);
            builder.mesh(*floor, "runout");
        }
        addBlock(builder, part, -land, -1.0f, Shape::kEdgeThickness, kEdgeHeight, kEdgeMaterial);
        addBlock(builder, part, land, 1.0f, Shape::kEdgeThickness, kEdgeHeight, kEdgeMaterial);
        addUnderside(builder, part);
        builder.mesh(*sides, "edge");
    }
    moGroup* ends = builder.group(*track, "ends");
    addEndWall(builder, all.front(), 1.0f, all.front().along <= walledTo, height);
    addEndWall(builder, all.back(), -1.0f, all.back().along <= walledTo, height);
    builder.mesh(*ends, "edge");
    moGroup* scenery = builder.group(builder.root(), "scenery");
    addGantry(builder, shape.sectionAt(kStartGantryAhead), kStartMaterial);
    addGantry(builder, shape.sectionAt(shape.raceLength()), kFinishMaterial);
    builder.mesh(*scenery, "gantries");
    addTrees(builder, shape);
    builder.mesh(*scenery, "trees");
    addLand(builder, *builder.group(builder.root(), "surroundings"), shape);
    const std::vector<std::uint8_t> bytes = builder.write();
    return writeDemoFile(path, bytes.data(), bytes.size());
}

// Every face looks inwards, at the camera in the middle.
bool writeSkyModel(const std::string& path, const char* name)
{
    StageModelBuilder builder(name);
    moGroup* dome = builder.group(builder.root(), "dome");
    const float h = kSkyHalfSize, top = kSkyTop;
    const float land = -gaAiCloudSetUp::kDefaultBottomHeight - kSkyLandDepth;
    const geF3v corners[4] = {{-h, 0.0f, -h}, {h, 0.0f, -h}, {h, 0.0f, h}, {-h, 0.0f, h}};
    for (int side = 0; side < 4; ++side)
    {
        const geF3v& a = corners[side];
        const geF3v& b = corners[(side + 1) % 4];
        const geF3v inwards = -(a + b);
        addFacingQuad(builder, {a, b, geF3v(b.x, top, b.z), geF3v(a.x, top, a.z)}, inwards, kSkyMaterial);
    }
    addFacingQuad(builder, {geF3v(-h, top, -h), geF3v(h, top, -h), geF3v(h, top, h), geF3v(-h, top, h)},
                  geF3v(0.0f, -1.0f, 0.0f), kSkyMaterial);
    addFacingQuad(builder, {geF3v(-h, land, -h), geF3v(h, land, -h), geF3v(h, land, h), geF3v(-h, land, h)},
                  geF3v(0.0f, 1.0f, 0.0f), kLandMaterial);
    builder.mesh(*dome, "sky");
    const std::vector<std::uint8_t> bytes = builder.write();
    return writeDemoFile(path, bytes.data(), bytes.size());
}

// The dome of each cloud set, where the sky's first layer looks for it.
bool writeSkyModels(const std::string& root)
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

// The model the hay bales give themselves: the box drawn, and again as the
// hull the bale's body collides with.
bool writeHayBaleModel(const std::string& root)
{
    const std::string path = root + "DataGX/" + gaAiHayBale::kModel + ".gxm";
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
    StageModelBuilder builder("haybale");
    addBox(builder, kBaleLow, kBaleHigh, kRoadsideMaterial);
    builder.root().colours[kRoadsideMaterial] = {kBaleColour[0], kBaleColour[1], kBaleColour[2], 1.0f};
    builder.mesh(builder.root(), "haybale");
    moGroup* hull = builder.group(builder.root(), "$chull(haybale)");
    addBox(builder, kBaleLow, kBaleHigh, kRoadsideMaterial);
    builder.mesh(*hull, "hull");
    const std::vector<std::uint8_t> bytes = builder.write();
    return writeDemoFile(path, bytes.data(), bytes.size());
}

void placeList(const char* name, const std::vector<geF3v>& positions)
{
    enMarkerList* list = enMarkerManager::instance().createList(enName(name));
    for (const geF3v& position : positions)
    {
        enMarker marker;
        marker.setPosition(position);
        list->append(marker);
    }
}

std::vector<geF3v> lineAt(const KorlanStageShape& shape, float from, float to, float distance, float step)
{
    std::vector<geF3v> line;
    for (float along = from; along <= to + 0.01f; along += step)
        line.push_back(shape.groundPoint(along, distance));
    return line;
}

// The race line runs from the start line to the finish; the limits the
// whole road; the grid stands across the road at the start; the finish
// area is a square round the finish line.
void placeMarkers(const KorlanStageShape& shape)
{
    using Shape = KorlanStageShape;
    enMarkerManager::instance().clear();
    placeList("RaceLine", lineAt(shape, 0.0f, shape.raceLength(), 0.0f, kRaceLineStep));
    placeTrackCameras();
    // Square to the straight run-up, so the rows behind stay on the road; at
    // the height of a car's body on its springs, where the grid puts it.
    const float road = Shape::kRoadHalfWidth, outer = road + Shape::kVergeWidth - kOuterLimitInset;
    placeList("StartArea", {shape.groundPoint(0.0f, -road) + geF3v(0.0f, kGridHeight, 0.0f),
                            shape.groundPoint(0.0f, road) + geF3v(0.0f, kGridHeight, 0.0f)});
    const StageSection end = shape.sectionAt(shape.raceLength());
    const geF3v a = end.across * kFinishHalfSize, f = forwardOf(end) * kFinishHalfSize;
    placeList("FinishArea", {end.centre - a - f, end.centre - a + f, end.centre + a + f, end.centre + a - f});
    const float from = shape.firstAlong(), to = shape.lastAlong();
    placeList("LeftInnerLimit", lineAt(shape, from, to, road, kLimitStep));
    placeList("RightInnerLimit", lineAt(shape, from, to, -road, kLimitStep));
    placeList("LeftOuterLimit", lineAt(shape, from, to, outer, kLimitStep));
    placeList("RightOuterLimit", lineAt(shape, from, to, -outer, kLimitStep));
}

enEgg& addEgg(enEggList& list, const char* name)
{
    enEgg& egg = *enEgg::constructInList(list);
    egg.name = enName(name);
    return egg;
}

enEgg& addEggAt(enEggList& list, const std::string& name, const geF3v& position)
{
    enEgg& egg = addEgg(list, name.c_str());
    egg.matrix3d.setRow(3, position);
    return egg;
}

void setSlot(enEgg& egg, int slot, const char* className, std::unique_ptr<enXmlElement> params = nullptr)
{
    egg.slots[slot].name = enName(className);
    if (params)
        egg.slots[slot].setParams(std::move(params));
}

void addConnectionIconEgg(enEggList& list)
{
    enEgg& icon = addEgg(list, "ConnectionIcon");
    icon.use2d = 1;
    icon.imageBank2d = enName(kConnectionIconFont);
    icon.imageIndex2d = kConnectionIconGlyph;
    // Shown by its behaviour once trouble fades it in.
    icon.flags2d = static_cast<std::uint8_t>(enEgg::kDraw2d | enEgg::kGlobal2d);
    icon.matrix2d.m[0][0] = icon.matrix2d.m[1][1] = kConnectionIconScale;
    icon.matrix2d.setPosition(kConnectionIconAt);
    setSlot(icon, 0, gaConnectionIconAi::kClassName);
}

// The split checkpoints, each on the road at its part of the race, and the
// countdown race's time to the first.
void addSplitEggs(enEggList& list, const KorlanStageShape& shape)
{
    gaRacePostFirstSplitTimeAI first;
    first.timeToFirstCheckpoint = kFirstSplitSeconds;
    first.splitPoints = static_cast<std::int32_t>(std::size(kSplitParts));
    setSlot(addEgg(list, "FirstSplit"), 0, gaRacePostFirstSplitTimeAI::kClassName, first.writeParams());
    std::int32_t id = 0;
    for (float part : kSplitParts)
    {
        gaRaceSplitTimeAI split;
        split.splitId = id;
        split.radius = kSplitRadius;
        enEgg& egg = addEggAt(list, "Split" + std::to_string(id), shape.groundPoint(part * shape.raceLength(), 0.0f));
        setSlot(egg, 0, gaRaceSplitTimeAI::kClassName, split.writeParams());
        ++id;
    }
}

// Walks the pieces: the call for every bend, and hay bales on the outside
// of the sharp ones.
void addBendEggs(enEggList& list, const KorlanStageShape& shape)
{
    float start = 0.0f;
    std::int32_t trigger = 0;
    int bale = 0;
    for (const StagePiece& piece : shape.stage().pieces)
    {
        const float turn = std::fabs(piece.turn);
        const bool right = piece.turn < 0.0f;
        if (turn >= kNoteTurn && start >= kNoteLead)
        {
            gaRacePaceNoteAI note;
            note.triggerId = trigger;
            note.noteId = turn >= kSharpTurn ? (right ? PaceNote::kHairpinRight : PaceNote::kHairpinLeft)
                                             : (right ? PaceNote::kEasyRight : PaceNote::kEasyLeft);
            note.distance = kNoteDistance;
            enEgg& egg = addEggAt(list, "PaceNote" + std::to_string(trigger), shape.groundPoint(start - kNoteLead, 0.0f));
            setSlot(egg, 0, gaRacePaceNoteAI::kClassName, note.writeParams());
            ++trigger;
        }
        if (shape.stage().hayBales && turn >= kBaleTurn)
        {
            // The outside of a left bend (to +x) lies towards -x.
            const float side = right ? 1.0f : -1.0f;
            const float across = side * (KorlanStageShape::kRoadHalfWidth + KorlanStageShape::kVergeWidth - kBaleInset);
            const float middle = start + piece.length * 0.5f;
            for (int k = 0; k < kBalesPerBend; ++k)
            {
                const float along = middle + (static_cast<float>(k) - 0.5f * (kBalesPerBend - 1)) * kBaleSpacing;
                enEgg& egg = addEggAt(list, "Bale" + std::to_string(bale++), shape.groundPoint(along, across));
                setSlot(egg, 0, gaAiHayBale::kClassName);
            }
        }
        start += piece.length;
    }
}

std::unique_ptr<enXmlElement> driverParams(const StageDescription& stage)
{
    // The manager's one parameter, as it writes it, naming the stage's own grids.
    auto params = std::make_unique<enXmlElement>(enName(gaIContAIManager::kClassName));
    enParamNode(params.get()).setString(gaIContAIManager::kDataSetParam, enName(flowDataSet(stage).c_str()));
    return params;
}

void addEggs(enEggList& list, const KorlanStageShape& shape)
{
    const StageDescription& stage = shape.stage();
    enEgg& landscape = addEgg(list, "landscape");
    landscape.modelName3d = enName(stage.scene);
    addLandscapeEffectBoots(landscape);
    // The sky's first layer: its dome, the fog and the view range.
    enEgg& sky = addEgg(list, "Sky");
    sky.drawPriority = kSkyDrawPriority;
    sky.flags3d &= static_cast<std::uint8_t>(~enEgg::kZBuffered);
    setSlot(sky, 0, gaAiCloudSetUp::kClassName, gaAiCloudSetUp().writeParams());

    // Before the split and clock eggs: the clock reads the first split's time at its start.
    addSplitEggs(list, shape);
    // The starter removes its own entity once the grid is held: the rules
    // that run the whole race stand on another.
    setSlot(addEgg(list, "RaceStart"), 0, gaRaceStarterAI::kClassName);
    enEgg& race = addEgg(list, "Race");
    setSlot(race, 0, gaRaceLineAI::kClassName);
    setSlot(race, 1, gaRaceTimerAI::kClassName);
    // On an entity of its own: it removes its entity in the attract race,
    // where the race line and the clock must still run.
    setSlot(addEgg(list, "RaceFinish"), 0, gaRaceFinishAI::kClassName);
    setSlot(addEgg(list, "FinishArea"), 0, gaRaceFinishAreaAI::kClassName);
    // Brakes a car that cannot go on and puts it back on the race line.
    setSlot(addEgg(list, "Resets"), 0, gaVehicleResetManager::kClassName);
    // With no local player it picks no HUD scene and only removes itself.
    setSlot(addEgg(list, "Hud"), 0, gaHudLoader::kClassName, gaHudLoader().writeParams());
    // The unattended race's clock back to the title; outside one it removes itself.
    setSlot(addEgg(list, "AttractMode"), 0, gaAttractModeAI::kClassName);

    for (int car = 0; car < kStageCars; ++car)
    {
        const std::string name = "Car" + std::to_string(car);
        const char* roster = kCars[car % kRosterCount];
        enEgg& egg = addEgg(list, name.c_str());
        egg.modelName3d = enName(("Vehicles/" + std::string(roster) + "/Car").c_str());
        gaBootAICar boot;
        boot.playerType = kComputerPlayer;
        boot.aiDriverId = car;
        boot.carName = roster;
        setSlot(egg, 0, gaBootAICar::kClassName, boot.writeParams());
    }
    gaPauseMenuScene::addEggs(list);
    // Network play's tick, so the stage also races against other machines;
    // idle while no network game is open.
    setSlot(addEgg(list, "Network"), 0, gaAiNetworkManager::kClassName);
    // What a network race tells of the other machines: their chat and the
    // warnings about them at the screen's bottom (the console removes itself
    // outside a network game), and a mark at the top right that fades in
    // while a peer is in trouble.
    setSlot(addEgg(list, "ChatConsole"), 0, gaNetworkConsole::kClassName);
    addConnectionIconEgg(list);
    // After the cars: its start makes one vehicle per car entity. Named after
    // its class: the replays, a car's reset and the hay bales find it by that name.
    setSlot(addEgg(list, gaPhysicsManager::kClassName), 0, gaPhysicsManager::kClassName);
    addBendEggs(list, shape);
    // After the cars, on the grid: a manager's start puts its view's camera
    // into the shown car, and a car hatched later would never get one. One
    // a view: a split screen's second view has a camera of its own (a
    // manager whose view is not in use removes itself).
    for (std::int32_t view = 0; view < kRaceViews; ++view)
    {
        gaCameraManagerAI manager;
        manager.cameraId = view;
        const std::string name = view == 0 ? std::string("Cameras") : "Cameras" + std::to_string(view);
        setSlot(addEgg(list, name.c_str()), 0, gaCameraManagerAI::kClassName, manager.writeParams());
    }
    // After the vehicles: its start sets each car's tyres through the car's
    // controller and sizes its look-ahead from the car's model.
    setSlot(addEgg(list, "Drivers"), 0, gaIContAIManager::kClassName, driverParams(stage));
    // Every car's engine and its other sounds, and the music level of the race.
    setSlot(addEgg(list, "Sounds"), 0, gaAiSoundManager::kClassName);
}

bool writeStageScene(const std::string& path, const KorlanStageShape& shape)
{
    enEggListManager::instance().clear();
    addEggs(*enEggListManager::instance().createList(enName(shape.stage().scene)), shape);
    placeMarkers(shape);
    const bool written = writeSceneFile(path, true);
    enEggListManager::instance().clear();
    return written;
}

// Full speed along the middle of the road, slower towards its edges and
// slowest on the verges: the quickest way to the goal keeps to the road
// through the curves instead of cutting across their inner verges.
float speedAcross(float side)
{
    if (side <= kFastHalfWidth)
        return enFlowMap::kOpen;
    if (side <= KorlanStageShape::kRoadHalfWidth)
        return enFlowMap::kOpen - (enFlowMap::kOpen - kRoadEdgeSpeed) * (side - kFastHalfWidth) /
                                      (KorlanStageShape::kRoadHalfWidth - kFastHalfWidth);
    return kVergeSpeed;
}

float segmentDistance(const geF3v& point, const geF3v& a, const geF3v& b)
{
    const float dx = b.x - a.x, dz = b.z - a.z;
    const float lengthSquared = dx * dx + dz * dz;
    float t = lengthSquared > 0.0f ? ((point.x - a.x) * dx + (point.z - a.z) * dz) / lengthSquared : 0.0f;
    t = std::clamp(t, 0.0f, 1.0f);
    return std::hypot(point.x - (a.x + dx * t), point.z - (a.z + dz * t));
}

// The speed grid opens the road and verges (by speedAcross) around each
// stretch of road; the flow runs from the run-out back over them.
bool writeFlowGrids(const std::string& base, const KorlanStageShape& shape)
{
    const std::vector<StageSection>& all = shape.sections();
    const float reach = KorlanStageShape::kRoadHalfWidth + KorlanStageShape::kVergeWidth;
    const StageArea& area = shape.area();
    const float margin = reach + kFlowMargin;
    enFlowMap speeds;
    if (!speeds.fitBounds(kFlowCellSize, area.minX - margin, area.minZ - margin, area.maxX + margin,
                          area.maxZ + margin))
        return false;
    std::vector<float> nearest(static_cast<std::size_t>(speeds.nx()) * static_cast<std::size_t>(speeds.nz()), reach * 2.0f);
    const float stamp = reach + KorlanStageShape::kSectionStep + kFlowCellSize;
    for (std::size_t k = 0; k + 1 < all.size(); ++k)
    {
        const geF3v& a = all[k].centre;
        const enFlowCell low = speeds.truncatedCellOf(a - geF3v(stamp, 0.0f, stamp));
        const enFlowCell high = speeds.truncatedCellOf(a + geF3v(stamp, 0.0f, stamp));
        for (int i = std::max(0, low.i); i <= std::min(speeds.nx() - 1, high.i); ++i)
            for (int j = std::max(0, low.j); j <= std::min(speeds.nz() - 1, high.j); ++j)
            {
                float& best = nearest[static_cast<std::size_t>(i) * static_cast<std::size_t>(speeds.nz()) +
                                      static_cast<std::size_t>(j)];
                best = std::min(best, segmentDistance(speeds.cellCentre(i, j), a, all[k + 1].centre));
            }
    }
    for (int i = 0; i < speeds.nx(); ++i)
        for (int j = 0; j < speeds.nz(); ++j)
        {
            const float side = nearest[static_cast<std::size_t>(i) * static_cast<std::size_t>(speeds.nz()) +
                                       static_cast<std::size_t>(j)];
            if (side <= reach)
                speeds.setValue(i, j, speedAcross(side));
        }
    enFlowGrid flow;
    // The goal lies down the run-out, short of the end wall: past the finish
    // line the finished cars still follow the road while they brake, not
    // wherever a flow that ended at the line sends them.
    if (!enFlowPropagation().run(flow, speeds, shape.groundPoint(shape.lastAlong() - kFlowGoalBeforeEnd, 0.0f),
                                 kFlowBlockedReach))
        return false;
    return flowWriteSfFile((base + ".sf").c_str(), speeds) && flowWriteFlFile((base + ".fl").c_str(), flow) &&
           flowWriteSflFile((base + ".sfl").c_str(), flow);
}

void registerSurfaces()
{
    auto parser = std::make_unique<enSurfaceTypeParser>();
    int index = 0;
    for (const char* surface : kSurfaceNames)
    {
        const std::string tag = std::string("$surfacetype(") + surface + ")";
        parser->setSurface(index++, enName(tag.c_str()), kSurfaceQuality, kSurfaceFriction, kSurfaceRestitution,
                           enName(), true);
    }
    enBroker::instance().setXmlData(enName(enSurfaceTypeParser::kBrokerPath), std::move(parser));
}

// One stage's model, scene and flow grids; says on the standard output what
// it made and how long that took.
bool writeStage(const std::string& root, const StageDescription& stage)
{
    const auto begun = std::chrono::steady_clock::now();
    const KorlanStageShape shape(stage);
    const std::string base = stageBaseName(stage);
    const bool written = writeStageModel(root + "DataGX/" + stage.scene + ".gxm", shape) &&
                         writeStageScene(root + "DataScene/" + stage.scene + ".xml", shape) &&
                         writeFlowGrids(root + "DataScene/" + flowDataSet(stage), shape);
    const auto took = std::chrono::duration<double>(std::chrono::steady_clock::now() - begun).count();
    if (written && std::getenv("KORLAN_DEMO_STAGE_TIMES") != nullptr)
        std::printf("KorlanDemoData: %s (%s) %.0f m in %.3f s\n", stage.scene, stage.country, shape.raceLength(), took);
    return written;
}

} // namespace

bool writeBoxModel(const std::string& path, const char* name, const geF3v& low, const geF3v& high,
                   const float (&colour)[3])
{
    StageModelBuilder builder(name);
    addBox(builder, low, high, kRoadsideMaterial);
    builder.root().colours[kRoadsideMaterial] = {colour[0], colour[1], colour[2], 1.0f};
    builder.mesh(builder.root(), name);
    const std::vector<std::uint8_t> bytes = builder.write();
    return writeDemoFile(path, bytes.data(), bytes.size());
}

bool writeTrophyModel(const std::string& path, const char* name, const float (&colour)[3])
{
    struct Box
    {
        geF3v low, high;
    };
    constexpr Box kParts[] = {{{-0.25f, 0.0f, -0.25f}, {0.25f, 0.1f, 0.25f}},   // base
                              {{-0.06f, 0.1f, -0.06f}, {0.06f, 0.45f, 0.06f}},  // stem
                              {{-0.22f, 0.45f, -0.22f}, {0.22f, 0.55f, 0.22f}}, // the bowl's foot
                              {{-0.3f, 0.55f, -0.3f}, {0.3f, 0.9f, 0.3f}},      // the bowl
                              {{-0.42f, 0.62f, -0.04f}, {-0.3f, 0.82f, 0.04f}}, // handles
                              {{0.3f, 0.62f, -0.04f}, {0.42f, 0.82f, 0.04f}}};
    StageModelBuilder builder(name);
    for (const Box& part : kParts)
        addBox(builder, part.low, part.high, kRoadsideMaterial);
    builder.root().colours[kRoadsideMaterial] = {colour[0], colour[1], colour[2], 1.0f};
    builder.mesh(builder.root(), name);
    const std::vector<std::uint8_t> bytes = builder.write();
    return writeDemoFile(path, bytes.data(), bytes.size());
}

bool writeCarModels(const std::string& folder)
{
    return writeLitCarModel(folder + "Car.gxm", kCarBodyLow, kCarBodyHigh, kCarBody) &&
           writeBoxModel(folder + "Wheel.gxm", "wheel", {-kWheelHalfWidth, -kWheelRadius, -kWheelRadius},
                         {kWheelHalfWidth, kWheelRadius, kWheelRadius}, kWheelColour) &&
           writeMenuCarModel(folder + "complete.gxm", kMenuCarLow, kMenuCarHigh, kCarBody);
}

bool writeSceneFile(const std::string& path, bool withMarkers)
{
    enXmlElement scene(enName("Scene"));
    scene.appendChild(writeEggLists());
    std::unique_ptr<enXmlElement> markers = withMarkers ? enMarkerManager::instance().writeXml() : nullptr;
    scene.appendChild(markers ? std::move(markers) : std::make_unique<enXmlElement>(enName("MarkerLists")));
    std::unique_ptr<char[]> text;
    std::size_t length = 0;
    return xmlToText(scene, text, length) && writeDemoFile(path, text.get(), length);
}

bool writeDemoFile(const std::string& path, const void* bytes, std::size_t count)
{
    const bool written = writeFileSafely(
        path.c_str(), nullptr, [&](enFile& file) { return file.write(bytes, static_cast<std::uint32_t>(count)); });
    if (!written)
        std::fprintf(stderr, "KorlanDemoData: cannot write %s\n", path.c_str());
    return written;
}

bool copyDemoScene(const std::string& root, const std::string& from, const std::string& to)
{
    const enByteFile scene = enByteFile::readHostPath(root + "DataScene/" + from + ".xml");
    const std::vector<std::uint8_t>& bytes = scene.data();
    if (bytes.empty())
        std::fprintf(stderr, "KorlanDemoData: cannot read the scene %s\n", from.c_str());
    return !bytes.empty() && writeDemoFile(root + "DataScene/" + to + ".xml", bytes.data(), bytes.size());
}

std::uint32_t stageRoadColour(StageSurface surface)
{
    const auto index = std::min(static_cast<std::size_t>(surface), std::size(kSurfaceColours) - 1);
    std::uint32_t rgb = 0;
    for (const float channel : kSurfaceColours[index])
        rgb = rgb << 8 | static_cast<std::uint32_t>(std::clamp(channel, 0.0f, 1.0f) * 255.0f);
    return rgb;
}

gaVehicleDescription demoCarDescription(const char* name)
{
    gaVehicleDescription description = gaVehicleDescription::makeDefault(name);
    description.steering.SteerScale = kSteerScale;
    description.chassis.BrakeTorqueRear = kRearBrakeTorque;
    description.dimensions.Width = kCarBodyHigh.x - kCarBodyLow.x;
    description.dimensions.TrackWidthFront = kCarTrack;
    description.dimensions.TrackWidthRear = kCarTrack;
    return description;
}

void writeRaceSetup(int carCount)
{
    enBroker& broker = enBroker::instance();
    broker.setBool(enName("Frontend/Active"), true);
    broker.setInt(enName("Race/Type"), kRaceTypeRace);
    broker.setInt(enName("Race/NumCars"), carCount);
    broker.setInt(enName("Race/NumPlayers"), 0);
    broker.setInt(enName("Race/FinishingType"), kFinishingType);
    broker.setInt(enName("Race/DifficultyLevel"), 0);
    broker.setBool(enName("Race/RecordReplay"), true);
    // The race view's cameras, as the game's settings give them.
    writeRaceCameras(broker);
    gaVehicleParamBroker writer;
    for (int car = 0; car < carCount; ++car)
    {
        const char* roster = kCars[car % kRosterCount];
        const std::string branch = "Race/Car" + std::to_string(car);
        broker.setInt(enName((branch + "/PlayerType").c_str()), kComputerPlayer);
        broker.setInt(enName((branch + "/CarID").c_str()), car % kRosterCount);
        broker.setStringText((branch + "/CarType").c_str(), roster);
        broker.setInt(enName((branch + "/DriverID").c_str()), car);
        // No device drives a computer car: its driver alone writes its controller.
        broker.setInt(enName(("Controller/DeviceMap/Player" + std::to_string(car + 1)).c_str()), kNoDevices);
        // The named set for the menus, the car's own branch for the physics.
        const gaVehicleDescription description = demoCarDescription(roster);
        writer.writeNamed(roster, description);
        writer.writeCar(car, description);
    }
    // Every tyre type the drivers may pick (one per difficulty level) on every
    // surface a tyre set is read for: the surface's grip.
    const gaTyreParamBroker tyres;
    for (const RaceTyreGrip& grip : raceTyreGrips())
        for (int type = 0; type < kTyreTypes; ++type)
            tyres.write((std::string(grip.surface) + std::to_string(type)).c_str(), raceTyreParams(grip.surface));
    // Every driver number the manager may pick gets the default profile.
    for (int driver = 0; driver < gaIContAIManager::kDriverCount; ++driver)
        broker.setXmlData(enName(("Drivers/Driver" + std::to_string(driver)).c_str()),
                          std::make_unique<gaIContDriverParams>());
}

bool writeRaceStage(const std::string& root, bool sprintOnly)
{
    std::error_code error;
    for (const char* folder : {"DataScene/RaceTest", "DataGX/RaceTest"})
        std::filesystem::create_directories(root + folder, error);
    registerSurfaces();
    addSurfaceTrackTextures();
    writeRaceSetup(kCarCount);
    bool written = writeSkyModels(root) && writeHayBaleModel(root);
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

std::string raceStageFlowDataSet(const StageDescription& stage)
{
    return flowDataSet(stage);
}
