#pragma once

#include <cstdint>

// What the player has achieved and unlocked, in the broker branch "Progress"
// in five groups: WinStatus (Int, the place reached, 1 a win, 0 none; the
// challenges 1 won and 2 raced and lost), UnlockedCars, OpenedModes and
// Cheats (Bool), BestTimes (Float seconds, 600 meaning no time). Each group
// is a fixed list of key words, made once at program start; an operation
// appends the word at its index to the group's prefix ("Progress/WinStatus/"
// + "Won_T1_TorvelCup"), interns the key and makes one typed broker call.
// It keeps no values and writes no file: the code that changes progress then
// saves the "PlayerState" group (save filter 3), which holds only the entries
// its data file declared with the SavePlayerState flag, so every progress key
// must be declared there to survive the run.
//
// Indices come from the game modes, which compute them from broker values:
// an index outside its list reads the group's empty value (0, false, 0.0)
// and a set to it does nothing.
//
// Made on first use, never destroyed. Main thread only.
class gaProgress
{
public:
    // List sizes.
    static constexpr std::int32_t kWinStatusCount = 109;
    static constexpr std::int32_t kUnlockedCarsCount = 16;
    static constexpr std::int32_t kOpenedModesCount = 6;
    static constexpr std::int32_t kCheatsCount = 7;
    static constexpr std::int32_t kBestTimesCount = 40;
    // A best time that was never set.
    static constexpr float kNoBestTime = 600.0f;

    // WinStatus: 20 tier + 4 cup the cup c (0 TorvelCup, 1 CalvekCup,
    // 2 MireloCup, 3 SondralCup, 4 VethraCup) of tier t (0 to 2) as a whole,
    // the next three its races; 60, 71, 82 the championship of tier 0 to 2,
    // each followed by its ten stages; 93 all challenges, 94 + n challenge n
    // (0 to 10); 105 the invitation, 106 + k its race k.
    static constexpr std::int32_t kWinChallenges = 93;
    static constexpr std::int32_t kWinFirstChallenge = 94;
    static constexpr std::int32_t kWinInvitation = 105;

    // UnlockedCars: 0 to 8 "T1CupCar1" to "T3CupCar3", 9 to 11 "T1KorlanCar"
    // to "T3KorlanCar", 12 "ChallengeCar", 13 "Invitation", 14 "Bonus1",
    // 15 "Bonus2". OpenedModes: 0 "T2Cup", 1 "T3Cup", 2 to 4 "T1Korlan" to
    // "T3Korlan", 5 "Invitation". Cheats: 0 "UnlockCars", 1 "UnlockCups",
    // 2 "UnlockKorlans", 3 "UnlockChallenges", 4 "UnlockInvitation",
    // 5 "WonAll", 6 "UnlockAll".
    enum Cheat : std::int32_t
    {
        kUnlockCars = 0,
        kUnlockCups = 1,
        kUnlockKorlans = 2,
        kUnlockChallenges = 3,
        kUnlockInvitation = 4,
        kWonAll = 5,
        kUnlockAll = 6,
    };
    static constexpr std::int32_t kOpenedT1Korlan = 2;
    static constexpr std::int32_t kOpenedInvitation = 5;

    // BestTimes: 0 to 9 the championship stages, 10 + 3 cup + race the cup
    // races, 25 to 35 the challenges, 36 to 38 the invitation races, 39 the
    // championship in all (every index the race id of that race, but 39).
    static constexpr std::int32_t kBestTimeChampionship = 39;

    static gaProgress& instance();

    void setWinStatus(std::int32_t index, std::int32_t value);
    std::int32_t getWinStatus(std::int32_t index);
    void setUnlockedCars(std::int32_t index, bool unlocked);
    bool getUnlockedCars(std::int32_t index);
    void setOpenedModes(std::int32_t index, bool opened);
    bool getOpenedModes(std::int32_t index);
    void setCheats(std::int32_t index, bool on);
    bool getCheats(std::int32_t index);
    // The cheat is on, or the one that unlocks everything.
    bool cheatUnlocks(Cheat cheat);
    // The first Korlan tier and the invitation: opened by progress or by cheat.
    bool isKorlanOpen();
    bool isInvitationOpen();
    void setBestTimes(std::int32_t index, float seconds);
    float getBestTimes(std::int32_t index);

    // The WinStatus index of stage 1 to 10 of a tier's championship (stage 0
    // the championship itself); -1 for a tier outside 0 to 2.
    static std::int32_t korlanStageIndex(std::int32_t tier, std::int32_t stage);
    // The WinStatus index of race 0 to 2 of a cup (race -1 the cup itself):
    // 1 + 20 tier + 4 cup + race for cups 0 to 4 of tiers 0 to 2, 106 + race
    // for kind 5 (the invitation, any tier), otherwise -1.
    static std::int32_t cupRaceIndex(std::int32_t tier, std::int32_t kind, std::int32_t race);
    // The current race's challenge number from 0: "Race/RaceID" - 25.
    std::int32_t currentChallenge();

    // Every WinStatus 0; every flag false; every best time 600.
    void resetWinStatus();
    void resetUnlockedCars();
    void resetOpenedModes();
    void resetCheats();
    void resetBestTimes();
    // The five resets in that order.
    void resetAll();

private:
    gaProgress() = default;
};
