/*
 * Keeps the sample records in a plain list that is searched from the front, with the three
 * sampling calls going through recordOf so that a missing record is made on the way.
 */
#include "physics/vehicledata/gaVehicleSampleRegistry.h"

#include "physics/vehicle/gaVehicle.h"

#include <algorithm>

gaVehicleSampleRecord* gaVehicleSampleRegistry::find(const gaVehicle& vehicle) const
{
    for (const std::unique_ptr<gaVehicleSampleRecord>& record : m_records)
    {
        if (&record->vehicle() == &vehicle)
            return record.get();
    }
    return nullptr;
}

void gaVehicleSampleRegistry::beginStep()
{
    for (const std::unique_ptr<gaVehicleSampleRecord>& record : m_records)
        record->beginStep();
}

gaVehicleSampleRecord& gaVehicleSampleRegistry::recordOf(gaVehicle& vehicle)
{
    if (gaVehicleSampleRecord* found = find(vehicle))
        return *found;
    m_records.push_back(std::make_unique<gaVehicleSampleRecord>(vehicle));
    // The reference outlasts later additions: a growing vector moves the unique_ptrs, not the
    // records they own.
    return *m_records.back();
}

void gaVehicleSampleRegistry::sampleFirst(gaVehicle& vehicle)
{
    recordOf(vehicle).sampleFirst();
}

void gaVehicleSampleRegistry::sampleSecond(gaVehicle& vehicle)
{
    recordOf(vehicle).sampleSecond();
}

void gaVehicleSampleRegistry::sampleThird(gaVehicle& vehicle)
{
    recordOf(vehicle).sampleThird();
}

void gaVehicleSampleRegistry::removeVanished()
{
    // The test calls into each vehicle through the record's raw pointer, so it must run while
    // those vehicles still exist.
    std::erase_if(m_records, [](const std::unique_ptr<gaVehicleSampleRecord>& record) {
        return record->vehicle().findEntity() == nullptr;
    });
}
