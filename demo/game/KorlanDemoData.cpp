// KorlanDemoData: writes the demo data the game shows when nothing else is
// installed, made from code so that no binary file needs keeping: a ground
// with a road and a car-shaped model (source models, compiled by the game on
// first use), a text bank of one glyph, the scene "Demo" with a fixed camera,
// the scene "Frontend" with the menus' root and effects, the screens' scenes,
// the race stage "RaceTest/France1" (with its pause menu and its sky) and a
// game file starting "Frontend" that also holds the stage's race
// set-up and the first player's name; then the rest of the game's data
// (KorlanDemoGame) and, once every scene is written, the pictures (the
// menus' button frames among them, in flat colours so pixels are known),
// fonts, sounds and videos they and the code name (KorlanDemoMedia).
#include "behaviours/cameras/aiStaticCamera.h"
#include "core/broker/enBroker.h"
#include "core/broker/enBrokerXml.h"
#include "core/files/enFile.h"
#include "core/files/enFileUtil.h"
#include "core/graphics/enImage.h"
#include "core/xml/enXmlElement.h"
#include "core/xml/enXmlWriter.h"
#include "framework/scene/enEgg.h"
#include "framework/scene/enEggList.h"
#include "framework/scene/enEggListManager.h"
#include "framework/scene/enEggListXml.h"
#include "game/frontend/afterrace/gaAfterRaceScenes.h"
#include "game/frontend/controllers/gaFEScreenPCControllerSetupAI.h"
#include "game/frontend/scene/gaFrontendGameSelectScenes.h"
#include "game/frontend/network/gaNetworkScenes.h"
#include "game/frontend/scene/gaFrontendMenuScenes.h"
#include "game/frontend/scene/gaFrontendScene.h"
#include "game/frontend/scene/gaFrontendOptionScenes.h"
#include "game/frontend/scene/gaFrontendSetupScenes.h"
#include "game/frontend/screens/gaFrontendScreenNames.h"
#include "game/race/text/gaLocal.h"
#include "media/input/wsInputAction.h"
#include "media/input/wsInputKeyboardMap.h"
#include "resources/source/moGxmWriter.h"
#include "resources/source/moMesh.h"
#include "resources/source/moModel.h"
#include "resources/images/wsGxiWriter.h"
#include "demo/game/KorlanDemoData.h"
#include "demo/game/KorlanDemoGame.h"
#include "demo/media/KorlanDemoMedia.h"
#include "demo/hud/KorlanRacePresentation.h"
#include "demo/stages/KorlanRaceStage.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace
{
constexpr int kModelVersion = 7;

// Colours as red, green, blue.
constexpr float kGrass[3] = {0.18f, 0.55f, 0.16f};
constexpr float kRoad[3] = {0.45f, 0.45f, 0.47f};
constexpr float kBody[3] = {0.85f, 0.10f, 0.08f};
constexpr float kCabin[3] = {0.15f, 0.20f, 0.45f};

// The ground reaches far ahead of the camera, the road runs through it.
constexpr float kGroundHalfWidth = 60.0f;
constexpr float kGroundNear = -20.0f;
constexpr float kGroundFar = 200.0f;
constexpr float kRoadHalfWidth = 3.5f;
constexpr float kRoadLift = 0.02f; // above the ground: no depth fight

// The camera stands behind the car on the road and looks at it from above.
const geF3v kCameraPosition(0.0f, 3.0f, -9.0f);
const geF3v kCameraTarget(0.0f, 0.6f, 2.0f);

// The glyph's place on the 640 x 480 2D screen, whose y counts up from the
// bottom: top left, in the sky.
constexpr float kLabelX = 24.0f;
constexpr float kLabelY = 440.0f;

// The letter K, 5 x 7, drawn 2 texels a dot into a 16 x 16 glyph.
constexpr const char* kLetter[7] = {"X...X", "X..X.", "X.X..", "XX...", "X.X..", "X..X.", "X...X"};
constexpr int kGlyphSide = 16;
constexpr int kDotSize = 2;
constexpr int kLetterLeft = 3;
constexpr int kLetterTop = 1;
constexpr int kLetterKey = 'K';

// Faces of the source models, each a quad of four corners in drawing order
// (clockwise seen from the front) with one colour.
class ModelBuilder
{
public:
    void quad(const geF3v (&corners)[4], const float (&rgb)[3])
    {
        const auto colour = static_cast<std::int32_t>(m_model->colours.size());
        m_model->colours.push_back({rgb[0], rgb[1], rgb[2], 1.0f});
        const auto first = static_cast<std::int32_t>(m_model->positions.size());
        for (const geF3v& corner : corners)
            m_model->positions.append(corner);
        for (const auto& corner : kTriangles)
            addTriangle(first, colour, corner);
    }

    // An axis-aligned box seen from outside: all six faces.
    void box(const geF3v& low, const geF3v& high, const float (&rgb)[3])
    {
        const float x0 = low.x, y0 = low.y, z0 = low.z, x1 = high.x, y1 = high.y, z1 = high.z;
        quad({{x0, y1, z0}, {x1, y1, z0}, {x1, y0, z0}, {x0, y0, z0}},
             rgb); // back (towards -z)
        quad({{x1, y1, z1}, {x0, y1, z1}, {x0, y0, z1}, {x1, y0, z1}},
             rgb);                                                           // front
        quad({{x0, y1, z1}, {x1, y1, z1}, {x1, y1, z0}, {x0, y1, z0}}, rgb); // top
        quad({{x0, y0, z0}, {x1, y0, z0}, {x1, y0, z1}, {x0, y0, z1}},
             rgb);                                                           // bottom
        quad({{x0, y1, z1}, {x0, y1, z0}, {x0, y0, z0}, {x0, y0, z1}}, rgb); // left
        quad({{x1, y1, z0}, {x1, y1, z1}, {x1, y0, z1}, {x1, y0, z0}},
             rgb); // right
    }

    // The model, one mesh of every triangle, named after the mesh.
    std::vector<std::uint8_t> write(const char* meshName)
    {
        auto mesh = std::make_unique<moMesh>();
        mesh->setName(meshName);
        mesh->Index = 0;
        mesh->Size = static_cast<std::int32_t>(m_model->Triangles.size());
        m_model->setName(meshName);
        m_model->appendChild(std::move(mesh));
        return moGxmWriter::write(*m_model, kModelVersion);
    }

private:
    static constexpr std::int32_t kTriangles[2][3] = {{0, 1, 2}, {0, 2, 3}};

    void addTriangle(std::int32_t first, std::int32_t colour, const std::int32_t (&corner)[3])
    {
        moTriangle triangle;
        for (int k = 0; k < 3; ++k)
        {
            triangle.V[k] = first + corner[k];
            triangle.C[k] = colour;
        }
        m_model->Triangles.push_back(triangle);
    }

    std::unique_ptr<moModel> m_model = std::make_unique<moModel>();
};

bool writeText(const std::string& path, const std::string& text)
{
    return writeDemoFile(path, text.data(), text.size());
}

bool writeGround(const std::string& path)
{
    ModelBuilder ground;
    const float w = kGroundHalfWidth, r = kRoadHalfWidth, n = kGroundNear, f = kGroundFar, y = kRoadLift;
    ground.quad({{-w, 0, f}, {w, 0, f}, {w, 0, n}, {-w, 0, n}}, kGrass);
    ground.quad({{-r, y, f}, {r, y, f}, {r, y, n}, {-r, y, n}}, kRoad);
    const std::vector<std::uint8_t> bytes = ground.write("ground");
    return writeDemoFile(path, bytes.data(), bytes.size());
}

// A body on the road with a cabin on top.
bool writeCar(const std::string& path)
{
    ModelBuilder car;
    car.box({-1.0f, 0.3f, 0.0f}, {1.0f, 1.0f, 4.2f}, kBody);
    car.box({-0.8f, 1.0f, 1.2f}, {0.8f, 1.6f, 3.0f}, kCabin);
    const std::vector<std::uint8_t> bytes = car.write("car");
    return writeDemoFile(path, bytes.data(), bytes.size());
}

// The bank's picture holds the one glyph; its map gives the letter frame 0.
bool writeTextBank(const std::string& base)
{
    enImage glyph(kGlyphSide, kGlyphSide);
    glyph.fill(0x00000000u);
    constexpr std::uint32_t kWhite = 0xFFFFFFFFu;
    for (int row = 0; row < 7; ++row)
        for (int column = 0; column < 5; ++column)
            if (kLetter[row][column] == 'X')
                for (int dy = 0; dy < kDotSize; ++dy)
                    for (int dx = 0; dx < kDotSize; ++dx)
                        glyph.setPixel(kLetterLeft + column * kDotSize + dx, kLetterTop + row * kDotSize + dy, kWhite);
    if (!wsGxiWriter().write((base + ".gxp").c_str(), glyph))
    {
        std::fprintf(stderr, "KorlanDemoData: cannot write %s.gxp\n", base.c_str());
        return false;
    }
    return writeText(base + ".map", std::string(1, static_cast<char>(kLetterKey)) + " 0\r\n");
}

geF44m placedAt(float x, float y, float z)
{
    geF44m matrix = geF44m::identity;
    matrix.setRow(3, geF3v(x, y, z));
    return matrix;
}

void addModelEgg(enEggList& list, const char* name, const char* model)
{
    enEgg& egg = *enEgg::constructInList(list);
    egg.name = enName(name);
    egg.modelName3d = enName(model);
}

void addCameraEgg(enEggList& list)
{
    enEgg& egg = *enEgg::constructInList(list);
    egg.name = enName("Camera");
    egg.matrix3d = placedAt(kCameraPosition.x, kCameraPosition.y, kCameraPosition.z);
    aiStaticCamera camera;
    camera.useEntityPosition = false;
    camera.position = kCameraPosition;
    camera.direction = kCameraTarget - kCameraPosition;
    egg.slots[0].name = enName(aiStaticCamera::kClassName);
    egg.slots[0].setParams(camera.writeParams());
}

void addLabelEgg(enEggList& list)
{
    enEgg& egg = *enEgg::constructInList(list);
    egg.name = enName("Label");
    egg.use2d = 1;
    egg.imageBank2d = enName("Fonts/Demo");
    egg.imageIndex2d = kLetterKey;
    egg.matrix2d = placedAt(kLabelX, kLabelY, 0.0f);
    enEgg::setBit(egg.flags2d, enEgg::kDraw2d, true);
    enEgg::setBit(egg.flags2d, enEgg::kZBuffered, false);
}

// The scene of the egg lists made so far; the lists are emptied after.
bool writeEggListsAsScene(const std::string& path)
{
    const bool written = writeSceneFile(path, false);
    enEggListManager::instance().clear();
    return written;
}

bool writeScene(const std::string& path)
{
    enEggList& list = *enEggListManager::instance().createList(enName("Demo"));
    addCameraEgg(list);
    addModelEgg(list, "Ground", "Demo/Ground");
    addModelEgg(list, "Car", "Demo/Car");
    addLabelEgg(list);
    return writeEggListsAsScene(path);
}

bool writeFrontendScene(const std::string& path)
{
    enEggList& list = *enEggListManager::instance().createList(enName(gaFrontendScene::kSceneName));
    gaFrontendScene::addRootEgg(list);
    gaFrontendScene::addEffectsEgg(list);
    gaFrontendScene::addNetworkEgg(list);
    return writeEggListsAsScene(path);
}

// One screen's scene, its egg list filled by add, under its scene path.
template <typename Fill>
bool writeScreenScene(const std::string& at, const std::string& scene, const std::string& list, Fill add)
{
    const std::filesystem::path path(at + "DataScene/" + scene + ".xml");
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    add(*enEggListManager::instance().createList(enName(list.c_str())));
    return writeEggListsAsScene(path.string());
}

// Every screen of a family of scenes (its screens and addScreen), each under
// its screen's scene path.
template <class Family>
bool writeFamilyScenes(const std::string& at)
{
    for (const std::int32_t screen : Family::screens())
    {
        const auto add = [screen](enEggList& list) { Family::addScreen(list, screen); };
        if (!writeScreenScene(at, gaFrontendScreenNames::scenePath(screen), gaFrontendScreenNames::name(screen), add))
            return false;
    }
    return true;
}

// The screens' scenes, each under its screen's scene path.
bool writeScreenScenes(const std::string& at)
{
    using AddScene = void (*)(enEggList&);
    const struct
    {
        std::string name;
        AddScene add;
    } scenes[] = {{"FrontendScreens/Title", gaFrontendMenuScenes::addTitleEggs},
                  {"FrontendScreens/ShortDemo/MainMenu", gaFrontendMenuScenes::addMainMenuEggs},
                  {"FrontendScreens/Credits", gaFrontendMenuScenes::addCreditsEggs},
                  {"FrontendScreens/DemoEnd", gaFrontendMenuScenes::addDemoEndEggs},
                  {gaFrontendScreenNames::scenePath(11), gaAfterRaceScenes::addRaceResults},
                  {gaFrontendScreenNames::scenePath(25), gaAfterRaceScenes::addRaceRetry},
                  {gaFrontendScreenNames::scenePath(5), gaAfterRaceScenes::addReplayTheatre},
                  {gaFrontendScreenNames::scenePath(43), gaAfterRaceScenes::addTrophy}};
    for (const auto& scene : scenes)
    {
        if (!writeScreenScene(at, scene.name, scene.name, scene.add))
            return false;
    }
    return writeFamilyScenes<gaFrontendSetupScenes>(at) && writeFamilyScenes<gaFrontendGameSelectScenes>(at) &&
           writeFamilyScenes<gaNetworkScenes>(at) && writeFamilyScenes<gaFrontendOptionScenes>(at);
}

constexpr const char* kStartSceneKey = "Scene/StartScene";
constexpr const char* kStartScene = "Frontend";
// The local players' names: the second shows in split screen (its HUD,
// set-up and results), where a name never set would read "NULL".
constexpr const char* kPlayerNameKey = "Settings/Player1Name";
constexpr const char* kPlayerName = "PLAYER";
constexpr const char* kPlayer2NameKey = "Settings/Player2Name";
constexpr const char* kPlayer2Name = "PLAYER 2";
// Heard from the first run, as a player expects. Kept in the game file, not
// the saved options: a run on a host without sound output switches it off
// for that run only.
constexpr const char* kSoundEnabledKey = "Sound/Enabled";

// Every broker value set so far (the race set-up, surfaces, vehicles) and the
// start scene, in the broker's own file form.
bool writeGameFile(const std::string& path)
{
    enBroker& broker = enBroker::instance();
    broker.setStringText(kStartSceneKey, kStartScene);
    broker.setStringText(kPlayerNameKey, kPlayerName);
    broker.setStringText(kPlayer2NameKey, kPlayer2Name);
    broker.setBool(enName(kSoundEnabledKey), true);
    addDemoGameValues();
    addRaceParticleTypes();
    return writeGameDocument(path, broker, true);
}

// Both keyboard layouts' default keys, one binding per action, flagged for
// the options file: what the controller set-up's defaults button loads.
bool writeKeyboardDefaults(const std::string& folder)
{
    const auto& actions = gaFEScreenPCControllerSetupAI::kActions;
    for (int layout = 1; layout <= 2; ++layout)
    {
        enBroker values;
        const std::string prefix = "Controller/Car/Keyboard" + std::to_string(layout) + "/";
        for (int index = 0; index < kInputActionCount; ++index)
        {
            const auto action = static_cast<wsInputAction>(index);
            const std::string name = inputActionName(action);
            if (std::find(actions.begin(), actions.end(), name) == actions.end())
                continue;
            for (const auto& [field, value] :
                 {std::pair<const char*, int>{"/DirectInput", wsInputKeyboardMap::defaultKey(layout - 1, action)}, {"/Ascii", -1}})
            {
                const enName key((prefix + name + field).c_str());
                values.setInt(key, value);
                values.setOptionsFlag(key, true);
            }
        }
        const std::string path = folder + "Keyboard" + std::to_string(layout) + "Defaults.xml";
        if (!writeGameDocument(path, values))
            return false;
    }
    return true;
}

} // namespace

bool writeDemoData(const std::string& folder, DemoStages stages)
{
    const std::filesystem::path root(folder);
    std::error_code error;
    for (const char* sub : {"DataGame", "DataScene", "DataScene/FrontendScreens/ShortDemo", "DataGX/Demo", "DataGX/Fonts"})
        std::filesystem::create_directories(root / sub, error);
    const std::string at = root.string() + "/";
    return writeGround(at + "DataGX/Demo/Ground.gxm") && writeCar(at + "DataGX/Demo/Car.gxm") &&
           writeTextBank(at + "DataGX/Fonts/Demo") && writeScene(at + "DataScene/Demo.xml") &&
           writeFrontendScene(at + "DataScene/Frontend.xml") && writeScreenScenes(at) && writeRaceStage(at, stages == DemoStages::sprintOnly) &&
           writeGameFile(at + "DataGame/Game.xml") && writeKeyboardDefaults(at + "DataGame/") &&
           writeDemoGameFiles(at) && writeDemoMedia(at);
}
