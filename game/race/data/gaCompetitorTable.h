#pragma once

#include "game/race/data/gaBrokerKey.h"

#include <cstdint>

// The competitors of the current event (cup, championship or single race)
// in the broker branch "RaceData": per competitor "RaceData/Competitor" +
// number + field (competitor 3's race time is "RaceData/Competitor3/RaceTime"),
// and the event's vehicle class. The game modes fill it from race results and
// keep totals in it across an event; the frontend root and the result and
// standing screens read it. It keeps no values: each operation builds one key,
// interns it and makes one typed broker call; a field never written reads 0,
// 0.0 or the name "Null". The numbers are car slots from 0 and are not
// range-tested. The entries carry no save flag and are overwritten by the
// next event.
//
// Made on first use, never destroyed. Main thread only: keys are built in
// one shared scratch key, and names are read into one shared buffer.
class gaCompetitorTable
{
public:
    static gaCompetitorTable& instance();

    // String "/Name". The getter's text lies in the broker's one shared text
    // buffer, valid until the next such read: copy it to keep it.
    void setCompetitorName(std::int32_t competitor, const char* name);
    const char* getCompetitorName(std::int32_t competitor);
    void setCompetitorCarId(std::int32_t competitor, std::int32_t car); // Int "/CarID"
    std::int32_t getCompetitorCarId(std::int32_t competitor);
    void setCompetitorCarClass(std::int32_t competitor, std::int32_t carClass); // Int "/CarClass"
    std::int32_t getCompetitorCarClass(std::int32_t competitor);
    void setCompetitorDriverId(std::int32_t competitor, std::int32_t driver); // Int "/DriverID"
    std::int32_t getCompetitorDriverId(std::int32_t competitor);
    void setCompetitorRaceTime(std::int32_t competitor, float seconds); // Float "/RaceTime"
    float getCompetitorRaceTime(std::int32_t competitor);
    void setCompetitorTotalTime(std::int32_t competitor, float seconds); // Float "/TotalTime"
    float getCompetitorTotalTime(std::int32_t competitor);
    void setCompetitorRacePosition(std::int32_t competitor, std::int32_t position); // Int "/RacePosition"
    std::int32_t getCompetitorRacePosition(std::int32_t competitor);
    void setCompetitorTotalPosition(std::int32_t competitor, std::int32_t position); // Int "/TotalPosition"
    std::int32_t getCompetitorTotalPosition(std::int32_t competitor);
    void setCompetitorRacePoints(std::int32_t competitor, std::int32_t points); // Int "/RacePoints"
    std::int32_t getCompetitorRacePoints(std::int32_t competitor);
    void setCompetitorTotalPoints(std::int32_t competitor, std::int32_t points); // Int "/TotalPoints"
    std::int32_t getCompetitorTotalPoints(std::int32_t competitor);

    // Int "RaceData/VehicleClass": the class of the championship or cup, 0 to 2.
    void setVehicleClass(std::int32_t carClass);
    std::int32_t getVehicleClass();

private:
    gaCompetitorTable() = default;

    // "RaceData/Competitor" + competitor + field.
    enName makeKey(std::int32_t competitor, const char* field);

    gaBrokerKey m_key;
};
