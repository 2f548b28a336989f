/*
 * Fills and empties the result table's competitor rows for an event. fill first builds a car deck
 * from the cars in the players' rows and a full driver deck, then gives each row inside the table
 * one draw of each through setRow, or clearRow once the cars run out. The row writers check the
 * row themselves, so callers may pass numbers outside the table. Nothing is kept between calls but
 * the table itself.
 */
#include "game/race/modes/gaOpponentRows.h"

#include "game/race/data/gaCompetitorTable.h"
#include "game/race/data/gaFrontendSettings.h"
#include "game/race/player/gaDrawDeck.h"
#include "game/race/player/gaPlayerState.h"
#include "game/race/player/gaRaceLineUp.h"
#include "game/race/text/gaLocal.h"

#include <algorithm>

namespace
{
constexpr std::int32_t kOpponentRowsDriverNamesText = 57;
constexpr std::int32_t kFirstPlayerRow = 0;
constexpr std::int32_t kSecondPlayerRow = 1;
constexpr std::int32_t kNoCar = -1;
constexpr const char* kEmptyName = "";

void zeroResults(gaCompetitorTable& table, std::int32_t row)
{
    table.setCompetitorRaceTime(row, 0.0f);
    table.setCompetitorTotalTime(row, 0.0f);
    table.setCompetitorRacePosition(row, 0);
    table.setCompetitorTotalPosition(row, 0);
    table.setCompetitorRacePoints(row, 0);
    table.setCompetitorTotalPoints(row, 0);
}

bool validRow(std::int32_t row) { return row >= 0 && row < gaOpponentRows::kRows; }

gaDrawDeck carDeck(gaOpponentRows::Event event, std::int32_t carClass)
{
    gaCompetitorTable& table = gaCompetitorTable::instance();
    const std::int32_t playerCar = table.getCompetitorCarId(kFirstPlayerRow);
    // Outside split screen row 1 belongs to an opponent, so its car must not be held back from the
    // deck.
    const std::int32_t secondPlayerCar =
        gaFrontendSettings::instance().getSplitScreen() ? table.getCompetitorCarId(kSecondPlayerRow) : kNoCar;
    if (event == gaOpponentRows::Event::kInvitation)
        return gaRaceLineUp::invitationDeck(playerCar, secondPlayerCar);
    return gaRaceLineUp::opponentDeck(carClass, playerCar, secondPlayerCar);
}
} // namespace

void gaOpponentRows::clearRow(Event event, std::int32_t row)
{
    if (!validRow(row))
        return;
    gaCompetitorTable& table = gaCompetitorTable::instance();
    table.setCompetitorName(row, kEmptyName);
    table.setCompetitorCarId(row, 0);
    if (event == Event::kChampionship)
    {
        table.setCompetitorCarClass(row, 0);
        table.setCompetitorDriverId(row, 0);
    }
    else
    {
        table.setCompetitorDriverId(row, row);
    }
    zeroResults(table, row);
}

void gaOpponentRows::setRow(Event event, std::int32_t row, std::int32_t car, std::int32_t driver, const char* name)
{
    if (!validRow(row))
        return;
    gaCompetitorTable& table = gaCompetitorTable::instance();
    table.setCompetitorName(row, name);
    table.setCompetitorCarId(row, car);
    if (event == Event::kChampionship)
        table.setCompetitorCarClass(row, gaPlayerState::instance().getCarClass(car));
    table.setCompetitorDriverId(row, driver);
    zeroResults(table, row);
}

void gaOpponentRows::fill(Event event, std::int32_t first, std::int32_t count, std::int32_t carClass)
{
    // Built before a row is written, because the deck reads the players' cars from rows 0 and 1,
    // which the loop may overwrite.
    gaDrawDeck cars = carDeck(event, carClass);
    gaDrawDeck drivers;
    for (std::int32_t driver = 0; driver < kDrivers; ++driver)
        drivers.add(driver);

    // Sums in 64 bits, so a huge first plus count can't overflow. First -3 with count 4 gives 0 to
    // 1, so row 0 alone; first 4 with count 10 gives rows 4 and 5.
    const std::int64_t begin = std::max<std::int64_t>(first, 0);
    const std::int64_t end = std::min<std::int64_t>(std::int64_t{first} + std::max<std::int32_t>(count, 0), kRows);
    for (std::int64_t at = begin; at < end; ++at)
    {
        const auto row = static_cast<std::int32_t>(at);
        const std::optional<gaDrawDeck::Draw> car = cars.draw();
        if (!car)
        {
            clearRow(event, row);
            continue;
        }
        // Drawn after the car, so a row without one uses up no driver. Six rows at most take from
        // thirty drivers, so the deck can't be empty here.
        const std::int32_t driver = drivers.draw()->card;
        setRow(event, row, car->card, driver, gaLocal::instance().textVariant(kOpponentRowsDriverNamesText, driver));
    }
}
