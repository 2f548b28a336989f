#pragma once

#include "framework/entities/enAI.h"
#include "game/frontend/screens/gaFrontendScreenController.h"

#include <memory>

// The console controller page: returns to the options menu; select first
// hands the UI to whichever device is used next.
class gaFEScreenPS2ControllerOptionsAI : public enAI
{
public:
    static constexpr const char* kClassName = "gaFEScreenPS2ControllerOptionsAI";
    static constexpr std::int32_t kScreen = 13;

    gaFEScreenPS2ControllerOptionsAI();

    std::unique_ptr<enAI> create() const override;
    void update(enEntity& entity) override;
    void start(enEntity& entity) override;

private:
    std::unique_ptr<gaFrontendScreenController> m_controller;
};
