#pragma once

#include "behaviours/ui/enUINavigation.h"
#include "framework/entities/enAI.h"
#include "game/frontend/buttons/gaFrontendChoiceList.h"

#include <cstdint>

// A button that steps through the texts of a broker StringList: while
// active, left and right change the chosen index, up and down move the
// focus; the chosen text goes to a broker String. Looks like the standard
// button; does nothing while its 2D part is hidden, so events pass it by.
class gaFrontendMultistateAI : public enAI
{
public:
    static constexpr const char* kClassName = "gaFrontendMultistateAI";

    gaFrontendMultistateAI();

    std::unique_ptr<enAI> create() const override;
    std::unique_ptr<enXmlElement> writeParams() const override;
    void readParams(enEntity* entity, const enXmlElement& params) override;
    void update(enEntity& entity) override;

    // Left and right stay 0: those events change the value.
    void setNavigation(std::int32_t up, std::int32_t right, std::int32_t down, std::int32_t left);
    const enUINavigation& getNavigation() const { return m_navigation; }
    std::int32_t getButtonId() const { return m_buttonId; }
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }

private:
    void handleEvent();

    std::int32_t m_buttonId = 0;
    bool m_enabled = true;
    enUINavigation m_navigation;
    gaFrontendChoiceList m_choices;
    bool m_pulse = true;
    std::int32_t m_pulseCounter = 0; // steps, 0 to 360
};
