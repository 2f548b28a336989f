#include "demo/hud/KorlanRacePresentation.h"

#include "behaviours/scene/aiShadowBoot.h"
#include "behaviours/scene/aiTrackBoot.h"
#include "core/broker/enBroker.h"
#include "core/collision/enSurfaceTypeParser.h"
#include "core/graphics/enImage.h"
#include "framework/effects/enParticleRecord.h"
#include "framework/effects/enParticleRecordManager.h"
#include "framework/entities/enMarkerList.h"
#include "framework/entities/enMarkerManager.h"
#include "framework/scene/enEgg.h"
#include "game/race/cameras/gaCameraManagerParams.h"
#include "game/race/effects/gaSFXTyreTracks.h"
#include "physics/vehicle/gaTyreParams.h"
#include "resources/images/wsGxiWriter.h"
#include "resources/source/moGroup.h"
#include "resources/source/moGxmWriter.h"
#include "resources/source/moMesh.h"
#include "resources/source/moModel.h"
#include "demo/stages/KorlanRaceStage.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

namespace
{
// The chase cameras: near and low, far, and high above; then the bonnet and
// the nose (the fixed camera's mount presets 0 and 1).
struct FollowView
{
    float back;  // m behind the car
    float up;    // m above it
    float front; // m ahead, where it looks
    float fov;   // degrees
};
constexpr FollowView kFollowViews[] = {{5.0f, 1.6f, 8.0f, 75.0f}, {9.0f, 2.8f, 12.0f, 70.0f}, {13.0f, 6.5f, 10.0f, 65.0f}};
constexpr std::int32_t kFixedMounts[] = {0, 1}; // bonnet, nose
constexpr float kFixedFov = 80.0f;

// The graphics options page's qualities, each an index into its page's
// list (particles and tyre tracks OFF, LOW, MEDIUM, HIGH; shadows OFF, ON),
// and the tyre tracks' triangle budget.
struct QualityOn
{
    const char* key;
    std::int32_t value;
};
constexpr QualityOn kQualities[] = {{"DirectX/Options/ParticleQuality", 2},
                                    {"DirectX/Options/TyretrackQuality", 2},
                                    {"DirectX/Options/ShadowQuality", 1}};
constexpr std::int32_t kTrackTriangles = 4000;
constexpr const char* kParticlesEnabledKey = "DirectX/Particles/Enable";

// Particle textures: a soft round puff and a hard chip, as flat colours so a
// picture test knows them. Pictures hold 0xAABBGGRR.
constexpr int kParticleSide = 16;
constexpr const char* kPuffTexture = "Effects/Puff";
constexpr const char* kChipTexture = "Effects/Chip";
// The dust is paler than every earth road, the pale gravel's included, so a
// cloud of it reads against the road it rises from; the stones are darker
// than the gravel they are thrown from.
constexpr std::uint32_t kDustColour = 0xFFC8DEE8u;  // pale cream
// A puff at its middle lets half of what lies behind show through: the
// dust of a car on gravel billows round it and must not hide it.
constexpr float kDustDensity = 0.45f;
constexpr std::uint32_t kChipColour = 0xFF3C4650u;  // dark grey brown
constexpr std::uint32_t kTrackDark = 0xFF202020u;   // rubber on tarmac
// Ruts in loose ground, near black: even a locked-wheel slide marks gravel
// at a tenth of full opacity or less, so only the darkest ruts show there.
constexpr std::uint32_t kTrackEarth = 0xFF04080Cu;
// The cars' projected shadow: a soft black blob, darkest at its middle.
// Spelt as the picture banks' folder is, which the same folder holds.
constexpr const char* kShadowTexture = "Misc/shadow/shadow";
constexpr std::uint32_t kShadowColour = 0x00000000u;
constexpr float kShadowDarkest = 0.7f;
constexpr const char* kDarkTrackTexture = "Effects/TrackDark";
constexpr const char* kEarthTrackTexture = "Effects/TrackEarth";
constexpr const char* kEarthSurfaces[] = {"gravel", "harddirt", "grass", "mud", "snow", "ice"};

// How a particle type moves and fades: seconds of life, size range, how much
// of the request's velocity it keeps, gravity along y.
struct ParticleLook
{
    const char* name;
    const char* texture;
    const char* visual;
    float life;      // s
    float sizeBase;  // the drawn size is base + fraction x scale
    float sizeScale;
    float inherit;   // of the request's velocity
    float gravity;   // m/s^2 along y, negative falls
    float friction;
};
constexpr ParticleLook kParticleLooks[] = {
    {"particle/dirt_drive", kPuffTexture, "Blend", 1.2f, 3.0f, 6.0f, 0.6f, 0.4f, 0.05f},
    {"particle/dirt_drive_persist", kPuffTexture, "Blend", 3.0f, 5.0f, 8.0f, 0.2f, 0.2f, 0.1f},
    {"particle/tarmac_skid", kPuffTexture, "Blend", 1.5f, 3.0f, 8.0f, 0.3f, 0.6f, 0.05f},
    // Chips are drawn a fifth of their size across: mud's clods and torn
    // turf up to a hand's width (6 to 16 cm, 8 to 18 cm), gravel's stones a
    // few centimetres, not tiles.
    {"particle/mud_drive", kChipTexture, "Solid", 0.8f, 0.3f, 0.5f, 1.0f, -9.8f, 0.01f},
    {"particle/water_drive_front", kPuffTexture, "Add", 0.6f, 2.0f, 3.0f, 1.0f, -9.8f, 0.01f},
    {"particle/water_drive_rear", kPuffTexture, "Add", 0.6f, 2.0f, 3.0f, 1.0f, -9.8f, 0.01f},
    {"particle/grass_drive", kChipTexture, "Solid", 0.7f, 0.4f, 0.5f, 1.0f, -6.0f, 0.02f},
    {"particle/stones_drive", kChipTexture, "Solid", 0.9f, 0.15f, 0.25f, 1.0f, -9.8f, 0.01f},
    {"particle/sparks", kChipTexture, "Add", 0.3f, 0.4f, 0.4f, 1.0f, -9.8f, 0.01f},
};

// The car's body, cabin, windows and brake lights, as the car's "Car" model
// with the switches the race's effects drive: "blight" (state 1 off, 2 on)
// and the four windows (1 whole, 2 smashed).
constexpr float kCabinInset = 0.15f;  // m, each side of the body
constexpr float kCabinHeight = 0.55f; // m over the body
constexpr float kPaneDepth = 0.02f;   // m proud of the cabin
constexpr float kLightWidth = 0.35f;  // m, each rear lamp
constexpr float kLightHeight = 0.18f;
constexpr float kLightDrop = 0.25f;   // m below the body's top
constexpr float kCabinColour[3] = {0.12f, 0.12f, 0.15f};
constexpr float kGlass[3] = {0.55f, 0.75f, 0.90f};
constexpr float kSmashed[3] = {0.92f, 0.92f, 0.92f};
constexpr float kLampOff[3] = {0.35f, 0.05f, 0.05f};
constexpr float kLampOn[3] = {1.0f, 0.10f, 0.05f};
constexpr int kCarModelVersion = 7;
// The menus' car: the same body, cabin and lamps over four wheels, in the
// menus' box from the ground up.
constexpr float kMenuWheelShare = 0.26f;   // of the height: the wheels' radius
constexpr float kMenuBodyOverAxle = 0.6f;  // of the radius, the body's floor over the ground
constexpr float kMenuCabinShare = 0.35f;   // of the height: the cabin
constexpr float kMenuAxleInset = 0.75f;    // m, each axle from its end
constexpr float kMenuWheelWidth = 0.28f;   // m
constexpr float kMenuWheelProud = 0.02f;   // m, the tyres' outer faces past the body's sides
constexpr float kMenuWheelColour[3] = {0.08f, 0.08f, 0.08f};

// The replay's track cameras beside the race line.
constexpr int kCameraEvery = 2;        // race-line markers
constexpr float kCameraSide = 9.0f;    // m from the line
constexpr float kCameraHeight = 4.0f;  // m over it

constexpr int kShadowBootSlot = 0;
constexpr int kTrackBootSlot = 1;

// The tyre's own spring and damper past the suspension's bump stop.
constexpr float kTyreStiffness = 150000.0f; // N/m
constexpr float kTyreDamping = 4000.0f;     // N s/m
// The tyres' peak grip per surface, as a part of the load. The whole grip
// is the peak times the set's scale: the default set's scale of 2 would give
// 2.2 g on every surface, more than the car's track and centre of mass stand
// sideways, so a car sliding sideways would roll; at a scale of 1 the peak
// is the grip itself.
constexpr float kTyreScale = 1.0f;
constexpr RaceTyreGrip kSurfaceGrip[] = {
    {"tarmac", 1.3f}, {"harddirt", 1.05f}, {"gravel", 1.0f}, {"grass", 0.85f}, {"mud", 0.7f}};

bool writeImageFile(const std::string& path, const enImage& image)
{
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
    if (wsGxiWriter().write(path.c_str(), image))
        return true;
    std::fprintf(stderr, "KorlanDemoData: cannot write %s\n", path.c_str());
    return false;
}

// A flat square whose alpha falls off from the middle when soft, from the
// darkest alpha there.
enImage particleImage(std::uint32_t colour, bool soft, float darkest = 1.0f)
{
    enImage image(kParticleSide, kParticleSide);
    const float middle = (kParticleSide - 1) * 0.5f;
    for (int y = 0; y < kParticleSide; ++y)
        for (int x = 0; x < kParticleSide; ++x)
        {
            const float d = std::hypot(x - middle, y - middle) / middle;
            float alpha = soft ? std::clamp(1.0f - d, 0.0f, 1.0f) : (d <= 1.0f ? 1.0f : 0.0f);
            const auto a = static_cast<std::uint32_t>(alpha * darkest * 255.0f);
            image.setPixel(x, y, (colour & 0x00FFFFFFu) | (a << 24));
        }
    return image;
}

enImage flatImage(std::uint32_t colour)
{
    enImage image(kParticleSide, kParticleSide);
    image.fill(colour);
    return image;
}

enParticleRecord particleRecord(const ParticleLook& look)
{
    enParticleRecord record{enName(look.name)};
    record.textureName = enName(look.texture);
    record.visualType = enName(look.visual);
    record.intensityEntropy = 1.0f / look.life;
    record.intensityInitialTurb = 0.1f;
    record.sizeEntropy = 0.0f;
    record.sizeInitial = 1.0f;
    record.sizeClamp = 1.0f;
    record.sizeScale = look.sizeScale;
    record.sizeBase = look.sizeBase;
    record.speedInherit = look.inherit;
    record.speedInheritTurb = 0.3f;
    record.directionInitialTurb = 0.4f;
    record.localGravity = geF3v(0.0f, look.gravity, 0.0f);
    record.friction = look.friction;
    record.mass = 1.0f;
    return record;
}

// A box's six faces, clockwise seen from outside.
void addBox(moModel& model, const geF3v& low, const geF3v& high, const float (&rgb)[3])
{
    const float x0 = low.x, y0 = low.y, z0 = low.z, x1 = high.x, y1 = high.y, z1 = high.z;
    const geF3v faces[6][4] = {{{x0, y1, z0}, {x1, y1, z0}, {x1, y0, z0}, {x0, y0, z0}},
                               {{x1, y1, z1}, {x0, y1, z1}, {x0, y0, z1}, {x1, y0, z1}},
                               {{x0, y1, z1}, {x1, y1, z1}, {x1, y1, z0}, {x0, y1, z0}},
                               {{x0, y0, z0}, {x1, y0, z0}, {x1, y0, z1}, {x0, y0, z1}},
                               {{x0, y1, z1}, {x0, y1, z0}, {x0, y0, z0}, {x0, y0, z1}},
                               {{x1, y1, z0}, {x1, y1, z1}, {x1, y0, z1}, {x1, y0, z0}}};
    const auto colour = static_cast<std::int32_t>(model.colours.size());
    model.colours.push_back({rgb[0], rgb[1], rgb[2], 1.0f});
    for (const auto& face : faces)
    {
        const auto first = static_cast<std::int32_t>(model.positions.size());
        for (const geF3v& corner : face)
            model.positions.append(corner);
        for (const auto& corners : {std::array<int, 3>{0, 1, 2}, std::array<int, 3>{0, 2, 3}})
        {
            moTriangle triangle;
            for (int k = 0; k < 3; ++k)
            {
                triangle.V[k] = first + corners[static_cast<std::size_t>(k)];
                triangle.C[k] = colour;
            }
            model.Triangles.push_back(triangle);
        }
    }
}

// The triangles added since the last mesh, as one mesh under the node.
class MeshCutter
{
public:
    explicit MeshCutter(moModel& model) : m_model(model) {}

