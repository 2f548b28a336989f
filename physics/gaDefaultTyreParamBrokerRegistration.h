#pragma once
// A behaviour that puts a complete default set into the broker whenever a
// hatched entity carries it: its one parameter, "TyreType", names the set.

#include "framework/enAI.h"

class gaDefaultTyreParamBrokerRegistration : public enAI
{
public:
    static constexpr const char* kClassName = "gaDefaultTyreParamBrokerRegistration";

    gaDefaultTyreParamBrokerRegistration();

    std::unique_ptr<enAI> create() const override;
    // "TyreType" = "Default".
    std::unique_ptr<enXmlElement> writeParams() const override;
    // Writes the set; a missing name writes it under "Null".
    void readParams(enEntity* entity, const enXmlElement& params) override;
};
