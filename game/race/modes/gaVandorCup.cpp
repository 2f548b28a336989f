/*
 * Runs a cup from its first race to its trophy. start takes the selected cup, fills the opponents
 * and sets the first race number and difficulty; after each race finishRace records the result and
 * either moves the race number on or closes the cup through award. The current cup, class and race
 * live in the shared settings, result table and race data, not in this object, so start has to set
 * them before the other calls make sense. award stores the place first and then picks the unlock
 * from the number of cups won.
 */
#include "game/race/modes/gaVandorCup.h"

#include "core/broker/enBroker.h"
#include "core/sim/enRandom.h"
#include "game/race/data/gaCompetitorTable.h"
#include "game/race/data/gaFrontendSettings.h"
#include "game/race/data/gaProgress.h"
#include "game/race/data/gaRaceData.h"
#include "game/race/modes/gaOpponentRows.h"
#include "game/race/modes/gaTrophyScreen.h"
#include "game/race/player/gaEventResult.h"

#include <array>

namespace
{
constexpr const char* kCupSelectKey = "Frontend/CupSelect/VandorCup";
constexpr const char* kVandorCupChosenCarPrefix = "VandorCup/";

constexpr std::int32_t kVandorCupClasses = 3;
constexpr std::int32_t kT1 = 0;
constexpr std::int32_t kNoPlace = -1;

// The first race number of cups 0 to 4 and of the invitation.
constexpr std::array<std::int32_t, gaVandorCup::kCups + 1> kFirstRace{10, 13, 16, 19, 22, 36};

// Difficulty draws: a whole number from 1 to 9, plus in a cup one below the
// number of cups won.
constexpr std::int32_t kVandorCupDrawLow = 1;
constexpr std::int32_t kVandorCupDrawHigh = 10; // exclusive
constexpr std::int32_t kT1Base = 1;
constexpr std::int32_t kOtherBase = 2;
constexpr std::int32_t kCupHarderFrom = 9;
// Tested after kCupHarderFrom, so this lower level covers draws 7 and 8 alone.
constexpr std::int32_t kCupEasierFrom = 7;
constexpr std::int32_t kInvitationEasyTo = 2;
constexpr std::int32_t kInvitationHardFrom = 9;
constexpr std::int32_t kInvitationEasy = 2;
constexpr std::int32_t kInvitationNormal = 3;
constexpr std::int32_t kInvitationHard = 4;

// The two numbers count different things: progress slot 1, for example, stands for car 10.
struct Unlock
{
    std::int32_t index; // gaProgress UnlockedCars
    std::int32_t car;
};
// The cup cars of each class for 2, 3 and 4 cups won.
constexpr std::int32_t kFewestCupsForACar = 2;
constexpr std::int32_t kCupsForModes = 5;
constexpr std::array<std::array<Unlock, 3>, kVandorCupClasses> kCupCars{{
    {{{0, 2}, {1, 10}, {2, 11}}},
    {{{3, 15}, {4, 14}, {5, 17}}},
    {{{6, 4}, {7, 20}, {8, 21}}},
}};
constexpr Unlock kInvitationCar{13, 24};

struct Mode
{
    std::int32_t index; // gaProgress OpenedModes
    std::int32_t mode;  // shown by the trophy screen
};
// The two modes each class opens with all five cups won.
constexpr std::array<std::array<Mode, 2>, kVandorCupClasses> kModes{{
    {{{0, 6}, {2, 8}}},
    {{{1, 7}, {3, 9}}},
    {{{5, 11}, {4, 10}}},
}};

constexpr std::int32_t kFirstCupTrophy = 3; // + 3 cup + class
constexpr std::int32_t kInvitationTrophy = 19;

constexpr std::int32_t kVandorCupFirstPlace = 1;
constexpr std::int32_t kVandorCupLastRecordedPlace = 3;

bool validCup(std::int32_t cup) { return cup >= 0 && cup <= gaVandorCup::kInvitation; }
bool vandorCupValidClass(std::int32_t carClass) { return carClass >= 0 && carClass < kVandorCupClasses; }
bool vandorCupOnPodium(std::int32_t position) { return position >= kVandorCupFirstPlace && position <= kVandorCupLastRecordedPlace; }

std::int32_t firstRace(std::int32_t cup) { return kFirstRace[static_cast<std::size_t>(cup)]; }

gaOpponentRows::Event eventOf(std::int32_t cup)
{
    return cup == gaVandorCup::kInvitation ? gaOpponentRows::Event::kInvitation : gaOpponentRows::Event::kCup;
}
} // namespace

