/*
 * Supplies the set name's parameter key and the write step to the base class, which calls writeSet
 * while reading parameters; the name becomes both the broker branch and the description's
 * modelFile.
 */
#include "physics/vehicledata/gaDefaultParamBrokerRegistration.h"

#include "physics/vehicledata/gaVehicleParamBroker.h"

gaDefaultParamBrokerRegistration::gaDefaultParamBrokerRegistration()
    : gaDefaultSetRegistration(kClassName, "CarModelDataFile")
{
}

std::unique_ptr<enAI> gaDefaultParamBrokerRegistration::create() const
{
    return std::make_unique<gaDefaultParamBrokerRegistration>();
}

void gaDefaultParamBrokerRegistration::writeSet(const char* name) const
{
    gaVehicleParamBroker().writeNamed(name, gaVehicleDescription::makeDefault(name));
}
