#pragma once

#include "framework/entities/enAI.h"

#include <cstdint>
#include <memory>

class gaFrontendScreenController;

// Screen 20: the entry of a game over the internet named on the command
// line. Start asks the lobby server for this machine's address; the first
// update switches the network on, makes this machine host ("-host") or a
// client of the host given ("-client") and opens the lobby.
class gaFEScreenInternetOptionsAI : public enAI
{
public:
    static constexpr const char* kClassName = "gaFEScreenInternetOptionsAI";
    static constexpr std::int32_t kScreen = 20;

    gaFEScreenInternetOptionsAI();
    ~gaFEScreenInternetOptionsAI() override;

    std::unique_ptr<enAI> create() const override;
    void start(enEntity& entity) override;
    void update(enEntity& entity) override;

private:
    std::unique_ptr<gaFrontendScreenController> m_controller;
    bool m_handedOver = false; // the lobby is asked for
};
