#pragma once

#include "framework/entities/enAI.h"

#include <cstdint>
#include <memory>

class gaFrontendScreenController;

// Screen 33, the last screen of a demonstration build: select or back ends
// the program ("Game/Quit", kept true every update after). Update: tick first.
class gaFEScreenDemoEndAI : public enAI
{
public:
    static constexpr const char* kClassName = "gaFEScreenDemoEndAI";
    static constexpr std::int32_t kScreen = 33;

    gaFEScreenDemoEndAI();
    ~gaFEScreenDemoEndAI() override;

    std::unique_ptr<enAI> create() const override;
    void start(enEntity& entity) override;
    void update(enEntity& entity) override;

    bool isQuitting() const { return m_quitting; }

private:
    std::unique_ptr<gaFrontendScreenController> m_controller;
    bool m_quitting = false;
};
