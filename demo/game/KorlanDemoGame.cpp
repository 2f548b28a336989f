#include "demo/game/KorlanDemoGame.h"

#include "core/broker/enBroker.h"
#include "core/broker/enBrokerXml.h"
#include "core/broker/enParamNode.h"
#include "core/files/enFilePath.h"
#include "core/xml/enXmlElement.h"
#include "core/xml/enXmlWriter.h"
#include "framework/effects/enParticleRecordManager.h"
#include "framework/scene/enEgg.h"
#include "framework/scene/enEggList.h"
#include "framework/scene/enEggListManager.h"
#include "game/frontend/root/gaFrontendAI.h"
#include "game/race/data/gaProgress.h"
#include "game/race/data/gaSavedKeys.h"
#include "game/race/player/gaPlayerState.h"
#include "game/race/player/gaRaceTableFile.h"
#include "media/input/ControllerCarParams.h"
#include "media/input/wsInputAction.h"
#include "media/input/wsInputBinding.h"
#include "physics/vehicledata/gaVehicleDescription.h"
#include "physics/vehicledata/gaVehicleParamBroker.h"
#include "demo/hud/KorlanDemoHud.h"
#include "demo/hud/KorlanRacePresentation.h"
#include "demo/stages/KorlanRaceStage.h"
#include "demo/stages/KorlanStageShape.h"
#include "demo/stages/KorlanStageTable.h"

#include <filesystem>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace
{
constexpr float kMetresPerKm = 1000.0f;
constexpr std::int32_t kFirstChallenge = 25;
constexpr std::int32_t kLastChallenge = 35;
constexpr std::int32_t kRatings = 3;
// The race select names a cup's, the invitation's and a challenge's race by
// the name number counted from its own first race (the name's text variant
// is that number + 10), and a leg by its race number: each race's name
// number makes its row name the race that runs.
constexpr std::int32_t kFirstCupRace = 10;
constexpr std::int32_t kFirstInvitationRace = 36;

std::int32_t nameNumberOfRace(std::int32_t race)
{
    if (race >= kFirstInvitationRace)
        return race - kFirstInvitationRace;
    if (race >= kFirstChallenge)
        return race - kFirstChallenge;
    if (race >= kFirstCupRace)
        return race - kFirstCupRace;
    return race;
}
// The challenges' cars, player against opponent, in race order from 25.
constexpr std::int32_t kChallengeCars[][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6},
                                              {6, 7}, {7, 4}, {22, 23}, {23, 24}, {24, 25}};
static_assert(std::size(kChallengeCars) == kLastChallenge - kFirstChallenge + 1);

// The attract races' scenes by the stage each shows: a copy of the stage's
// scene under the attract name, unless that names the stage itself (the
// path layer finds "Racetest/italy2" as "RaceTest/Italy2").
struct AttractStage
{
    const char* attract; // the last part of the frontend's attract scene
    const char* stage;
};
constexpr AttractStage kAttractStages[] = {{"france2", "RaceTest/France1"}, {"italy2", "RaceTest/Italy2"},
                                           {"turkey3", "RaceTest/Greece1"}, {"spain1", "RaceTest/Spain1"},
                                           {"turkeys1", "RaceTest/Kenya1"}, {"francew", "RaceTest/Germany1"}};

// The controls' rates per second, the steering curve and the dead zones: a
// key steers in gently and lets go quicker, so a tap turns the car a little
// and a held key keeps it on the road; the faster the car, the slower the
// steering comes in (its speed over the description's maximum, times the
// speed penalty, taken off the rise rate).
constexpr std::pair<ControllerCarParams::Value, float> kControlResponses[] = {
    {ControllerCarParams::DigitalSteerRiseRate, 1.6f}, {ControllerCarParams::DigitalSteerFallRate, 5.0f},
    {ControllerCarParams::DigitalAccelRiseRate, 4.0f}, {ControllerCarParams::DigitalAccelFallRate, 6.0f},
    {ControllerCarParams::DigitalBrakeRiseRate, 4.0f}, {ControllerCarParams::DigitalBrakeFallRate, 6.0f},
    {ControllerCarParams::AnalogSteerRiseRate, 5.0f},  {ControllerCarParams::AnalogSteerFallRate, 5.0f},
    {ControllerCarParams::AnalogAccelRiseRate, 8.0f},  {ControllerCarParams::AnalogAccelFallRate, 8.0f},
    {ControllerCarParams::AnalogBrakeRiseRate, 8.0f},  {ControllerCarParams::AnalogBrakeFallRate, 8.0f},
    {ControllerCarParams::AnalogGamma, 1.0f},          {ControllerCarParams::HandbrakeRiseRate, 8.0f},
    {ControllerCarParams::HandbrakeFallRate, 8.0f},    {ControllerCarParams::JoypadDeadZone, 0.1f},
    {ControllerCarParams::PrecisionDeadZone, 0.02f},   {ControllerCarParams::SpeedSteerRatePenalty, 0.8f},
    {ControllerCarParams::MaxSteerRatePenalty, 0.5f}};