    void cut(moNode& parent, const std::string& name)
    {
        auto mesh = std::make_unique<moMesh>();
        mesh->setName(name);
        mesh->Index = m_start;
        mesh->Size = static_cast<std::int32_t>(m_model.Triangles.size()) - m_start;
        mesh->optimisable = false;
        m_start = static_cast<std::int32_t>(m_model.Triangles.size());
        parent.appendChild(std::move(mesh));
    }

private:
    moModel& m_model;
    std::int32_t m_start = 0;
};

// A switch of two looks: case 1 the first box list's, case 2 the second's.
struct SwitchLook
{
    const char* name;
    std::vector<std::pair<geF3v, geF3v>> boxes;
    const float (*first)[3];
    const float (*second)[3];
};

// As the model compiler reads switches in a source model: a group named
// "$switch(<name>)" whose children, groups named "$case(<n>)", hold each
// case's meshes.
moGroup& addTaggedGroup(moNode& parent, const std::string& name)
{
    auto group = std::make_unique<moGroup>();
    group->setName(name);
    group->optimisable = false;
    return static_cast<moGroup&>(*parent.appendChild(std::move(group)));
}

void addSwitch(moModel& model, MeshCutter& cutter, const SwitchLook& look)
{
    moGroup& node = addTaggedGroup(model, std::string("$switch(") + look.name + ")");
    int number = 1;
    for (const float(*rgb)[3] : {look.first, look.second})
    {
        moGroup& at = addTaggedGroup(node, "$case(" + std::to_string(number) + ")");
        for (const auto& [low, high] : look.boxes)
            addBox(model, low, high, *rgb);
        cutter.cut(at, std::string(look.name) + std::to_string(number));
        ++number;
    }
}

// The cabin's four windows, each a thin box proud of its face: rear, front,
// left, right, between the pane rows.
std::array<std::pair<geF3v, geF3v>, 4> windowPanes(const geF3v& cabinLow, const geF3v& cabinHigh, float paneLow,
                                                   float paneHigh)
{
    const float d = kPaneDepth;
    return {{{{cabinLow.x + 0.1f, paneLow, cabinLow.z - d}, {cabinHigh.x - 0.1f, paneHigh, cabinLow.z}},
             {{cabinLow.x + 0.1f, paneLow, cabinHigh.z}, {cabinHigh.x - 0.1f, paneHigh, cabinHigh.z + d}},
             {{cabinLow.x - d, paneLow, cabinLow.z + 0.15f}, {cabinLow.x, paneHigh, cabinHigh.z - 0.15f}},
             {{cabinHigh.x, paneLow, cabinLow.z + 0.15f}, {cabinHigh.x + d, paneHigh, cabinHigh.z - 0.15f}}}};
}

// The two rear lamps on the body's back face between the rows.
std::array<std::pair<geF3v, geF3v>, 2> rearLamps(const geF3v& low, const geF3v& high, float lampLow, float lampHigh)
{
    const float d = kPaneDepth;
    return {{{{low.x + 0.1f, lampLow, low.z - d}, {low.x + 0.1f + kLightWidth, lampHigh, low.z}},
             {{high.x - 0.1f - kLightWidth, lampLow, low.z - d}, {high.x - 0.1f, lampHigh, low.z}}}};
}
} // namespace

