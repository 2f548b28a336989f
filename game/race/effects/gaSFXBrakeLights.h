#pragma once
// Lights the car model's brake lights (the switch "blight": state 2 lit,
// 1 dark) while the car's controller holds the brake above a tenth. Made by
// the car boot; no parameters.

#include "core/broker/enKeptXmlData.h"
#include "framework/control/ControllerCarBrokerAccess.h"
#include "framework/entities/enAI.h"

#include <memory>

class gaSFXBrakeLights : public enAI
{
public:
    static constexpr const char* kClassName = "gaSFXBrakeLights";
    static constexpr const char* kSwitchName = "blight";

    gaSFXBrakeLights() : enAI(enName(kClassName)) {}

    std::unique_ptr<enAI> create() const override { return std::make_unique<gaSFXBrakeLights>(); }
    void update(enEntity& entity) override;
    void start(enEntity& entity) override;

    int getSwitchIndex() const { return m_switch; }

private:
    int m_switch = -1;
    enName m_controllerKey;
    enKeptXmlData m_controllerAccess{ControllerCarBrokerAccess::kClassName};
};
