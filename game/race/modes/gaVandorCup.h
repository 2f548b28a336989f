#pragma once

#include "game/race/modes/gaEventMode.h"

#include <cstdint>

// The rally cups: in each class five cups of three races (race numbers 10
// to 24, race type 6), and the invitation, three races 36 to 38 (race type
// 8) raced as cup 5. The cup is the cup mode ("Frontend/VandorCup/Cup"), the
// class the result table's ("RaceData/VehicleClass"). It draws the
// opponents into the result table, records every race in the progress, draws
// each race's difficulty, and at a cup's end stores its place, unlocks the
// class's cup cars (2, 3 and 4 cups won) or opens its modes (5 cups won), or
// the invitation car, and shows the trophy. The race results screen fills
// the rows' places, times and points and then calls finishRace. Unlike the
// championship nothing is kept for resuming.
//
// A cup mode outside 0 to 5 has no races: start leaves "Race/RaceID",
// finishRace records nothing and returns kCupSelectScreen, raceInCup is -1.
//
// Made on first use (which clears the result table), never destroyed. Main
// thread only.
class gaVandorCup : public gaEventMode
{
public:
    static constexpr std::int32_t kCups = 5;
    static constexpr std::int32_t kInvitation = 5; // the cup mode of the invitation
    static constexpr std::int32_t kRacesPerCup = 3;
    // Screens that finishRace returns.
    static constexpr std::int32_t kGameSelectScreen = 2; // after the invitation
    static constexpr std::int32_t kCupSelectScreen = 17;
    static constexpr std::int32_t kRaceDetailsScreen = 36;
    static constexpr std::int32_t kRaceDetails2Screen = 53; // split screen
    static constexpr std::int32_t kTrophyScreen = 43;

    static gaVandorCup& instance();

    // clearCompetitors (gaEventMode): every row empty with driver = the row.
    // setCompetitor and clearCompetitors leave the rows' class as it was.
    // Opponents into rows first to first + count - 1; in the invitation the
    // cars 4 to 7 whatever the class (gaOpponentRows).
    void fillOpponents(std::int32_t first, std::int32_t count, std::int32_t carClass);

    // The cup chosen on the cup select screen ("Frontend/CupSelect/VandorCup")
    // becomes the cup mode; its opponents, its first race number and that
    // race's difficulty.
    void start();
    // "Race/RaceID" minus the cup's first race number.
    std::int32_t raceInCup();
    // After a cup or invitation race: records it and saves the progress,
    // then either the next race (kRaceDetailsScreen, kRaceDetails2Screen in
    // split screen) or the cup's end: kTrophyScreen when the better player
    // won it, else kCupSelectScreen (kGameSelectScreen after the invitation).
    std::int32_t finishRace();
    // Cups of the current class whose own WinStatus is 1; 0 for a class
    // outside 0 to 2.
    std::int32_t countCupsWon();

    // storePlayerCar and playerCar (gaEventMode): "VandorCup/PlayerT<class + 1>Car<player>".

private:
    gaVandorCup();

    // "Race/DifficultyLevel" for the cup's next race.
    void drawDifficulty(std::int32_t cup, std::int32_t carClass);
    // The cup's final place into the progress, with its unlocks; true when won.
    bool award(std::int32_t cup, std::int32_t carClass);
    void unlockCupCar(std::int32_t carClass, std::int32_t cupsWon);
    void openModes(std::int32_t carClass);
};
