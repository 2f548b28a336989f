#pragma once

#include "framework/entities/enAI.h"

// Menu control events from the keyboard: the arrows, Space or Return
// (accept) and Escape (back), one event per press after every watched key
// was up. Claims the UI for the keyboard when it starts. No parameters.
class enUIPCKeyboardInputs : public enAI
{
public:
    static constexpr const char* kClassName = "enUIPCKeyboardInputs";

    enUIPCKeyboardInputs();

    std::unique_ptr<enAI> create() const override;
    void start(enEntity& entity) override;
    void update(enEntity& entity) override;

private:
    bool m_released = false; // no watched key was down at the last update
};
