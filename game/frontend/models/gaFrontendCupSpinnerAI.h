#pragma once

#include "core/text/enName.h"
#include "framework/entities/enAI.h"

#include <array>
#include <cstdint>

// Shows a trophy, cup or medal as its entity's model, chosen once at start
// by a broker Int (0 to 19; any other index shows none), and turns it about
// y by a fixed speed each step.
class gaFrontendCupSpinnerAI : public enAI
{
public:
    static constexpr const char* kClassName = "gaFrontendCupSpinnerAI";
    static constexpr std::int32_t kCupCount = 20;

    gaFrontendCupSpinnerAI();

    std::unique_ptr<enAI> create() const override;
    std::unique_ptr<enXmlElement> writeParams() const override;
    void readParams(enEntity* entity, const enXmlElement& params) override;
    void update(enEntity& entity) override;
    void start(enEntity& entity) override;

    // "Frontend/Cups/" + the cup's name, or null outside 0 to 19.
    static const char* cupName(std::int32_t cup);

private:
    enName m_modelKey;
    float m_speed = 0.0f; // radians a step
    float m_angle = 0.0f; // radians about y
};
