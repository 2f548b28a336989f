#include "physics/vehicledata/gaVehicleOutputBroker.h"

#include "core/broker/enBroker.h"
#include "physics/vehicle/gaCar.h"
#include "physics/vehicledata/gaVehicleOutputData.h"

#include <typeinfo>

namespace
{
constexpr std::int32_t kGlobalLevel = 0;
}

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
    // Read by a dozen behaviours per car every step. The record class is
    // final and always carries its own class name, so its exact type stands
    // for both the class-name and the cast test.
    enParams* params = enBroker::instance().getXmlData(carEntity);
    if (params == nullptr || typeid(*params) != typeid(gaVehicleOutputData))
        return nullptr;
    return static_cast<gaVehicleOutputData*>(params);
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
