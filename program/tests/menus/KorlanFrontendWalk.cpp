/*
 * Plays the demo's frontend and one quick race by key presses, checking broker values, screens and
 * cars on the way. walk chains numbered parts, and the first that fails ends the chain. A part
 * opens with beginStep, gathers failures through check and closes with finishStep, unless a
 * missing scene or a race that gets stuck returns early. m_seen, the position in the run's list of
 * loads, is shared by the parts, so scenes must be waited for in the order they load. The race
 * part branches into three endings, and the outcome is a record that can travel as text.
 */
#include "program/tests/menus/KorlanFrontendWalk.h"

#include "core/broker/enBroker.h"
#include "core/tests/enLogCapture.h"
#include "framework/control/ControllerCarBrokerAccess.h"
#include "framework/control/enController_Car.h"
#include "framework/entities/enEntity.h"
#include "framework/entities/enEntityManager.h"
#include "framework/entities/en2d.h"
#include "framework/entities/enMarkerList.h"
#include "framework/entities/enMarkerManager.h"
#include "game/frontend/afterrace/gaFEScreenRaceResultsAI.h"
#include "game/network/play/gaNetworkManager.h"
#include "game/race/data/gaBrokerKey.h"
#include "game/race/data/gaRaceData.h"
#include "game/race/finish/gaRaceFinishAI.h"
#include "physics/vehicledata/gaVehicleOutputBroker.h"
#include "physics/vehicledata/gaVehicleOutputData.h"
#include "platform/dinput/diTypes.h"
#include "program/tests/menus/KorlanFrontendRun.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <sstream>

namespace
{
constexpr const char* kTitle = "FrontendScreens/Title";
constexpr const char* kMainMenu = "FrontendScreens/ShortDemo/MainMenu";
constexpr const char* kQuickRace = "FrontendScreens/QuickRace";
constexpr const char* kModeSelect = "FrontendScreens/QuickModeSelect";
constexpr const char* kLoading = "FrontendScreens/Loading";
constexpr const char* kStage = "RaceTest/France1";
constexpr const char* kHud = "Hud/Hud0";
constexpr const char* kResults = "FrontendScreens/RaceResults";
constexpr const char* kRetry = "FrontendScreens/RaceRetry";
constexpr const char* kFrontend = "Frontend";
// Added to the name of a scene that loaded with a world reset, so the scene lists tell both kinds
// of load apart.
constexpr const char* kResetMark = " (reset)";

// Step budgets: far more than each part takes, so a stuck walk fails, not hangs.
constexpr std::int32_t kSceneSteps = 60;
constexpr std::int32_t kVideoSteps = 300;
constexpr std::int32_t kLoadingSteps = 12;
constexpr std::int32_t kCountdownSteps = 400;
constexpr std::int32_t kDrivingSteps = 3000;
// Every car home: the last of four computer drivers takes longer.
constexpr std::int32_t kEveryCarHomeSteps = 4000;
// Steps given after a load so that the new screen has updated before its values are read.
constexpr std::int32_t kSettleSteps = 2;

// The loading screen fires on its fourth update.
constexpr std::int32_t kLoadingFireUpdate = 4;
// The results phase takes select from its 17th update.
constexpr std::int32_t kResultsSkipUpdate = 17;
// Steps of racing before the display's picture of the race, and before the quit.
constexpr std::int32_t kRacePictureSteps = 90;
constexpr std::int32_t kRaceBeforeQuitSteps = 60;
constexpr std::int32_t kPauseMenuSteps = 10;
// Into the countdown's first number, grown to its full size.
constexpr std::int32_t kCountdownShownSteps = 70;
constexpr const char* kCountdown = "countdown";

// Values the walk expects.
constexpr std::int32_t kTitleModePrompt = 4;
constexpr std::int32_t kTitleScreenPrompt = 3;
constexpr std::int32_t kQuickRaceButton = 1;
constexpr std::int32_t kModeButton = 2;
constexpr std::int32_t kRaceModeFirstControl = 4;
constexpr std::int32_t kRaceModePanelGroup = 3;
constexpr std::int32_t kPanelGroups[] = {2, 3, 4};
constexpr std::int32_t kPracticeMode = 1;
constexpr std::int32_t kRaceMode = 2;
constexpr std::int32_t kRaceType = 2;
// The car counts include car 0, so one opponent makes 2 cars and three make 4.
constexpr std::int32_t kOneOpponentCars = 2;
constexpr std::int32_t kThreeOpponentsCars = 4;
constexpr std::int32_t kHumanPlayer = 1;
constexpr std::int32_t kComputerPlayer = 2;
constexpr std::int32_t kNoDevice = 0;
constexpr std::int32_t kPlayerDriver = 30;
constexpr std::int32_t kResultsScreen = 11;
constexpr std::int32_t kRacing = 0;
constexpr float kHalfDistance = 0.5f;
constexpr int kRaceFinishSlot = 0;

// Steering: the marker the car heads for lies this far ahead along the
// road; within the dead band the wheel is left alone.
constexpr float kLookAhead = 12.0f; // m
// About 2.3 degrees to either side.
constexpr float kSteerDeadBand = 0.04f; // sine of the angle off the heading
constexpr float kRunOutReach = 100.0f; // m past the race line's last marker

enBroker& walkBroker()
{
    return enBroker::instance();
}

std::string walkText(const char* path)
{
    const char* text = walkBroker().getStringText(path).getText();
    return text != nullptr ? text : "";
}

// Returns a string of its own. Callers pass its c_str() on within the same expression, while the
// temporary still lives.
std::string carPath(std::int32_t car, const char* word)
{
    return std::string(gaBrokerKey().make("Race/Car", car, word).getText());
}

const enController_Car* carController(std::int32_t car)
{
    // The cast gives null both for missing data and for data of another class, so callers must
    // test the result.
    auto* access = dynamic_cast<ControllerCarBrokerAccess*>(walkBroker().getXmlData(
        gaBrokerKey().make("Controller/Car", car), ControllerCarBrokerAccess::kClassName));
    return access != nullptr ? access->controller : nullptr;
}

// The race's finishing rules, on an entity of their own.
const gaRaceFinishAI* raceFinish()
{
    const enEntity* race = enEntityManager::instance().findEntity(enName("RaceFinish"));
    return race != nullptr ? dynamic_cast<const gaRaceFinishAI*>(race->getAI(kRaceFinishSlot)) : nullptr;
}

const gaVehicleOutputData* carOutput(std::int32_t car)
{
    return gaVehicleOutputBroker::find(gaBrokerKey().make("Car", car));
}

// Every live entity of the group shows its 2D part, and there is one.
bool groupShown(std::int32_t group)
{
    // Two flags, because a group without a live 2D entity must count as not shown, although
    // nothing in it was found hidden.
    bool any = false;
    bool shown = true;
    enEntityManager& entities = enEntityManager::instance();
    for (int priority = enEntity::kHighestPriority; priority >= enEntity::kLowestPriority; --priority)
    {
        const enEntityLink& head = entities.getTickList(priority);
        // The list is circular: the loop ends when it is back at the head, which stands for no
        // entity itself.
        for (enEntityLink* link = head.getNext(); link != &head; link = link->getNext())
        {
            enEntity& entity = *link->getOwner();
            const en2d* part = entity.get2d();
            // Killed entities can still be linked in, and entities without a 2D part have nothing
            // to show, so neither decides the answer.
            if (entity.isKilled() || entity.getGroup() != group || part == nullptr)
                continue;
            any = true;
            shown = shown && (part->flags & en2d::kVisible) != 0;
        }
    }
    return any && shown;
}

std::string describe(bool value)
{
    return value ? "true" : "false";
}

// The bits rather than a decimal number, so the time comes back exactly: 1.0 is written as
// 3f800000.
std::string floatBits(float value)
{
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof(bits));
    char text[16];
    std::snprintf(text, sizeof(text), "%08x", bits);
    return text;
}
} // namespace

