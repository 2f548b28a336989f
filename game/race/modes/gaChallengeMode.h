#pragma once

#include <cstdint>

// The eleven challenges: fixed races (race numbers 25 to 35, race type 7)
// of the player's car against one computer opponent, each with its own
// difficulty and a time to beat, opened one after the other. It writes a
// challenge's set-up into the race data, records the result in the
// progress ("Won_Challenge1" to "Won_Challenge11": 1 won, 2 raced and not
// won; a won challenge stays won) and awards the challenge trophy, with the
// challenge car, once the eleventh is won.
//
// The cars are the race table's entry 25 + challenge (gaPlayerState). A
// challenge outside 0 to 10 has no set-up (nothing written), 600 s to beat
// and no logo (-1), and records nothing but the save.
//
// Made on first use, never destroyed; no state. Main thread only.
class gaChallengeMode
{
public:
    static constexpr std::int32_t kChallenges = 11;
    static constexpr std::int32_t kFirstRace = 25; // "Race/RaceID" of challenge 0
    // Screens that checkTrophy returns.
    static constexpr std::int32_t kChallengeScreen = 39;
    static constexpr std::int32_t kTrophyScreen = 43;

    static gaChallengeMode& instance();

    // "Race/RaceID", "Race/DifficultyLevel", the cars and their roster
    // classes, "Race/NumCars" and "Race/NumPlayers": slot 0 the player, slot
    // 1 the opponent; in split screen slots 0 and 1 both players in the same
    // car and slot 2 the opponent.
    void setupRace(std::int32_t challenge);
    // Seconds.
    float timeToBeat(std::int32_t challenge) const;
    // The picture of the challenge's race on the challenge and quick-race screens.
    std::int32_t logoImage(std::int32_t challenge) const;

    // After a challenge race ("Race/RaceID" - 25): its WinStatus by the
    // better player's position, the best time of its race, and the
    // "PlayerState" save, whatever the result.
    void recordResult();
    // kChallengeScreen, or kTrophyScreen when the eleventh challenge is won
    // and the trophy not yet awarded: then the trophy (18) is awarded, the
    // challenge car (23) unlocked and the progress saved.
    std::int32_t checkTrophy();

private:
    gaChallengeMode() = default;
};
