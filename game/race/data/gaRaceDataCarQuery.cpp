/*
 * Answers the car sounds' questions by passing the car index on unchanged to the shared
 * gaRaceData.
 */
#include "game/race/data/gaRaceDataCarQuery.h"

#include "game/race/data/gaRaceData.h"

std::int32_t gaRaceDataCarQuery::getCarId(std::int32_t carIndex)
{
    return gaRaceData::instance().getCarId(carIndex);
}

std::int32_t gaRaceDataCarQuery::getCarPlayerType(std::int32_t carIndex)
{
    return gaRaceData::instance().getCarPlayerType(carIndex);
}
