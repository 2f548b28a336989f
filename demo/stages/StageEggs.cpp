#include "demo/stages/StageEggs.h"

#include "demo/files/DemoFiles.h"
#include "demo/hud/KorlanRacePresentation.h"
#include "demo/stages/KorlanStageShape.h"
#include "demo/stages/StageBends.h"
#include "demo/stages/StageCars.h"
#include "demo/stages/StageFlowGrid.h"
#include "demo/stages/StageMarkers.h"
#include "demo/stages/StageSkyModel.h"
#include "demo/stages/StageSplits.h"
#include "core/broker/enParamNode.h"
#include "core/xml/enXmlElement.h"
#include "framework/scene/enEgg.h"
#include "framework/scene/enEggList.h"
#include "framework/scene/enEggListManager.h"
#include "game/drivers/manager/gaIContAIManager.h"
#include "game/frontend/pause/gaPauseMenuScene.h"
#include "game/network/chat/gaNetworkConsole.h"
#include "game/network/lobby/gaConnectionIconAi.h"
#include "game/network/play/gaAiNetworkManager.h"
#include "game/race/attract/gaAttractModeAI.h"
#include "game/race/cameras/gaCameraManagerAI.h"
#include "game/race/clock/gaRaceTimerAI.h"
#include "game/race/finish/gaRaceFinishAI.h"
#include "game/race/finish/gaRaceFinishAreaAI.h"
#include "game/race/hud/gaHudLoader.h"
#include "game/race/progress/gaRaceLineAI.h"
#include "game/race/resets/gaVehicleResetManager.h"
#include "game/race/sky/gaAiCloudSetUp.h"
#include "game/race/start/gaRaceStarterAI.h"
#include "media/racesounds/gaAiSoundManager.h"
#include "physics/simulation/gaPhysicsManager.h"

#include <cstdint>
#include <utility>

