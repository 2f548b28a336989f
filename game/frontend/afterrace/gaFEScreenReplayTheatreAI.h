#pragma once

#include "framework/entities/enAI.h"

#include <cstdint>
#include <memory>

class gaFrontendScreenController;

// Screen 5, after a championship, cup, invitation or challenge race: continue
// hands the finished race to its game mode, which records it and answers with
// the next screen; or watch the replay first and come back here.
class gaFEScreenReplayTheatreAI : public enAI
{
public:
    static constexpr const char* kClassName = "gaFEScreenReplayTheatreAI";
    static constexpr std::int32_t kScreen = 5;

    gaFEScreenReplayTheatreAI();
    ~gaFEScreenReplayTheatreAI() override;

    std::unique_ptr<enAI> create() const override;
    std::unique_ptr<enXmlElement> writeParams() const override;
    void update(enEntity& entity) override;
    void start(enEntity& entity) override;

private:
    std::unique_ptr<gaFrontendScreenController> m_controller;
};
