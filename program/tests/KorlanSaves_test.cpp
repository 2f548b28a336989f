// Nothing a player sets is lost across a restart: two game processes on one
// data folder. The first plays the frontend from its title: the quick race's
// mode by keys, a championship started and one leg finished by the mode's
// own code, the cars chosen, a cup, a name, the game options, the volumes, a
// binding and a display mode as the screens store them, each saved by the
// game's own saves; then the main menu's quit. The second starts on what the
// first left and reads every value back: the championship resumes at the
// next leg with the same cars and drivers. Then damaged save files: the game
// starts on them, loads what reads and logs the rest.

#include "core/broker/enBroker.h"
#include "core/tests/enLogCapture.h"
#include "game/frontend/controllers/gaOptionsFile.h"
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
#include "program/tests/KorlanFrontendRun.h"

#include <gtest/gtest.h>

#include <cmath>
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
// Longest wait, in steps, for a scene to load or for the quit flag to be set; a wait that runs out
// makes the helper return false instead of hanging the child process.
constexpr std::int32_t kSceneSteps = 120;
constexpr std::int32_t kPromptSteps = 300;
// Steps run after a scene has loaded or a save was asked for, before the next key or read, so that
// the game has updated on the new state first.
constexpr std::int32_t kSettleSteps = 2;
// The value of "Frontend/TitleMode" that toMainMenu waits for before it presses Return.
constexpr std::int32_t kTitleModePrompt = 4;
constexpr std::int32_t kButtonsDownToQuit = 4; // from the quick race's button
constexpr std::int32_t kQuitYes = 0;

enBroker& savesBroker() { return enBroker::instance(); }

// Picks the typed broker call for a key and how its text is parsed and printed. storeValue and
// readValue switch on the same kind, so a value makes the round trip text, typed value, text.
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
    // Used in the failure message alone; it does not drive the run to that screen.
    const char* screen;
    SavedKind kind;
    // Compared as text with what readValue prints, so it must be written just as a stream prints
    // it: "0.25" and not "0.250", "1" and not "01", "True" and not "true".
    const char* value;
};

// What the screens store and save, besides the quick race's mode (by keys)
// and the championship (by its mode).
const SavedValue kSavedValues[] = {
    {"Korlan/PlayerT1Car0", "vehicle select (championship)", SavedKind::integer, "2"},
    {"VandorCup/PlayerT3Car1", "vehicle select (cup)", SavedKind::integer, "5"},
    {"Frontend/CupSelect/VandorCup", "cup select", SavedKind::integer, "3"},
    {"Frontend/VandorCup/CurrentClass", "cup select", SavedKind::integer, "2"},
    {"Frontend/VandorCup/CurrentCup", "cup select", SavedKind::integer, "3"},
    {"Frontend/QuickRace/Track", "race select (quick race)", SavedKind::integer, "3"},
    {"Frontend/QuickRace/Car0", "vehicle select (quick race)", SavedKind::integer, "4"},
    {"Frontend/QuickRace/Car1", "vehicle select (quick race)", SavedKind::integer, "6"},
    {"Frontend/QuickRace/CountdownDifficulty", "quick race mode", SavedKind::integer, "2"},
    {"Frontend/Network/Car0", "vehicle select (network)", SavedKind::integer, "7"},
    {"Frontend/Network/Track", "race select (network)", SavedKind::integer, "3"},
    {"Frontend/Name", "name entry", SavedKind::text, "KORLA"},
    {"Settings/Player1Name", "name entry (from the game options)", SavedKind::text, "KORLA"},
    {"Settings/SpeedUnits", "game options", SavedKind::integer, "1"},
    {"Settings/Gearbox1", "game options", SavedKind::integer, "1"},
    {"Settings/Gearbox2", "game options", SavedKind::integer, "1"},
    {"Progress/OpenedModes/T2Cup", "progress", SavedKind::flag, "True"},
    {"Sound/Music/Volume", "audio options", SavedKind::number, "0.25"},
    {"Sound/SFX/Volume", "audio options", SavedKind::number, "0.5"},
    {"Sound/Engine/Volume", "audio options", SavedKind::number, "0.375"},
    {"Controller/Car/Keyboard1/Accel/DirectInput", "controller set-up", SavedKind::integer, "48"},
    {"Controller/ForceFeedback/Strength", "controller options", SavedKind::number, "0.75"},
    {"DirectX/Mode/Width", "graphics card set-up", SavedKind::integer, "800"},
    {"DirectX/Mode/Height", "graphics card set-up", SavedKind::integer, "600"},
    {"DirectX/Mode/Depth", "graphics card set-up", SavedKind::integer, "32"},
    {"DirectX/Mode/PreferHardware", "graphics card set-up", SavedKind::flag, "True"},
    {"DirectX/Options/ViewDist", "graphics options", SavedKind::integer, "2"},
};

