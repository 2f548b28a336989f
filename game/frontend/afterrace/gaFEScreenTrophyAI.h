#pragma once

#include "framework/entities/enAI.h"

#include <cstdint>
#include <memory>

class gaFrontendScreenController;

// Screen 43: what a finished event has won (the trophy, an unlocked car, up
// to two opened modes) over the trophy music; select with no control active
// fades back to the menu music and goes where the game mode said.
class gaFEScreenTrophyAI : public enAI
{
public:
    static constexpr const char* kClassName = "gaFEScreenTrophyAI";
    static constexpr std::int32_t kScreen = 43;

    gaFEScreenTrophyAI();
    ~gaFEScreenTrophyAI() override;

    std::unique_ptr<enAI> create() const override;
    std::unique_ptr<enXmlElement> writeParams() const override;
    void update(enEntity& entity) override;
    void start(enEntity& entity) override;

private:
    std::unique_ptr<gaFrontendScreenController> m_controller;
};