std::unique_ptr<gaCameraManagerParams> makeRaceCameraSetup()
{
    auto setup = std::make_unique<gaCameraManagerParams>();
    setup->follow.clear();
    for (const FollowView& view : kFollowViews)
    {
        gaCameraManagerParams::FollowCamera camera;
        camera.distBack = view.back;
        camera.distUp = view.up;
        camera.distFront = view.front;
        camera.fov = view.fov;
        setup->follow.push_back(camera);
    }
    setup->fixed.clear();
    for (const std::int32_t mount : kFixedMounts)
    {
        gaCameraManagerParams::FixedCamera camera;
        camera.type = mount;
        camera.fov = kFixedFov;
        setup->fixed.push_back(camera);
    }
    setup->followCount = static_cast<std::int32_t>(setup->follow.size());
    setup->fixedCount = static_cast<std::int32_t>(setup->fixed.size());
    return setup;
}

void writeRaceCameras(enBroker& broker)
{
    broker.setXmlData(enName("Camera/Setup"), makeRaceCameraSetup());
    broker.setXmlData(enName("Camera/SplitSetup"), makeRaceCameraSetup());
}

void writeRaceEffectOptions(enBroker& values)
{
    for (const QualityOn& quality : kQualities)
        values.setInt(enName(quality.key), quality.value);
    values.setInt(enName(gaSFXTyreTracks::kBudgetKey), kTrackTriangles);
    values.setBool(enName(kParticlesEnabledKey), true);
}