// What the quick race's mode screen stores from the keys below.
const SavedValue kModeSelectValues[] = {
    {"Frontend/QuickRace/Mode", "quick race mode", SavedKind::integer, "2"},
    {"Frontend/QuickRace/Difficulty", "quick race mode", SavedKind::integer, "1"},
    {"Frontend/QuickRace/NumOpponents", "quick race mode", SavedKind::integer, "3"},
};

// Parses the table's text by its kind and sets the key in the broker, in memory; playAndQuit asks
// for the files afterwards. std::stoi and std::stof throw on text that does not start with a
// number, so a wrong table row stops the run instead of storing a zero.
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
        // Exactly "True" stores true; other text stores false.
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

// The value as the broker holds it now, in the table's words; "undefined"
// when it holds none.
std::string readValue(const SavedValue& saved)
{
    enBroker& broker = savesBroker();
    const enName key(saved.key);
    // Asked before the typed getters, so that a key lost in the restart shows up as the word
    // "undefined" in the failure message and cannot pass for a zero or an empty text.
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
        // A stream prints six significant digits by default. The table's 0.25, 0.5, 0.375 and 0.75
        // are exact in binary and shorter than that, so 0.375 comes back as "0.375".
        text << broker.getFloat(key);
        break;
    case SavedKind::text:
    {
        // Streaming a null char pointer is undefined, so a null text is read as an empty one.
        const char* name = broker.getString(key).getText();
        text << (name != nullptr ? name : "");
        break;
    }
    }
    return text.str();
}

// Waits until the scene has loaded at or after position since in the run's list of loads. Callers
// take that position before the key that causes the load; otherwise an earlier visit would count.
// The quick race screen, for example, is entered twice in chooseQuickRaceMode, and the second wait
// must not be met by the first load. The check before stepping covers a load that came during the
// key press itself.
bool waitFor(KorlanFrontendRun& run, const char* scene, std::size_t since, std::int32_t most = kSceneSteps)
{
    return run.loadedSince(since, scene) || run.stepUntil([&] { return run.loadedSince(since, scene); }, most);
}

// From the start to the main menu: the title's prompt, then Return.
bool toMainMenu(KorlanFrontendRun& run)
{
    // Position 0 accepts a title load from the very start of the run.
    if (!waitFor(run, kTitle, 0))
        return false;
    // The title scene being loaded is not enough: Return is pressed once the title has reached its
    // prompt.
    if (!run.stepUntil([] { return savesBroker().getInt(enName("Frontend/TitleMode")) == kTitleModePrompt; },
                       kPromptSteps))
        return false;
    run.steps(kSettleSteps);
    // Taken before the key, so that a load during the press is still counted.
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
    // Return is pressed without moving first, so this relies on the main menu standing on the
    // quick race's button, as it does when toMainMenu has just brought it up.
    std::size_t before = run.loads().size();
    run.press(diKey::Return);
    if (!waitFor(run, kQuickRace, before))
        return false;
    run.steps(kSettleSteps);
    // Taken afresh before each key that changes the scene; the older position would also cover
    // loads that were already waited for.
    before = run.loads().size();
    run.press(diKey::Down);
    run.press(diKey::Return);
    if (!waitFor(run, kModeSelect, before))
        return false;
    run.steps(kSettleSteps);
    // The keys from here to Return must give the values in kModeSelectValues: mode 2, difficulty 1
    // and 3 opponents. They move relative to what the screen shows at first, so they fit a fresh
    // data folder; a change of the defaults or of the order of the rows needs new keys or new
    // expected values.
    run.press(diKey::Right); // the race mode
    run.step();
    run.press(diKey::Down);
    run.press(diKey::Right); // one step harder
    run.press(diKey::Down);
    // Two presses for two more opponents: from 1 to the expected 3.
    run.press(diKey::Right); // two more opponents
    run.press(diKey::Right);
    before = run.loads().size();
    run.press(diKey::Return);
    if (!waitFor(run, kQuickRace, before))
        return false;
    run.steps(kSettleSteps);
    before = run.loads().size();
    // Leaves the main menu ready for quitThroughTheMenu, which counts its way down from the quick
    // race's button.
    run.press(diKey::Escape);
    const bool back = waitFor(run, kMainMenu, before);
    run.steps(kSettleSteps);
    return back;
}

