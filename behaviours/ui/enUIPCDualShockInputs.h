#pragma once

#include "framework/entities/enAI.h"

#include <cstdint>

// Menu control events from a 16-button pad with a stick: stick directions,
// accept, back and a third button, one event per press as the keyboard
// gives them. "Button Config" (0 or 1) names the back button; any other
// value leaves the pad unused. Claims the UI for the pad when it starts.
class enUIPCDualShockInputs : public enAI
{
public:
    static constexpr const char* kClassName = "enUIPCDualShockInputs";

    enUIPCDualShockInputs();

    std::unique_ptr<enAI> create() const override;
    std::unique_ptr<enXmlElement> writeParams() const override;
    void readParams(enEntity* entity, const enXmlElement& params) override;
    void start(enEntity& entity) override;
    void update(enEntity& entity) override;

    std::int32_t getPadIndex() const { return m_padIndex; }

private:
    bool m_released = false;
    std::int32_t m_buttonConfig = 0;
    bool m_buttonsAssigned = false;
    std::int32_t m_acceptButton = 2;
    std::int32_t m_backButton = 0;
    std::int32_t m_thirdButton = 3;
    std::int32_t m_padIndex = -1; // in the input devices' list; -1 none
};