// One line for each entry: a letter, a space, the value. fromText splits at line breaks, so a
// value must not contain one.
std::string KorlanFrontendWalkRecord::toText() const
{
    std::string text;
    for (const std::string& failure : failures)
        text += "F " + failure + "\n";
    for (const std::string& scene : scenes)
        text += "S " + scene + "\n";
    for (const float time : carTimes)
        text += "T " + floatBits(time) + "\n";
    text += "N " + std::to_string(steps) + "\n";
    return text;
}

KorlanFrontendWalkRecord KorlanFrontendWalkRecord::fromText(const std::string& text)
{
    KorlanFrontendWalkRecord record;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line))
    {
        // Too short to hold the letter and the space, so there is no value to cut out.
        if (line.size() < 2)
            continue;
        const std::string value = line.substr(2);
        switch (line[0])
        {
        case 'F': record.failures.push_back(value); break;
        case 'S': record.scenes.push_back(value); break;
        case 'T':
        {
            // Undoes floatBits: "T 3f800000" gives 1.0 again. stoul throws on text that does not
            // start with a hex number.
            const std::uint32_t bits = static_cast<std::uint32_t>(std::stoul(value, nullptr, 16));
            float time = 0.0f;
            std::memcpy(&time, &bits, sizeof(time));
            record.carTimes.push_back(time);
            break;
        }
        case 'N': record.steps = std::stoi(value); break;
        // Lines with an unknown letter are passed over.
        default: break;
        }
    }
    return record;
}

