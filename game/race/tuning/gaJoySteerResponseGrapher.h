#pragma once
// Graphs the analog steering response of a controller parameter set (its
// dead zone and gamma) found in the broker under a chosen key.

#include "core/text/enName.h"
#include "game/race/tuning/gaTuningGrapher.h"

class gaJoySteerResponseGrapher : public gaTuningGrapher
{
public:
    static constexpr const char* kClassName = "gaJoySteerResponseGrapher";
    static constexpr const char* kDefaultControllerType = "Controller/ControllerCarJoyParams";

    gaJoySteerResponseGrapher() : gaTuningGrapher(enName(kClassName)) {}

    std::unique_ptr<enAI> create() const override { return std::make_unique<gaJoySteerResponseGrapher>(); }
    std::unique_ptr<enXmlElement> writeParams() const override;
    void readParams(enEntity* entity, const enXmlElement& params) override;

    // The response at stick position x for a dead zone and exponent.
    static float response(float x, float deadZone, float gamma);

    enName controllerType{kDefaultControllerType};

protected:
    void computeTable(std::array<float, kTableLength>& inputs, std::array<float, kTableLength>& outputs) override;
    float gridTop() const override { return 1.0f; }
};
