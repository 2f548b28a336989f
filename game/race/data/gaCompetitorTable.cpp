/*
 * Turns each competitor field into one typed read or write on the broker, which holds all the
 * values. A numbered field's key is put together in the shared m_key from prefix, number and
 * field; all but the name getter intern it before the call. Setter and getter of a field must use
 * the same suffix and the same broker type, or they no longer meet at one entry. Nothing is
 * checked, added up or linked here: race and total values are separate entries that callers keep
 * in step.
 */
#include "game/race/data/gaCompetitorTable.h"

#include "core/broker/enBroker.h"

namespace
{
constexpr const char* kCompetitorPrefix = "RaceData/Competitor";

enBroker& broker() { return enBroker::instance(); }
} // namespace

gaCompetitorTable& gaCompetitorTable::instance()
{
    // Nothing deletes the object, so code that runs while the program's statics are destroyed can
    // still call it.
    static gaCompetitorTable* table = new gaCompetitorTable;
    return *table;
}

enName gaCompetitorTable::makeKey(std::int32_t competitor, const char* field)
{
    // The field must bring its own leading slash. The number goes in as it is: -1 with "/CarID"
    // gives "RaceData/Competitor-1/CarID".
    return m_key.make(kCompetitorPrefix, competitor, field);
}

void gaCompetitorTable::setCompetitorName(std::int32_t competitor, const char* name)
{
    broker().setString(makeKey(competitor, "/Name"), enName(name));
}

const char* gaCompetitorTable::getCompetitorName(std::int32_t competitor)
{
    // Points into m_key's buffer, so no other key may be built before the broker has read it.
    const char* key = m_key.build(kCompetitorPrefix, competitor, "/Name");
    const char* name = broker().getStringText(key).getText();
    // A null text becomes an empty string, so callers need no null test.
    return name != nullptr ? name : "";
}

void gaCompetitorTable::setCompetitorCarId(std::int32_t competitor, std::int32_t car)
{
    broker().setInt(makeKey(competitor, "/CarID"), car);
}
std::int32_t gaCompetitorTable::getCompetitorCarId(std::int32_t competitor)
{
    return broker().getInt(makeKey(competitor, "/CarID"));
}
void gaCompetitorTable::setCompetitorCarClass(std::int32_t competitor, std::int32_t carClass)
{
    broker().setInt(makeKey(competitor, "/CarClass"), carClass);
}
std::int32_t gaCompetitorTable::getCompetitorCarClass(std::int32_t competitor)
{
    return broker().getInt(makeKey(competitor, "/CarClass"));
}
void gaCompetitorTable::setCompetitorDriverId(std::int32_t competitor, std::int32_t driver)
{
    broker().setInt(makeKey(competitor, "/DriverID"), driver);
}
std::int32_t gaCompetitorTable::getCompetitorDriverId(std::int32_t competitor)
{
    return broker().getInt(makeKey(competitor, "/DriverID"));
}
void gaCompetitorTable::setCompetitorRaceTime(std::int32_t competitor, float seconds)
{
    broker().setFloat(makeKey(competitor, "/RaceTime"), seconds);
}
float gaCompetitorTable::getCompetitorRaceTime(std::int32_t competitor)
{
    return broker().getFloat(makeKey(competitor, "/RaceTime"));
}
void gaCompetitorTable::setCompetitorTotalTime(std::int32_t competitor, float seconds)
{
    // Overwrites the stored total; adding a race's time to it is up to the caller, as it is with
    // the total points.
    broker().setFloat(makeKey(competitor, "/TotalTime"), seconds);
}
float gaCompetitorTable::getCompetitorTotalTime(std::int32_t competitor)
{
    return broker().getFloat(makeKey(competitor, "/TotalTime"));
}
void gaCompetitorTable::setCompetitorRacePosition(std::int32_t competitor, std::int32_t position)
{
    broker().setInt(makeKey(competitor, "/RacePosition"), position);
}
std::int32_t gaCompetitorTable::getCompetitorRacePosition(std::int32_t competitor)
{
    return broker().getInt(makeKey(competitor, "/RacePosition"));
}
void gaCompetitorTable::setCompetitorTotalPosition(std::int32_t competitor, std::int32_t position)
{
    broker().setInt(makeKey(competitor, "/TotalPosition"), position);
}
std::int32_t gaCompetitorTable::getCompetitorTotalPosition(std::int32_t competitor)
{
    return broker().getInt(makeKey(competitor, "/TotalPosition"));
}
void gaCompetitorTable::setCompetitorRacePoints(std::int32_t competitor, std::int32_t points)
{
    broker().setInt(makeKey(competitor, "/RacePoints"), points);
}
std::int32_t gaCompetitorTable::getCompetitorRacePoints(std::int32_t competitor)
{
    return broker().getInt(makeKey(competitor, "/RacePoints"));
}
void gaCompetitorTable::setCompetitorTotalPoints(std::int32_t competitor, std::int32_t points)
{
    broker().setInt(makeKey(competitor, "/TotalPoints"), points);
}
std::int32_t gaCompetitorTable::getCompetitorTotalPoints(std::int32_t competitor)
{
    return broker().getInt(makeKey(competitor, "/TotalPoints"));
}

void gaCompetitorTable::setVehicleClass(std::int32_t carClass)
{
    // One value for the whole event, so the key is fixed and m_key is not used.
    broker().setInt(enName("RaceData/VehicleClass"), carClass);
}
std::int32_t gaCompetitorTable::getVehicleClass() { return broker().getInt(enName("RaceData/VehicleClass")); }
