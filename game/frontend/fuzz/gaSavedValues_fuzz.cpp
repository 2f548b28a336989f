// libFuzzer target: the values a player's saves bring back, as the game
// takes them in and as its screens and modes read them. The input is four
// parts split by NUL bytes: the "options" file, the "PlayerState" file, the
// keyboard defaults (both layouts' files) and the menu events each screen is
// driven by. The files are merged into the broker as the game does at start,
// then the frontend root and, one after the other, the screens that read
// saved values run headless on the scenes the game ships: quick race (one
// and two players), its mode select, race select, vehicle select, cup
// select, name entry, the progress pages, game, audio and graphics options,
// the graphics card set-up, controller options and set-up (its defaults
// button loads the keyboard defaults), the network browser, lobby and race
// options, the championship's start (its continue restores the saved
// championship), the quick race's start (the root sets the race up from the
// saved choices) and whatever screen or race they lead to. What the quick
// race's screens make of the saved mode and opponent count is checked. The
// seeds are what the game's own saves write, fresh, after play and with
// every value edited out of its range (two ways).
#include "core/tests/enFuzzSeeds.h"
#include "game/frontend/fuzz/gaFuzzWorld.h"

#include "behaviours/ui/enUIBrokerAccess.h"
#include "core/services/enInputDevices.h"
#include "framework/entities/enEntity.h"
#include "framework/scene/enEggList.h"
#include "framework/scene/enEggListManager.h"
#include "framework/scene/enGameFileManager.h"
#include "game/frontend/controllers/gaFEScreenPCControllerSetupAI.h"
#include "game/frontend/controllers/gaOptionsFile.h"
#include "game/frontend/root/gaFrontendAI.h"
#include "game/frontend/scene/gaFrontendGameSelectScenes.h"
#include "game/frontend/scene/gaFrontendOptionScenes.h"
#include "game/frontend/scene/gaFrontendSetupScenes.h"
#include "game/frontend/network/gaNetworkScenes.h"
#include "game/frontend/screens/gaFrontendScreenController.h"
#include "game/frontend/screens/gaFrontendScreenNames.h"
#include "game/race/data/gaSavedKeys.h"
#include "game/race/player/gaRaceLineUp.h"
#include "game/race/player/gaEventResult.h"
#include "media/input/wsInputAction.h"
#include "media/input/wsInputKeyboardMap.h"
#include "media/input/wsInputManager.h"
#include "platform/dinput/headless/diHeadlessMachine.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace
{
using Events = gaFrontendScreenController;

constexpr char kPartEnd = '\0'; // no XML file holds one
constexpr std::size_t kLargestInput = 64 * 1024;
constexpr const char* kOptionsFile = "DataGame/options.xml";
constexpr const char* kPlayerStateFile = "DataGame/PlayerState.xml";
constexpr std::array<const char*, 2> kKeyboardDefaultsFiles = {"DataGame/Keyboard1Defaults.xml",
                                                               "DataGame/Keyboard2Defaults.xml"};
constexpr std::array<const char*, 2> kKeyboardDefaultsGroups = {"Keyboard1Defaults", "Keyboard2Defaults"};

// The screens that read saved values, in the order a player could meet them.
constexpr std::int32_t kQuickRace = 27;
constexpr std::int32_t kQuickRaceTwoPlayers = 23;
constexpr std::int32_t kVehicleSelect = 6;
constexpr std::int32_t kCupSelect = 17;
constexpr std::int32_t kGameOptions = 14;
constexpr std::int32_t kAudioOptions = 15;
constexpr std::int32_t kControllerOptions = 37;
constexpr std::int32_t kControllerSetup = 38;
constexpr std::int32_t kKorlanStart = 29;
constexpr std::int32_t kQuickModeSelect = 28;
constexpr std::int32_t kRaceSelect = 9;
constexpr std::int32_t kName = 3;
constexpr std::int32_t kGraphicsOptions = 45;
constexpr std::int32_t kGraphicsCardSetup = 46;
constexpr std::int32_t kNetworkGames = 21;
constexpr std::int32_t kNetworkLobby = 34;
constexpr std::int32_t kNetworkOptions = 35;
constexpr std::array<std::int32_t, 4> kProgressPages = {8, 48, 49, 50};
// Where the choices below lead: their scenes stay in the folder.
constexpr std::int32_t kRaceDetails = 36;
constexpr std::int32_t kRaceDetailsTwoPlayers = 53;
constexpr std::int32_t kLoading = 10; // before the root sets the race up
constexpr std::array<std::int32_t, 21> kScreens = {
    kQuickRace,       kQuickRaceTwoPlayers, kQuickModeSelect,   kRaceSelect,       kVehicleSelect,    kCupSelect,
    kName,            kProgressPages[0],    kProgressPages[1],  kProgressPages[2], kProgressPages[3], kGameOptions,
    kAudioOptions,    kGraphicsOptions,     kGraphicsCardSetup, kControllerOptions, kControllerSetup, kNetworkGames,
    kNetworkLobby,    kNetworkOptions,      kKorlanStart};

constexpr int kStepsPerScreen = 12;
constexpr std::int32_t kRootGroup = 6; // the frontend scene's own, outside the screens' group 0
constexpr std::int32_t kEventCount = 10; // none .. right held
// A player's way through a screen when the input gives none: look, move, choose.
constexpr std::array<std::uint8_t, 8> kDefaultEvents = {Events::kEventNone,  Events::kEventDown, Events::kEventRight,
                                                        Events::kEventLeft,  Events::kEventUp,   Events::kEventSelect,
                                                        Events::kEventNone,  Events::kEventBack};
// The controller set-up's keyboard layout: the controller options' choice.
constexpr const char* kControllerSetupKey = "Frontend/ControllerSetup/Controller";
constexpr std::int32_t kFirstKeyboard = -2;
constexpr std::int32_t kDefaultsButton = 14;
constexpr std::int32_t kContinueButton = 2;
constexpr std::int32_t kStartButton = 1; // the quick race's
constexpr const char* kRaceCarsKey = "Race/NumCars";
constexpr std::int32_t kNotSetUp = -1; // the race's car count and type before the start
constexpr const char* kRaceTypeKey = "Race/Type";
constexpr std::int32_t kFirstQuickRaceType = 1; // practice
constexpr std::int32_t kLastQuickRaceType = 3;  // checkpoint
constexpr const char* kShownModeKey = "Frontend/QuickModeSelect/Mode";
constexpr const char* kShownOpponentsKey = "Frontend/QuickModeSelect/NumOpponents";
constexpr std::int32_t kLastListEntry = 2; // of the mode select's lists of three

std::vector<std::string_view> splitParts(std::string_view input)
{
    std::vector<std::string_view> parts;
    for (;;)
    {
        const std::size_t end = input.find(kPartEnd);
        parts.push_back(input.substr(0, end));
        if (end == std::string_view::npos)
            return parts;
        input.remove_prefix(end + 1);
    }
}

void writeFile(const char* name, std::string_view bytes)
{
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string readFile(const char* name)
{
    std::ifstream in(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The scenes of the screens run, each loaded once through the scene loader
// and kept: a screen's scene is the larger part of a run's work, and what is
// under test is what the screens read, not their scene files.
std::map<std::int32_t, std::unique_ptr<enEggList>>& keptScenes()
{
    static std::map<std::int32_t, std::unique_ptr<enEggList>> scenes;
    return scenes;
}

void writeFamilyScenes(const std::vector<std::int32_t>& screens, void (*add)(enEggList&, std::int32_t))
{
    for (const std::int32_t screen : screens)
    {
        const std::string scene = gaFrontendScreenNames::scenePath(screen);
        std::error_code error;
        std::filesystem::create_directories(std::filesystem::path("DataScene/" + scene).parent_path(), error);
        enEggListManager::instance().clear();
        add(*enEggListManager::instance().createList(enName(scene.c_str())), screen);
        enSceneManager::instance().saveScene(enName(scene.c_str()), false);
        fileTest::drainFileQueue();
    }
    enEggListManager::instance().clear();
}

void keepScene(std::int32_t screen)
{
    const enName scene(gaFrontendScreenNames::scenePath(screen).c_str());
    enSceneManager::instance().loadScene(scene, true, false);
    fileTest::drainFileQueue();
    const enEggList* loaded = enEggListManager::instance().getList(scene);
    if (loaded == nullptr)
        std::abort(); // the shipped scene must load
    keptScenes()[screen] = loaded->clone();
}

// Once a process: the classes; the screens' scenes as the game ships them,
// those run kept and removed from the folder but for the ones the choices
// below lead to, so that the screens' own changes load only those; the input layer on the headless keyboard the key names come
// from.
void prepareWorld()
{
    static bool prepared = false;
    if (prepared)
        return;
    prepared = true;
    gaFuzzWorld::registerEveryClass();
    writeFamilyScenes(gaFrontendSetupScenes::screens(), &gaFrontendSetupScenes::addScreen);
    writeFamilyScenes(gaFrontendGameSelectScenes::screens(), &gaFrontendGameSelectScenes::addScreen);
    writeFamilyScenes(gaFrontendOptionScenes::screens(), &gaFrontendOptionScenes::addScreen);
    writeFamilyScenes(gaNetworkScenes::screens(), &gaNetworkScenes::addScreen);
    for (const std::int32_t screen : kScreens)
        keepScene(screen);
    gaFuzzWorld::clearWorld();
    for (std::int32_t screen = 0; screen < gaFrontendScreenNames::kCount; ++screen)
    {
        if (screen == kRaceDetails || screen == kRaceDetailsTwoPlayers || screen == kLoading)
            continue;
        std::error_code error;
        std::filesystem::remove("DataScene/" + gaFrontendScreenNames::scenePath(screen) + ".xml", error);
    }
    diHeadlessMachine::current().reset();
    enInputDevices::instance().reset();
    if (!wsInputManager::instance().init(win32::WindowHandle::None))
        std::abort();
}

// What a fresh installation declares, then the saves merged over it, as the
// game's start does.
void loadSaves()
{
    gaFuzzWorld::freshState();
    enBroker& broker = enBroker::instance();
    gaSavedKeys::declareFresh(broker, gaSavedKeys::Group::playerState);
    gaSavedKeys::declareFresh(broker, gaSavedKeys::Group::options);
    enGameFileManager& files = enGameFileManager::instance();
    files.addSaveGroup(enName(gaSavedKeys::groupName(gaSavedKeys::Group::options)), false, true);
    files.addSaveGroup(enName(gaSavedKeys::groupName(gaSavedKeys::Group::playerState)), false, true);
    fileTest::drainFileQueue();
}

void stepWith(std::int32_t event)
{
    enUIBrokerAccess::instance().setControl(event);
    wsInputManager::instance().update();
    gaFuzzWorld::step();
}

// The frontend root over the screen, as after a change of screen.
void hatchScreen(std::int32_t screen)
{
    gaFuzzWorld::clearWorld();
    auto* root = new enEntity;
    root->setName(enName("Frontend"));
    root->setGroup(kRootGroup);
    root->setAI(0, std::make_unique<gaFrontendAI>());
    stepWith(Events::kEventNone); // the root starts and asks for its first screen
    // What the screen controller's change does, from the kept scene.
    enEntityManager::instance().killGroup(0);
    enEggListManager& lists = enEggListManager::instance();
    lists.clear();
    const enName scene(gaFrontendScreenNames::scenePath(screen).c_str());
    lists.setList(scene, keptScenes().at(screen)->clone());
    enSceneManager::instance().setCurrentScene(scene);
    if (screen == kControllerSetup)
        enBroker::instance().setInt(enName(kControllerSetupKey), kFirstKeyboard);
    lists.hatchAll();
}

// The screen driven by the events; its own choices (another screen, a
// race) are followed.
void runScreen(std::int32_t screen, std::string_view events)
{
    hatchScreen(screen);
    for (int step = 0; step < kStepsPerScreen; ++step)
    {
        const std::uint8_t code = events.empty() ? kDefaultEvents[static_cast<std::size_t>(step) % kDefaultEvents.size()]
                                                 : static_cast<std::uint8_t>(events[static_cast<std::size_t>(step) % events.size()]);
        stepWith(code % kEventCount);
    }
}

// The button chosen at once, and what follows.
void runChoice(std::int32_t screen, std::int32_t button)
{
    hatchScreen(screen);
    stepWith(Events::kEventNone);
    enUIBrokerAccess::instance().setActive(button);
    stepWith(Events::kEventSelect);
    for (int step = 0; step < kStepsPerScreen; ++step)
        stepWith(Events::kEventNone);
}

// The race's car count holds one to eight cars once written: checked as the
// quick race's start writes it and after the root has set the race up.
void checkRaceCars()
{
    const std::int32_t cars = enBroker::instance().getInt(enName(kRaceCarsKey));
    if (cars != kNotSetUp && (cars < 1 || cars > gaRaceLineUp::kMaxCars))
        std::abort(); // a saved value the set-up should have bounded
}

// A quick race is a practice, a race or a checkpoint race, whatever mode
// was saved: any other type hands it to a championship, a cup, a challenge
// or the network, or to no flow at all.
void checkRaceType()
{
    const std::int32_t type = enBroker::instance().getInt(enName(kRaceTypeKey));
    if (type != kNotSetUp && (type < kFirstQuickRaceType || type > kLastQuickRaceType))
        std::abort(); // a saved mode the set-up should have bounded
}

// The mode select shows one of its three modes and of its three opponent
// counts, whatever was saved.
void checkModeSelect()
{
    enBroker& broker = enBroker::instance();
    for (const char* key : {kShownModeKey, kShownOpponentsKey})
    {
        const std::int32_t shown = broker.getInt(enName(key));
        if (shown < 0 || shown > kLastListEntry)
            std::abort();
    }
}

// The quick race started from the saved set-up.
void startQuickRace()
{
    enBroker::instance().setInt(enName(kRaceCarsKey), kNotSetUp);
    hatchScreen(kQuickRace);
    stepWith(Events::kEventNone);
    // What the start writes, not what the screens before left.
    enBroker::instance().setInt(enName(kRaceTypeKey), kNotSetUp);
    enUIBrokerAccess::instance().setActive(kStartButton);
    stepWith(Events::kEventSelect);
    checkRaceCars();
    checkRaceType();
    for (int step = 0; step < kStepsPerScreen; ++step)
        stepWith(Events::kEventNone);
    checkRaceCars();
}

// The group's values the broker holds, as the game's own save writes them.
std::string savedGroup(gaSavedKeys::Group group)
{
    enBroker& broker = enBroker::instance();
    gaSavedKeys::flagForSave(broker, group);
    const char* name = gaSavedKeys::groupName(group);
    const std::string file = std::string("DataGame/") + name + ".xml";
    std::error_code error;
    std::filesystem::remove(file, error);
    if (group == gaSavedKeys::Group::options)
        saveOptionsFile();
    else
        gaEventResult::saveProgress();
    fileTest::drainFileQueue();
    return readFile(file.c_str());
}

// Both layouts' default keys, one binding per action of the set-up screen,
// as an options file of their own.
std::string keyboardDefaults()
{
    enBroker& broker = enBroker::instance();
    broker.clear();
    const auto& actions = gaFEScreenPCControllerSetupAI::kActions;
    for (int index = 0; index < kInputActionCount; ++index)
    {
        const auto action = static_cast<wsInputAction>(index);
        const std::string name = inputActionName(action);
        if (std::find(actions.begin(), actions.end(), name) == actions.end())
            continue;
        const std::string prefix = "Controller/Car/Keyboard1/" + name;
        for (const auto& [field, value] : {std::pair<const char*, int>{"/DirectInput", wsInputKeyboardMap::defaultKey(0, action)},
                                           {"/Ascii", -1}})
        {
            const enName key((prefix + field).c_str());
            broker.setInt(key, value);
            broker.setOptionsFlag(key, true);
        }
    }
    std::error_code error;
    std::filesystem::remove(kKeyboardDefaultsFiles[0], error);
    enGameFileManager::instance().saveGame(enName(kKeyboardDefaultsGroups[0]),
                                           gaSavedKeys::saveFilter(gaSavedKeys::Group::options));
    fileTest::drainFileQueue();
    return readFile(kKeyboardDefaultsFiles[0]);
}

std::vector<std::uint8_t> joined(const std::vector<std::string>& parts)
{
    std::vector<std::uint8_t> bytes;
    for (std::size_t i = 0; i < parts.size(); ++i)
    {
        if (i > 0)
            bytes.push_back(static_cast<std::uint8_t>(kPartEnd));
        bytes.insert(bytes.end(), parts[i].begin(), parts[i].end());
    }
    return bytes;
}

// A player's saves after some play: a championship under way, a quick race
// set up, progress, volumes, bindings and controller choices.
void setPlayedValues(enBroker& broker)
{
    broker.setBool(enName("Korlan/GameSaved"), true);
    broker.setInt(enName("Korlan/VehicleClass"), 1);
    broker.setInt(enName("Korlan/DifficultyLevel"), 2);
    broker.setInt(enName("Korlan/Stage"), 3);
    for (int car = 0; car < 6; ++car)
    {
        const std::string prefix = "Korlan/Car" + std::to_string(car) + "/";
        broker.setInt(enName((prefix + "CarID").c_str()), car);
        broker.setInt(enName((prefix + "DriverID").c_str()), car + 1);
        broker.setFloat(enName((prefix + "TotalTime").c_str()), 300.0f + 7.5f * static_cast<float>(car));
        broker.setInt(enName((prefix + "TotalPosition").c_str()), car + 1);
        broker.setBool(enName((prefix + "Player").c_str()), car == 0);
    }
    broker.setInt(enName("Frontend/QuickRace/Track"), 3);
    broker.setInt(enName("Frontend/QuickRace/Car0"), 2);
    broker.setInt(enName("Frontend/QuickRace/NumOpponents"), 3);
    broker.setInt(enName("Frontend/QuickRace/Difficulty"), 1);
    broker.setInt(enName("Frontend/VandorCup/CurrentClass"), 1);
    broker.setInt(enName("Frontend/VandorCup/CurrentCup"), 4);
    broker.setInt(enName("Settings/SpeedUnits"), 1);
    broker.setInt(enName("Settings/Gearbox1"), 1);
    broker.setStringText("Settings/Player1Name", "ANNA");
    broker.setInt(enName("Progress/Korlan/Class1/Level0"), 1);
    broker.setFloat(enName("Sound/Music/Volume"), 0.25f);
    broker.setFloat(enName("Sound/SFX/Volume"), 1.0f);
    broker.setFloat(enName("Controller/ForceFeedback/Strength"), 0.5f);
    broker.setStringText("Controller/DeviceMap/Player1", "Keyboard1");
    broker.setInt(enName("Controller/Car/Keyboard1/Accel/DirectInput"), 0xC8);
}

// Saves edited out of every range: counts, indices, times and volumes.
void setHostileValues(enBroker& broker)
{
    setPlayedValues(broker);
    constexpr std::int32_t kHuge = std::numeric_limits<std::int32_t>::max();
    broker.setInt(enName("Frontend/QuickRace/NumOpponents"), 20000);
    broker.setInt(enName("Frontend/QuickRace/Track"), kHuge);
    broker.setInt(enName("Frontend/QuickRace/Car0"), -kHuge);
    broker.setInt(enName("Frontend/QuickRace/Mode"), 77);
    broker.setInt(enName("Frontend/QuickRace/Difficulty"), kHuge);
    broker.setInt(enName("Frontend/VandorCup/CurrentClass"), kHuge);
    broker.setInt(enName("Frontend/VandorCup/CurrentCup"), -5);
    broker.setInt(enName("Korlan/Stage"), 1000);
    broker.setInt(enName("Korlan/DifficultyLevel"), kHuge);
    broker.setInt(enName("Korlan/Car0/DriverID"), kHuge);
    broker.setFloat(enName("Korlan/Car1/TotalTime"), 3e38f);
    broker.setInt(enName("Settings/SpeedUnits"), kHuge);
    broker.setFloat(enName("Sound/Music/Volume"), 1e30f);
    broker.setFloat(enName("Sound/SFX/Volume"), -1e30f);
    broker.setFloat(enName("Controller/ForceFeedback/Strength"), 1e30f);
    broker.setInt(enName("Controller/Types/Joystick0"), kHuge);
    broker.setInt(enName("Controller/Car/Keyboard1/Accel/DirectInput"), kHuge);
}

// The same, the other way out of range: the lowest numbers, where a step
// down overflows, and what the newer screens read.
void setLowestValues(enBroker& broker)
{
    setHostileValues(broker);
    constexpr std::int32_t kLowest = std::numeric_limits<std::int32_t>::min();
    broker.setInt(enName("Frontend/QuickRace/Mode"), kLowest);
    broker.setInt(enName("Frontend/QuickRace/NumOpponents"), kLowest);
    broker.setInt(enName("Frontend/QuickRace/Difficulty"), kLowest);
    broker.setInt(enName("Frontend/QuickRace/CountdownDifficulty"), kLowest);
    broker.setInt(enName("Frontend/QuickRace/Track"), kLowest);
    broker.setInt(enName("Frontend/QuickRace/Car1"), kLowest);
    broker.setInt(enName("Frontend/Network/Car0"), kLowest);
    broker.setInt(enName("Frontend/Network/Track"), kLowest);
    broker.setInt(enName("Settings/SpeedUnits"), kLowest);
    broker.setInt(enName("Settings/Gearbox1"), kLowest);
    broker.setInt(enName("Korlan/VehicleClass"), kLowest);
    broker.setInt(enName("DirectX/Mode/Adapter"), kLowest);
    broker.setInt(enName("DirectX/Mode/Width"), kLowest);
    broker.setInt(enName("DirectX/Mode/Height"), -1);
    broker.setInt(enName("DirectX/Mode/Depth"), kLowest);
    broker.setStringText("Settings/Player1Name", std::string(300, 'W').c_str());
    broker.setStringText("Frontend/Name", "\x01\xff{}%s%n");
}

enum class Saves
{
    fresh,
    played,
    hostile,
    lowest
};

std::vector<std::uint8_t> savesOf(Saves kind)
{
    enBroker& broker = enBroker::instance();
    broker.clear();
    gaSavedKeys::declareFresh(broker, gaSavedKeys::Group::playerState);
    gaSavedKeys::declareFresh(broker, gaSavedKeys::Group::options);
    if (kind == Saves::played)
        setPlayedValues(broker);
    else if (kind == Saves::hostile)
        setHostileValues(broker);
    else if (kind == Saves::lowest)
        setLowestValues(broker);
    const std::string options = savedGroup(gaSavedKeys::Group::options);
    const std::string playerState = savedGroup(gaSavedKeys::Group::playerState);
    const std::string events(kDefaultEvents.begin(), kDefaultEvents.end());
    return joined({options, playerState, keyboardDefaults(), events});
}
} // namespace

std::vector<std::vector<std::uint8_t>> fuzzSeeds()
{
    const gaFuzzWorld::InDataFolder inFolder;
    prepareWorld();
    std::vector<std::vector<std::uint8_t>> seeds = {savesOf(Saves::fresh), savesOf(Saves::played),
                                                    savesOf(Saves::hostile), savesOf(Saves::lowest)};
    enBroker::instance().clear();
    return seeds;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > kLargestInput)
        return 0;
    const gaFuzzWorld::InDataFolder inFolder;
    prepareWorld();
    const std::vector<std::string_view> parts =
        splitParts(std::string_view(reinterpret_cast<const char*>(data), size));
    const auto part = [&](std::size_t index) { return index < parts.size() ? parts[index] : std::string_view(); };
    writeFile(kOptionsFile, part(0));
    writeFile(kPlayerStateFile, part(1));
    for (const char* file : kKeyboardDefaultsFiles)
        writeFile(file, part(2));
    loadSaves();
    for (const std::int32_t screen : kScreens)
    {
        runScreen(screen, part(3));
        if (screen == kQuickModeSelect)
            checkModeSelect();
    }
    // The choices that read saves, whatever the events did.
    runChoice(kControllerSetup, kDefaultsButton);
    runChoice(kKorlanStart, kContinueButton);
    startQuickRace();
    gaFuzzWorld::clearWorld();
    gaFuzzWorld::freshState();
    return 0;
}
