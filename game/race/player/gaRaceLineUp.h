#pragma once

#include "game/race/player/gaDrawDeck.h"

#include <cstdint>

// Fills the cars of a race in the race data ("Race/Car%d/CarID" and
// "/CarClass") by drawing from a shuffled deck of roster cars and the extra
// cars that progress has unlocked, so no car comes twice before every car
// of the deck came once; and keeps the best times after a quick race.
//
// Slots run from 0 to kMaxCars - 1: a slot outside that range is not
// written, whatever count the caller or "Race/NumCars" asks for. A deck with
// no card (a class other than 0, 2 and 4) writes no slot.
//
// Made on first use, never destroyed; no state (each build makes its deck).
// Main thread only.
class gaRaceLineUp
{
public:
    // The most cars a race holds.
    static constexpr std::int32_t kMaxCars = 8;

    static gaRaceLineUp& instance();

    // Opponents for a quick race in count slots from firstSlot on. The deck
    // by the players' class: 0 the T1 cars 0 to 3, 2 or 4 the T3 cars 4 to 7,
    // each without the two players' cars (-1 for no second player), then
    // for 2 or 4 the unlocked extra cars 23, 24, 25 and 22; any other class
    // nothing. The quick-race screen passes slot 1 and the opponents for one
    // player, slot 2 and one fewer for two.
    void buildQuickRace(std::int32_t firstSlot, std::int32_t count, std::int32_t carClass, std::int32_t playerCar,
                        std::int32_t secondPlayerCar);
    // The deck that buildQuickRace draws from, for the game modes' opponents.
    static gaDrawDeck opponentDeck(std::int32_t carClass, std::int32_t playerCar, std::int32_t secondPlayerCar);
    // The invitation's: the T3 cars 4 to 7 without the players' cars,
    // whatever the class, and no extra car.
    static gaDrawDeck invitationDeck(std::int32_t playerCar, std::int32_t secondPlayerCar);

    // All "Race/NumCars" slots from 0, for a race without players, from cars
    // 0 to 7 and the unlocked extra cars. The flag (four or six cars asked
    // for) does not change the deck.
    void buildForRace(bool sixCars);
    // After a quick race: the first competitor's race time, and in split
    // screen the second's, becomes the best time of "Race/RaceID" when it is
    // no slower than the best time as it stands; when one did, the
    // "PlayerState" group is saved.
    void recordQuickRaceResult();

private:
    gaRaceLineUp() = default;
};
