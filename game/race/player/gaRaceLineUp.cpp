/*
 * Builds a deck of car numbers and deals it into the race's car slots. The builders differ in
 * which cars they add; fillSlots then draws and writes each car's number and class to gaRaceData.
 * A deck is not shuffled until its first draw, so making one uses no random number.
 * recordQuickRaceResult stands apart and hands the finished race to gaEventResult.
 */
#include "game/race/player/gaRaceLineUp.h"

#include "game/race/data/gaProgress.h"
#include "game/race/data/gaRaceData.h"
#include "game/race/player/gaEventResult.h"
#include "game/race/player/gaPlayerState.h"

#include <algorithm>
#include <array>

namespace
{
constexpr std::array<std::int32_t, 4> kT1Cars{0, 1, 2, 3};
constexpr std::array<std::int32_t, 4> kT3Cars{4, 5, 6, 7};
constexpr std::int32_t kT1Class = 0;
constexpr std::int32_t kT3Class = 2;
constexpr std::int32_t kT3ClassToo = 4; // draws the T3 deck as well

// The extra cars in the order they join a deck, each with the progress
// unlock that brings it.
struct ExtraCar
{
    std::int32_t car;
    std::int32_t unlock; // gaProgress::getUnlockedCars index
};
// The order matters: a shuffle starts from the order in which cards were added, so another order
// here gives other line-ups for the same seed.
constexpr std::array<ExtraCar, 4> kExtraCars{{
    {23, 12}, // "ChallengeCar"
    {24, 13}, // "Invitation"
    {25, 14}, // "Bonus1"
    {22, 11}, // "T3KorlanCar"
}};

void addOthers(gaDrawDeck& deck, const std::array<std::int32_t, 4>& cars, std::int32_t playerCar,
               std::int32_t secondPlayerCar)
{
    for (const std::int32_t car : cars)
    {
        // A player number of -1 equals no card and removes nothing. With cars 4 and 6 taken, the
        // T3 deck keeps 5 and 7.
        if (car != playerCar && car != secondPlayerCar)
            deck.add(car);
    }
}

void addUnlockedExtras(gaDrawDeck& deck)
{
    for (const ExtraCar& extra : kExtraCars)
    {
        if (gaProgress::instance().getUnlockedCars(extra.unlock))
            deck.add(extra.car);
    }
}

// Draws a card for each slot in [first, first + count), clipped to the race's
// slots; a deck that runs dry leaves the remaining slots as they were.
void fillSlots(gaDrawDeck& deck, std::int64_t first, std::int64_t count)
{
    // Worked out in 64 bits so that a large first and count cannot overflow. First 6 with count 5
    // fills slots 6 and 7; first -1 with count 3 fills 0 and 1.
    const std::int64_t begin = std::max<std::int64_t>(first, 0);
    const std::int64_t end = std::min<std::int64_t>(first + std::max<std::int64_t>(count, 0), gaRaceLineUp::kMaxCars);
    gaRaceData& race = gaRaceData::instance();
    for (std::int64_t slot = begin; slot < end; ++slot)
    {
        // Drawn cards return to the deck, so only one that was empty from the start gives nothing.
        // Three cars for five slots come once each, then the reshuffled deck gives the last two.
        const std::optional<gaDrawDeck::Draw> drawn = deck.draw();
        if (!drawn)
            return;
        const auto at = static_cast<std::int32_t>(slot);
        race.setCarId(at, drawn->card);
        // The class comes from the roster, so a line-up asked for with class 4 still writes class
        // 2.
        race.setCarClass(at, gaPlayerState::instance().getCarClass(drawn->card));
    }
}

} // namespace

gaRaceLineUp& gaRaceLineUp::instance()
{
    static gaRaceLineUp* lineUp = new gaRaceLineUp;
    return *lineUp;
}

gaDrawDeck gaRaceLineUp::opponentDeck(std::int32_t carClass, std::int32_t playerCar, std::int32_t secondPlayerCar)
{
    gaDrawDeck deck;
    if (carClass == kT1Class)
    {
        addOthers(deck, kT1Cars, playerCar, secondPlayerCar);
    }
    else if (carClass == kT3Class || carClass == kT3ClassToo)
    {
        addOthers(deck, kT3Cars, playerCar, secondPlayerCar);
        addUnlockedExtras(deck);
    }
    return deck;
}

gaDrawDeck gaRaceLineUp::invitationDeck(std::int32_t playerCar, std::int32_t secondPlayerCar)
{
    gaDrawDeck deck;
    addOthers(deck, kT3Cars, playerCar, secondPlayerCar);
    return deck;
}

void gaRaceLineUp::buildQuickRace(std::int32_t firstSlot, std::int32_t count, std::int32_t carClass,
                                  std::int32_t playerCar, std::int32_t secondPlayerCar)
{
    gaDrawDeck deck = opponentDeck(carClass, playerCar, secondPlayerCar);
    fillSlots(deck, firstSlot, count);
}

void gaRaceLineUp::buildForRace(bool)
{
    gaDrawDeck deck;
    // At least eight cars for at most eight slots, so no car comes twice.
    for (std::int32_t car = 0; car < gaPlayerState::kRosterCars; ++car)
        deck.add(car);
    addUnlockedExtras(deck);
    fillSlots(deck, 0, gaRaceData::instance().getNumCars());
}

void gaRaceLineUp::recordQuickRaceResult()
{
    // The race number serves as the best-time index; when no time was stored, no save is
    // requested.
    if (gaEventResult::keepBestRaceTimes(gaRaceData::instance().getRaceId()))
        gaEventResult::saveProgress();
}
