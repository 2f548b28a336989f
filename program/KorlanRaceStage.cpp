#include "program/KorlanRaceStage.h"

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
#include "game/race/cameras/gaCameraManagerAI.h"
#include "game/race/car/gaBootAICar.h"
#include "game/race/clock/gaRaceTimerAI.h"
#include "game/race/finish/gaRaceFinishAI.h"
#include "game/race/finish/gaRaceFinishAreaAI.h"
#include "game/race/progress/gaRaceLineAI.h"
#include "game/race/start/gaRaceStarterAI.h"
#include "physics/simulation/gaPhysicsManager.h"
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
constexpr float kRunUp = 40.0f;
constexpr float kWindingLength = 360.0f;
constexpr float kRunOut = 60.0f;
constexpr float kSwing = 15.0f; // sideways amplitude of the winding part
constexpr float kSectionStep = 5.0f;
constexpr float kRoadHalfWidth = 4.0f;
constexpr float kVergeWidth = 3.0f;
constexpr float kWallHeight = 0.6f;

constexpr float kRaceLineStep = 20.0f;
constexpr float kFinishHalfSize = 10.0f;

// The flow grids cover the stage with a margin.
constexpr float kFlowCellSize = 2.0f;
constexpr float kFlowMargin = 8.0f;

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
                                      "wall_$surfacetype(rock)"};
constexpr float kMaterialColours[][3] = {{0.45f, 0.45f, 0.47f}, {0.20f, 0.50f, 0.15f}, {0.60f, 0.55f, 0.50f}};

// The four cars: roster names, computer drivers.
constexpr const char* kCars[] = {"TamsorVela", "VorelliStrada", "KastenQR9", "Bravik440T"};
constexpr std::int32_t kCarIds[] = {0, 1, 2, 3};
constexpr int kCarCount = 4;
constexpr std::int32_t kComputerPlayer = 2;
constexpr std::int32_t kRaceTypeRace = 2;
constexpr std::int32_t kFinishingType = 1;
constexpr float kCarBody[3] = {0.10f, 0.30f, 0.80f};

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
        for (int m = 0; m < 3; ++m)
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

// A wall standing on the line at the distance, with both faces drawn.
void addWall(StageModelBuilder& builder, const std::vector<Section>& all, float at)
{
    for (std::size_t k = 0; k + 1 < all.size(); ++k)
    {
        const geF3v a0 = offset(all[k], at), b0 = offset(all[k + 1], at);
        const geF3v a1 = offset(all[k], at, kWallHeight), b1 = offset(all[k + 1], at, kWallHeight);
        builder.quad({a0, a1, b1, b0}, kWallMaterial, false);
        builder.quad({b0, b1, a1, a0}, kWallMaterial, false);
    }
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
    addWall(builder, all, -kRoadHalfWidth - kVergeWidth);
    addWall(builder, all, kRoadHalfWidth + kVergeWidth);
    builder.mesh(*track, "walls");
    const std::vector<std::uint8_t> bytes = builder.write();
    return writeDemoFile(path, bytes.data(), bytes.size());
}

