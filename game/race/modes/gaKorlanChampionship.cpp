/*
 * Drives a championship from the opponent draw to the title by moving state between the result
 * table, the race data, the progress and the "Korlan/" broker keys. start fills the opponents and
 * writes the first copy. After each race finishStage records the leg, draws a difficulty and
 * either advances the race number or closes the championship. save mirrors the table into the keys
 * and load reverses that to resume. The race number doubles as the leg number, so it must still be
 * that of the finished race when finishStage is called.
 */
#include "game/race/modes/gaKorlanChampionship.h"

#include "core/broker/enBroker.h"
#include "core/sim/enRandom.h"
#include "core/text/enLog.h"
#include "game/race/data/gaCompetitorTable.h"
#include "game/race/data/gaFrontendSettings.h"
#include "game/race/data/gaProgress.h"
#include "game/race/data/gaRaceData.h"
#include "game/race/modes/gaOpponentRows.h"
#include "game/race/modes/gaTrophyScreen.h"
#include "game/race/player/gaEventResult.h"
#include "game/race/text/gaLocal.h"

#include <array>
#include <string>

namespace
{
constexpr const char* kVehicleClassKey = "Korlan/VehicleClass";
constexpr const char* kDifficultyKey = "Korlan/DifficultyLevel";
constexpr const char* kGameSavedKey = "Korlan/GameSaved";
constexpr const char* kStageKey = "Korlan/Stage";
constexpr const char* kSplitScreenKey = "Korlan/SplitScreenMode";
constexpr const char* kRowPrefix = "Korlan/Car";
constexpr const char* kChosenCarPrefix = "Korlan/";

constexpr std::int32_t kClasses = 3;
constexpr std::int32_t kKorlanChampionshipLocalPlayer = 1; // "Race/Car%d/PlayerType"
constexpr std::int32_t kNotLocal = 0;

// The next leg's difficulty by a draw d of 1 to 9 (row d - 1) and the class.
constexpr std::int32_t kDrawLow = 1;
constexpr std::int32_t kDrawHigh = 10; // exclusive
// Rows are draws and columns are classes: a draw of 6 in class 2 reads row 5, column 2 and gives
// 3. Draws 3 to 8 all give class 0 a 1 and class 1 a 2. The row count follows the draw limits, so
// widening them without adding rows leaves zero-filled ones.
constexpr std::array<std::array<std::int32_t, kClasses>, kDrawHigh - kDrawLow> kDifficulty{{
    {2, 0, 1},
    {2, 1, 1},
    {1, 2, 2},
    {1, 2, 2},
    {1, 2, 2},
    {1, 2, 3},
    {1, 2, 3},
    {1, 2, 3},
    {0, 3, 3},
}};

// The class's prize for the title: its UnlockedCars index and car number.
struct Prize
{
    std::int32_t unlock;
    std::int32_t car;
};
// Indexed by class: class 1 sets unlock index 10 and shows car 18. The two numbers are separate
// numberings and must not be swapped.
constexpr std::array<Prize, kClasses> kPrizes{{{9, 3}, {10, 18}, {11, 22}}};

// Drivers 0 to 29 are the computer's, named by text 57; 30 and 31 the players.
constexpr std::int32_t kDriverNamesText = 57;
// The players' numbers follow directly on the computer drivers', so the driver number alone tells
// load where a row's name comes from.
constexpr std::int32_t kFirstPlayerDriver = gaOpponentRows::kDrivers;
constexpr std::int32_t kSecondPlayerDriver = kFirstPlayerDriver + 1;
constexpr const char* kFirstPlayerName = "Settings/Player1Name";
constexpr const char* kSecondPlayerName = "Settings/Player2Name";

constexpr std::int32_t kFirstPlace = 1;
constexpr std::int32_t kLastRecordedPlace = 3;

bool validClass(std::int32_t carClass) { return carClass >= 0 && carClass < kClasses; }
// The lower bound also rejects 0, the position a freshly set row holds before it has been placed.
bool onPodium(std::int32_t position) { return position >= kFirstPlace && position <= kLastRecordedPlace; }

enBroker& korlanChampionshipBroker() { return enBroker::instance(); }

// The name of a restored row: the driver's, or a player's.
std::string driverName(std::int32_t driver)
{
    if (driver >= 0 && driver < gaOpponentRows::kDrivers)
        return gaLocal::instance().textVariant(kDriverNamesText, driver);
    if (driver == kFirstPlayerDriver || driver == kSecondPlayerDriver)
    {
        const char* text = korlanChampionshipBroker().getString(enName(driver == kFirstPlayerDriver ? kFirstPlayerName
                                                                                   : kSecondPlayerName)).getText();
        // A std::string must not be built from a null pointer, so a missing text becomes the empty
        // name.
        return text != nullptr ? text : "";
    }
    return "";
}
} // namespace