// The computer drivers' speed range per difficulty level (m/s over their
// profile's curve), the easiest as the stage's own race runs; and how far
// ahead of or behind a player (in parts of the race) they ease or push.
struct DifficultyRange
{
    const char* min;
    const char* max;
    float low;
    float high;
};
constexpr DifficultyRange kDifficultyRanges[] = {
    {"ICont/VEasy/Min", "ICont/VEasy/Max", 0.0f, 0.0f},       {"ICont/Easy/Min", "ICont/Easy/Max", 0.0f, 1.0f},
    {"ICont/Medium/Min", "ICont/Medium/Max", 0.5f, 2.0f},     {"ICont/Hard/Min", "ICont/Hard/Max", 1.0f, 3.0f},
    {"ICont/Extream/Min", "ICont/Extream/Max", 1.5f, 4.0f},
};
constexpr std::pair<const char*, float> kCatchUpParts[] = {
    {"ICont/InFront/MinDist", 20.0f}, {"ICont/InFront/MaxDist", 10.0f},
    {"ICont/Behind/MinDist", 20.0f},  {"ICont/Behind/MaxDist", 10.0f},
};
// The collision trees of the stages are built with this plane thickness,
// whatever the process ran before (the physics leaves a far finer one): the
// stages reach a kilometre or more from their origin, where a float's step is
// near a tenth of a millimetre, and the twisted faces of a climbing bend,
// classified finer than that, left thin solid sheets over the road.
constexpr const char* kBspThicknessKey = "BSP/PlaneThickness";
constexpr float kStageBspThickness = 0.001f; // m

// The standard pad (16 buttons in the common adapter order, the left stick
// axis 0 across): the stick steers, the right trigger accelerates, the left
// one brakes, Start pauses.
constexpr int kJoysticks = 2;
constexpr int kInvertedAxis = 100;
struct PadBinding
{
    wsInputAction action;
    int type;
    int code;
};
constexpr PadBinding kPadBindings[] = {
    {wsInputAction::turnLeft, wsInputBinding::kAxis, kInvertedAxis + 0},
    {wsInputAction::turnRight, wsInputBinding::kAxis, 0},
    {wsInputAction::accelerator, wsInputBinding::kButton, 5},
    {wsInputAction::brake, wsInputBinding::kButton, 4},
    {wsInputAction::handbrake, wsInputBinding::kButton, 2},
    {wsInputAction::gearUp, wsInputBinding::kButton, 1},
    {wsInputAction::gearDown, wsInputBinding::kButton, 3},
    {wsInputAction::changeView, wsInputBinding::kButton, 0},
    {wsInputAction::lookBack, wsInputBinding::kButton, 6},
    {wsInputAction::fire, wsInputBinding::kButton, 7},
    {wsInputAction::reset, wsInputBinding::kButton, 8},
    {wsInputAction::pause, wsInputBinding::kButton, 9},
};

std::vector<std::int32_t> rosterCars()
{
    std::vector<std::int32_t> cars;
    for (std::int32_t car = 0; car < gaPlayerState::kRosterCars; ++car)
        cars.push_back(car);
    for (std::int32_t car = 0; car < gaPlayerState::kExtraCars; ++car)
        cars.push_back(gaPlayerState::kFirstExtraCar + car);
    return cars;
}

bool writeRaceTable(const std::string& path)
{
    std::map<std::int32_t, gaRaceTableEntry> records;
    for (std::int32_t race = 0; race < gaPlayerState::kRaceCount; ++race)
    {
        gaRaceTableEntry& entry = records[race];
        entry.image = race;
        entry.nameNumber = nameNumberOfRace(race);
        entry.rating = race % kRatings;
        const StageDescription& stage = korlanStageOfRace(race);
        entry.scene = stage.scene;
        entry.distance = KorlanStageShape(stage).raceLength() / kMetresPerKm;
        if (race >= kFirstChallenge && race <= kLastChallenge)
        {
            entry.playerCar = kChallengeCars[race - kFirstChallenge][0];
            entry.opponentCar = kChallengeCars[race - kFirstChallenge][1];
        }
    }
    const std::unique_ptr<enXmlElement> document = gaRaceTableFile::write(records);
    std::unique_ptr<char[]> text;
    std::size_t length = 0;
    return document && xmlToText(*document, text, length) && writeDemoFile(path, text.get(), length);
}

