// Nothing a player sets is lost across a restart: two game processes on one
// data folder. The first plays the frontend from its title by keys: the
// quick race's mode, car and track, the game options with a name typed on
// the name screen, the volumes, a display mode applied, a cup and its car;
// a championship started and one leg finished by the mode's own code, and
// what no menu of the demo reaches by keys stored as its screen stores it;
// each saved by the game's own saves; then the main menu's quit. The second
// starts on what the first left and reads every value back, resumes the
// championship at the next leg with the same cars and drivers, and opens the
// cup select on the chosen cup and the name screen on the name. Then damaged
// save files: the game starts on them, loads what reads and logs the rest;
// a cut save is read from the backup its last save kept.

#include "core/broker/enBroker.h"
#include "core/files/wsFile.h"
#include "core/tests/enLogCapture.h"
#include "game/frontend/controllers/gaOptionsFile.h"
#include "framework/entities/en2d.h"
#include "framework/entities/enEntity.h"
#include "framework/entities/enEntityLink.h"
#include "framework/entities/enEntityManager.h"
#include "game/frontend/gameselect/gaFEScreenNameAI.h"
#include "game/race/data/gaCompetitorTable.h"
#include "game/race/data/gaFrontendSettings.h"
#include "game/race/data/gaProgress.h"
#include "game/race/data/gaRaceData.h"
#include "game/race/data/gaSavedKeys.h"
#include "game/race/data/gaShownNumber.h"
#include "game/race/hud/gaHudWidget.h"
#include "game/race/modes/gaKorlanChampionship.h"
#include "game/race/modes/gaVandorCup.h"
#include "game/race/player/gaEventResult.h"
#include "platform/dinput/diTypes.h"
#include "platform/win32/MessageBox.h"
#include "program/tests/menus/KorlanFrontendRun.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace
{
namespace fs = std::filesystem;

constexpr const char* kTitle = "FrontendScreens/Title";
constexpr const char* kMainMenu = "FrontendScreens/ShortDemo/MainMenu";
constexpr const char* kQuickRace = "FrontendScreens/QuickRace";
constexpr const char* kModeSelect = "FrontendScreens/QuickModeSelect";
constexpr std::int32_t kSceneSteps = 120;
constexpr std::int32_t kPromptSteps = 300;
constexpr std::int32_t kSettleSteps = 2;
constexpr std::int32_t kTitleModePrompt = 4;
constexpr std::int32_t kButtonsDownToQuit = 5; // from the quick race's button, past the game select
constexpr std::int32_t kQuitYes = 0;
constexpr int kFocusPresses = 10; // the most buttons a screen has in a column

enBroker& savesBroker() { return enBroker::instance(); }

enum class SavedKind
{
    integer,
    flag,
    number,
    text
};

// A value the first run sets to something no fresh data holds, the screen
// that sets it, and what the second run must read.
struct SavedValue
{
    const char* key;
    const char* screen;
    SavedKind kind;
    const char* value;
};

// The keys a player presses, each move ending on a scene under
// "FrontendScreens/": "N" Return, "E" Escape, "U" "D" "L" "R" the cursor
// keys, "<" Backspace, "#k" the cursor moved until button k is active,
// "'" a typed text up to the next "'". A move without a scene stays on its screen.
struct Move
{
    const char* keys;
    const char* scene;
};
constexpr std::int32_t kStaySteps = 8; // a move that stays: a key's capture is done

// From the main menu, back to it: the quick race's car and track, the game
// options with a typed name, the volumes, a display mode applied, the view
// distance, a key bound to the accelerator, a cup and its car.
const std::vector<std::vector<Move>> kPlayerMoves = {
    {{"#1 N", "QuickRace"},
     {"#4 N", "ShortDemo/VehicleSelect"},
     {"R N", "QuickRace"},
     {"#3 N", "ShortDemo/RaceSelect"},
     {"R N", "QuickRace"},
     {"E", "ShortDemo/MainMenu"}},
    {{"#3 N", "Options"},
     {"#2 N", "GameOptions"},
     {"#1 R #2 R #3 R #4 N", "Name"},
     {"<<<<<<<<<<<< 'KORLA' N", "GameOptions"},
     {"#6 N", "Options"},
     {"#4 N", "AudioOptions"},
     {"#1 L L L L #2 L L #3 L N", "Options"},
     {"#3 N", "GraphicsMain"},
     {"#2 N", "PCGraphicsCardSetup"},
     {"#4 N D N #1 N E", "GraphicsMain"},
     {"#1 N", "GraphicsOptions"},
     {"#2 R #1 N", "GraphicsMain"},
     {"E", "Options"},
     {"#1 N", "PCControllerOptions"},
     {"#1 N", "PCControllerSetup"},
     {"#1 N 'Q'", nullptr},
     {"E", "PCControllerOptions"},
     {"E", "Options"},
     {"E", "ShortDemo/MainMenu"}},
    {{"#2 N", "MultiplayerSelect"},
     {"#2 N", "ShortDemo/GameSelect"},
     {"#2 N", "CupSelect"},
     {"#2 R N", "ShortDemo/VehicleSelect"},
     {"R N", "ShortDemo/VehicleSelect"},
     {"E", "CupSelect"},
     {"E", "ShortDemo/GameSelect"},
     {"E", "MultiplayerSelect"},
     {"E", "ShortDemo/MainMenu"}},
};

// A value the screens above set and save, the screen, and what the second
// run must read: the value given, or (none given) what the first run left,
// which must differ from what fresh data holds.
const SavedValue kSavedValues[] = {
    {"Frontend/QuickRace/Car0", "vehicle select (quick race)", SavedKind::integer, nullptr},
    {"Frontend/QuickRace/Track", "race select (quick race)", SavedKind::integer, nullptr},
    {"Settings/SpeedUnits", "game options", SavedKind::integer, "1"},
    {"Settings/Gearbox1", "game options", SavedKind::integer, "1"},
    {"Settings/Gearbox2", "game options", SavedKind::integer, "1"},
    {"Settings/Player1Name", "name entry", SavedKind::text, "KORLA"},
    {"Frontend/Name", "name entry", SavedKind::text, "KORLA"},
    {"Sound/Music/Volume", "audio options", SavedKind::number, nullptr},
    {"Sound/SFX/Volume", "audio options", SavedKind::number, nullptr},
    {"Sound/Engine/Volume", "audio options", SavedKind::number, nullptr},
    {"DirectX/Mode/Width", "graphics card set-up", SavedKind::integer, nullptr},
    {"DirectX/Mode/Height", "graphics card set-up", SavedKind::integer, nullptr},
    {"DirectX/Options/ViewDist", "graphics options", SavedKind::integer, "1"},
    {"Controller/Car/Keyboard1/Accel/DirectInput", "controller set-up", SavedKind::integer, "16"},
    {"Frontend/CupSelect/VandorCup", "cup select", SavedKind::integer, nullptr},
    {"Frontend/VandorCup/CurrentCup", "cup select", SavedKind::integer, nullptr},
    {"VandorCup/PlayerT3Car0", "vehicle select (cup)", SavedKind::integer, "4"},
};

// What no screen of the demo's menus reaches by keys yet: stored as the
// screens store them, saved by the game's own saves.
const SavedValue kStoredValues[] = {
    {"Korlan/PlayerT1Car0", "vehicle select (championship)", SavedKind::integer, "2"},
    {"Frontend/QuickRace/CountdownDifficulty", "quick race mode", SavedKind::integer, "2"},
    {"Frontend/Network/Car0", "vehicle select (network)", SavedKind::integer, "7"},
    {"Frontend/Network/Track", "race select (network)", SavedKind::integer, "3"},
    {"Progress/OpenedModes/T2Cup", "progress", SavedKind::flag, "True"},
    {"Controller/ForceFeedback/Strength", "controller options", SavedKind::number, "0.75000"},
};

// What the quick race's mode screen stores from the keys below.
const SavedValue kModeSelectValues[] = {
    {"Frontend/QuickRace/Mode", "quick race mode", SavedKind::integer, "2"},
    {"Frontend/QuickRace/Difficulty", "quick race mode", SavedKind::integer, "1"},
    {"Frontend/QuickRace/NumOpponents", "quick race mode", SavedKind::integer, "3"},
};

void storeValue(const SavedValue& saved)
{
    enBroker& broker = savesBroker();
    const enName key(saved.key);
    switch (saved.kind)
    {
    case SavedKind::integer:
        broker.setInt(key, std::stoi(saved.value));
        break;
    case SavedKind::flag:
        broker.setBool(key, std::string(saved.value) == "True");
        break;
    case SavedKind::number:
        broker.setFloat(key, std::stof(saved.value));
        break;
    case SavedKind::text:
        broker.setStringText(saved.key, saved.value);
        break;
    }
}

// A Float as a saved file keeps it: five decimals.
std::string numberText(float value)
{
    char text[48];
    std::snprintf(text, sizeof text, "%.5f", value);
    return text;
}

// The value as the broker holds it now, in the table's words; "undefined"
// when it holds none.
std::string readValue(const SavedValue& saved)
{
    enBroker& broker = savesBroker();
    const enName key(saved.key);
    if (!broker.isDefined(key))
        return "undefined";
    std::ostringstream text;
    switch (saved.kind)
    {
    case SavedKind::integer:
        text << broker.getInt(key);
        break;
    case SavedKind::flag:
        text << (broker.getBool(key) ? "True" : "False");
        break;
    case SavedKind::number:
        text << numberText(broker.getFloat(key));
        break;
    case SavedKind::text:
    {
        const char* name = broker.getString(key).getText();
        text << (name != nullptr ? name : "");
        break;
    }
    }
    return text.str();
}

// What fresh data holds for a listed key, in the table's words.
std::string freshValue(const SavedValue& saved)
{
    for (const gaSavedKeys::Key& key : gaSavedKeys::keys())
    {
        if (key.name != saved.key)
            continue;
        if (key.fresh == nullptr)
            return "undefined";
        if (saved.kind == SavedKind::number)
            return numberText(std::stof(key.fresh));
        return key.fresh;
    }
    return "undefined";
}

bool waitFor(KorlanFrontendRun& run, const char* scene, std::size_t since, std::int32_t most = kSceneSteps)
{
    return run.loadedSince(since, scene) || run.stepUntil([&] { return run.loadedSince(since, scene); }, most);
}

// A letter's or digit's key on the headless keyboard; 0 for none.
int typedKey(char c)
{
    static const char* const kRows[] = {"QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
    constexpr int kFirst[] = {diKey::Q, diKey::A, diKey::Z};
    for (int row = 0; row < 3; ++row)
        if (const char* at = std::strchr(kRows[row], c); at != nullptr && c != '\0')
            return kFirst[row] + static_cast<int>(at - kRows[row]);
    if (c >= '1' && c <= '9')
        return diKey::Digit1 + (c - '1');
    return c == '0' ? diKey::Digit0 : 0;
}

bool focusButton(KorlanFrontendRun& run, std::int32_t id)
{
    const auto active = [] { return savesBroker().getInt(enName("UI/Active")); };
    for (int k = 0; k < kFocusPresses && active() != id; ++k)
        run.press(diKey::Down);
    for (int k = 0; k < kFocusPresses && active() != id; ++k)
        run.press(diKey::Up);
    return active() == id;
}

// The move's keys, then its scene's load; the failure in words, empty when
// the move was made.
std::string makeMove(KorlanFrontendRun& run, const Move& move)
{
    const std::size_t before = run.loads().size();
    // A screen's sliding buttons take no choice until they stand, as a
    // player sees them.
    run.stepUntil([] { return !gaFrontendSettings::instance().getXYButtonMoving(); }, kSceneSteps);
    const std::string keys = move.keys;
    for (std::size_t k = 0; k < keys.size(); ++k)
    {
        const char key = keys[k];
        if (key == ' ')
            continue;
        if (key == '#' && k + 1 < keys.size())
        {
            const std::int32_t id = keys[++k] - '0';
            if (!focusButton(run, id))
                return std::string("button ") + keys[k] + " never became active";
        }
        else if (key == '\'')
        {
            for (++k; k < keys.size() && keys[k] != '\''; ++k)
                run.press(typedKey(keys[k]));
        }
        else
        {
            const int code = key == 'N'   ? diKey::Return
                             : key == '<' ? diKey::Backspace
                             : key == 'E' ? diKey::Escape
                             : key == 'U' ? diKey::Up
                             : key == 'D' ? diKey::Down
                             : key == 'L' ? diKey::Left
                                          : diKey::Right;
            run.press(code);
        }
    }
    if (move.scene == nullptr)
    {
        run.steps(kStaySteps);
        return {};
    }
    const std::string scene = std::string("FrontendScreens/") + move.scene;
    if (!waitFor(run, scene.c_str(), before))
        return "\"" + std::string(move.keys) + "\" did not lead to " + scene + " (last: " +
               (run.loads().empty() ? std::string() : run.loads().back().scene) + ")";
    run.steps(kSettleSteps);
    return {};
}

// Every move of the list; the first failure, or empty.
std::string makeMoves(KorlanFrontendRun& run, const std::vector<Move>& moves)
{
    for (const Move& move : moves)
        if (std::string failure = makeMove(run, move); !failure.empty())
            return failure;
    return {};
}

// From the start to the main menu: the title's prompt, then Return.
bool toMainMenu(KorlanFrontendRun& run)
{
    if (!waitFor(run, kTitle, 0))
        return false;
    if (!run.stepUntil([] { return savesBroker().getInt(enName("Frontend/TitleMode")) == kTitleModePrompt; },
                       kPromptSteps))
        return false;
    run.steps(kSettleSteps);
    const std::size_t before = run.loads().size();
    run.press(diKey::Return);
    const bool shown = waitFor(run, kMainMenu, before);
    run.steps(kSettleSteps);
    return shown;
}

// The quick race's mode screen by keys: a race, one step harder, three
// opponents; Return stores and saves them. Then back to the main menu.
bool chooseQuickRaceMode(KorlanFrontendRun& run)
{
    std::size_t before = run.loads().size();
    run.press(diKey::Return);
    if (!waitFor(run, kQuickRace, before))
        return false;
    run.steps(kSettleSteps);
    before = run.loads().size();
    run.press(diKey::Down);
    run.press(diKey::Return);
    if (!waitFor(run, kModeSelect, before))
        return false;
    run.steps(kSettleSteps);
    run.press(diKey::Right); // the race mode
    run.step();
    run.press(diKey::Down);
    run.press(diKey::Right); // one step harder
    run.press(diKey::Down);
    run.press(diKey::Right); // two more opponents
    run.press(diKey::Right);
    before = run.loads().size();
    run.press(diKey::Return);
    if (!waitFor(run, kQuickRace, before))
        return false;
    run.steps(kSettleSteps);
    before = run.loads().size();
    run.press(diKey::Escape);
    const bool back = waitFor(run, kMainMenu, before);
    run.steps(kSettleSteps);
    return back;
}

// The main menu's quit: down to its button, Return, yes, Return.
bool quitThroughTheMenu(KorlanFrontendRun& run)
{
    for (std::int32_t k = 0; k < kButtonsDownToQuit; ++k)
        run.press(diKey::Down);
    run.press(diKey::Return);
    run.steps(kSettleSteps);
    for (std::int32_t k = 0; k < 4 && savesBroker().getInt(enName("Frontend/MainMenu/SureIndex")) != kQuitYes; ++k)
        run.press(diKey::Up);
    run.press(diKey::Return);
    return run.stepUntil([] { return savesBroker().getBool(enName("Game/Quit")); }, kSceneSteps);
}

// The championship's rows as text: car, class, driver, times and places.
std::string championshipRows()
{
    gaCompetitorTable& table = gaCompetitorTable::instance();
    std::ostringstream text;
    for (std::int32_t row = 0; row < 6; ++row)
        text << table.getCompetitorCarId(row) << ' ' << table.getCompetitorCarClass(row) << ' '
             << table.getCompetitorDriverId(row) << ' ' << table.getCompetitorRaceTime(row) << ' '
             << table.getCompetitorTotalTime(row) << ' ' << table.getCompetitorRacePosition(row) << ' '
             << table.getCompetitorTotalPosition(row) << ';';
    return text.str();
}

// A T1 championship for one player in car 2, its first leg finished second.
std::string raceAChampionshipLeg()
{
    gaKorlanChampionship& championship = gaKorlanChampionship::instance();
    gaCompetitorTable& table = gaCompetitorTable::instance();
    gaFrontendSettings::instance().setSplitScreen(false);
    savesBroker().setInt(enName("Korlan/VehicleClass"), 0);
    championship.clearCompetitors();
    championship.setCompetitor(0, 2, 30, "RALLYE");
    gaRaceData::instance().setCarPlayerType(0, 1);
    championship.start();
    gaRaceData::instance().setRaceId(0);
    const float times[] = {95.5f, 94.25f, 97.0f, 99.75f};
    const std::int32_t places[] = {2, 1, 3, 4};
    for (std::int32_t row = 0; row < 4; ++row)
    {
        table.setCompetitorRaceTime(row, times[row]);
        table.setCompetitorTotalTime(row, times[row]);
        table.setCompetitorRacePosition(row, places[row]);
        table.setCompetitorTotalPosition(row, places[row]);
    }
    championship.finishStage();
    return championshipRows();
}

// Every table's rows in one list: the screens', the stored ones, the mode's.
std::vector<SavedValue> allValues()
{
    std::vector<SavedValue> table(std::begin(kSavedValues), std::end(kSavedValues));
    table.insert(table.end(), std::begin(kStoredValues), std::end(kStoredValues));
    table.insert(table.end(), std::begin(kModeSelectValues), std::end(kModeSelectValues));
    return table;
}

std::vector<std::string> readAllValues()
{
    std::vector<std::string> values;
    for (const SavedValue& saved : allValues())
        values.push_back(readValue(saved));
    return values;
}

// Lines of text across the process boundary: a count, then the lines.
void writeLines(std::ostream& out, const std::vector<std::string>& lines)
{
    out << lines.size() << '\n';
    for (const std::string& line : lines)
        out << line << '\n';
}
std::vector<std::string> readLines(std::istream& in)
{
    std::size_t count = 0;
    in >> count;
    in.ignore();
    std::vector<std::string> lines;
    for (std::string line; lines.size() < count && std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

struct FirstRun
{
    bool reachedMenu = false;
    bool modeChosen = false;
    bool progressSaved = false;
    bool optionsSaved = false;
    bool quit = false;
    std::string rows;
    std::int32_t difficulty = -1;
    std::vector<std::string> moveFailures; // one a trip, empty when it was made
    std::vector<std::string> values;       // allValues() as the first run left them

    std::string toText() const
    {
        std::ostringstream text;
        text << reachedMenu << ' ' << modeChosen << ' ' << progressSaved << ' ' << optionsSaved << ' ' << quit << ' '
             << difficulty << '\n'
             << rows << '\n';
        writeLines(text, moveFailures);
        writeLines(text, values);
        return text.str();
    }
    static FirstRun fromText(const std::string& text)
    {
        FirstRun run;
        std::istringstream in(text);
        in >> run.reachedMenu >> run.modeChosen >> run.progressSaved >> run.optionsSaved >> run.quit >> run.difficulty;
        in.ignore();
        std::getline(in, run.rows);
        run.moveFailures = readLines(in);
        run.values = readLines(in);
        return run;
    }
};

FirstRun playAndQuit(KorlanFrontendRun& run)
{
    FirstRun first;
    first.reachedMenu = toMainMenu(run);
    if (!first.reachedMenu)
        return first;
    first.modeChosen = chooseQuickRaceMode(run);
    for (const std::vector<Move>& moves : kPlayerMoves)
        first.moveFailures.push_back(makeMoves(run, moves));
    first.rows = raceAChampionshipLeg();
    first.difficulty = savesBroker().getInt(enName("Korlan/DifficultyLevel"));
    for (const SavedValue& saved : kStoredValues)
        storeValue(saved);
    first.progressSaved = gaEventResult::saveProgress();
    first.optionsSaved = saveOptionsFile();
    run.steps(kSettleSteps); // the step's file jobs write both
    first.values = readAllValues();
    first.quit = quitThroughTheMenu(run);
    return first;
}

// The name screen's behaviour, when its screen is up.
const gaFEScreenNameAI* nameScreen()
{
    enEntityManager& entities = enEntityManager::instance();
    for (int priority = enEntity::kHighestPriority; priority >= enEntity::kLowestPriority; --priority)
    {
        const enEntityLink& head = entities.getTickList(priority);
        for (enEntityLink* link = head.getNext(); link != &head; link = link->getNext())
            for (int slot = 0; slot < enEntity::kBehaviourSlots; ++slot)
                if (const auto* screen = dynamic_cast<const gaFEScreenNameAI*>(link->getOwner()->getAI(slot)))
                    return screen;
    }
    return nullptr;
}

// The name the name screen shows: the characters its visible slots draw.
std::string shownName()
{
    const gaFEScreenNameAI* screen = nameScreen();
    std::string name;
    for (std::size_t k = 0; screen != nullptr && k < screen->getName().size(); ++k)
    {
        const gaNameEntrySlot& shown = screen->getSlots()[k];
        const en2d* part = shown.entity ? shown.entity->get2d() : nullptr;
        std::int32_t code = -1;
        if (part != nullptr && (part->flags & en2d::kVisible) != 0 && part->lastCode(code))
            name += static_cast<char>(code);
    }
    return name;
}

// Where a player sees what was saved: the cup select's cup, and the name
// screen's name, each reached by keys from the main menu and left again.
const std::vector<Move> kToCupSelect = {
    {"#2 N", "MultiplayerSelect"}, {"#2 N", "ShortDemo/GameSelect"}, {"#2 N", "CupSelect"}};
const std::vector<Move> kFromCupSelect = {
    {"E", "ShortDemo/GameSelect"}, {"E", "MultiplayerSelect"}, {"E", "ShortDemo/MainMenu"}};
const std::vector<Move> kToNameScreen = {{"#3 N", "Options"}, {"#2 N", "GameOptions"}, {"#4 N", "Name"}};

struct SecondRun
{
    bool started = false;
    std::vector<std::string> values; // allValues()
    bool resumed = false;
    std::int32_t raceId = -1;
    std::int32_t difficulty = -1;
    std::string rows;
    std::string seenFailure; // a move to a screen that shows a value, when it failed
    std::int32_t shownCup = -1;  // the cup select's cup, as its logo shows it
    std::string shownName;

    std::string toText() const
    {
        std::ostringstream text;
        text << started << ' ' << resumed << ' ' << raceId << ' ' << difficulty << ' ' << shownCup << '\n'
             << rows << '\n'
             << seenFailure << '\n'
             << shownName << '\n';
        writeLines(text, values);
        return text.str();
    }
    static SecondRun fromText(const std::string& text)
    {
        SecondRun run;
        std::istringstream in(text);
        in >> run.started >> run.resumed >> run.raceId >> run.difficulty >> run.shownCup;
        in.ignore();
        std::getline(in, run.rows);
        std::getline(in, run.seenFailure);
        std::getline(in, run.shownName);
        run.values = readLines(in);
        return run;
    }
};

SecondRun startAgain(KorlanFrontendRun& run)
{
    SecondRun second;
    second.started = toMainMenu(run);
    second.values = readAllValues();
    gaRaceData::instance().setRaceId(0);
    second.resumed = gaKorlanChampionship::instance().load();
    second.raceId = gaRaceData::instance().getRaceId();
    second.difficulty = gaRaceData::instance().getDifficultyLevel();
    second.rows = championshipRows();
    if (!second.started)
        return second;
    second.seenFailure = makeMoves(run, kToCupSelect);
    if (second.seenFailure.empty())
    {
        second.shownCup = savesBroker().getInt(enName("Frontend/CupSelect/Logo")) - 1;
        second.seenFailure = makeMoves(run, kFromCupSelect);
    }
    if (second.seenFailure.empty())
        second.seenFailure = makeMoves(run, kToNameScreen);
    if (second.seenFailure.empty())
    {
        run.steps(kSettleSteps);
        second.shownName = shownName();
    }
    return second;
}

class KorlanSavesTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        const fs::path root = fs::temp_directory_path() / ("korlan-saves-" + std::to_string(::getpid()));
        const std::string folder = (root / "data").string();
        const KorlanFrontendRun::ChildResult one = KorlanFrontendRun::runInChild(
            folder, KorlanFrontendRun::Folder::freshAndKept, [](KorlanFrontendRun& run) { return playAndQuit(run).toText(); });
        firstClean = one.exitedCleanly;
        first = FirstRun::fromText(one.text);
        const KorlanFrontendRun::ChildResult two = KorlanFrontendRun::runInChild(
            folder, KorlanFrontendRun::Folder::keptAndRemoved, [](KorlanFrontendRun& run) { return startAgain(run).toText(); });
        secondClean = two.exitedCleanly;
        second = SecondRun::fromText(two.text);
        std::error_code error;
        fs::remove_all(root, error);
    }

    static bool firstClean;
    static bool secondClean;
    static FirstRun first;
    static SecondRun second;
};

bool KorlanSavesTest::firstClean = false;
bool KorlanSavesTest::secondClean = false;
FirstRun KorlanSavesTest::first;
SecondRun KorlanSavesTest::second;
} // namespace

TEST_F(KorlanSavesTest, TheFirstRunSetsEverythingSavesAndQuitsThroughTheMenu)
{
    EXPECT_TRUE(firstClean);
    EXPECT_TRUE(first.reachedMenu);
    EXPECT_TRUE(first.modeChosen) << "the quick race's mode screen by keys";
    ASSERT_EQ(first.moveFailures.size(), kPlayerMoves.size());
    for (const std::string& failure : first.moveFailures)
        EXPECT_EQ(failure, "") << "the screens by keys";
    EXPECT_TRUE(first.progressSaved);
    EXPECT_TRUE(first.optionsSaved);
    EXPECT_TRUE(first.quit) << "the main menu's quit";
}

TEST_F(KorlanSavesTest, EveryValueSetReadsBackAfterTheRestart)
{
    ASSERT_TRUE(secondClean);
    ASSERT_TRUE(second.started);
    const std::vector<SavedValue> table = allValues();
    ASSERT_EQ(first.values.size(), table.size());
    ASSERT_EQ(second.values.size(), table.size());
    for (std::size_t k = 0; k < table.size(); ++k)
    {
        SCOPED_TRACE(std::string(table[k].key) + " (" + table[k].screen + ")");
        if (table[k].value != nullptr)
            EXPECT_EQ(first.values[k], table[k].value) << "as the screen set it";
        else
            EXPECT_NE(first.values[k], freshValue(table[k])) << "the screen changed it";
        EXPECT_NE(first.values[k], "undefined");
        EXPECT_EQ(second.values[k], first.values[k]) << "read back";
    }
}

TEST_F(KorlanSavesTest, TheChampionshipResumesAtTheNextLegWithTheSameCarsAndDrivers)
{
    ASSERT_TRUE(second.started);
    EXPECT_TRUE(second.resumed);
    EXPECT_EQ(second.raceId, 1) << "the second leg";
    EXPECT_EQ(second.difficulty, first.difficulty);
    EXPECT_FALSE(first.rows.empty());
    EXPECT_EQ(second.rows, first.rows);
}

TEST_F(KorlanSavesTest, TheCupSelectAndTheNameScreenShowWhatWasSaved)
{
    ASSERT_TRUE(second.started);
    EXPECT_EQ(second.seenFailure, "");
    const std::vector<SavedValue> table = allValues();
    const auto chosen = [&](const char* key) {
        for (std::size_t k = 0; k < table.size() && k < first.values.size(); ++k)
            if (std::string(table[k].key) == key)
                return first.values[k];
        return std::string("undefined");
    };
    EXPECT_EQ(std::to_string(second.shownCup), chosen("Frontend/VandorCup/CurrentCup")) << "opens on the chosen cup";
    EXPECT_EQ(second.shownName, "KORLA");
}

namespace
{
// Saves a player may have damaged: values of the wrong type, NaN and huge
// numbers, unknown keys, an element that is no value, and a leg that is no
// leg. Every value that reads is kept; the game starts and its menus run.
const std::string kDamagedPlayerState =
    "<Game>\r\n<Broker>\r\n"
    "<Value Name=\"Korlan/GameSaved\" Type=\"Bool\" Value=\"True\" SaveOptions=\"False\" SavePlayerState=\"True\"/>\r\n"
    "<Value Name=\"Korlan/Stage\" Type=\"Int\" Value=\"99999\" SaveOptions=\"False\" SavePlayerState=\"True\"/>\r\n"
    "<Value Name=\"Frontend/QuickRace/Track\" Type=\"String\" Value=\"far\" SaveOptions=\"False\" "
    "SavePlayerState=\"True\"/>\r\n"
    "<Value Name=\"Progress/BestTimes/BestTime_TorvelCup1\" Type=\"Float\" Value=\"nan\" SaveOptions=\"False\" "
    "SavePlayerState=\"True\"/>\r\n"
    "<Value Name=\"Progress/BestTimes/BestTime_TorvelCup2\" Type=\"Float\" Value=\"1e39\" SaveOptions=\"False\" "
    "SavePlayerState=\"True\"/>\r\n"
    "<Value Name=\"Junk/Unknown\" Type=\"Int\" Value=\"5\" SaveOptions=\"False\" SavePlayerState=\"True\"/>\r\n"
    "<Value Name=\"Bad/Number\" Type=\"Int\" Value=\"many\" SaveOptions=\"False\" SavePlayerState=\"True\"/>\r\n"
    "<Nonsense/>\r\n"
    "<Value Name=\"Frontend/QuickRace/Mode\" Type=\"Int\" Value=\"77\" SaveOptions=\"False\" "
    "SavePlayerState=\"True\"/>\r\n"
    "<Value Name=\"Frontend/QuickRace/NumOpponents\" Type=\"Int\" Value=\"-2147483648\" SaveOptions=\"False\" "
    "SavePlayerState=\"True\"/>\r\n"
    "<Value Name=\"Frontend/Name\" Type=\"String\" Value=\"KEPT\" SaveOptions=\"False\" SavePlayerState=\"True\"/>\r\n"
    "</Broker>\r\n</Game>\r\n";
const std::string kDamagedOptions =
    "<Game>\r\n<Broker>\r\n"
    "<Value Name=\"Sound/Music/Volume\" Type=\"Float\" Value=\"nan\" SaveOptions=\"True\" SavePlayerState=\"False\"/>\r\n"
    "<Value Name=\"Sound/SFX/Volume\" Type=\"Float\" Value=\"-inf\" SaveOptions=\"True\" SavePlayerState=\"False\"/>\r\n"
    "<Value Name=\"Sound/Engine/Volume\" Type=\"Float\" Value=\"3e38\" SaveOptions=\"True\" SavePlayerState=\"False\"/>\r\n"
    "<Value Name=\"Controller/ForceFeedback/Strength\" Type=\"Float\" Value=\"1e39\" SaveOptions=\"True\" "
    "SavePlayerState=\"False\"/>\r\n"
    "<Value Name=\"DirectX/Mode/Width\" Type=\"Bool\" Value=\"True\" SaveOptions=\"True\" SavePlayerState=\"False\"/>\r\n"
    "<Value Name=\"Bad/Float\" Type=\"Float\" Value=\"heavy\" SaveOptions=\"True\" SavePlayerState=\"False\"/>\r\n"
    "</Broker>\r\n</Game>\r\n";

struct DamagedRun
{
    bool started = false;
    bool resumed = true;
    std::int32_t kept = 0;  // "Junk/Unknown"
    std::string name;       // "Frontend/Name"
    std::string bestTimes;  // the two best times as the cup select shows them
    bool savedAgain = false;
    std::string retyped;    // the values saved with another type, as they read
    std::string quickRace;  // the quick race's mode text, then the mode select's mode and opponents, as shown

    std::string toText() const
    {
        std::ostringstream text;
        text << started << ' ' << resumed << ' ' << kept << ' ' << savedAgain << '\n'
             << retyped << '\n'
             << name << '\n'
             << bestTimes << '\n'
             << quickRace << '\n';
        return text.str();
    }
    static DamagedRun fromText(const std::string& text)
    {
        DamagedRun run;
        std::istringstream in(text);
        in >> run.started >> run.resumed >> run.kept >> run.savedAgain;
        in.ignore();
        std::getline(in, run.retyped);
        std::getline(in, run.name);
        std::getline(in, run.bestTimes);
        std::getline(in, run.quickRace);
        return run;
    }
};

// The quick race and its mode select opened from the main menu by keys:
// the mode as the summary shows it, then the mode select's list entries of
// the mode and of the opponents ("none" when a screen did not open).
std::string quickRaceAsShown(KorlanFrontendRun& run)
{
    std::size_t before = run.loads().size();
    run.press(diKey::Return);
    if (!waitFor(run, kQuickRace, before))
        return "none";
    run.steps(kSettleSteps);
    const char* mode = savesBroker().getString(enName("Frontend/QuickRace/CurrentModeString")).getText();
    std::string shown = std::string(mode != nullptr ? mode : "") + ";";
    before = run.loads().size();
    run.press(diKey::Down);
    run.press(diKey::Return);
    if (!waitFor(run, kModeSelect, before))
        return shown + "none";
    run.steps(kSettleSteps);
    return shown + std::to_string(savesBroker().getInt(enName("Frontend/QuickModeSelect/Mode"))) + " " +
           std::to_string(savesBroker().getInt(enName("Frontend/QuickModeSelect/NumOpponents")));
}

DamagedRun startOnDamagedSaves(KorlanFrontendRun& run)
{
    DamagedRun damaged;
    damaged.started = toMainMenu(run);
    damaged.resumed = gaKorlanChampionship::instance().load();
    damaged.kept = savesBroker().getInt(enName("Junk/Unknown"));
    for (const char* key : {"Frontend/QuickRace/Track", "DirectX/Mode/Width"})
    {
        const enXmlData* value = savesBroker().getEntry(enName(key));
        damaged.retyped += value->isEmpty() ? std::string("undefined;")
                                            : std::string(enXmlData::typeName(value->getType())) + " " +
                                                  std::to_string(value->getInt()) + ";";
    }
    const char* name = savesBroker().getString(enName("Frontend/Name")).getText();
    damaged.name = name != nullptr ? name : "";
    gaProgress& progress = gaProgress::instance();
    damaged.bestTimes = gaHudWidget::timeText(progress.getBestTimes(10)) + " " +
                        gaHudWidget::timeText(progress.getBestTimes(11));
    damaged.savedAgain = gaEventResult::saveProgress() && saveOptionsFile();
    run.steps(kSettleSteps);
    damaged.quickRace = quickRaceAsShown(run);
    return damaged;
}
} // namespace

TEST(KorlanDamagedSavesTest, TheGameStartsOnDamagedSavesKeepingWhatReads)
{
    const fs::path root = fs::temp_directory_path() / ("korlan-damaged-saves-" + std::to_string(::getpid()));
    const std::string folder = (root / "data").string();
    ASSERT_TRUE(KorlanFrontendRun::runInChild(folder, KorlanFrontendRun::Folder::freshAndKept,
                                              [](KorlanFrontendRun&) { return std::string("written"); })
                    .exitedCleanly);
    std::ofstream(fs::path(folder) / "DataGame" / "PlayerState.xml", std::ios::binary) << kDamagedPlayerState;
    std::ofstream(fs::path(folder) / "DataGame" / "options.xml", std::ios::binary) << kDamagedOptions;

    const KorlanFrontendRun::ChildResult child = KorlanFrontendRun::runInChild(
        folder, KorlanFrontendRun::Folder::keptAndKept, [](KorlanFrontendRun& run) { return startOnDamagedSaves(run).toText(); });
    const DamagedRun damaged = DamagedRun::fromText(child.text);
    EXPECT_TRUE(child.exitedCleanly) << "no crash, no abort on a cast";
    EXPECT_TRUE(damaged.started) << "the title and the main menu run";
    EXPECT_FALSE(damaged.resumed) << "a leg that is no leg is not resumed";
    EXPECT_EQ(damaged.kept, 5) << "an unknown key is kept";
    // The saved text where the game keeps a number is dropped, not loaded as
    // a text; the options' width, declared by the game data, stays.
    EXPECT_EQ(damaged.retyped, "undefined;Int 640;") << "the declared type wins over the file's";
    EXPECT_EQ(damaged.name, "KEPT") << "the values after the bad ones still load";
    EXPECT_EQ(damaged.bestTimes, "00:00:00 " + gaHudWidget::timeText(gaShownNumber::kLongestTime));
    EXPECT_TRUE(damaged.savedAgain);
    // A saved mode of 77 is a practice, and a count past the lowest number
    // one opponent: the screens that read them show entries of their lists.
    EXPECT_EQ(damaged.quickRace, "GAME MODE - PRACTICE;0 0");

    // What the damaged run saved reads whole in the next.
    const std::string saved = [&] {
        std::ifstream in(fs::path(folder) / "DataGame" / "PlayerState.xml", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }();
    EXPECT_EQ(saved.find("Bad/Number"), std::string::npos);
    EXPECT_NE(saved.find("Frontend/Name"), std::string::npos);
    std::error_code error;
    fs::remove_all(root, error);
}

namespace
{
// Two saves of the player state with a name each: the file holds the
// second, its "#" backup the first.
std::string saveTwoNames(KorlanFrontendRun& run)
{
    if (!toMainMenu(run))
        return "no main menu";
    bool saved = true;
    for (const char* name : {"FIRST", "SECOND"})
    {
        savesBroker().setStringText("Settings/Player1Name", name);
        saved = gaEventResult::saveProgress() && saved;
        run.steps(kSettleSteps);
    }
    return saved ? "saved" : "not saved";
}

std::string nameAfterTheStart(KorlanFrontendRun& run)
{
    const bool started = toMainMenu(run);
    const char* name = savesBroker().getString(enName("Settings/Player1Name")).getText();
    return std::string(started ? "started " : "no menu ") + (name != nullptr ? name : "");
}
} // namespace

TEST(KorlanCutSaveTest, TheNextStartReadsTheBackupOfACutSave)
{
    const fs::path root = fs::temp_directory_path() / ("korlan-cut-save-" + std::to_string(::getpid()));
    const std::string folder = (root / "data").string();
    const KorlanFrontendRun::ChildResult one =
        KorlanFrontendRun::runInChild(folder, KorlanFrontendRun::Folder::freshAndKept, saveTwoNames);
    EXPECT_TRUE(one.exitedCleanly);
    ASSERT_EQ(one.text, "saved");
    const fs::path saved = fs::path(folder) / "DataGame" / "PlayerState.xml";
    const std::uintmax_t size = fs::file_size(saved);
    ASSERT_GT(size, 0u);
    fs::resize_file(saved, size / 2); // as a disk that filled up, or a copy cut short

    const KorlanFrontendRun::ChildResult two =
        KorlanFrontendRun::runInChild(folder, KorlanFrontendRun::Folder::keptAndRemoved, nameAfterTheStart);
    EXPECT_TRUE(two.exitedCleanly) << "a cut save never stops the game";
    EXPECT_EQ(two.text, "started FIRST") << "the backup's name, kept by the second save";
    std::error_code error;
    fs::remove_all(root, error);
}

namespace
{
// Both saves of the menus made on a full disk (the file layer's writes fail
// after a few bytes): what the player is told, and whether the files kept
// their content.
std::string saveOnAFullDisk(KorlanFrontendRun& run)
{
    if (!toMainMenu(run))
        return "no main menu";
    win32::MessageBoxRecorder boxes;
    savesBroker().setStringText("Settings/Player1Name", "LOST");
    wsFile::failWritesAfter(16);
    const bool requested = saveOptionsFile() && gaEventResult::saveProgress();
    run.steps(kSettleSteps);
    wsFile::failWritesAfter(-1);
    std::string told;
    for (const win32::MessageBoxRequest& box : boxes.requests())
        told += box.text + "|";
    return std::string(requested ? "requested " : "not requested ") + told;
}
} // namespace

// A save that fails is not only a log line: an error box names the file and
// says that the change is not kept, the files stay whole, and the game runs
// on.
TEST(KorlanFailedSaveTest, ASaveOnAFullDiskTellsThePlayerAndKeepsTheFiles)
{
    const fs::path root = fs::temp_directory_path() / ("korlan-full-disk-" + std::to_string(::getpid()));
    const std::string folder = (root / "data").string();
    const KorlanFrontendRun::ChildResult child =
        KorlanFrontendRun::runInChild(folder, KorlanFrontendRun::Folder::freshAndKept, saveOnAFullDisk);
    EXPECT_TRUE(child.exitedCleanly);
    EXPECT_EQ(child.text, "requested "
                          "Cannot save 'DataGame/options.xml': the disk is full or the file cannot be written.\n\n"
                          "What was changed is not kept after the game ends.|"
                          "Cannot save 'DataGame/PlayerState.xml': the disk is full or the file cannot be written.\n\n"
                          "What was changed is not kept after the game ends.|");
    const KorlanFrontendRun::ChildResult next =
        KorlanFrontendRun::runInChild(folder, KorlanFrontendRun::Folder::keptAndRemoved, nameAfterTheStart);
    EXPECT_TRUE(next.exitedCleanly);
    EXPECT_EQ(next.text.rfind("started ", 0), 0u) << next.text;
    EXPECT_EQ(next.text.find("LOST"), std::string::npos) << "the failed save did not replace the file";
    std::error_code error;
    fs::remove_all(root, error);
}

// A save killed half-way leaves its temporary files beside the saves; the
// next start removes them, and reads the saves themselves.
TEST(KorlanKilledSaveTest, TheNextStartRemovesTheTemporariesOfAKilledSave)
{
    const fs::path root = fs::temp_directory_path() / ("korlan-killed-save-" + std::to_string(::getpid()));
    const std::string folder = (root / "data").string();
    const KorlanFrontendRun::ChildResult one =
        KorlanFrontendRun::runInChild(folder, KorlanFrontendRun::Folder::freshAndKept, saveTwoNames);
    ASSERT_EQ(one.text, "saved");
    const fs::path games = fs::path(folder) / "DataGame";
    const std::vector<fs::path> stale = {games / "options.xml.tmp", games / "options.xml#.tmp",
                                         games / "PlayerState.xml.tmp", games / "PlayerState.xml#.tmp"};
    for (const fs::path& file : stale)
        std::ofstream(file, std::ios::binary) << "<Game>\r\n<Bro";

    const KorlanFrontendRun::ChildResult two =
        KorlanFrontendRun::runInChild(folder, KorlanFrontendRun::Folder::keptAndKept, nameAfterTheStart);
    EXPECT_TRUE(two.exitedCleanly);
    EXPECT_EQ(two.text, "started SECOND");
    for (const fs::path& file : stale)
        EXPECT_FALSE(fs::exists(file)) << file;
    std::error_code error;
    fs::remove_all(root, error);
}
