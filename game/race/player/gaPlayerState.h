#pragma once

#include "game/race/player/gaRaceTableEntry.h"
#include "game/race/player/gaRosterCar.h"

#include <array>
#include <cstdint>

// The fixed tables that the game modes and the frontend share: the car
// roster (the eight cars a player can choose, 0 to 3 of class T1 and 4 to 7
// of class T3, and the four extra cars 22 to 25 that progress unlocks for
// the line-ups), the race table (one entry per race number 0 to 38) and the
// names of the 28 music tracks. It keeps nothing in the broker and saves
// nothing; what a player has won and unlocked is gaProgress's.
//
// Car numbers and race numbers come from broker values and, in network
// races, from peers, so every lookup is bounded: a number outside the roster
// reads the empty car, one outside the table the default entry, a track
// outside 0 to 27 the empty text.
//
// Made on first use, never destroyed; nothing changes it after that but the
// race table's game file (gaRaceTableFile), read at start, and the
// test-only setters. Main thread only.
class gaPlayerState
{
public:
    static constexpr std::int32_t kRosterCars = 8;     // cars 0 to 7
    static constexpr std::int32_t kFirstExtraCar = 22; // extra cars 22 to 25
    static constexpr std::int32_t kExtraCars = 4;
    static constexpr std::int32_t kRaceCount = 39;       // race numbers 0 to 38
    static constexpr std::int32_t kMusicTrackCount = 28; // tracks 0 to 27

    static gaPlayerState& instance();

    // The roster car of a car number, or the empty car.
    const gaRosterCar& getCar(std::int32_t car) const;
    // The car's class, 0 for a car outside the roster.
    std::int32_t getCarClass(std::int32_t car) const { return getCar(car).carClass; }
    // The car's name, the empty text for a car outside the roster.
    const char* getCarName(std::int32_t car) const { return getCar(car).name.c_str(); }

    // The entry of a race number, or the default entry. The constructor
    // fills races 0 and 3; the others come with the game's race data.
    const gaRaceTableEntry& getRaceEntry(std::int32_t race) const;

    // The broker name of a music track ("Music/HouseKorlan"); track 7, and
    // any number outside 0 to 27, is the empty text.
    static const char* getMusicTrackName(std::int32_t track);

    // Replaces one entry; a race outside the table does nothing.
    void setRaceEntry(std::int32_t race, const gaRaceTableEntry& entry);

    // For tests: puts every table back as built.
    void resetForTests();

private:
    gaPlayerState();

    void build();

    std::array<gaRosterCar, kRosterCars + kExtraCars> m_roster;
    std::array<gaRaceTableEntry, kRaceCount> m_races;
};
