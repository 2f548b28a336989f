/*
 * Turns a challenge number into race settings and a race result into saved progress. A fixed table
 * gives the difficulty, time and logo, while the cars and scene come from the race entry at
 * kFirstRace plus the number. setupRace writes the race data before the race. recordResult stores
 * the win status afterwards, and checkTrophy must follow it because it reads that status to choose
 * the next screen. Results live in the shared progress, so the class keeps none itself.
 */
#include "game/race/modes/gaChallengeMode.h"

#include "game/race/data/gaFrontendSettings.h"
#include "game/race/data/gaProgress.h"
#include "game/race/data/gaRaceData.h"
#include "game/race/modes/gaTrophyScreen.h"
#include "game/race/player/gaEventResult.h"
#include "game/race/player/gaPlayerState.h"

#include <array>

namespace
{
struct Challenge
{
    std::int32_t difficulty; // the opponent's "Race/DifficultyLevel"
    float timeToBeat;        // seconds
    std::int32_t logo;
};
// Indexed by challenge, so the order matters: entry 2 (difficulty 2, 521 s, logo 6) belongs to
// race 27. Raising kChallenges without adding a row still compiles and leaves a zero-filled entry
// with 0 s to beat.
constexpr std::array<Challenge, gaChallengeMode::kChallenges> kChallenges{{
    {1, 600.0f, 7},
    {1, 550.0f, 8},
    {2, 521.0f, 6},
    {1, 600.0f, 3},
    {2, 600.0f, 1},
    {3, 600.0f, 9},
    {2, 600.0f, 11},
    {3, 600.0f, 2},
    {2, 600.0f, 5},
    {3, 600.0f, 10},
    {4, 600.0f, 12},
}};

constexpr float kNoChallengeTime = 600.0f;
constexpr std::int32_t kNoLogo = -1;

constexpr std::int32_t kWon = 1;
constexpr std::int32_t kRacedNotWon = 2;
constexpr std::int32_t kLastChallenge = gaChallengeMode::kChallenges - 1;
constexpr std::int32_t kChallengeTrophy = 18;
constexpr std::int32_t kChallengeCar = 23;
// An index into the unlocked cars, a different numbering from the car number 23 above.
constexpr std::int32_t kChallengeCarUnlock = 12; // "ChallengeCar"

constexpr std::int32_t kOnePlayerCars = 2;
constexpr std::int32_t kSplitScreenCars = 3;

bool valid(std::int32_t challenge) { return challenge >= 0 && challenge < gaChallengeMode::kChallenges; }

// Does no range check, so callers test valid first; a negative number would become a huge index in
// the cast.
const Challenge& challengeAt(std::int32_t challenge) { return kChallenges[static_cast<std::size_t>(challenge)]; }

void setSlot(std::int32_t slot, std::int32_t car)
{
    gaRaceData::instance().setCarId(slot, car);
    gaRaceData::instance().setCarClass(slot, gaPlayerState::instance().getCarClass(car));
}
} // namespace

gaChallengeMode& gaChallengeMode::instance()
{
    static gaChallengeMode* mode = new gaChallengeMode;
    return *mode;
}

void gaChallengeMode::setupRace(std::int32_t challenge)
{
    if (!valid(challenge))
        return;
    gaRaceData& race = gaRaceData::instance();
    // Challenge 3 gives race 28, the number that also selects the race table entry and the best
    // times.
    const std::int32_t raceId = kFirstRace + challenge;
    race.setRaceId(raceId);
    race.setDifficultyLevel(challengeAt(challenge).difficulty);

    const gaRaceTableEntry& entry = gaPlayerState::instance().getRaceEntry(raceId);
    // Ghosts are kept by the race's scene, as a quick race's are.
    race.setRaceName(entry.scene.c_str());
    setSlot(0, entry.playerCar);
    if (gaFrontendSettings::instance().getSplitScreen())
    {
        setSlot(1, entry.playerCar);
        setSlot(2, entry.opponentCar);
        race.setNumCars(kSplitScreenCars);
        race.setNumPlayers(2);
    }
    else
    {
        setSlot(1, entry.opponentCar);
        race.setNumCars(kOnePlayerCars);
        race.setNumPlayers(1);
    }
}

float gaChallengeMode::timeToBeat(std::int32_t challenge) const
{
    return valid(challenge) ? challengeAt(challenge).timeToBeat : kNoChallengeTime;
}

std::int32_t gaChallengeMode::logoImage(std::int32_t challenge) const
{
    return valid(challenge) ? challengeAt(challenge).logo : kNoLogo;
}

void gaChallengeMode::recordResult()
{
    gaProgress& progress = gaProgress::instance();
    const std::int32_t challenge = progress.currentChallenge();
    if (valid(challenge))
    {
        const std::int32_t status = gaProgress::kWinFirstChallenge + challenge;
        // A win is written at once; a lost race writes 2 only if the status is not yet 1, so a
        // replay cannot take a win away.
        if (gaEventResult::bestRacePosition() == 1)
            progress.setWinStatus(status, kWon);
        else if (progress.getWinStatus(status) != kWon)
            progress.setWinStatus(status, kRacedNotWon);
        gaEventResult::keepBestRaceTimes(kFirstRace + challenge);
    }
    gaEventResult::saveProgress();
}

std::int32_t gaChallengeMode::checkTrophy()
{
    gaProgress& progress = gaProgress::instance();
    if (progress.getWinStatus(gaProgress::kWinChallenges) == kWon)
        return kChallengeScreen;
    // Has to come before setCarUnlocked below, or the car just announced would be dropped again.
    gaTrophyScreen::clearUnlocks();
    // Only the last challenge is tested; the statuses of the other ten are not looked at.
    if (progress.getWinStatus(gaProgress::kWinFirstChallenge + kLastChallenge) != kWon)
        return kChallengeScreen;

    progress.setWinStatus(gaProgress::kWinChallenges, kWon);
    gaTrophyScreen::setTrophyWon(kChallengeTrophy);
    // Asked before the flag is set, so that a car the player already had is not announced as new.
    if (!progress.getUnlockedCars(kChallengeCarUnlock))
        gaTrophyScreen::setCarUnlocked(kChallengeCar);
    progress.setUnlockedCars(kChallengeCarUnlock, true);
    gaTrophyScreen::setReturnScreen(kChallengeScreen);
    gaEventResult::saveProgress();
    return kTrophyScreen;
}
