#include "program/KorlanRaceStage.h"
#include "program/KorlanRacePresentation.h"

#include "core/broker/enBroker.h"
#include "core/collision/enSurfaceTypeParser.h"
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
#include "game/network/play/gaAiNetworkManager.h"
#include "game/race/attract/gaAttractModeAI.h"
#include "game/race/cameras/gaCameraManagerAI.h"
#include "game/race/cameras/gaCameraManagerParams.h"
#include "game/race/car/gaBootAICar.h"
#include "game/race/clock/gaRaceTimerAI.h"
#include "game/race/finish/gaRaceFinishAI.h"
#include "game/race/finish/gaRaceFinishAreaAI.h"
#include "game/race/hud/gaHudLoader.h"
#include "game/race/progress/gaRaceLineAI.h"
#include "game/race/sky/gaAiCloudSetUp.h"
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

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr int kStageModelVersion = 7;
constexpr const char* kStageName = "RaceTest/France1";
// The drivers' default data set: the manager egg keeps its default.
constexpr const char* kFlowDataSet = "DefaultFlow";

// The road: straight run-up, one full sine wave (right, then left), straight
// run-out, all along +z.
constexpr float kPi = 3.14159265f;
constexpr float kRunUp = 70.0f; // the grid of eight cars, 8 m a row, fits on it
constexpr float kWindingLength = 360.0f;
constexpr float kRunOut = 240.0f; // finished cars drive on, then brake to a stop on it
constexpr float kSwing = 15.0f; // sideways amplitude of the winding part
constexpr float kSectionStep = 5.0f;
constexpr float kRoadHalfWidth = 4.0f;
constexpr float kVergeWidth = 3.0f;
constexpr float kWallHeight = 0.6f;
constexpr float kWallThickness = 0.3f; // m, outside the verge

constexpr float kRaceLineStep = 20.0f;
constexpr float kGridHeight = 0.63f; // m, the default car's body centre at rest
constexpr float kFinishHalfSize = 10.0f;

// The flow grids cover the stage with a margin.
constexpr float kFlowCellSize = 2.0f;
constexpr float kFlowMargin = 8.0f;
constexpr float kFastHalfWidth = 1.5f; // m either side of the middle at full speed
constexpr float kRoadEdgeSpeed = 0.4f;
constexpr float kVergeSpeed = 0.1f;

// Surfaces by index, as the race's surface names list them.
constexpr const char* kSurfaceNames[] = {"tarmac", "harddirt", "gravel", "grass", "mud",
                                         "metal",  "rubber",   "rock",   "hay",   "water"};
constexpr float kSurfaceQuality = 1.0f;
constexpr float kSurfaceFriction = 1.0f;
constexpr float kSurfaceRestitution = 0.2f;
constexpr int kRoadMaterial = 0;
constexpr int kVergeMaterial = 1;
constexpr int kWallMaterial = 2;
constexpr const char* kMaterials[] = {"road_$surfacetype(tarmac)", "verge_$surfacetype(grass)",
                                      "wall_$surfacetype(rock)", "sky", "land"};
constexpr float kMaterialColours[][3] = {{0.45f, 0.45f, 0.47f}, {0.20f, 0.50f, 0.15f}, {0.60f, 0.55f, 0.50f},
                                         {0.45f, 0.65f, 0.90f}, {0.25f, 0.40f, 0.18f}};
constexpr int kSkyMaterial = 3;
constexpr int kLandMaterial = 4;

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
// The tyre sets' surfaces, and one tyre type per difficulty level.
constexpr const char* kTyreSurfaces[] = {"tarmac", "grass", "gravel", "harddirt", "mud"};
constexpr int kTyreTypes = 5;
constexpr float kCarBody[3] = {0.10f, 0.30f, 0.80f};
constexpr float kWheelColour[3] = {0.08f, 0.08f, 0.08f};
constexpr float kWheelRadius = 0.38f; // m, the default description's
constexpr float kWheelHalfWidth = 0.12f;

struct Section
{
    geF3v centre;
    geF3v across; // unit, horizontal, towards +x on the straight parts
};

float swingAt(float z)
{
    if (z <= 0.0f || z >= kWindingLength)
        return 0.0f;
    return kSwing * std::sin(2.0f * kPi * z / kWindingLength);
}

Section sectionAt(float z)
{
    const float x = swingAt(z);
    const float slope = (swingAt(z + 0.5f) - swingAt(z - 0.5f)); // per metre
    geF3v across(1.0f, 0.0f, -slope);
    across.normalise(across);
    return {geF3v(x, 0.0f, z), across};
}

