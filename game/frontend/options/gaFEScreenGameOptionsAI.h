#pragma once

#include "framework/entities/enAI.h"
#include "game/frontend/screens/gaFrontendScreenController.h"

#include <memory>

// The game options page: speed units and the two players' gearboxes, each
// a choice of two texts, and the way to the name entry of either player.
// Any confirmation stores the choices and saves the player state; back
// drops them.
class gaFEScreenGameOptionsAI : public enAI
{
public:
    static constexpr const char* kClassName = "gaFEScreenGameOptionsAI";
    static constexpr std::int32_t kScreen = 14;

    gaFEScreenGameOptionsAI();

    std::unique_ptr<enAI> create() const override;
    void update(enEntity& entity) override;
    void start(enEntity& entity) override;

    void storeSettings();
    void refreshArrows();

private:
    std::unique_ptr<gaFrontendScreenController> m_controller;
};