// The loads in order, as walk records them. The lists are static because a reference to one is
// returned. They part after the race: a quit goes from the frontend straight to the retry screen,
// while the other two endings pass the results and go on to the main menu.
const std::vector<std::string>& KorlanFrontendWalk::expectedScenes(Ending ending)
{
    static const std::string frontend = std::string(kFrontend) + kResetMark;
    static const std::string stage = std::string(kStage) + kResetMark;
    static const std::vector<std::string> toResults{frontend, kTitle,   kMainMenu, kQuickRace, kModeSelect,
                                                    kQuickRace, kLoading, stage,    kHud,       frontend,
                                                    kResults,  kRetry,   kMainMenu};
    static const std::vector<std::string> toQuit{frontend, kTitle,   kMainMenu, kQuickRace, kModeSelect, kQuickRace,
                                                 kLoading, stage,    kHud,      frontend,   kRetry};
    return ending == Ending::quit ? toQuit : toResults;
}

// Starts from a cleared record and from the run's first load, so it expects a run that still
// stands at its start. The loads, times and step count are collected even when a part failed, to
// show how far the walk came.
KorlanFrontendWalkRecord KorlanFrontendWalk::walk(Ending ending)
{
    m_record = {};
    m_ending = ending;
    m_cars = ending == Ending::computers ? kThreeOpponentsCars : kOneOpponentCars;
    m_step = 0;
    m_seen = 0;
    // Each part runs only when those before it held: a walk off its path
    // stops at the first step that failed.
    (void)(titleAndPrompt() && mainMenu() && quickRace() && modeSelect() && startRace() && loading() &&
           race(ending) && (ending == Ending::quit || (results() && retryAndBack())));
    // These are the run's loads from its beginning, not just the ones the walk waited for.
    for (const KorlanFrontendRun::SceneLoad& load : m_run.loads())
        m_record.scenes.push_back(load.scene + (load.reset ? kResetMark : ""));
    gaRaceData& data = gaRaceData::instance();
    for (std::int32_t car = 0; car < m_cars; ++car)
        m_record.carTimes.push_back(data.getCarTime(car));
    m_record.steps = m_run.stepCount();
    return m_record;
}

// Clears the held flag for the new part. Failures of earlier parts stay in the record.
void KorlanFrontendWalk::beginStep(int step)
{
    m_step = step;
    m_held = true;
}

// Hands its condition back, so a caller can stop on it or go on and collect more findings.
// Ignoring the result loses nothing: m_held stays false until the next beginStep, and finishStep
// returns it.
bool KorlanFrontendWalk::check(bool held, const std::string& what)
{
    if (!held)
    {
        m_record.failures.push_back("step " + std::to_string(m_step) + ": " + what);
        m_held = false;
    }
    return held;
}

bool KorlanFrontendWalk::checkInt(const char* path, std::int32_t wanted)
{
    const std::int32_t got = walkBroker().getInt(enName(path));
    return check(got == wanted,
                 std::string(path) + " was " + std::to_string(got) + ", wanted " + std::to_string(wanted));
}

bool KorlanFrontendWalk::checkBool(const char* path, bool wanted)
{
    const bool got = walkBroker().getBool(enName(path));
    return check(got == wanted, std::string(path) + " was " + describe(got) + ", wanted " + describe(wanted));
}

bool KorlanFrontendWalk::checkText(const char* path, const char* wanted)
{
    // A missing text reads as an empty one, so it fails against a non-empty wanted text instead of
    // touching null.
    const std::string got = walkText(path);
    return check(got == wanted, std::string(path) + " was \"" + got + "\", wanted \"" + wanted + "\"");
}

bool KorlanFrontendWalk::finishStep()
{
    // Called whether or not the part's checks held. A part that returned early does not get here.
    if (m_stepDone)
        m_stepDone(m_step);
    return m_held;
}

void KorlanFrontendWalk::shown(const char* scene)
{
    if (m_screenShown)
        m_screenShown(scene);
}

// Looks through the loads already recorded before it steps at all, so a budget of 0 only searches
// the record. After success m_seen lies one past the load found, which is why callers read that
// load at m_seen - 1.
bool KorlanFrontendWalk::waitForScene(const char* scene, std::int32_t most)
{
    // Loads are looked for from the one after the last found: a load served
    // within a key press's own steps counts.
    const auto found = [&] {
        return m_run.takeLoad(m_seen, scene);
    };
    const bool loaded = found() || m_run.stepUntil(found, most);
    return check(loaded, std::string("\"") + scene + "\" did not load (requested: \"" +
                             KorlanFrontendRun::requestedScene() + "\")");
}

// 1: the frontend's first screen, its missing videos ended, the prompt up.
bool KorlanFrontendWalk::titleAndPrompt()
{
    beginStep(1);
    if (!waitForScene(kTitle, kSceneSteps))
        return false;
    checkBool("Frontend/Active", true);
    checkBool("Frontend/Running", true);
    const bool prompt = m_run.stepUntil(
        [] { return walkBroker().getInt(enName("Frontend/TitleMode")) == kTitleModePrompt; }, kVideoSteps);
    // This names the wait that ran out, and the next check adds the value the mode stood at.
    check(prompt, "the title videos never ended");
    checkInt("Frontend/TitleMode", kTitleModePrompt);
    checkInt("Frontend/TitleScreen", kTitleScreenPrompt);
    m_run.steps(kSettleSteps);
    return finishStep();
}