// A plain box a car's size, its front towards +z.
bool writeCarModel(const std::string& path)
{
    StageModelBuilder builder("car");
    constexpr float x0 = -0.9f, x1 = 0.9f, y0 = 0.3f, y1 = 1.3f, z0 = -2.0f, z1 = 2.0f;
    const geF3v c[8] = {{x0, y0, z0}, {x1, y0, z0}, {x1, y1, z0}, {x0, y1, z0},
                        {x0, y0, z1}, {x1, y0, z1}, {x1, y1, z1}, {x0, y1, z1}};
    constexpr int kFaces[6][4] = {{3, 7, 6, 2}, {0, 1, 5, 4}, {0, 3, 2, 1}, {4, 5, 6, 7}, {0, 4, 7, 3}, {1, 2, 6, 5}};
    for (const auto& face : kFaces)
        builder.quad({c[face[0]], c[face[1]], c[face[2]], c[face[3]]}, kWallMaterial, false);
    builder.root().colours[kWallMaterial] = {kCarBody[0], kCarBody[1], kCarBody[2], 1.0f};
    builder.mesh(builder.root(), "car");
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
    placeList("StartArea", {offset(sectionAt(0.0f), -kRoadHalfWidth), offset(sectionAt(0.0f), kRoadHalfWidth)});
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

    enEgg& race = addEgg(list, "Race");
    setSlot(race, 0, gaRaceStarterAI::kClassName);
    setSlot(race, 1, gaRaceLineAI::kClassName);
    setSlot(race, 2, gaRaceTimerAI::kClassName);
    setSlot(race, 3, gaRaceFinishAI::kClassName);
    setSlot(addEgg(list, "FinishArea"), 0, gaRaceFinishAreaAI::kClassName);
    setSlot(addEgg(list, "Cameras"), 0, gaCameraManagerAI::kClassName, gaCameraManagerAI().writeParams());
    setSlot(addEgg(list, "Drivers"), 0, gaIContAIManager::kClassName, gaIContAIManager().writeParams());

    for (int car = 0; car < kCarCount; ++car)
    {
        const std::string name = "Car" + std::to_string(car);
        enEgg& egg = addEgg(list, name.c_str());
        egg.modelName3d = enName(("Vehicles/" + std::string(kCars[car]) + "/Car").c_str());
        gaBootAICar boot;
        boot.playerType = kComputerPlayer;
        boot.aiDriverId = car;
        boot.carName = kCars[car];
        setSlot(egg, 0, gaBootAICar::kClassName, boot.writeParams());
    }
    gaPauseMenuScene::addEggs(list);
    // After the cars: its start makes one vehicle per car entity.
    setSlot(addEgg(list, "Physics"), 0, gaPhysicsManager::kClassName);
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

// The speed grid opens the road and verges; the flow runs from the race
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
            if (std::fabs(point.x - swingAt(z)) <= reach)
                speeds.setValue(i, j, enFlowMap::kOpen);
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

// What the frontend would write before the race: four computer cars racing
// to the finish area. The demo scene hatches nothing that reads it.
void writeRaceSetup()
{
    enBroker& broker = enBroker::instance();
    broker.setInt(enName("Race/Type"), kRaceTypeRace);
    broker.setInt(enName("Race/NumCars"), kCarCount);
    broker.setInt(enName("Race/NumPlayers"), 0);
    broker.setInt(enName("Race/FinishingType"), kFinishingType);
    broker.setInt(enName("Race/DifficultyLevel"), 0);
    gaVehicleParamBroker writer;
    for (int car = 0; car < kCarCount; ++car)
    {
        const std::string branch = "Race/Car" + std::to_string(car);
        broker.setInt(enName((branch + "/PlayerType").c_str()), kComputerPlayer);
        broker.setInt(enName((branch + "/CarID").c_str()), kCarIds[car]);
        broker.setStringText((branch + "/CarType").c_str(), kCars[car]);
        broker.setInt(enName((branch + "/DriverID").c_str()), car);
        // The named set for the menus, the car's own branch for the physics.
        const gaVehicleDescription description = gaVehicleDescription::makeDefault(kCars[car]);
        writer.writeNamed(kCars[car], description);
        writer.writeCar(car, description);
    }
    // Every driver number the manager may pick gets the default profile.
    for (int driver = 0; driver < gaIContAIManager::kDriverCount; ++driver)
        broker.setXmlData(enName(("Drivers/Driver" + std::to_string(driver)).c_str()),
                          std::make_unique<gaIContDriverParams>());
}
} // namespace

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

bool writeRaceStage(const std::string& root)
{
    std::error_code error;
    for (const char* folder : {"DataScene/RaceTest", "DataGX/RaceTest"})
        std::filesystem::create_directories(root + folder, error);
    for (const char* car : kCars)
        std::filesystem::create_directories(root + "DataGX/Vehicles/" + car, error);
    registerSurfaces();
    writeRaceSetup();
    bool written = writeStageModel(root + "DataGX/" + kStageName + ".gxm");
    for (const char* car : kCars)
        written = written && writeCarModel(root + "DataGX/Vehicles/" + car + "/Car.gxm");
    return written && writeStageScene(root + "DataScene/" + kStageName + ".xml") &&
           writeFlowGrids(root + "DataScene/" + kFlowDataSet);
}