// The first call clears the result table through the base constructor, so rows filled before it
// would be lost.
gaKorlanChampionship& gaKorlanChampionship::instance()
{
    static gaKorlanChampionship* championship = new gaKorlanChampionship;
    return *championship;
}

gaKorlanChampionship::gaKorlanChampionship() : gaEventMode(gaOpponentRows::Event::kChampionship, kChosenCarPrefix) {}

void gaKorlanChampionship::fillOpponents(std::int32_t first, std::int32_t count, std::int32_t carClass)
{
    gaOpponentRows::fill(gaOpponentRows::Event::kChampionship, first, count, carClass);
}

void gaKorlanChampionship::start()
{
    const std::int32_t carClass = korlanChampionshipBroker().getInt(enName(kVehicleClassKey));
    gaCompetitorTable::instance().setVehicleClass(carClass);
    fillAfterPlayers(gaOpponentRows::Event::kChampionship, carClass);
    // Set before save, which ends by writing the progress; load needs this key to restore the same
    // number of players.
    korlanChampionshipBroker().setBool(enName(kSplitScreenKey), gaFrontendSettings::instance().getSplitScreen());
    save(false);
}

void gaKorlanChampionship::recordLeg(std::int32_t carClass, std::int32_t leg)
{
    // Another race number has no leg's WinStatus or best time.
    if (leg < 0 || leg > kLastLeg)
        return;
    const std::int32_t position = gaEventResult::bestRacePosition();
    // Stage index 0 is the whole championship, so leg 0 is recorded as stage 1 and leg 9 as stage
    // 10. A fourth place or worse leaves the status as it was, while the best times below are
    // offered whatever the place.
    if (onPodium(position))
        gaProgress::instance().setWinStatus(gaProgress::korlanStageIndex(carClass, leg + 1), position);
    gaEventResult::keepBestRaceTimes(leg);
}

bool gaKorlanChampionship::award(std::int32_t carClass)
{
    gaProgress& progress = gaProgress::instance();
    const std::int32_t position = gaEventResult::bestTotalPosition();
    if (onPodium(position))
        progress.setWinStatus(gaProgress::korlanStageIndex(carClass, 0), position);
    if (position == kFirstPlace && validClass(carClass))
    {
        const Prize& prize = kPrizes[static_cast<std::size_t>(carClass)];
        // The flag is read before it is set below, so winning the title again in this class does
        // not announce the car a second time.
        if (!progress.getUnlockedCars(prize.unlock))
            gaTrophyScreen::setCarUnlocked(prize.car);
        progress.setUnlockedCars(prize.unlock, true);
    }
    // Total times are kept even when the title was missed; only the return value depends on first
    // place.
    gaEventResult::keepBestTotalTimes(gaProgress::kBestTimeChampionship);
    return position == kFirstPlace;
}

std::int32_t gaKorlanChampionship::finishStage()
{
    gaRaceData& race = gaRaceData::instance();
    const std::int32_t leg = race.getRaceId();
    const std::int32_t carClass = korlanChampionshipBroker().getInt(enName(kVehicleClassKey));
    recordLeg(carClass, leg);

    const std::int32_t draw = enRandom::instance().getIntRange(kDrawLow, kDrawHigh);
    // An unknown class has no column, so the race keeps its present difficulty. The draw itself is
    // made after the last leg too, where its result is not copied to the saved difficulty key.
    if (validClass(carClass))
        race.setDifficultyLevel(kDifficulty[static_cast<std::size_t>(draw - kDrawLow)][static_cast<std::size_t>(carClass)]);

    if (leg < kLastLeg)
    {
        // Must come before save, which stores the current race number as the leg to resume: after
        // leg 3 the copy holds stage 4. The difficulty key is likewise written first, so that both
        // describe the same coming leg.
        race.setRaceId(leg + 1);
        korlanChampionshipBroker().setInt(enName(kDifficultyKey), race.getDifficultyLevel());
        save(false);
        return gaFrontendSettings::instance().getSplitScreen() ? kRaceDetails2Screen : kRaceDetailsScreen;
    }

    // Clears before award, because award may set the unlocked car that the trophy screen is to
    // show.
    gaTrophyScreen::clearUnlocks();
    const bool won = award(carClass);
    // The trophy number is the class in row 0, and has to be read before clearCompetitors resets
    // that row's class to 0.
    const std::int32_t trophy = gaCompetitorTable::instance().getCompetitorCarClass(0);
    clearCompetitors();
    // Runs after the clearing, so the copy receives empty rows and stage 0 in place of the
    // finished standings.
    save(true);
    korlanChampionshipBroker().setBool(enName(kGameSavedKey), false);
    if (!won)
        return kKorlanStartScreen;
    gaTrophyScreen::setTrophyWon(trophy);
    gaTrophyScreen::setReturnScreen(kKorlanStartScreen);
    return kTrophyScreen;
}

