#pragma once

#include <cstdint>

// The rows of the result table (gaCompetitorTable, rows 0 to 5) as the
// championship and the cups fill them: rows 0 and 1 the players, the rest
// opponents drawn from shuffled decks of cars and drivers (0 to 29), so no
// car and no driver comes twice before its deck is used up. An opponent's
// name is its driver's, text 57 with the driver as variant.
//
// The two events keep their rows a little apart: a championship row holds
// its car's roster class and is cleared to driver 0; a cup row never writes
// the class and is cleared to driver = the row. A row with no car to draw
// (the T2 class, whose roster has no car) stays cleared and draws no driver.
// Rows outside 0 to 5 are never written. No state; main thread only.
class gaOpponentRows
{
public:
    static constexpr std::int32_t kRows = 6;
    static constexpr std::int32_t kDrivers = 30;

    enum class Event
    {
        kChampionship,
        kCup,
        kInvitation, // a cup whose cars are 4 to 7 whatever the class
    };

    // Name empty, car 0, driver as the event clears it, times, positions and
    // points 0; the class 0 in a championship.
    static void clearRow(Event event, std::int32_t row);
    // Name, car and driver, times, positions and points 0; in a
    // championship the class is the car's roster class.
    static void setRow(Event event, std::int32_t row, std::int32_t car, std::int32_t driver, const char* name);
    // Opponents into rows first to first + count - 1, by the class: the cars
    // of that class without the players' (row 0's car, and row 1's in split
    // screen), and for class 2 the unlocked extra cars.
    static void fill(Event event, std::int32_t first, std::int32_t count, std::int32_t carClass);
};
