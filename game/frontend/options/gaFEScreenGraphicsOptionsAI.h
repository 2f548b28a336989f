#pragma once

#include "framework/entities/enAI.h"
#include "game/frontend/screens/gaFrontendScreenController.h"

#include <memory>

// The graphics options page: nine renderer settings, each a choice among
// texts. Select applies them (made global and saved with the options),
// releasing only the device data a change makes stale; back drops them.
class gaFEScreenGraphicsOptionsAI : public enAI
{
public:
    static constexpr const char* kClassName = "gaFEScreenGraphicsOptionsAI";
    static constexpr std::int32_t kScreen = 45;
    static constexpr int kOptionCount = 9;

    gaFEScreenGraphicsOptionsAI();

    std::unique_ptr<enAI> create() const override;
    void update(enEntity& entity) override;
    void start(enEntity& entity) override;

    // Rows 35 units apart from y 320 down: labels at x 60, values at x 440.
    void layout();
    void readSettings();
    void applySettings();

private:
    std::unique_ptr<gaFrontendScreenController> m_controller;
    bool m_needsLayout = true;
};