std::span<const RaceTyreGrip> raceTyreGrips()
{
    return kSurfaceGrip;
}

gaTyreParams raceTyreParams(std::string_view surface)
{
    gaTyreParams tyres = gaTyreParams::makeDefault();
    tyres.PeakMu = kSurfaceGrip[0].peak;
    for (const RaceTyreGrip& grip : kSurfaceGrip)
        if (grip.surface == surface)
            tyres.PeakMu = grip.peak;
    tyres.ScaleFactor = kTyreScale;
    tyres.InflationStiffness = kTyreStiffness;
    tyres.InflationStiffnessDamping = kTyreDamping;
    return tyres;
}

void addLandscapeEffectBoots(enEgg& landscape)
{
    aiShadowBoot shadows;
    shadows.receivesShadows = true;
    landscape.slots[kShadowBootSlot].name = enName(aiShadowBoot::kClassName);
    landscape.slots[kShadowBootSlot].setParams(shadows.writeParams());
    aiTrackBoot tracks;
    tracks.producesTracks = false;
    tracks.receivesTracks = true;
    landscape.slots[kTrackBootSlot].name = enName(aiTrackBoot::kClassName);
    landscape.slots[kTrackBootSlot].setParams(tracks.writeParams());
}

void placeTrackCameras()
{
    enMarkerManager& markers = enMarkerManager::instance();
    const enMarkerList* line = markers.getList(enName("RaceLine"));
    if (line == nullptr || line->getCount() < 2)
        return;
    enMarkerList* cameras = markers.createList(enName("Cameras"));
    int side = 1;
    for (int k = 0; k + 1 < line->getCount(); k += kCameraEvery)
    {
        const geF3v here = line->get(k).getPosition();
        const geF3v ahead = line->get(k + 1).getPosition() - here;
        geF3v across(ahead.z, 0.0f, -ahead.x);
        if (!(across.lengthSquared() > 0.0f))
            continue;
        across.normalise(across);
        enMarker marker;
        marker.setPosition(here + across * (kCameraSide * static_cast<float>(side)) + geF3v(0.0f, kCameraHeight, 0.0f));
        cameras->append(marker);
        side = -side;
    }
}