// The main menu's quit: down to its button, Return, yes, Return.
bool quitThroughTheMenu(KorlanFrontendRun& run)
{
    // A fixed count from the quick race's button; a button added to or taken from the main menu
    // above quit changes it.
    for (std::int32_t k = 0; k < kButtonsDownToQuit; ++k)
        run.press(diKey::Down);
    run.press(diKey::Return);
    run.steps(kSettleSteps);
    // Moves up until the question stands on yes, reading the index instead of assuming where it
    // starts. Four presses are the limit, so an index that never gets there cannot loop for ever;
    // the wait for "Game/Quit" below then decides the result.
    for (std::int32_t k = 0; k < 4 && savesBroker().getInt(enName("Frontend/MainMenu/SureIndex")) != kQuitYes; ++k)
        run.press(diKey::Up);
    run.press(diKey::Return);
    return run.stepUntil([] { return savesBroker().getBool(enName("Game/Quit")); }, kSceneSteps);
}

// The championship's rows as text: car, class, driver, times and places.
std::string championshipRows()
{
    // Prints a fixed six rows, although raceAChampionshipLeg sets times and places in four, so the
    // comparison also covers the rows it leaves alone. The text has semicolons and no line break
    // because both fromText functions read it back with a single getline.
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
    // Goes through the mode's own calls in order: clear the old competitors, enter the player,
    // start, fill in the results, finish the leg. The rows are read after finishStage, so they are
    // the table as the mode left it, which is what the second run must find again.
    gaKorlanChampionship& championship = gaKorlanChampionship::instance();
    gaCompetitorTable& table = gaCompetitorTable::instance();
    gaFrontendSettings::instance().setSplitScreen(false);
    savesBroker().setInt(enName("Korlan/VehicleClass"), 0);
    championship.clearCompetitors();
    championship.setCompetitor(0, 2, 30, "RALLYE");
    gaRaceData::instance().setCarPlayerType(0, 1);
    championship.start();
    // The leg being finished is number 0; after the restart the test expects number 1.
    gaRaceData::instance().setRaceId(0);
    // The places follow from the times: 94.25 is first, the player's 95.5 in row 0 second, 97.0
    // third and 99.75 fourth. Keep the two arrays in step when changing one.
    const float times[] = {95.5f, 94.25f, 97.0f, 99.75f};
    const std::int32_t places[] = {2, 1, 3, 4};
    for (std::int32_t row = 0; row < 4; ++row)
    {
        table.setCompetitorRaceTime(row, times[row]);
        // On the first leg the total is the leg's own time, and the total place is the leg's
        // place.
        table.setCompetitorTotalTime(row, times[row]);
        table.setCompetitorRacePosition(row, places[row]);
        table.setCompetitorTotalPosition(row, places[row]);
    }
    championship.finishStage();
    return championshipRows();
}

// What the first child process reports. Its memory is gone when it ends, so the results travel to
// the test process as text, through toText there and fromText here. The defaults mean failure: if
// the child returns no text, the reads fail, the fields keep their defaults and the tests report
// it.
struct FirstRun
{
    bool reachedMenu = false;
    bool modeChosen = false;
    bool progressSaved = false;
    bool optionsSaved = false;
    bool quit = false;
    std::string rows;
    std::int32_t difficulty = -1;

