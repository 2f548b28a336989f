#pragma once
// Writes a whole default vehicle description under "Vehicles/" + name
// whenever a hatched entity carries it; its parameter "CarModelDataFile"
// names the set.

#include "physics/vehicledata/gaDefaultSetRegistration.h"

class gaDefaultParamBrokerRegistration : public gaDefaultSetRegistration
{
public:
    static constexpr const char* kClassName = "gaDefaultParamBrokerRegistration";

    gaDefaultParamBrokerRegistration();

    std::unique_ptr<enAI> create() const override;

private:
    void writeSet(const char* name) const override;
};
