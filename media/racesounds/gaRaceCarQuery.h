#pragma once
// Where the car sounds ask the race about a car: which car it is and who
// drives it. This base is the absent race: car id 0 and player type 0
// (said once in the log). The race installs its own; tests install doubles.
// Main thread only.
#include "framework/app/wsAbsentNotice.h"
#include <cstdint>

class gaRaceCarQuery
{
public:
    // The installed race, or the absent one.
    static gaRaceCarQuery& instance();
    // Null puts the absent race back; the installer keeps ownership.
    static void install(gaRaceCarQuery* query);

    virtual ~gaRaceCarQuery() = default;

    virtual std::int32_t getCarId(std::int32_t carIndex);
    // 1 for a local player's car.
    virtual std::int32_t getCarPlayerType(std::int32_t carIndex);

private:
    wsAbsentNotice m_absent;
};
