#pragma once

#include "core/text/enName.h"
#include "framework/entities/enAI.h"

#include <cstdint>

// Shows the car a broker Int names (-1 for none) as its entity's model,
// "Vehicles/" + the car's type name + "/complete", and may turn it about y
// by a fixed speed each step.
class gaFrontendCarMoverAI : public enAI
{
public:
    static constexpr const char* kClassName = "gaFrontendCarMoverAI";

    gaFrontendCarMoverAI();

    std::unique_ptr<enAI> create() const override;
    std::unique_ptr<enXmlElement> writeParams() const override;
    void readParams(enEntity* entity, const enXmlElement& params) override;
    void update(enEntity& entity) override;

    float getAngle() const { return m_angle; }

private:
    enName m_modelKey;
    bool m_rotate = false;
    float m_speed = 0.0f; // radians a step
    bool m_clockwise = false;
    std::int32_t m_shownCar = -1;
    float m_angle = 0.0f; // radians about y
};