gaVandorCup& gaVandorCup::instance()
{
    static gaVandorCup* cup = new gaVandorCup;
    return *cup;
}

gaVandorCup::gaVandorCup() : gaEventMode(gaOpponentRows::Event::kCup, kVandorCupChosenCarPrefix) {}

void gaVandorCup::fillOpponents(std::int32_t first, std::int32_t count, std::int32_t carClass)
{
    gaOpponentRows::fill(eventOf(gaFrontendSettings::instance().getCupMode()), first, count, carClass);
}

void gaVandorCup::start()
{
    const std::int32_t carClass = gaCompetitorTable::instance().getVehicleClass();
    const std::int32_t cup = enBroker::instance().getInt(enName(kCupSelectKey));
    gaFrontendSettings::instance().setCupMode(cup);
    fillAfterPlayers(eventOf(cup), carClass);
    // firstRace indexes an array without a check of its own, so a cup outside 0 to 5 must not
    // reach it.
    if (validCup(cup))
        gaRaceData::instance().setRaceId(firstRace(cup));
    drawDifficulty(cup, carClass);
}

std::int32_t gaVandorCup::raceInCup()
{
    const std::int32_t cup = gaFrontendSettings::instance().getCupMode();
    if (!validCup(cup))
        return kNoPlace;
    // Wide: the race number comes from the broker.
    const std::int64_t place = std::int64_t{gaRaceData::instance().getRaceId()} - firstRace(cup);
    // The first race number is positive, so the difference can only leave the 32-bit range at the
    // low end. Race 24 in cup 4 gives 24 - 22 = 2; a race number from outside the cup gives a
    // value outside 0 to 2.
    return place < INT32_MIN ? kNoPlace : static_cast<std::int32_t>(place);
}

void gaVandorCup::drawDifficulty(std::int32_t cup, std::int32_t carClass)
{
    enRandom& random = enRandom::instance();
    std::int32_t difficulty = 0;
    if (cup == kInvitation)
    {
        const std::int32_t draw = random.getIntRange(kVandorCupDrawLow, kVandorCupDrawHigh);
        // Draws 1 and 2 give level 2, draws 3 to 8 level 3, and draw 9 level 4.
        difficulty = draw <= kInvitationEasyTo    ? kInvitationEasy
                     : draw >= kInvitationHardFrom ? kInvitationHard
                                                   : kInvitationNormal;
    }
    else
    {
        const std::int32_t base = carClass == kT1 ? kT1Base : kOtherBase;
        // Two draws in this order: the sum's operands would be unsequenced.
        const std::int32_t first = random.getIntRange(kVandorCupDrawLow, kVandorCupDrawHigh);
        // The upper bound is exclusive: with three cups won the bonus is 0 to 2, so more wins make
        // the harder level likelier.
        const std::int32_t bonus = random.getIntRange(0, countCupsWon());
        const std::int32_t draw = first + bonus;
        // The higher limit is tested first, since a draw of 9 passes both. In T1 (base 1) a 6 with
        // bonus 2 makes 8 and gives level 0, while an 8 with bonus 1 makes 9 and gives level 2.
        difficulty = draw >= kCupHarderFrom ? base + 1 : draw >= kCupEasierFrom ? base - 1 : base;
    }
    gaRaceData::instance().setDifficultyLevel(difficulty);
}