namespace
{
// An egg whose slots run the classes, with no parameters.
struct PlainStageEgg
{
    const char* name;
    const char* classes[2];
};

// The rules that run the race. The starter removes its own entity once the
// grid is held: the rules of the whole race stand on another. The finish's
// rule stands on an entity of its own: it removes its entity in the attract
// race, where the race line and the clock must still run. The resets brake
// a car that cannot go on and put it back on the race line.
constexpr PlainStageEgg kRaceRuleEggs[] = {
    {"RaceStart", {gaRaceStarterAI::kClassName}},
    {"Race", {gaRaceLineAI::kClassName, gaRaceTimerAI::kClassName}},
    {"RaceFinish", {gaRaceFinishAI::kClassName}},
    {"FinishArea", {gaRaceFinishAreaAI::kClassName}},
    {"Resets", {gaVehicleResetManager::kClassName}},
};

// Network play's tick, so the stage also races against other machines
// (idle while no network game is open); and what a network race tells of
// the other machines: their chat and the warnings about them at the
// screen's bottom (the console removes itself outside a network game).
constexpr PlainStageEgg kNetworkEggs[] = {
    {"Network", {gaAiNetworkManager::kClassName}},
    {"ChatConsole", {gaNetworkConsole::kClassName}},
};

// The race's views: one player's, or the two of a split screen.
constexpr std::int32_t kRaceViews = 2;

// The network trouble mark: a large "!" of the menus' font at the top right (2D y up).
constexpr const char* kConnectionIconFont = "fonts/font10/font_small";
constexpr std::int32_t kConnectionIconGlyph = '!';
constexpr float kConnectionIconScale = 3.0f;
constexpr geF3v kConnectionIconAt{600.0f, 470.0f, 0.0f};

template <std::size_t N>
void addPlainEggs(enEggList& list, const PlainStageEgg (&eggs)[N])
{
    for (const PlainStageEgg& plain : eggs)
    {
        enEgg& egg = addStageEgg(list, plain.name);
        for (int slot = 0; slot < 2; ++slot)
            if (plain.classes[slot] != nullptr)
                setStageEggSlot(egg, slot, plain.classes[slot]);
    }
}

// A mark at the top right that fades in while a peer is in trouble.
void addConnectionIconEgg(enEggList& list)
{
    enEgg& icon = addStageEgg(list, "ConnectionIcon");
    icon.use2d = 1;
    icon.imageBank2d = enName(kConnectionIconFont);
    icon.imageIndex2d = kConnectionIconGlyph;
    // Shown by its behaviour once trouble fades it in.
    icon.flags2d = static_cast<std::uint8_t>(enEgg::kDraw2d | enEgg::kGlobal2d);
    icon.matrix2d.m[0][0] = icon.matrix2d.m[1][1] = kConnectionIconScale;
    icon.matrix2d.setPosition(kConnectionIconAt);
    setStageEggSlot(icon, 0, gaConnectionIconAi::kClassName);
}

std::unique_ptr<enXmlElement> driverParams(const StageDescription& stage)
{
    // The manager's one parameter, as it writes it, naming the stage's own grids.
    auto params = std::make_unique<enXmlElement>(enName(gaIContAIManager::kClassName));
    enParamNode(params.get()).setString(gaIContAIManager::kDataSetParam, enName(raceStageFlowDataSet(stage).c_str()));
    return params;
}

void addEggs(enEggList& list, const KorlanStageShape& shape)
{
    const StageDescription& stage = shape.stage();
    enEgg& landscape = addStageEgg(list, "landscape");
    landscape.modelName3d = enName(stage.scene);
    addLandscapeEffectBoots(landscape);
    // The sky's first layer: its dome, the fog and the view range.
    enEgg& sky = addStageEgg(list, "Sky");
    sky.drawPriority = kStageSkyDrawPriority;
    sky.flags3d &= static_cast<std::uint8_t>(~enEgg::kZBuffered);
    setStageEggSlot(sky, 0, gaAiCloudSetUp::kClassName, gaAiCloudSetUp().writeParams());

    // Before the split and clock eggs: the clock reads the first split's time at its start.
    addStageSplitEggs(list, shape);
    addPlainEggs(list, kRaceRuleEggs);
    // With no local player it picks no HUD scene and only removes itself.
    setStageEggSlot(addStageEgg(list, "Hud"), 0, gaHudLoader::kClassName, gaHudLoader().writeParams());
    // The unattended race's clock back to the title; outside one it removes itself.
    setStageEggSlot(addStageEgg(list, "AttractMode"), 0, gaAttractModeAI::kClassName);

    addStageCarEggs(list);
    gaPauseMenuScene::addEggs(list);
    addPlainEggs(list, kNetworkEggs);
    addConnectionIconEgg(list);
    // After the cars: its start makes one vehicle per car entity. Named after
    // its class: the replays, a car's reset and the hay bales find it by that name.
    setStageEggSlot(addStageEgg(list, gaPhysicsManager::kClassName), 0, gaPhysicsManager::kClassName);
    addStageBendEggs(list, shape);
    // After the cars, on the grid: a manager's start puts its view's camera
    // into the shown car, and a car hatched later would never get one. One
    // a view: a split screen's second view has a camera of its own (a
    // manager whose view is not in use removes itself).
    for (std::int32_t view = 0; view < kRaceViews; ++view)
    {
        gaCameraManagerAI manager;
        manager.cameraId = view;
        const std::string name = view == 0 ? std::string("Cameras") : "Cameras" + std::to_string(view);
        setStageEggSlot(addStageEgg(list, name.c_str()), 0, gaCameraManagerAI::kClassName, manager.writeParams());
    }
    // After the vehicles: its start sets each car's tyres through the car's
    // controller and sizes its look-ahead from the car's model.
    setStageEggSlot(addStageEgg(list, "Drivers"), 0, gaIContAIManager::kClassName, driverParams(stage));
    // Every car's engine and its other sounds, and the music level of the race.
    setStageEggSlot(addStageEgg(list, "Sounds"), 0, gaAiSoundManager::kClassName);
}
} // namespace

enEgg& addStageEgg(enEggList& list, const char* name)
{
    enEgg& egg = *enEgg::constructInList(list);
    egg.name = enName(name);
    return egg;
}

enEgg& addStageEggAt(enEggList& list, const std::string& name, const geF3v& position)
{
    enEgg& egg = addStageEgg(list, name.c_str());
    egg.matrix3d.setRow(3, position);
    return egg;
}

void setStageEggSlot(enEgg& egg, int slot, const char* className, std::unique_ptr<enXmlElement> params)
{
    egg.slots[slot].name = enName(className);
    if (params)
        egg.slots[slot].setParams(std::move(params));
}

bool writeStageScene(const std::string& path, const KorlanStageShape& shape)
{
    enEggListManager::instance().clear();
    addEggs(*enEggListManager::instance().createList(enName(shape.stage().scene)), shape);
    placeStageMarkers(shape);
    const bool written = writeSceneFile(path, true);
    enEggListManager::instance().clear();
    return written;
}