// 2: Return at the prompt: the main menu, network play off.
bool KorlanFrontendWalk::mainMenu()
{
    beginStep(2);
    // A press is two whole steps, and the load may be served in either. waitForScene still finds
    // it in the record.
    m_run.press(diKey::Return);
    if (!waitForScene(kMainMenu, kSceneSteps))
        return false;
    m_run.steps(kSettleSteps);
    check(!gaNetworkManager::instance().isActive(), "the network manager was active");
    checkInt("UI/Active", kQuickRaceButton);
    return finishStep();
}

// 3: Return on the quick race's button.
bool KorlanFrontendWalk::quickRace()
{
    beginStep(3);
    m_run.press(diKey::Return);
    // Read right after the press, before the next scene is waited for.
    checkInt("Race/Type", 0);
    if (!waitForScene(kQuickRace, kSceneSteps))
        return false;
    m_run.steps(kSettleSteps);
    shown(kQuickRace);
    checkBool("Frontend/InQuickRaceMode", true);
    checkInt("Frontend/QuickRace/Mode", kPracticeMode);
    return finishStep();
}

// 4: the mode screen: a race against one computer driver.
bool KorlanFrontendWalk::modeSelect()
{
    beginStep(4);
    // Moves the selection from button 1 to button 2, the mode button.
    m_run.press(diKey::Down);
    checkInt("UI/Active", kModeButton);
    m_run.press(diKey::Return);
    if (!waitForScene(kModeSelect, kSceneSteps))
        return false;
    m_run.steps(kSettleSteps);
    shown(kModeSelect);
    m_run.press(diKey::Right);
    // The screen ticks before its widgets: the change shows at its next refresh.
    m_run.step();
    // This is a position in ModeList, counted from 0. The quick race's own mode, checked after
    // Return, is a different number: position 1 here becomes kRaceMode, 2.
    checkInt("Frontend/QuickModeSelect/Mode", 1);
    // A missing list, a list of one entry or a null text all give an empty string, so the check
    // below fails and nothing is dereferenced. From here on this local hides the method shown.
    const enStringList* modes = walkBroker().getStringList(enName("Frontend/QuickModeSelect/ModeList"));
    const std::string shown = modes != nullptr && modes->size() > 1 && (*modes)[1].getText() != nullptr
                                  ? (*modes)[1].getText()
                                  : "";
    check(shown == "RACE", "the mode chosen read \"" + shown + "\", wanted \"RACE\"");
    for (const std::int32_t group : kPanelGroups)
    {
        // Of the groups 2, 3 and 4 only 3 may show. When the check fails, the value found is the
        // opposite of the wanted one, hence describe(!wanted) in the message.
        const bool wanted = group == kRaceModePanelGroup;
        check(groupShown(group) == wanted, "panel group " + std::to_string(group) + " shown was " +
                                               describe(!wanted) + ", wanted " + describe(wanted));
    }
    checkInt("UI/Active", kRaceModeFirstControl);
    if (m_cars == kThreeOpponentsCars)
    {
        // Past the difficulty to the opponents, two more of them.
        m_run.press(diKey::Down);
        m_run.press(diKey::Down);
        // Each Right adds an opponent: from 1 to 3, which with car 0 makes the 4 cars of m_cars.
        m_run.press(diKey::Right);
        m_run.press(diKey::Right);
    }
    m_run.press(diKey::Return);
    checkInt("Frontend/QuickRace/Mode", kRaceMode);
    // 1 for two cars, 3 for four. This catches key presses that were not taken.
    checkInt("Frontend/QuickRace/NumOpponents", m_cars - 1);
    if (!waitForScene(kQuickRace, kSceneSteps))
        return false;
    m_run.steps(kSettleSteps);
    // The selection is back on the mode button, so the next part needs a single Up.
    checkInt("UI/Active", kModeButton);
    return finishStep();
}

// 5: Up to the start button, Return: the race set up, the loading screen.
bool KorlanFrontendWalk::startRace()
{
    beginStep(5);
    m_run.press(diKey::Up);
    m_run.press(diKey::Return);
    // The race's values are checked straight after the press, before the loading screen is waited
    // for.
    checkInt("Race/RaceID", 0);
    checkText("Race/RaceName", kStage);
    checkInt("Race/Type", kRaceType);
    checkInt("Race/NumCars", m_cars);
    if (!waitForScene(kLoading, kSceneSteps))
        return false;
    return finishStep();
}

