#pragma once

#include "framework/entities/enAI.h"

#include <cstdint>
#include <memory>

class gaFrontendScreenController;

// Screen 25, after a quick race: race again, watch the replay, choose another
// race, or leave quick-race mode.
class gaFEScreenRaceRetryAI : public enAI
{
public:
    static constexpr const char* kClassName = "gaFEScreenRaceRetryAI";
    static constexpr std::int32_t kScreen = 25;

    gaFEScreenRaceRetryAI();
    ~gaFEScreenRaceRetryAI() override;

    std::unique_ptr<enAI> create() const override;
    std::unique_ptr<enXmlElement> writeParams() const override;
    void update(enEntity& entity) override;
    void start(enEntity& entity) override;

private:
    std::unique_ptr<gaFrontendScreenController> m_controller;
};