    // Flags are written as 0 or 1, with the number after them on the first line and the rows on
    // the second. The order must match the reads in fromText, because nothing in the text names a
    // field.
    std::string toText() const
    {
        std::ostringstream text;
        text << reachedMenu << ' ' << modeChosen << ' ' << progressSaved << ' ' << optionsSaved << ' ' << quit << ' '
             << difficulty << '\n'
             << rows << '\n';
        return text.str();
    }
    static FirstRun fromText(const std::string& text)
    {
        FirstRun run;
        std::istringstream in(text);
        in >> run.reachedMenu >> run.modeChosen >> run.progressSaved >> run.optionsSaved >> run.quit >> run.difficulty;
        // Skips the line break after the last number; without this the getline below would read an
        // empty line instead of the rows.
        in.ignore();
        std::getline(in, run.rows);
        return run;
    }
};

// Runs in the first child. The order matters: the menu keys need the main menu as it first
// appears, the saves must follow the last value set, and the quit comes last because it ends the
// game. If the menu is not reached, it returns at once with the other results still at their
// failing defaults.
FirstRun playAndQuit(KorlanFrontendRun& run)
{
    FirstRun first;
    first.reachedMenu = toMainMenu(run);
    if (!first.reachedMenu)
        return first;
    first.modeChosen = chooseQuickRaceMode(run);
    first.rows = raceAChampionshipLeg();
    first.difficulty = savesBroker().getInt(enName("Korlan/DifficultyLevel"));
    // Done after the mode screen and the championship, so that nothing those steps write can
    // replace a table value before it is saved.
    for (const SavedValue& saved : kSavedValues)
        storeValue(saved);
    // Two saves for two files, the progress and the options. True here is not yet proof of a
    // written file, since the writing happens in the steps below; the second run's reads are the
    // proof.
    first.progressSaved = gaEventResult::saveProgress();
    first.optionsSaved = saveOptionsFile();
    run.steps(kSettleSteps); // the step's file jobs write both
    first.quit = quitThroughTheMenu(run);
    return first;
}

// What the second child reports, carried as text in the same way as FirstRun. The values have no
// keys beside them: the place in the list alone ties a value to its table row.
struct SecondRun
{
    bool started = false;
    std::vector<std::string> values; // in the tables' order, then the mode's
    bool resumed = false;
    std::int32_t raceId = -1;
    std::int32_t difficulty = -1;
    std::string rows;

    std::string toText() const
    {
        // One value to a line after the two fixed lines, so an empty value still takes up its own
        // line and the values after it keep their places.
        std::ostringstream text;
        text << started << ' ' << resumed << ' ' << raceId << ' ' << difficulty << '\n' << rows << '\n';
        for (const std::string& value : values)
            text << value << '\n';
        return text.str();
    }
    static SecondRun fromText(const std::string& text)
    {
        SecondRun run;
        std::istringstream in(text);
        in >> run.started >> run.resumed >> run.raceId >> run.difficulty;
        in.ignore();
        std::getline(in, run.rows);
        // Reads to the end of the text, however many values there are; the test compares the count
        // with its tables before it indexes them.
        for (std::string line; std::getline(in, line);)
            run.values.push_back(line);
        return run;
    }
};

// Runs in the second child, on the folder the first one left. The values are read before the
// championship is loaded, so they show what the game's start restored and not something load() may
// have set.
SecondRun startAgain(KorlanFrontendRun& run)
{
    SecondRun second;
    second.started = toMainMenu(run);
    for (const SavedValue& saved : kSavedValues)
        second.values.push_back(readValue(saved));
    for (const SavedValue& saved : kModeSelectValues)
        second.values.push_back(readValue(saved));
    // Puts the leg back to the first one, so that the 1 the test expects has to come from load().
    gaRaceData::instance().setRaceId(0);
    second.resumed = gaKorlanChampionship::instance().load();
    second.raceId = gaRaceData::instance().getRaceId();
    second.difficulty = gaRaceData::instance().getDifficultyLevel();
    second.rows = championshipRows();
    return second;
}

