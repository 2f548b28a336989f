#pragma once

#include "framework/entities/enAI.h"

#include <cstdint>
#include <memory>

class gaFrontendScreenController;

// Screen 29, the championship's start: a new championship (1) leads to the
// class choice, continue (2) restores the saved one and opens its race
// details, or stays when nothing can be restored. A saved championship can
// be continued only in the split-screen mode it was played in, which
// "Frontend/KorlanStart/ValidGameSaved" tells the scene. Update: tick,
// process, act.
class gaFEScreenKorlanStartAI : public enAI
{
public:
    static constexpr const char* kClassName = "gaFEScreenKorlanStartAI";
    static constexpr std::int32_t kScreen = 29;

    gaFEScreenKorlanStartAI();
    ~gaFEScreenKorlanStartAI() override;

    std::unique_ptr<enAI> create() const override;
    void start(enEntity& entity) override;
    void update(enEntity& entity) override;

private:
    std::unique_ptr<gaFrontendScreenController> m_controller;
};
