#include "physics/vehicledata/gaVehicleOutputBroker.h"

#include "core/broker/enBroker.h"
#include "physics/vehicle/gaCar.h"
#include "physics/vehicledata/gaVehicleOutputData.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <typeinfo>

namespace
{
constexpr std::int32_t kGlobalLevel = 0;
constexpr std::size_t kFoundSlots = 16; // a power of two, above the cars of a race

// The last answers of find, by the name's id: an answer stands while no
// entry's parameter set was freed, replaced or moved and no entry changed
// type, the only ways its record, or its being one, can change.
struct FoundRecord
{
    std::int32_t id = -1;
    std::uint64_t generation = 0;
    gaVehicleOutputData* record = nullptr;
};
std::array<FoundRecord, kFoundSlots> g_found;

gaVehicleOutputData* lookUp(enName carEntity)
{
    // The record class is final and always carries its own class name, so
    // its exact type stands for both the class-name and the cast test.
    enParams* params = enBroker::instance().getXmlData(carEntity);
    if (params == nullptr || typeid(*params) != typeid(gaVehicleOutputData))
        return nullptr;
    return static_cast<gaVehicleOutputData*>(params);
}
} // namespace

void gaVehicleOutputBroker::publish(gaCar& car) const
{
    if (car.findEntity() == nullptr)
        return;
    enBroker& broker = enBroker::instance();
    broker.setXmlData(car.entityName, std::make_unique<gaVehicleOutputData>());
    broker.setLevel(car.entityName, kGlobalLevel);
}

gaVehicleOutputData* gaVehicleOutputBroker::find(enName carEntity)
{
    // Read by a dozen behaviours per car every step.
    const std::int32_t id = carEntity.getId();
    FoundRecord& slot = g_found[static_cast<std::size_t>(id) & (kFoundSlots - 1)];
    const std::uint64_t generation = enXmlData::ownedGeneration();
    if (slot.id == id && slot.generation == generation)
        return slot.record;
    slot.record = lookUp(carEntity);
    slot.id = id;
    slot.generation = enXmlData::ownedGeneration();
    return slot.record;
}

gaVehicleOutputData* gaVehicleOutputBroker::recordOf(gaCar& car)
{
    return car.findEntity() != nullptr ? find(car.entityName) : nullptr;
}

void gaVehicleOutputBroker::reset(gaCar& car, gaVehicleSampleRegistry& samples) const
{
    if (gaVehicleOutputData* record = recordOf(car))
        record->reset(car, samples);
}

void gaVehicleOutputBroker::write(gaCar& car, gaVehicleSampleRegistry& samples) const
{
    if (gaVehicleOutputData* record = recordOf(car))
        record->write(car, samples);
}

void gaVehicleOutputBroker::writeContact(gaCar& car) const
{
    if (gaVehicleOutputData* record = recordOf(car))
        record->writeContact(car);
}
