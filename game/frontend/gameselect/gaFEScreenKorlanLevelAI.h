#pragma once

#include "framework/entities/enAI.h"

#include <cstdint>
#include <memory>

class gaFrontendScreenController;

// Screen 30, a new championship's class: T1 (1), T2 (2) or T3 (3), which
// also sets the opponents' difficulty (1 to 3), then the vehicle select for
// player 0. It tells the scene which classes were won
// ("Frontend/KorlanLevel/Won_T1Korlan", "Won_T2Korlan"); the scene's
// unlockers enable the T2 and T3 buttons by them. Back clears the table's
// class and returns to the championship's start. Update: tick, process, act.
class gaFEScreenKorlanLevelAI : public enAI
{
public:
    static constexpr const char* kClassName = "gaFEScreenKorlanLevelAI";
    static constexpr std::int32_t kScreen = 30;

    gaFEScreenKorlanLevelAI();
    ~gaFEScreenKorlanLevelAI() override;

    std::unique_ptr<enAI> create() const override;
    void start(enEntity& entity) override;
    void update(enEntity& entity) override;

private:
    std::unique_ptr<gaFrontendScreenController> m_controller;
};
