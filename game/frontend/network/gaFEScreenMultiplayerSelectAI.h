#pragma once

#include "framework/entities/enAI.h"

#include <cstdint>
#include <memory>

class gaFrontendScreenController;

// Screen 18: network game (1, on to the LAN options with the network on) or
// two players on this machine (2, on to the game select in split screen).
// Opening it and leaving it back both start from one player, no network.
class gaFEScreenMultiplayerSelectAI : public enAI
{
public:
    static constexpr const char* kClassName = "gaFEScreenMultiplayerSelectAI";
    static constexpr std::int32_t kScreen = 18;

    gaFEScreenMultiplayerSelectAI();
    ~gaFEScreenMultiplayerSelectAI() override;

    std::unique_ptr<enAI> create() const override;
    void start(enEntity& entity) override;
    void update(enEntity& entity) override;

private:
    std::unique_ptr<gaFrontendScreenController> m_controller;
};
