#pragma once

#include "game/race/modes/gaLastChosenCar.h"
#include "game/race/modes/gaOpponentRows.h"

#include <cstdint>

// What the championship and the cups share: the rows of the result table as
// their event keeps them (gaOpponentRows), the opponents drawn after the
// players (three from row 1, or two from row 2 in split screen), and each
// player's last car per class under the mode's own prefix. Making a mode
// clears the table. Main thread only.
class gaEventMode
{
public:
    // Rows 0 to 5 cleared as the event clears them.
    void clearCompetitors();
    // One row: name, car and driver, times, positions and points 0.
    void setCompetitor(std::int32_t row, std::int32_t car, std::int32_t driver, const char* name);

    // The prefix + "PlayerT<class + 1>Car<player>" (gaLastChosenCar).
    void storePlayerCar(std::int32_t player, std::int32_t car);
    std::int32_t playerCar(std::int32_t player, std::int32_t carClass);

protected:
    gaEventMode(gaOpponentRows::Event rows, const char* chosenCarPrefix);
    ~gaEventMode() = default;

    // The event's opponents after its players ("Frontend/SplitScreen").
    static void fillAfterPlayers(gaOpponentRows::Event event, std::int32_t carClass);

private:
    gaOpponentRows::Event m_rows;
    gaLastChosenCar m_chosenCars;
};
