#pragma once

#include "behaviours/ui/enUINavigation.h"
#include "framework/entities/enAI.h"

#include <cstdint>

// A menu button: active while "UI/Active" holds its id, when it reports
// whether it is enabled, moves the focus along its four paths and pulses;
// it shows normal, active, disabled or disabled-and-active on its text
// button (slot 0) and 2D part. Screens set its flags and paths directly.
class gaFrontendStandardButtonAI : public enAI
{
public:
    static constexpr const char* kClassName = "gaFrontendStandardButtonAI";

    gaFrontendStandardButtonAI();

    std::unique_ptr<enAI> create() const override;
    std::unique_ptr<enXmlElement> writeParams() const override;
    void readParams(enEntity* entity, const enXmlElement& params) override;
    void update(enEntity& entity) override;

    void setNavigation(std::int32_t up, std::int32_t right, std::int32_t down, std::int32_t left);
    const enUINavigation& getNavigation() const { return m_navigation; }
    std::int32_t getButtonId() const { return m_buttonId; }
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }
    bool isVisible() const { return m_visible; }
    void setVisible(bool visible) { m_visible = visible; }
    std::int32_t getPulseCounter() const { return m_pulseCounter; }

private:
    std::int32_t m_buttonId = 0;
    enUINavigation m_navigation;
    bool m_enabled = true;
    bool m_visible = true; // copied into the 2D part every step
    bool m_pulse = true;
    std::int32_t m_pulseCounter = 0; // steps, 0 to 360
};
