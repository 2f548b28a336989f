#pragma once

#include "framework/entities/enAI.h"
#include "game/frontend/screens/gaFrontendScreenController.h"

#include <memory>

// The options menu: leads to the controller, game, graphics and audio pages
// and to the credits; back returns to the main menu. A change is carried out
// in the update that asked for it.
class gaFEScreenOptionsAI : public enAI
{
public:
    static constexpr const char* kClassName = "gaFEScreenOptionsAI";
    static constexpr std::int32_t kScreen = 12;

    gaFEScreenOptionsAI();

    std::unique_ptr<enAI> create() const override;
    void update(enEntity& entity) override;
    void start(enEntity& entity) override;

    // The screen a result leads to, or none.
    static std::int32_t target(std::int32_t result);

private:
    std::unique_ptr<gaFrontendScreenController> m_controller;
};