// 6: the loading screen asks for the race on its fourth update; the root
// writes the race and loads its scene.
bool KorlanFrontendWalk::loading()
{
    beginStep(6);
    // Made before the stepping, since the line looked for below is logged during it.
    enLogCapture log;
    std::int32_t firedOn = 0;
    bool clearedAfter = false;
    // The screen's first update is the step after the one that loaded it.
    const std::int32_t loadStep = m_run.loads()[m_seen - 1].step;
    // Counted before the loop, so that only a stage load from here on ends it.
    const std::size_t before = m_run.loads().size();
    if (m_ending == Ending::computers)
        m_run.setBeforeFilesHook([this] {
            // The hook runs between a step's tick and its file jobs. It waits for the step in
            // which the stage has been asked for but not yet loaded, since car 0 has to change
            // before the stage's entities are made.
            if (KorlanFrontendRun::requestedScene() != kStage)
                return;
            // Car 0 must be the player's up to this point, or the change below would prove
            // nothing.
            checkInt(carPath(0, "/PlayerType").c_str(), kHumanPlayer);
            handCarZeroToAComputer();
            m_run.setBeforeFilesHook(nullptr);
        });
    for (std::int32_t k = 0; k < kLoadingSteps && !m_run.loadedSince(before, kStage); ++k)
    {
        m_run.step();
        // With the loading screen loaded in step 50, step 54 is its update 4.
        const std::int32_t update = m_run.stepCount() - loadStep;
        const bool output = walkBroker().getBool(enName("Frontend/OutputRaceData"));
        // Keeps the first update on which the value was true. It stays 0 if that never happens,
        // and a later false then shows that the value was cleared again.
        if (output && firedOn == 0)
            firedOn = update;
        else if (!output && firedOn != 0)
            clearedAfter = true;
    }
    check(firedOn == kLoadingFireUpdate, "Frontend/OutputRaceData turned true on update " +
                                             std::to_string(firedOn) + ", wanted " +
                                             std::to_string(kLoadingFireUpdate));
    check(clearedAfter, "Frontend/OutputRaceData was never false again");
    checkInt(carPath(0, "/PlayerType").c_str(), m_ending == Ending::computers ? kComputerPlayer : kHumanPlayer);
    // Handing car 0 over changes its player type and device but not its driver, so the driver is
    // the same in each ending.
    checkInt(carPath(0, "/DriverID").c_str(), kPlayerDriver);
    checkInt(carPath(1, "/PlayerType").c_str(), kComputerPlayer);
    checkBool("Race/RecordReplay", true);
    checkInt("Frontend/ReturnScreen", kResultsScreen);
    checkBool("Frontend/Running", false);
    check(log.text().find("&&& Set float: ") != std::string::npos, "\"&&& Set float: \" was not logged");
    // The loop above did the stepping. A budget of 0 only looks the load up and moves m_seen past
    // it.
    if (!waitForScene(kStage, 0))
        return false;
    check(m_run.loads()[m_seen - 1].reset, "the race loaded without a world reset");
    return finishStep();
}

// The race set up and its scene asked for, its eggs not yet hatched: car 0
// becomes a computer car with no device. The race still expects its one
// player, so it runs until the walk hands car 0 back.
void KorlanFrontendWalk::handCarZeroToAComputer()
{
    gaRaceData& race = gaRaceData::instance();
    race.setCarPlayerType(0, kComputerPlayer);
    race.setPlayerDeviceMap(0, kNoDevice);
}

// Picks the key for the wanted turn from car 0's place on the race line and sends only changes. It
// does not step the game, so the choice takes effect in the step after the call and must be
// renewed as the car moves.
void KorlanFrontendWalk::steerCarZero()
{
    if (m_ending == Ending::computers)
        return;
    int wanted = 0;
    const gaVehicleOutputData* out = carOutput(0);
    const enMarkerList* line = enMarkerManager::instance().getList(enName("RaceLine"));
    // Without output or a race line no turn is wanted, and a steering key still held is let go
    // below.
    if (out != nullptr && line != nullptr && !line->isEmpty())
    {
        const geF3v at = out->values.position;
        const geF3v heading = out->values.transform.row(2);
        // Used when no marker lies far enough ahead: a point straight on past the last one, so the
        // car keeps going over the end of the line.
        geF3v target = line->get(line->getCount() - 1).getPosition() + geF3v(0.0f, 0.0f, kRunOutReach);
        for (const enMarker& marker : line->getMarkers())
        {
            // Distance ahead is measured along z alone, and the first match in list order wins.
            // With the car at z 100, that is the first marker beyond z 112. This relies on a road
            // that runs towards +z.
            if (marker.getPosition().z > at.z + kLookAhead)
            {
                target = marker.getPosition();
                break;
            }
        }
        const float dx = target.x - at.x, dz = target.z - at.z;
        const float length = std::hypot(dx, dz);
        const float headingLength = std::hypot(heading.x, heading.z);
        // Both lengths are divided by, so a target at the car itself or a heading without a
        // horizontal part leaves the wheel alone.
        if (length > 0.0f && headingLength > 0.0f)
        {
            // Positive: the target lies on the side the Right key turns to
            // (from +z towards -x).
            const float side = (heading.x * dz - heading.z * dx) / (length * headingLength);
            // For a heading of (0, 1) in x and z and a target 1 m to -x and 10 m ahead, side is 1
            // / 10.05, about 0.1. That is above 0.04, so Right is held.
            if (side > kSteerDeadBand)
                wanted = diKey::Right;
            else if (side < -kSteerDeadBand)
                wanted = diKey::Left;
        }
    }
    if (wanted != m_steerKey)
    {
        // The old key goes up before the new one goes down, so Left and Right are not held
        // together.
        if (m_steerKey != 0)
            m_run.setKey(m_steerKey, false);
        if (wanted != 0)
            m_run.setKey(wanted, true);
        m_steerKey = wanted;
    }
}

