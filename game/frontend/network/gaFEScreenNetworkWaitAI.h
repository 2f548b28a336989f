#pragma once

#include "framework/entities/enAI.h"

#include <cstdint>
#include <memory>

class gaFrontendScreenController;

// Screen 22: lists the players of the game joined and goes on to loading
// when the game starts: the host once every peer of its game is ready, a
// client once the game's host begins the race.
class gaFEScreenNetworkWaitAI : public enAI
{
public:
    static constexpr const char* kClassName = "gaFEScreenNetworkWaitAI";
    static constexpr std::int32_t kScreen = 22;

    gaFEScreenNetworkWaitAI();
    ~gaFEScreenNetworkWaitAI() override;

    std::unique_ptr<enAI> create() const override;
    void start(enEntity& entity) override;
    void update(enEntity& entity) override;

    // "List/NetworkGames": the names of the game's peers.
    static void rebuildPlayerList();

private:
    std::unique_ptr<gaFrontendScreenController> m_controller;
};
