#pragma once

#include <cstdint>

// One car's line on a results page. A time of kNotFinished marks a car that
// did not finish, so that it ranks after every finisher.
struct gaRaceResultRow
{
    static constexpr float kNotFinished = 999999.875f;

    std::int32_t slot = 0;     // car index in the race, also the competitor slot
    std::int32_t driverId = 0; // 30 player 1, 31 player 2, 40 to 47 network cars 0 to 7
    std::int32_t carId = 0;
    float time = 0.0f; // seconds
    std::int32_t points = 0;
    std::int32_t racePosition = 0; // 0-based rank on the pages that rank by race
    std::int32_t totalPosition = 0; // 0-based rank on the pages that rank by total
};
