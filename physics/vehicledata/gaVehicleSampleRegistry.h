#pragma once
// The physics manager's sample records, one per vehicle, in the order the
// vehicles were first sampled. A record is made the first time its vehicle
// is sampled and dropped, before its vehicle is deleted, once the vehicle's
// entity can no longer be found.

#include "physics/vehicledata/gaVehicleSampleRecord.h"

#include <memory>
#include <vector>

class gaVehicleSampleRegistry
{
public:
    // The vehicle's record (vehicles compared by identity), or null.
    gaVehicleSampleRecord* find(const gaVehicle& vehicle) const;
    void beginStep();
    // Each finds or makes the vehicle's record, then samples it.
    void sampleFirst(gaVehicle& vehicle);
    void sampleSecond(gaVehicle& vehicle);
    void sampleThird(gaVehicle& vehicle);
    // Drops every record whose vehicle's entity is neither linked nor found
    // again by name; a vehicle found again gets its link back.
    void removeVanished();

    const std::vector<std::unique_ptr<gaVehicleSampleRecord>>& records() const { return m_records; }

private:
    gaVehicleSampleRecord& recordOf(gaVehicle& vehicle);

    std::vector<std::unique_ptr<gaVehicleSampleRecord>> m_records;
};