void addRaceParticleTypes()
{
    enParticleRecordManager& table = enParticleRecordManager::instance();
    for (const ParticleLook& look : kParticleLooks)
        table.addOrReplace(particleRecord(look));
}

void addSurfaceTrackTextures()
{
    enSurfaceTypeParser* surfaces = enSurfaceTypeParser::instance();
    if (surfaces == nullptr)
        return;
    for (std::int32_t index = 0; index < enSurfaceTypeParser::kSurfaceCount; ++index)
    {
        const char* type = surfaces->getType(index).getText();
        if (type == nullptr)
            continue;
        const std::string tag(type);
        const bool earth = std::any_of(std::begin(kEarthSurfaces), std::end(kEarthSurfaces),
                                       [&](const char* surface) { return tag.find(surface) != std::string::npos; });
        surfaces->setSurface(index, surfaces->getType(index), surfaces->getQuality(index), surfaces->getFriction(index),
                             surfaces->getRestitution(index), enName(earth ? kEarthTrackTexture : kDarkTrackTexture),
                             surfaces->isSolid(index));
    }
}

bool writeRaceEffectTextures(const std::string& root)
{
    const std::string at = root + "DataGX/";
    return writeImageFile(at + kPuffTexture + ".gxi", particleImage(kDustColour, true, kDustDensity)) &&
           writeImageFile(at + kChipTexture + ".gxi", particleImage(kChipColour, false)) &&
           writeImageFile(at + kDarkTrackTexture + ".gxi", flatImage(kTrackDark)) &&
           writeImageFile(at + kEarthTrackTexture + ".gxi", flatImage(kTrackEarth)) &&
           writeImageFile(at + kShadowTexture + ".gxi", particleImage(kShadowColour, true, kShadowDarkest));
}

