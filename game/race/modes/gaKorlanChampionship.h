#pragma once

#include "game/race/data/gaBrokerKey.h"
#include "game/race/modes/gaEventMode.h"

#include <cstdint>

// The championship: ten legs (race numbers 0 to 9, race type 5) in the class
// "Korlan/VehicleClass", raced by the player, or two players in split
// screen, against computer opponents in the result table (gaCompetitorTable:
// the players in rows 0 and 1, three opponents from row 1 or two from row 2).
// It draws the opponents, records each leg in the progress
// ("Won_T<class>Korlan_Stage<leg>" and the best times), draws the next leg's
// difficulty, keeps a resumable copy under "Korlan/" that it saves with the
// progress ("PlayerState"), and at the end awards the class's trophy and car.
// The race results screen fills the rows' places, times and points and then
// calls finishStage.
//
// The copy: per row n "Korlan/Car<n>/" CarID, CarClass, DriverID,
// RacePosition, TotalPosition (Int), RaceTime, TotalTime (Float) and Player
// (Bool: race slot n is driven by a local player); "Korlan/GameSaved",
// "Korlan/Stage" (the leg to race next), "Korlan/SplitScreenMode",
// "Korlan/DifficultyLevel". Names and points are not kept: on resume each
// row's name is rebuilt from its driver. Like the progress keys, these reach
// the file only when the data declares them with SavePlayerState.
//
// Made on first use (which clears the result table), never destroyed. Main
// thread only.
class gaKorlanChampionship : public gaEventMode
{
public:
    static constexpr std::int32_t kLegs = 10;
    static constexpr std::int32_t kLastLeg = kLegs - 1; // legs are race numbers 0 to kLastLeg
    // Screens that finishStage returns.
    static constexpr std::int32_t kRaceDetailsScreen = 36;
    static constexpr std::int32_t kRaceDetails2Screen = 53; // split screen
    static constexpr std::int32_t kKorlanStartScreen = 29;
    static constexpr std::int32_t kTrophyScreen = 43;

    static gaKorlanChampionship& instance();

    // clearCompetitors (gaEventMode): every row empty, class and driver 0.
    // setCompetitor: the row's class is its car's roster class.
    // Opponents drawn into rows first to first + count - 1 (gaOpponentRows).
    void fillOpponents(std::int32_t first, std::int32_t count, std::int32_t carClass);

    // A new championship of "Korlan/VehicleClass" over the players' rows:
    // the table's class, the opponents, the split-screen mode, then save.
    void start();
    // After a leg ("Race/RaceID"): records it, draws the next difficulty and
    // either moves to the next leg (kRaceDetailsScreen, or kRaceDetails2Screen
    // in split screen) or, after the tenth, awards the championship, clears
    // the table and the saved copy and returns kTrophyScreen when the better
    // player won, else kKorlanStartScreen.
    std::int32_t finishStage();

    // Copies the table into "Korlan/"; finished false marks the championship
    // resumable at "Race/RaceID", true marks none. Then saves "PlayerState".
    void save(bool finished);
    // Restores the saved championship into the table, the race slots' player
    // types, "Race/RaceID", split screen and the difficulty; false when none
    // is saved, or the saved leg is none of 0 to 9 (logged). Drivers 0 to 29 are named by text 57, 30 and 31 by
    // "Settings/Player1Name" and "Settings/Player2Name", any other by the
    // empty name.
    bool load();

    // storePlayerCar and playerCar (gaEventMode): "Korlan/PlayerT<class + 1>Car<player>".

private:
    gaKorlanChampionship();

    void recordLeg(std::int32_t carClass, std::int32_t leg);
    // The final standings into the progress; true when the better player won.
    bool award(std::int32_t carClass);

    enName rowKey(std::int32_t row, const char* value);

    gaBrokerKey m_key;
};
