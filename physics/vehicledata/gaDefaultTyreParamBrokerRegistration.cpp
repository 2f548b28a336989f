/*
 * Supplies the tyre set's parameter key and write step to the base class; the name picks only the
 * broker branch, since the values written are the same for each name.
 */
#include "physics/vehicledata/gaDefaultTyreParamBrokerRegistration.h"

#include "physics/vehicledata/gaTyreParamBroker.h"

gaDefaultTyreParamBrokerRegistration::gaDefaultTyreParamBrokerRegistration()
    : gaDefaultSetRegistration(kClassName, "TyreType")
{
}

std::unique_ptr<enAI> gaDefaultTyreParamBrokerRegistration::create() const
{
    return std::make_unique<gaDefaultTyreParamBrokerRegistration>();
}

void gaDefaultTyreParamBrokerRegistration::writeSet(const char* name) const
{
    gaTyreParamBroker().write(name, gaTyreParams::makeDefault());
}
