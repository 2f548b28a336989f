/*
 * Gives the championship and cup modes one way to reach their result rows and remembered cars. The
 * constructor fixes which event's rows are used and clears them, and later calls pass that event
 * on to gaOpponentRows. Players' rows come first, and fillAfterPlayers adds opponents behind them.
 */
#include "game/race/modes/gaEventMode.h"

#include "game/race/data/gaFrontendSettings.h"

namespace
{
// One player: three opponents from row 1; two players: two from row 2.
constexpr std::int32_t kOnePlayerFirstOpponent = 1;
constexpr std::int32_t kOnePlayerOpponents = 3;
constexpr std::int32_t kTwoPlayersFirstOpponent = 2;
constexpr std::int32_t kTwoPlayersOpponents = 2;
} // namespace

gaEventMode::gaEventMode(gaOpponentRows::Event rows, const char* chosenCarPrefix)
    : m_rows(rows), m_chosenCars(chosenCarPrefix)
{
    clearCompetitors();
}

void gaEventMode::clearCompetitors()
{
    for (std::int32_t row = 0; row < gaOpponentRows::kRows; ++row)
        gaOpponentRows::clearRow(m_rows, row);
}

void gaEventMode::setCompetitor(std::int32_t row, std::int32_t car, std::int32_t driver, const char* name)
{
    gaOpponentRows::setRow(m_rows, row, car, driver, name);
}

void gaEventMode::storePlayerCar(std::int32_t player, std::int32_t car) { m_chosenCars.store(player, car); }

std::int32_t gaEventMode::playerCar(std::int32_t player, std::int32_t carClass)
{
    return m_chosenCars.read(player, carClass);
}

// Both cases end at row 3, making four cars: rows 1 to 3 for one player, rows 2 and 3 for two. The
// split-screen setting must therefore be final before this is called.
void gaEventMode::fillAfterPlayers(gaOpponentRows::Event event, std::int32_t carClass)
{
    if (gaFrontendSettings::instance().getSplitScreen())
        gaOpponentRows::fill(event, kTwoPlayersFirstOpponent, kTwoPlayersOpponents, carClass);
    else
        gaOpponentRows::fill(event, kOnePlayerFirstOpponent, kOnePlayerOpponents, carClass);
}
