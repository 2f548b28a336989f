#pragma once

#include "media/racesounds/gaRaceCarQuery.h"

// What the car sounds ask the race about a car, answered from the race data:
// its car id and who drives it. The program installs one at start.
class gaRaceDataCarQuery : public gaRaceCarQuery
{
public:
    std::int32_t getCarId(std::int32_t carIndex) override;
    std::int32_t getCarPlayerType(std::int32_t carIndex) override;
};
