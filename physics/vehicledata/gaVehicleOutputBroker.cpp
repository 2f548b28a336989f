#include "physics/vehicledata/gaVehicleOutputBroker.h"

#include "core/broker/enBroker.h"
#include "physics/vehicle/gaCar.h"
#include "physics/vehicledata/gaVehicleOutputData.h"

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
    return dynamic_cast<gaVehicleOutputData*>(
        enBroker::instance().getXmlData(carEntity, gaVehicleOutputData::kClassName));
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