void KorlanFrontendWalk::releaseCarKeys()
{
    // Car 0's keys must be up before a menu key is pressed, because the menus take a key only
    // after a step with none held.
    m_run.setKey(diKey::A, false);
    if (m_steerKey != 0)
        m_run.setKey(m_steerKey, false);
    m_steerKey = 0;
}

// 7: the race: the HUD, the computer driver away after the countdown, car
// 0 driven home and Return in the results phase.
bool KorlanFrontendWalk::race(Ending ending)
{
    beginStep(7);
    if (!waitForScene(kHud, kSceneSteps))
        return false;
    check(!m_run.loads()[m_seen - 1].reset, "\"Hud/Hud0\" loaded with a world reset");
    // Held from here through the countdown and the driving until releaseCarKeys. A computer-driven
    // car 0 gets no keys.
    if (m_ending != Ending::computers)
        m_run.setKey(diKey::A, true);
    const std::string state = carPath(1, "/RaceState");
    // Racing is state 0, which may also be read before the countdown has set another state. The
    // wait is therefore in two parts: first for a state other than racing, then for racing.
    const auto raceState = [&] { return walkBroker().getInt(enName(state.c_str())); };
    // The countdown holds the cars in another state first.
    const bool counting =
        raceState() != kRacing || m_run.stepUntil([&] { return raceState() != kRacing; }, kSceneSteps);
    std::int32_t countdownSteps = 0;
    const bool started = counting && m_run.stepUntil(
                                         [&] {
                                             // Steering is renewed inside the wait's condition,
                                             // which runs after each step.
                                             steerCarZero();
                                             // True on exactly one step, so the picture is asked
                                             // for once.
                                             if (++countdownSteps == kCountdownShownSteps)
                                                 shown(kCountdown);
                                             return raceState() == kRacing;
                                         },
                                         kCountdownSteps);
    if (!check(started, "the countdown never ended: " + state + " was " + std::to_string(raceState())))
        return false;
    const std::string progressPath = carPath(1, "/Progress");
    const float progressAtStart = walkBroker().getFloat(enName(progressPath.c_str()));
    bool computerPressed = false;
    for (std::int32_t k = 0; k < kRacePictureSteps; ++k)
    {
        steerCarZero();
        m_run.step();
        const enController_Car* controller = carController(1);
        // Sticky: one step with the accelerator pressed is enough, as the driver may lift again
        // later.
        computerPressed = computerPressed || (controller != nullptr && controller->accelerator > 0.0f);
    }
    check(computerPressed, "Controller/Car1's accelerator stayed 0 after the countdown");
    const float progress = walkBroker().getFloat(enName(progressPath.c_str()));
    check(progress > progressAtStart, progressPath + " did not rise: " + std::to_string(progressAtStart) +
                                          " then " + std::to_string(progress));
    // The part is reported here, while the cars are racing, and its result is kept. The ending
    // runs even if a check failed, and the quit ending's beginStep clears m_held, so without this
    // value such a failure would be lost to the caller.
    const bool shown = finishStep();
    switch (ending)
    {
    case Ending::quit: return quitFromThePauseMenu() && shown;
    case Ending::computers: return watchEveryCarHome() && shown;
    default: return driveToTheFinish() && shown;
    }
}

