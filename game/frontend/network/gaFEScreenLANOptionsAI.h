#pragma once

#include "framework/entities/enAI.h"

#include <cstdint>
#include <memory>

class gaFrontendScreenController;

// Screen 19: passes straight on to the network game browser; its first
// update carries the change out.
class gaFEScreenLANOptionsAI : public enAI
{
public:
    static constexpr const char* kClassName = "gaFEScreenLANOptionsAI";
    static constexpr std::int32_t kScreen = 19;

    gaFEScreenLANOptionsAI();
    ~gaFEScreenLANOptionsAI() override;

    std::unique_ptr<enAI> create() const override;
    void start(enEntity& entity) override;
    void update(enEntity& entity) override;

private:
    std::unique_ptr<gaFrontendScreenController> m_controller;
};