bool writeLitCarModel(const std::string& path, const geF3v& low, const geF3v& high, const float (&body)[3])
{
    moModel model;
    model.setName("car");
    MeshCutter cutter(model);
    const geF3v cabinLow(low.x + kCabinInset, high.y, low.z * 0.45f);
    const geF3v cabinHigh(high.x - kCabinInset, high.y + kCabinHeight, high.z * 0.25f);
    addBox(model, low, high, body);
    addBox(model, cabinLow, cabinHigh, kCabinColour);
    cutter.cut(model, "body");

    const auto panes = windowPanes(cabinLow, cabinHigh, cabinLow.y + 0.1f, cabinHigh.y - 0.08f);
    constexpr const char* kWindowSwitches[] = {"screenrear", "screenfront", "screenleft", "screenright"};
    for (std::size_t pane = 0; pane < panes.size(); ++pane)
        addSwitch(model, cutter, {kWindowSwitches[pane], {panes[pane]}, &kGlass, &kSmashed});

    const float lampTop = high.y - kLightDrop;
    const auto lamps = rearLamps(low, high, lampTop - kLightHeight, lampTop);
    const SwitchLook lights{"blight", {lamps.begin(), lamps.end()}, &kLampOff, &kLampOn};
    addSwitch(model, cutter, lights);
    // The body's box again as the hull it collides with: without one the body
    // meets neither the roadside nor the ground, only its wheels do.
    addBox(model, low, high, body);
    cutter.cut(addTaggedGroup(model, "$chull(car)"), "hull");
    const std::vector<std::uint8_t> bytes = moGxmWriter::write(model, kCarModelVersion);
    return writeDemoFile(path, bytes.data(), bytes.size());
}

bool writeMenuCarModel(const std::string& path, const geF3v& low, const geF3v& high, const float (&body)[3])
{
    moModel model;
    model.setName("complete");
    MeshCutter cutter(model);
    const float height = high.y - low.y;
    const float radius = height * kMenuWheelShare;
    const float bodyLow = low.y + radius * kMenuBodyOverAxle;
    const float bodyHigh = high.y - height * kMenuCabinShare;
    addBox(model, {low.x, bodyLow, low.z}, {high.x, bodyHigh, high.z}, body);
    // The cabin and its windows as the race's car has them, nearer the back.
    const geF3v cabinLow(low.x + kCabinInset, bodyHigh, low.z * 0.45f);
    const geF3v cabinHigh(high.x - kCabinInset, high.y, high.z * 0.25f);
    addBox(model, cabinLow, cabinHigh, kCabinColour);
    for (const auto& [paneLow, paneHigh] : windowPanes(cabinLow, cabinHigh, cabinLow.y + 0.08f, cabinHigh.y - 0.06f))
        addBox(model, paneLow, paneHigh, kGlass);
    const float lampTop = bodyHigh - 0.08f;
    for (const auto& [lampLow, lampHigh] : rearLamps(low, high, lampTop - kLightHeight * 0.8f, lampTop))
        addBox(model, lampLow, lampHigh, kLampOn);
    // Four wheels under the body, their outer faces flush with its sides.
    const float axle = low.y + radius;
    for (const float z : {low.z + kMenuAxleInset, high.z - kMenuAxleInset})
        for (const bool left : {true, false})
        {
            const float outer = left ? low.x - kMenuWheelProud : high.x + kMenuWheelProud;
            const float inner = left ? outer + kMenuWheelWidth : outer - kMenuWheelWidth;
            addBox(model, {std::min(outer, inner), axle - radius, z - radius},
                   {std::max(outer, inner), axle + radius, z + radius}, kMenuWheelColour);
        }
    cutter.cut(model, "complete");
    const std::vector<std::uint8_t> bytes = moGxmWriter::write(model, kCarModelVersion);
    return writeDemoFile(path, bytes.data(), bytes.size());
}