std::vector<Section> sections()
{
    std::vector<Section> all;
    for (float z = -kRunUp; z <= kWindingLength + kRunOut + 0.01f; z += kSectionStep)
        all.push_back(sectionAt(z));
    return all;
}

geF3v offset(const Section& s, float distance, float height = 0.0f)
{
    geF3v p = s.centre + s.across * distance;
    p.y = height;
    return p;
}

// A source model of quads, each of one material coloured by it; meshes go
// under the groups the caller makes.
class StageModelBuilder
{
public:
    explicit StageModelBuilder(const char* name)
    {
        m_model->setName(name);
        m_model->normals.append(geF3v(0.0f, 1.0f, 0.0f));
        for (int m = 0; m < static_cast<int>(std::size(kMaterials)); ++m)
        {
            moMaterial material;
            material.name = kMaterials[m];
            m_model->materials.push_back(material);
            m_model->colours.push_back({kMaterialColours[m][0], kMaterialColours[m][1], kMaterialColours[m][2], 1.0f});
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

    std::vector<std::uint8_t> write() const { return moGxmWriter::write(*m_model, kStageModelVersion); }

private:
    static constexpr std::int32_t kTriangles[2][3] = {{0, 1, 2}, {0, 2, 3}};

    std::unique_ptr<moModel> m_model = std::make_unique<moModel>();
    std::int32_t m_meshStart = 0;
};

void addStrip(StageModelBuilder& builder, const std::vector<Section>& all, float from, float to, float height,
              int material)
{
    for (std::size_t k = 0; k + 1 < all.size(); ++k)
        builder.quad({offset(all[k], from, height), offset(all[k + 1], from, height), offset(all[k + 1], to, height),
                      offset(all[k], to, height)},
                     material, true);
}

// A quad whose triangles face the given way, whatever the order of its
// corners around it.
void addFacingQuad(StageModelBuilder& builder, const geF3v (&corners)[4], const geF3v& facing,
                   int material = kWallMaterial)
{
    const geF3v normal = cross(corners[1] - corners[0], corners[2] - corners[0]);
    if (dot(normal, facing) >= 0.0f)
        builder.quad(corners, material, false);
    else
        builder.quad({corners[3], corners[2], corners[1], corners[0]}, material, false);
}

// A wall standing on the line at the distance, a solid block the wall's
// thickness deep on the side away from the road: its inner face, top, outer
// face and end caps close it. The collision tree takes what lies behind a
// face for solid, so a wall of one sheet drawn both ways would make the air
// over the verge beside it solid as well, and wheels probing there would
// find no ground.
void addWall(StageModelBuilder& builder, const std::vector<Section>& all, float at, float outwards)
{
    const float beyond = at + outwards * kWallThickness;
    const geF3v up(0.0f, 1.0f, 0.0f);
    for (std::size_t k = 0; k + 1 < all.size(); ++k)
    {
        const geF3v a0 = offset(all[k], at), b0 = offset(all[k + 1], at);
        const geF3v a1 = offset(all[k], at, kWallHeight), b1 = offset(all[k + 1], at, kWallHeight);
        const geF3v c0 = offset(all[k], beyond), d0 = offset(all[k + 1], beyond);
        const geF3v c1 = offset(all[k], beyond, kWallHeight), d1 = offset(all[k + 1], beyond, kWallHeight);
        const geF3v away = (all[k].across + all[k + 1].across) * outwards;
        addFacingQuad(builder, {a0, a1, b1, b0}, -away);
        addFacingQuad(builder, {c0, c1, d1, d0}, away);
        addFacingQuad(builder, {a1, c1, d1, b1}, up);
    }
    const Section& first = all.front();
    const Section& last = all.back();
    addFacingQuad(builder, {offset(first, at), offset(first, beyond), offset(first, beyond, kWallHeight),
                            offset(first, at, kWallHeight)},
                  geF3v(0.0f, 0.0f, -1.0f));
    addFacingQuad(builder, {offset(last, at), offset(last, beyond), offset(last, beyond, kWallHeight),
                            offset(last, at, kWallHeight)},
                  geF3v(0.0f, 0.0f, 1.0f));
}

// Road and verges in the land database and the BSP, walls in the BSP only.
bool writeStageModel(const std::string& path)
{
    const std::vector<Section> all = sections();
    StageModelBuilder builder("France1");
    moGroup* track = builder.group(builder.root(), "track$bsp");
    moGroup* ground = builder.group(*track, "ground$landdb");
    addStrip(builder, all, -kRoadHalfWidth, kRoadHalfWidth, 0.0f, kRoadMaterial);
    builder.mesh(*ground, "road");
    addStrip(builder, all, -kRoadHalfWidth - kVergeWidth, -kRoadHalfWidth, 0.0f, kVergeMaterial);
    addStrip(builder, all, kRoadHalfWidth, kRoadHalfWidth + kVergeWidth, 0.0f, kVergeMaterial);
    builder.mesh(*ground, "verges");
    addWall(builder, all, -kRoadHalfWidth - kVergeWidth, -1.0f);
    addWall(builder, all, kRoadHalfWidth + kVergeWidth, 1.0f);
    builder.mesh(*track, "walls");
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

std::vector<geF3v> lineAt(float distance, float step)
{
    std::vector<geF3v> line;
    for (float z = 0.0f; z <= kWindingLength + 0.01f; z += step)
        line.push_back(offset(sectionAt(z), distance));
    return line;
}

// The race line runs the winding part; the grid stands across the road at
// its start; the finish area is a square round its end.
void placeMarkers()
{
    enMarkerManager::instance().clear();
    placeList("RaceLine", lineAt(0.0f, kRaceLineStep));
    placeTrackCameras();
    // Square to the straight run-up, so the rows behind stay on the road; at
    // the height of a car's body on its springs, where the grid puts it.
    placeList("StartArea", {{-kRoadHalfWidth, kGridHeight, 0.0f}, {kRoadHalfWidth, kGridHeight, 0.0f}});
    const float e = kWindingLength, h = kFinishHalfSize;
    placeList("FinishArea", {{-h, 0, e - h}, {-h, 0, e + h}, {h, 0, e + h}, {h, 0, e - h}});
    placeList("LeftInnerLimit", lineAt(kRoadHalfWidth, kSectionStep));
    placeList("RightInnerLimit", lineAt(-kRoadHalfWidth, kSectionStep));
    placeList("LeftOuterLimit", lineAt(kRoadHalfWidth + kVergeWidth, kSectionStep));
    placeList("RightOuterLimit", lineAt(-kRoadHalfWidth - kVergeWidth, kSectionStep));
}

enEgg& addEgg(enEggList& list, const char* name)
{
    enEgg& egg = *enEgg::constructInList(list);
    egg.name = enName(name);
    return egg;
}

void setSlot(enEgg& egg, int slot, const char* className, std::unique_ptr<enXmlElement> params = nullptr)
{
    egg.slots[slot].name = enName(className);
    if (params)
        egg.slots[slot].setParams(std::move(params));
}

void addEggs(enEggList& list)
{
    enEgg& landscape = addEgg(list, "landscape");
    landscape.modelName3d = enName(kStageName);
    addLandscapeEffectBoots(landscape);
    // The sky's first layer: its dome, the fog and the view range.
    enEgg& sky = addEgg(list, "Sky");
    sky.drawPriority = kSkyDrawPriority;
    sky.flags3d &= static_cast<std::uint8_t>(~enEgg::kZBuffered);
    setSlot(sky, 0, gaAiCloudSetUp::kClassName, gaAiCloudSetUp().writeParams());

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
    // After the cars: its start makes one vehicle per car entity. Named after
    // its class: the replays and a car's reset find it by that name.
    setSlot(addEgg(list, gaPhysicsManager::kClassName), 0, gaPhysicsManager::kClassName);
    // After the cars, on the grid: its start puts the camera into the
    // shown car, and a car hatched later would never get one.
    setSlot(addEgg(list, "Cameras"), 0, gaCameraManagerAI::kClassName, gaCameraManagerAI().writeParams());
    // After the vehicles: its start sets each car's tyres through the car's
    // controller and sizes its look-ahead from the car's model.
    setSlot(addEgg(list, "Drivers"), 0, gaIContAIManager::kClassName, gaIContAIManager().writeParams());
    // Every car's engine and its other sounds, and the music level of the race.
    setSlot(addEgg(list, "Sounds"), 0, gaAiSoundManager::kClassName);
}

bool writeStageScene(const std::string& path)
{
    enEggListManager::instance().clear();
    addEggs(*enEggListManager::instance().createList(enName(kStageName)));
    placeMarkers();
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
    if (side <= kRoadHalfWidth)
        return enFlowMap::kOpen - (enFlowMap::kOpen - kRoadEdgeSpeed) * (side - kFastHalfWidth) /
                                      (kRoadHalfWidth - kFastHalfWidth);
    return kVergeSpeed;
}

// The speed grid opens the road and verges (by speedAcross); the flow runs from the race
// line's goal back over them.
bool writeFlowGrids(const std::string& base)
{
    const std::vector<Section> all = sections();
    const float reach = kRoadHalfWidth + kVergeWidth;
    enFlowMap speeds;
    if (!speeds.fitBounds(kFlowCellSize, -kSwing - reach - kFlowMargin, -kRunUp - kFlowMargin,
                          kSwing + reach + kFlowMargin, kWindingLength + kRunOut + kFlowMargin))
        return false;
    for (int i = 0; i < speeds.nx(); ++i)
        for (int j = 0; j < speeds.nz(); ++j)
        {
            const geF3v point = speeds.cellCentre(i, j);
            const float z = std::fmin(std::fmax(point.z, -kRunUp), kWindingLength + kRunOut);
            const float side = std::fabs(point.x - swingAt(z));
            if (side <= reach)
                speeds.setValue(i, j, speedAcross(side));
        }
    enFlowGrid flow;
    if (!enFlowPropagation().run(flow, speeds, offset(sectionAt(kWindingLength), 0.0f)))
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

} // namespace

bool writeBoxModel(const std::string& path, const char* name, const geF3v& low, const geF3v& high,
                   const float (&colour)[3])
{
    StageModelBuilder builder(name);
    const geF3v c[8] = {{low.x, low.y, low.z},   {high.x, low.y, low.z},   {high.x, high.y, low.z},
                        {low.x, high.y, low.z},  {low.x, low.y, high.z},   {high.x, low.y, high.z},
                        {high.x, high.y, high.z}, {low.x, high.y, high.z}};
    constexpr int kFaces[6][4] = {{3, 7, 6, 2}, {0, 1, 5, 4}, {0, 3, 2, 1}, {4, 5, 6, 7}, {0, 4, 7, 3}, {1, 2, 6, 5}};
    for (const auto& face : kFaces)
        builder.quad({c[face[0]], c[face[1]], c[face[2]], c[face[3]]}, kWallMaterial, false);
    builder.root().colours[kWallMaterial] = {colour[0], colour[1], colour[2], 1.0f};
    builder.mesh(builder.root(), name);
    const std::vector<std::uint8_t> bytes = builder.write();
    return writeDemoFile(path, bytes.data(), bytes.size());
}

bool writeCarModels(const std::string& folder)
{
    const geF3v carLow(-0.9f, 0.3f, -2.0f), carHigh(0.9f, 1.3f, 2.0f);
    // The menus show the car whole: its body over the ground at its wheels.
    const geF3v completeLow(carLow.x, 0.0f, carLow.z);
    return writeLitCarModel(folder + "Car.gxm", carLow, carHigh, kCarBody) &&
           writeBoxModel(folder + "Wheel.gxm", "wheel", {-kWheelHalfWidth, -kWheelRadius, -kWheelRadius},
                         {kWheelHalfWidth, kWheelRadius, kWheelRadius}, kWheelColour) &&
           writeBoxModel(folder + "complete.gxm", "complete", completeLow, carHigh, kCarBody);
}

geF3v raceStageGroundPoint(float along, float across)
{
    return offset(sectionAt(along), across);
}

float raceStageRoadHalfWidth()
{
    return kRoadHalfWidth;
}

float raceStageVergeWidth()
{
    return kVergeWidth;
}

float raceStageFirstAlong()
{
    return -kRunUp;
}

float raceStageLastAlong()
{
    return kWindingLength + kRunOut;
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
        const gaVehicleDescription description = gaVehicleDescription::makeDefault(roster);
        writer.writeNamed(roster, description);
        writer.writeCar(car, description);
    }
    // Every tyre type the drivers may pick (one per difficulty level) on every
    // surface a tyre set is read for: the default set.
    const gaTyreParamBroker tyres;
    for (const char* surface : kTyreSurfaces)
        for (int type = 0; type < kTyreTypes; ++type)
            tyres.write((std::string(surface) + std::to_string(type)).c_str(), raceTyreParams());
    // Every driver number the manager may pick gets the default profile.
    for (int driver = 0; driver < gaIContAIManager::kDriverCount; ++driver)
        broker.setXmlData(enName(("Drivers/Driver" + std::to_string(driver)).c_str()),
                          std::make_unique<gaIContDriverParams>());
}

bool writeRaceStage(const std::string& root)
{
    std::error_code error;
    for (const char* folder : {"DataScene/RaceTest", "DataGX/RaceTest"})
        std::filesystem::create_directories(root + folder, error);
    registerSurfaces();
    addSurfaceTrackTextures();
    writeRaceSetup(kCarCount);
    return writeStageModel(root + "DataGX/" + kStageName + ".gxm") && writeSkyModels(root) &&
           writeStageScene(root + "DataScene/" + kStageName + ".xml") &&
           writeFlowGrids(root + "DataScene/" + kFlowDataSet);
}