bool KorlanFrontendWalk::driveToTheFinish()
{
    float bestProgress = 0.0f;
    const std::string progressPath = carPath(0, "/Progress");
    const bool over = m_run.stepUntil(
        [&] {
            steerCarZero();
            // The highest progress seen, so that a lower reading later does not hide how far the
            // car came.
            bestProgress = std::fmax(bestProgress, walkBroker().getFloat(enName(progressPath.c_str())));
            return walkBroker().getBool(enName("Sound/Music/FinishLoop"));
        },
        kDrivingSteps);
    // Let go on success and on failure alike. On success Return follows, and it needs a time with
    // no key held.
    releaseCarKeys();
    if (!over)
    {
        const gaVehicleOutputData* out = carOutput(0);
        const enController_Car* controller = carController(0);
        // Gathers car 0's state for the message, with "-" where its output or controller is
        // missing.
        check(false, "the results phase never began; " + progressPath + " reached " + std::to_string(bestProgress) +
                         ", car 0 at y " + (out != nullptr ? std::to_string(out->values.position.y) : "-") + " z " +
                         (out != nullptr ? std::to_string(out->values.position.z) : "-") + " tyres " +
                         (controller != nullptr ? std::to_string(controller->tyreType) : "-") + " contact " +
                         (out != nullptr ? std::to_string(out->values.hadContact) : "-") +
                         ", Controller/Car0's accelerator " +
                         (controller != nullptr ? std::to_string(controller->accelerator) : "-") + ", " +
                         carPath(0, "/RaceState") + " " +
                         std::to_string(walkBroker().getInt(enName(carPath(0, "/RaceState").c_str()))) + ", gear " +
                         (out != nullptr ? std::to_string(out->values.gear) + " revs " +
                                               std::to_string(out->values.revFraction) + " speed " +
                                               std::to_string(out->values.forwardSpeed)
                                         : "-"));
        return false;
    }
    // Progress must have passed 0.5, so a results phase that began without a real drive is caught.
    check(bestProgress > kHalfDistance, "car 0 finished at " + progressPath + " " + std::to_string(bestProgress));
    checkBool(carPath(0, "/Finished").c_str(), true);
    return returnInTheResultsPhase();
}

// No keys: every car drives home, each with a time; then car 0 is the
// player's again, the race counts its one player home and the results
// phase begins.
bool KorlanFrontendWalk::watchEveryCarHome()
{
    gaRaceData& race = gaRaceData::instance();
    const auto everyCarHome = [&] {
        for (std::int32_t car = 0; car < m_cars; ++car)
            if (!race.getCarFinished(car))
                return false;
        return true;
    };
    const bool home = m_run.stepUntil(everyCarHome, kEveryCarHomeSteps);
    // Built before the check, so that a failure tells where each car stood.
    std::string where;
    for (std::int32_t car = 0; car < m_cars; ++car)
    {
        const float progress = walkBroker().getFloat(enName(carPath(car, "/Progress").c_str()));
        const gaVehicleOutputData* out = carOutput(car);
        where += " car " + std::to_string(car) + " progress " + std::to_string(progress) +
                 (out != nullptr ? " at y " + std::to_string(out->values.position.y) + " z " +
                                       std::to_string(out->values.position.z)
                                 : "");
    }
    if (!check(home, "not every car came home;" + where))
        return false;
    for (std::int32_t car = 0; car < m_cars; ++car)
    {
        const float time = race.getCarTime(car);
        // The finite test refuses an infinite time, which would pass a comparison with 0 alone.
        check(std::isfinite(time) && time > 0.0f, carPath(car, "/Time") + " was " + std::to_string(time));
    }
    // With car 0 still a computer car, the race's one player is not home, so the results phase
    // must not have begun. The next line makes car 0 the player's again, and only then is the
    // phase waited for.
    checkBool("Sound/Music/FinishLoop", false);
    race.setCarPlayerType(0, kHumanPlayer);
    const bool over = m_run.stepUntil([] { return walkBroker().getBool(enName("Sound/Music/FinishLoop")); },
                                      kSceneSteps);
    return check(over, "the results phase never began with car 0 home") && returnInTheResultsPhase();
}

// Must be called right after the step in which the results phase began, since it counts updates
// from there.
bool KorlanFrontendWalk::returnInTheResultsPhase()
{
    // The phase's first update was the step that began it.
    m_run.steps(kResultsSkipUpdate - 2);
    // One update had passed on entry and 15 more have now, so 16 are done and the next step is the
    // 17th.
    check(KorlanFrontendRun::requestedScene() != kFrontend, "the results phase ended before Return");
    // The phase's count before its 17th update: select is taken from there on.
    const gaRaceFinishAI* finish = raceFinish();
    // The count runs down: after 16 updates it must stand 16 below kResultsUpdates. A missing
    // entity reads as -1 in the message.
    check(finish != nullptr && finish->resultsCount() == gaRaceFinishAI::kResultsUpdates - (kResultsSkipUpdate - 1),
          "the results phase's count before Return was " +
              std::to_string(finish != nullptr ? finish->resultsCount() : -1));
    const std::size_t before = m_run.loads().size();
    m_run.setKey(diKey::Return, true);
    // A single step instead of press, which would add a second one: the load must come on this
    // very update.
    m_run.step();
    m_run.setKey(diKey::Return, false);
    // loadedSince leaves m_seen where it is, so the results part can still find this load itself.
    check(m_run.loadedSince(before, kFrontend),
          "Return on the results phase's update " + std::to_string(kResultsSkipUpdate) + " did not load \"Frontend\"");
    return m_held;
}