enName gaKorlanChampionship::rowKey(std::int32_t row, const char* value)
{
    // Row 2 and "DriverID" give "Korlan/Car2/DriverID". save and load both build their keys here,
    // so the two cannot drift apart in format.
    return m_key.make(kRowPrefix, row, std::string("/") + value);
}

void gaKorlanChampionship::save(bool finished)
{
    gaCompetitorTable& table = gaCompetitorTable::instance();
    gaRaceData& race = gaRaceData::instance();
    for (std::int32_t row = 0; row < gaOpponentRows::kRows; ++row)
    {
        korlanChampionshipBroker().setInt(rowKey(row, "CarID"), table.getCompetitorCarId(row));
        korlanChampionshipBroker().setInt(rowKey(row, "CarClass"), table.getCompetitorCarClass(row));
        korlanChampionshipBroker().setInt(rowKey(row, "DriverID"), table.getCompetitorDriverId(row));
        korlanChampionshipBroker().setFloat(rowKey(row, "RaceTime"), table.getCompetitorRaceTime(row));
        korlanChampionshipBroker().setFloat(rowKey(row, "TotalTime"), table.getCompetitorTotalTime(row));
        korlanChampionshipBroker().setInt(rowKey(row, "RacePosition"), table.getCompetitorRacePosition(row));
        korlanChampionshipBroker().setInt(rowKey(row, "TotalPosition"), table.getCompetitorTotalPosition(row));
        // Comes from the race slot with the same number, not from the table, so row and slot
        // numbers must agree when save is called.
        korlanChampionshipBroker().setBool(rowKey(row, "Player"), race.getCarPlayerType(row) == kKorlanChampionshipLocalPlayer);
    }
    korlanChampionshipBroker().setBool(enName(kGameSavedKey), !finished);
    korlanChampionshipBroker().setInt(enName(kStageKey), finished ? 0 : race.getRaceId());
    // Last, so that the row keys, the saved flag and the stage are all up to date when the
    // progress is written.
    gaEventResult::saveProgress();
}

// Both checks come before the first write, so a false return leaves the table, the race data and
// the split-screen setting untouched.
bool gaKorlanChampionship::load()
{
    if (!korlanChampionshipBroker().getBool(enName(kGameSavedKey)))
        return false;
    // A damaged save must not send the resume to a race that is no leg.
    const std::int32_t stage = korlanChampionshipBroker().getInt(enName(kStageKey));
    if (stage < 0 || stage > kLastLeg)
    {
        logPrintf("gaKorlanChampionship: The saved championship's leg %d is no leg - not resumed\n", stage);
        return false;
    }
    gaCompetitorTable& table = gaCompetitorTable::instance();
    gaRaceData& race = gaRaceData::instance();
    for (std::int32_t row = 0; row < gaOpponentRows::kRows; ++row)
    {
        // Read ahead of the other values because the row's name is derived from it: driver 12
        // takes its name from text 57, driver 31 from the second player's setting.
        const std::int32_t driver = korlanChampionshipBroker().getInt(rowKey(row, "DriverID"));
        table.setCompetitorName(row, driverName(driver).c_str());
        table.setCompetitorCarId(row, korlanChampionshipBroker().getInt(rowKey(row, "CarID")));
        table.setCompetitorCarClass(row, korlanChampionshipBroker().getInt(rowKey(row, "CarClass")));
        table.setCompetitorDriverId(row, driver);
        table.setCompetitorRaceTime(row, korlanChampionshipBroker().getFloat(rowKey(row, "RaceTime")));
        table.setCompetitorTotalTime(row, korlanChampionshipBroker().getFloat(rowKey(row, "TotalTime")));
        table.setCompetitorRacePosition(row, korlanChampionshipBroker().getInt(rowKey(row, "RacePosition")));
        table.setCompetitorTotalPosition(row, korlanChampionshipBroker().getInt(rowKey(row, "TotalPosition")));
        race.setCarPlayerType(row, korlanChampionshipBroker().getBool(rowKey(row, "Player")) ? kKorlanChampionshipLocalPlayer : kNotLocal);
    }
    // The saved stage is already the next leg to race, so it is used as it is, without adding one.
    race.setRaceId(stage);
    gaFrontendSettings::instance().setSplitScreen(korlanChampionshipBroker().getBool(enName(kSplitScreenKey)));
    race.setDifficultyLevel(korlanChampionshipBroker().getInt(enName(kDifficultyKey)));
    return true;
}
