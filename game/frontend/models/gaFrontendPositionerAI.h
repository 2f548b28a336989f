#pragma once

#include "core/geometry/geF3v.h"
#include "framework/entities/enAI.h"

// Places its entity's model by parameters: position, angles about x, y
// and z (radians, turned x then y then z) and a uniform scale. The first
// game controller, when it has the standard 16 buttons, may nudge it:
// the d-pad moves it, button 5 and 7 scale it, the face buttons turn it.
class gaFrontendPositionerAI : public enAI
{
public:
    static constexpr const char* kClassName = "gaFrontendPositionerAI";
    static constexpr int kPadButtons = 16;

    gaFrontendPositionerAI();

    std::unique_ptr<enAI> create() const override;
    std::unique_ptr<enXmlElement> writeParams() const override;
    void readParams(enEntity* entity, const enXmlElement& params) override;
    void update(enEntity& entity) override;

private:
    bool nudge();

    geF3v m_position;
    geF3v m_rotation; // radians about x, y and z
    float m_scale = 0.0f;
    bool m_dirty = true;
    bool m_padControl = true;
};