bool KorlanFrontendWalk::quitFromThePauseMenu()
{
    // The car drives on with the keys last set, since steering is not renewed here.
    m_run.steps(kRaceBeforeQuitSteps);
    releaseCarKeys();
    // One step with no key held, without which Escape would not be taken.
    m_run.step();
    m_run.press(diKey::Escape);
    m_run.steps(kPauseMenuSteps);
    // Shows that Escape opened the menu before Down and Return are sent to it.
    checkBool("Race/PauseMenu/Enabled", true);
    m_run.press(diKey::Down);
    m_run.press(diKey::Return);
    checkBool("Controller/QuitRace", true);
    if (!waitForScene(kFrontend, kSceneSteps))
        return false;
    // The race part was already reported, so a new part begins once the frontend is back. In this
    // ending part 8 is the retry screen, with no results before it.
    beginStep(8);
    if (!waitForScene(kRetry, kSceneSteps))
        return false;
    return finishStep();
}

// 8: the results screen names both drivers with their times.
bool KorlanFrontendWalk::results()
{
    beginStep(8);
    // The frontend's load normally lies in the record already, from the step that took Return. The
    // results screen follows it.
    if (!waitForScene(kFrontend, kSceneSteps) || !waitForScene(kResults, kSceneSteps))
        return false;
    m_run.steps(kSettleSteps);
    // The value was 11 when the race was loaded and must be back at 0 by now.
    checkInt("Frontend/ReturnScreen", 0);
    checkInt("UI/Active", 0);
    const enStringList* names = walkBroker().getStringList(enName("Frontend/RaceResults/NameList"));
    const enStringList* times = walkBroker().getStringList(enName("Frontend/RaceResults/TimeList"));
    const std::size_t rows = names != nullptr ? names->size() : 0;
    // Both lists need one row for each car. A missing name list counts as 0 rows.
    check(rows == static_cast<std::size_t>(m_cars) && times != nullptr && times->size() == rows,
          "Frontend/RaceResults/NameList had " + std::to_string(rows) + " rows, wanted " + std::to_string(m_cars));
    // The rows in time order: the cars' times sorted, as the screen shows them.
    gaRaceData& data = gaRaceData::instance();
    std::vector<float> sorted;
    for (std::int32_t car = 0; car < m_cars; ++car)
        sorted.push_back(data.getCarTime(car));
    // Smallest first, so times of 62.5 and 60.0 are expected as rows 60.0 and 62.5.
    std::sort(sorted.begin(), sorted.end());
    // Bounded by both lists, so a wrong row count reported above does not lead past the end of the
    // shorter one.
    for (std::size_t row = 0; row < rows && times != nullptr && row < times->size(); ++row)
    {
        const char* name = (*names)[row].getText();
        const char* time = (*times)[row].getText();
        check(name != nullptr && *name != '\0', "results row " + std::to_string(row) + " names no driver");
        const std::string shown = time != nullptr ? time : "";
        // Some digit other than 0 must appear, so a time made of zeros alone fails.
        check(shown.find_first_of("123456789") != std::string::npos,
              "results row " + std::to_string(row) + " time was \"" + shown + "\"");
        if (row < sorted.size())
        {
            // The expected text comes from the screen's own formatter, so this checks the order
            // and the values of the rows, not the format.
            const enString wanted = gaFEScreenRaceResultsAI::formatTime(sorted[row]);
            check(shown == (wanted.getText() != nullptr ? wanted.getText() : ""),
                  "results row " + std::to_string(row) + " time was \"" + shown + "\", not the " +
                      std::to_string(row + 1) + ". best");
        }
    }
    for (std::int32_t car = 0; car < m_cars; ++car)
        check(data.getCarTime(car) > 0.0f,
              carPath(car, "/Time") + " was " + std::to_string(data.getCarTime(car)) + ", wanted above 0");
    return finishStep();
}

// 9: the retry screen, and Escape back to the main menu.
bool KorlanFrontendWalk::retryAndBack()
{
    beginStep(9);
    // Return leaves the results screen for the retry screen.
    m_run.press(diKey::Return);
    if (!waitForScene(kRetry, kSceneSteps))
        return false;
    m_run.steps(kSettleSteps);
    shown(kRetry);
    m_run.press(diKey::Escape);
    // Escape must end the quick race mode within the press itself, before the main menu is waited
    // for.
    checkBool("Frontend/InQuickRaceMode", false);
    if (!waitForScene(kMainMenu, kSceneSteps))
        return false;
    m_run.steps(kSettleSteps);
    // The main menu starts on its first button again, as it did when the walk first reached it.
    checkInt("UI/Active", kQuickRaceButton);
    return finishStep();
}