std::int32_t gaVandorCup::finishRace()
{
    const std::int32_t cup = gaFrontendSettings::instance().getCupMode();
    if (!validCup(cup))
        return kCupSelectScreen;
    const std::int32_t carClass = gaCompetitorTable::instance().getVehicleClass();
    gaRaceData& race = gaRaceData::instance();
    const std::int32_t raceId = race.getRaceId();
    const std::int64_t inCup = std::int64_t{raceId} - firstRace(cup);
    // For cup 0 this is 10 + 3 - 1 = 12, so races 10 and 11 lead to another race and 12 ends the
    // cup.
    const std::int32_t last = firstRace(cup) + kRacesPerCup - 1;

    // A race number outside the cup has no WinStatus or best time of it.
    if (inCup >= 0 && inCup < kRacesPerCup)
    {
        const std::int32_t position = gaEventResult::bestRacePosition();
        if (vandorCupOnPodium(position))
            gaProgress::instance().setWinStatus(
                gaProgress::cupRaceIndex(carClass, cup, static_cast<std::int32_t>(inCup)), position);
        gaEventResult::keepBestRaceTimes(raceId);
    }
    // Saved before the branch, so the race just recorded is kept whether the cup goes on or ends.
    gaEventResult::saveProgress();

    if (raceId < last)
    {
        drawDifficulty(cup, carClass);
        race.setRaceId(raceId + 1);
        return gaFrontendSettings::instance().getSplitScreen() ? kRaceDetails2Screen : kRaceDetailsScreen;
    }

    // Has to precede award, which sets a car or mode only when it is new and otherwise relies on
    // these being kNone.
    gaTrophyScreen::clearUnlocks();
    const bool won = award(cup, carClass);
    // The save above came before award, so the final place and the unlocks need this second one.
    gaEventResult::saveProgress();
    const bool invitation = cup == kInvitation;
    const std::int32_t back = invitation ? kGameSelectScreen : kCupSelectScreen;
    if (!won)
        return back;
    // Cup 2 in class 1 gives 3 + 6 + 1 = 10; the highest, cup 4 in class 2, gives 17.
    gaTrophyScreen::setTrophyWon(invitation ? kInvitationTrophy : kFirstCupTrophy + 3 * cup + carClass);
    gaTrophyScreen::setReturnScreen(back);
    return kTrophyScreen;
}

bool gaVandorCup::award(std::int32_t cup, std::int32_t carClass)
{
    // A cup of a class outside 0 to 2 has no WinStatus, and so no trophy.
    if (cup != kInvitation && !vandorCupValidClass(carClass))
        return false;
    gaProgress& progress = gaProgress::instance();
    const std::int32_t position = gaEventResult::bestTotalPosition();
    if (!vandorCupOnPodium(position))
        return false;
    // Race index -1 selects the status of the cup as a whole. It is stored before countCupsWon
    // below, so that the cup just won is counted.
    progress.setWinStatus(gaProgress::cupRaceIndex(carClass, cup, -1), position);
    if (position != kVandorCupFirstPlace)
        return false;

    if (cup == kInvitation)
    {
        // Read before the flag is set; the other way round the car would look unlocked already and
        // not be announced.
        if (!progress.getUnlockedCars(kInvitationCar.index))
            gaTrophyScreen::setCarUnlocked(kInvitationCar.car);
        progress.setUnlockedCars(kInvitationCar.index, true);
        return true;
    }
    const std::int32_t cupsWon = countCupsWon();
    // Five cups open the modes, two to four unlock a car, and a first cup brings the trophy alone.
    if (cupsWon >= kCupsForModes)
        openModes(carClass);
    else if (cupsWon >= kFewestCupsForACar)
        unlockCupCar(carClass, cupsWon);
    return true;
}

void gaVandorCup::unlockCupCar(std::int32_t carClass, std::int32_t cupsWon)
{
    // Needs a class from 0 to 2 and 2 to 4 cups won, which award has checked. Class 1 with three
    // cups reads entry [1][1]: progress slot 4, car 14.
    const Unlock& unlock =
        kCupCars[static_cast<std::size_t>(carClass)][static_cast<std::size_t>(cupsWon - kFewestCupsForACar)];
    gaProgress& progress = gaProgress::instance();
    if (!progress.getUnlockedCars(unlock.index))
        gaTrophyScreen::setCarUnlocked(unlock.car);
    progress.setUnlockedCars(unlock.index, true);
}

// Announces just the modes that were still closed, then opens both. For class 2 these are progress
// slots 5 and 4, shown as modes 11 and 10. The class must be 0 to 2, since it indexes the table.
void gaVandorCup::openModes(std::int32_t carClass)
{
    const std::array<Mode, 2>& modes = kModes[static_cast<std::size_t>(carClass)];
    gaProgress& progress = gaProgress::instance();
    if (!progress.getOpenedModes(modes[0].index))
        gaTrophyScreen::setModeOpened(modes[0].mode);
    if (!progress.getOpenedModes(modes[1].index))
        gaTrophyScreen::setModeOpened2(modes[1].mode);
    progress.setOpenedModes(modes[0].index, true);
    progress.setOpenedModes(modes[1].index, true);
}

std::int32_t gaVandorCup::countCupsWon()
{
    const std::int32_t carClass = gaCompetitorTable::instance().getVehicleClass();
    std::int32_t won = 0;
    for (std::int32_t cup = 0; cup < kCups; ++cup)
    {
        // A stored second or third place doesn't count as won.
        if (gaProgress::instance().getWinStatus(gaProgress::cupRaceIndex(carClass, cup, -1)) == kVandorCupFirstPlace)
            ++won;
    }
    return won;
}
