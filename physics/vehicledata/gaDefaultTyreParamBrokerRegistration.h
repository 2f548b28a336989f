#pragma once
// Writes the default tyre set under "Vehicles/Tyres/" + name whenever a
// hatched entity carries it; its parameter "TyreType" names the set.

#include "physics/vehicledata/gaDefaultSetRegistration.h"

class gaDefaultTyreParamBrokerRegistration : public gaDefaultSetRegistration
{
public:
    static constexpr const char* kClassName = "gaDefaultTyreParamBrokerRegistration";

    gaDefaultTyreParamBrokerRegistration();

    std::unique_ptr<enAI> create() const override;

private:
    void writeSet(const char* name) const override;
};
