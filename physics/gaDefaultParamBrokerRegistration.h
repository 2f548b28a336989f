#pragma once
// A behaviour that puts a complete default set into the broker whenever a
// hatched entity carries it: its one parameter, "CarModelDataFile", names the set.

#include "framework/enAI.h"

class gaDefaultParamBrokerRegistration : public enAI
{
public:
    static constexpr const char* kClassName = "gaDefaultParamBrokerRegistration";

    gaDefaultParamBrokerRegistration();

    std::unique_ptr<enAI> create() const override;
    // "CarModelDataFile" = "Default".
    std::unique_ptr<enXmlElement> writeParams() const override;
    // Writes the set; a missing name writes it under "Null".
    void readParams(enEntity* entity, const enXmlElement& params) override;
};