// Every value flagged as the options' own, so the options pages save them:
// the saved keys' fresh values (the volumes, the display mode) and the pads.
bool writeOptions(const std::string& path)
{
    enBroker values;
    gaSavedKeys::declareFresh(values, gaSavedKeys::Group::options);
    for (int joystick = 0; joystick < kJoysticks; ++joystick)
    {
        for (const PadBinding& binding : kPadBindings)
        {
            const std::string prefix = "Controller/Car/Joystick" + std::to_string(joystick) + "/" +
                                       inputActionName(binding.action) + "/";
            const bool axis = binding.type == wsInputBinding::kAxis;
            values.setInt(enName((prefix + "Type").c_str()), binding.type);
            values.setInt(enName((prefix + (axis ? "Axis" : "Button")).c_str()), binding.code);
        }
    }
    writeRaceEffectOptions(values);
    for (int id = 0; id < values.getEntryCount(); ++id)
    {
        const enXmlData* entry = values.findEntry(id);
        if (entry != nullptr && entry->getType() != enXmlData::kEmpty)
            values.setOptionsFlag(entry->getName(), true);
    }
    return writeGameDocument(path, values);
}

// A fresh player: nothing won or unlocked, every best time the slowest, no
// championship under way, every choice and option the first.
bool writePlayerState(const std::string& path)
{
    enBroker& broker = enBroker::instance();
    broker.clear();
    gaProgress::instance().resetAll();
    gaSavedKeys::declareFresh(broker, gaSavedKeys::Group::playerState);
    for (int id = 0; id < broker.getEntryCount(); ++id)
    {
        const enXmlData* entry = broker.findEntry(id);
        if (entry != nullptr && entry->getType() != enXmlData::kEmpty)
            broker.setPlayerStateFlag(entry->getName(), true);
    }
    const bool written = writeGameDocument(path, broker);
    broker.clear();
    return written;
}

std::string lastPart(std::string_view scene)
{
    return std::string(scene.substr(scene.rfind('/') + 1));
}

bool writeStageCopies(const std::string& root)
{
    bool written = true;
    for (std::int32_t counter = 0; counter < gaFrontendAI::kAttractSceneCount; ++counter)
    {
        const std::string name = lastPart(gaFrontendAI::attractScene(counter));
        const AttractStage* found = nullptr;
        for (const AttractStage& attract : kAttractStages)
            if (enFilePath::equalsIgnoringCase(name, attract.attract))
                found = &attract;
        const char* stage = found != nullptr ? found->stage : korlanStageOfRace(counter).scene;
        if (!enFilePath::equalsIgnoringCase(name, lastPart(stage)))
            written = written && copyDemoScene(root, stage, std::string("RaceTest/") + name);
    }
    return written;
}

} // namespace

void addDemoGameValues()
{
    const gaVehicleParamBroker writer;
    for (const std::int32_t car : rosterCars())
    {
        const char* name = gaPlayerState::instance().getCarName(car);
        writer.writeNamed(name, demoCarDescription(name));
    }
    auto responses = std::make_unique<ControllerCarParams>();
    for (const auto& [value, rate] : kControlResponses)
        responses->set(value, rate);
    enBroker& broker = enBroker::instance();
    broker.setXmlData(enName("Controller/Responses"), std::move(responses));
    for (const DifficultyRange& range : kDifficultyRanges)
    {
        broker.setFloat(enName(range.min), range.low);
        broker.setFloat(enName(range.max), range.high);
    }
    for (const auto& [key, parts] : kCatchUpParts)
        broker.setFloat(enName(key), parts);
    broker.setFloat(enName(kBspThicknessKey), kStageBspThickness);
}

bool writeDemoGameFiles(const std::string& root)
{
    std::error_code error;
    bool written = true;
    for (const std::int32_t car : rosterCars())
    {
        const std::string folder = root + "DataGX/Vehicles/" + gaPlayerState::instance().getCarName(car) + "/";
        std::filesystem::create_directories(folder, error);
        written = written && writeCarModels(folder);
    }
    return written && writeRaceTable(root + "DataGame/" + gaRaceTableFile::kGroup + ".xml") &&
           writeOptions(root + "DataGame/options.xml") && writePlayerState(root + "DataGame/PlayerState.xml") &&
           writeStageCopies(root) && writeDemoHudScenes(root) && writeRaceEffectTextures(root);
}

bool writeGameDocument(const std::string& path, const enBroker& values, bool withParticleTypes)
{
    std::unique_ptr<enXmlElement> written = brokerWriteXml(values, enName(), kSaveFilterAll);
    if (!written)
        return false;
    enXmlElement game(enName("Game"));
    game.appendChild(std::move(written));
    if (withParticleTypes)
        if (std::unique_ptr<enXmlElement> particles = enParticleRecordManager::instance().writeXml())
            game.appendChild(std::move(particles));
    std::unique_ptr<char[]> text;
    std::size_t length = 0;
    return xmlToText(game, text, length) && writeDemoFile(path, text.get(), length);
}