// Plays both processes once for the whole suite and keeps their reports in static members; the
// tests just look at them, so they can run in any order or alone.
class KorlanSavesTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // The process id keeps test processes running side by side out of each other's folder.
        const fs::path root = fs::temp_directory_path() / ("korlan-saves-" + std::to_string(::getpid()));
        const std::string folder = (root / "data").string();
        // The first child starts on a fresh folder and leaves it in place, because its files are
        // the input of the second; the second removes the folder when it is done.
        const KorlanFrontendRun::ChildResult one = KorlanFrontendRun::runInChild(
            folder, KorlanFrontendRun::Folder::freshAndKept, [](KorlanFrontendRun& run) { return playAndQuit(run).toText(); });
        firstClean = one.exitedCleanly;
        first = FirstRun::fromText(one.text);
        const KorlanFrontendRun::ChildResult two = KorlanFrontendRun::runInChild(
            folder, KorlanFrontendRun::Folder::keptAndRemoved, [](KorlanFrontendRun& run) { return startAgain(run).toText(); });
        secondClean = two.exitedCleanly;
        second = SecondRun::fromText(two.text);
        std::error_code error;
        // With an error code the removal does not throw, so a failed clean-up does not fail the
        // suite.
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
    EXPECT_TRUE(first.progressSaved);
    EXPECT_TRUE(first.optionsSaved);
    EXPECT_TRUE(first.quit) << "the main menu's quit";
}

// Builds the expected list in the order startAgain pushed its values: the 27 rows of kSavedValues,
// then the 3 of kModeSelectValues, 30 in all. The size is asserted first because a child that
// stopped early gives a shorter list, and the loop would then read past its end.
TEST_F(KorlanSavesTest, EveryValueSetReadsBackAfterTheRestart)
{
    ASSERT_TRUE(secondClean);
    ASSERT_TRUE(second.started);
    std::vector<SavedValue> table(std::begin(kSavedValues), std::end(kSavedValues));
    table.insert(table.end(), std::begin(kModeSelectValues), std::end(kModeSelectValues));
    ASSERT_EQ(second.values.size(), table.size());
    for (std::size_t k = 0; k < table.size(); ++k)
        EXPECT_EQ(second.values[k], table[k].value) << table[k].key << " (" << table[k].screen << ")";
}

TEST_F(KorlanSavesTest, TheChampionshipResumesAtTheNextLegWithTheSameCarsAndDrivers)
{
    ASSERT_TRUE(second.started);
    EXPECT_TRUE(second.resumed);
    EXPECT_EQ(second.raceId, 1) << "the second leg";
    EXPECT_EQ(second.difficulty, first.difficulty);
    // Two empty texts would compare equal, so the rows must first be shown to hold something.
    EXPECT_FALSE(first.rows.empty());
    EXPECT_EQ(second.rows, first.rows);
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
    "<Value Name=\"Frontend/Name\" Type=\"String\" Value=\"KEPT\" SaveOptions=\"False\" SavePlayerState=\"True\"/>\r\n"
    "</Broker>\r\n</Game>\r\n";
// The same for the options: not a number, minus infinity, 3e38, which still fits a float, 1e39,
// which does not, a flag where the display width is a whole number, and a word in place of a
// number. The test checks that the game starts on these and can save again.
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
    // True by default, unlike the other flags, because the test expects false: a child that
    // returns no text must not pass as a championship rightly refused.
    bool resumed = true;
    std::int32_t kept = 0;  // "Junk/Unknown"
    std::string name;       // "Frontend/Name"
    std::string bestTimes;  // the two best times as the cup select shows them
    bool savedAgain = false;

    // The name and the best times have lines of their own and are read with getline, since the
    // name may be empty and the times hold a space, which would break reading by words.
    std::string toText() const
    {
        std::ostringstream text;
        text << started << ' ' << resumed << ' ' << kept << ' ' << savedAgain << '\n'
             << name << '\n'
             << bestTimes << '\n';
        return text.str();
    }
    static DamagedRun fromText(const std::string& text)
    {
        DamagedRun run;
        std::istringstream in(text);
        in >> run.started >> run.resumed >> run.kept >> run.savedAgain;
        in.ignore();
        std::getline(in, run.name);
        std::getline(in, run.bestTimes);
        return run;
    }
};

