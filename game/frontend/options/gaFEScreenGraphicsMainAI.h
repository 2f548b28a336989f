#pragma once

#include "framework/entities/enAI.h"
#include "game/frontend/screens/gaFrontendScreenController.h"

#include <memory>

// The graphics menu: the graphics options or the graphics card set-up; back
// returns to the options menu.
class gaFEScreenGraphicsMainAI : public enAI
{
public:
    static constexpr const char* kClassName = "gaFEScreenGraphicsMainAI";
    static constexpr std::int32_t kScreen = 51;

    gaFEScreenGraphicsMainAI();

    std::unique_ptr<enAI> create() const override;
    void update(enEntity& entity) override;
    void start(enEntity& entity) override;

private:
    std::unique_ptr<gaFrontendScreenController> m_controller;
};