// Runs in the damaged-saves child: first shows that the title and main menu still work, then
// collects what was loaded from the damaged files, and saves again so that the test can look at
// the new file.
DamagedRun startOnDamagedSaves(KorlanFrontendRun& run)
{
    DamagedRun damaged;
    damaged.started = toMainMenu(run);
    damaged.resumed = gaKorlanChampionship::instance().load();
    damaged.kept = savesBroker().getInt(enName("Junk/Unknown"));
    const char* name = savesBroker().getString(enName("Frontend/Name")).getText();
    damaged.name = name != nullptr ? name : "";
    gaProgress& progress = gaProgress::instance();
    // In the test's expected text the first time, saved as "nan", shows as 00:00:00, and the
    // second, saved as 1e39, shows as the longest time the game displays.
    damaged.bestTimes = gaHudWidget::timeText(progress.getBestTimes(10)) + " " +
                        gaHudWidget::timeText(progress.getBestTimes(11));
    // The options are saved only if the progress save was accepted, so true stands for both.
    damaged.savedAgain = gaEventResult::saveProgress() && saveOptionsFile();
    // The file jobs run in these steps; without them the child could end before PlayerState.xml,
    // which the test reads afterwards, is written.
    run.steps(kSettleSteps);
    return damaged;
}
} // namespace

TEST(KorlanDamagedSavesTest, TheGameStartsOnDamagedSavesKeepingWhatReads)
{
    const fs::path root = fs::temp_directory_path() / ("korlan-damaged-saves-" + std::to_string(::getpid()));
    const std::string folder = (root / "data").string();
    // This child plays nothing. It is run for the data folder it sets up and leaves behind, as an
    // output stream creates a file but not the directories above it.
    ASSERT_TRUE(KorlanFrontendRun::runInChild(folder, KorlanFrontendRun::Folder::freshAndKept,
                                              [](KorlanFrontendRun&) { return std::string("written"); })
                    .exitedCleanly);
    // Replaces the whole file. The unnamed stream is closed at the end of the statement, so the
    // text is on disk before the next child starts.
    std::ofstream(fs::path(folder) / "DataGame" / "PlayerState.xml", std::ios::binary) << kDamagedPlayerState;
    std::ofstream(fs::path(folder) / "DataGame" / "options.xml", std::ios::binary) << kDamagedOptions;

    // The folder is kept after this run too, because the saved file is read below; the test
    // removes it itself at the end.
    const KorlanFrontendRun::ChildResult child = KorlanFrontendRun::runInChild(
        folder, KorlanFrontendRun::Folder::keptAndKept, [](KorlanFrontendRun& run) { return startOnDamagedSaves(run).toText(); });
    const DamagedRun damaged = DamagedRun::fromText(child.text);
    EXPECT_TRUE(child.exitedCleanly) << "no crash, no abort on a cast";
    EXPECT_TRUE(damaged.started) << "the title and the main menu run";
    EXPECT_FALSE(damaged.resumed) << "a leg that is no leg is not resumed";
    EXPECT_EQ(damaged.kept, 5) << "an unknown key is kept";
    EXPECT_EQ(damaged.name, "KEPT") << "the values after the bad ones still load";
    EXPECT_EQ(damaged.bestTimes, "00:00:00 " + gaHudWidget::timeText(gaShownNumber::kLongestTime));
    EXPECT_TRUE(damaged.savedAgain);

    // What the damaged run saved reads whole in the next.
    const std::string saved = [&] {
        std::ifstream in(fs::path(folder) / "DataGame" / "PlayerState.xml", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }();
    // The entry whose number was the word "many" must not be written back. The check for
    // "Frontend/Name" below goes with it: in a missing or empty file "Bad/Number" would not be
    // found either.
    EXPECT_EQ(saved.find("Bad/Number"), std::string::npos);
    EXPECT_NE(saved.find("Frontend/Name"), std::string::npos);
    std::error_code error;
    fs::remove_all(root, error);
}
