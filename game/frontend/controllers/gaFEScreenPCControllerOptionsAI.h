#pragma once

#include "core/text/enName.h"
#include "framework/entities/enAI.h"
#include "game/frontend/screens/gaFrontendScreenController.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Screen 37: which controller drives for each player ("Controller/
// DeviceMapCopy/Player1" and "2": 0 and 1 the keyboard layouts, 2 + n
// joystick n), the force-feedback strength, and the way into the set-up of
// one controller (screen 38). Closing with a changed choice or strength
// writes the options file. Main thread only.
class gaFEScreenPCControllerOptionsAI : public enAI
{
public:
    static constexpr const char* kClassName = "gaFEScreenPCControllerOptionsAI";
    static constexpr std::int32_t kScreenId = 37;

    gaFEScreenPCControllerOptionsAI();
    ~gaFEScreenPCControllerOptionsAI() override;

    std::unique_ptr<enAI> create() const override;
    std::unique_ptr<enXmlElement> writeParams() const override;
    void update(enEntity& entity) override;
    void start(enEntity& entity) override;

    void checkDeviceMaps();
    void writeLabels();
    void setNavigation();
    void writeStrengthText();

    // The joystick's reported name in capitals, cut to limit - 2 characters
    // and "..." when longer than limit.
    static std::string displayName(int joystick, std::size_t limit);

private:
    std::unique_ptr<gaFrontendScreenController> m_controller;
    std::vector<std::string> m_deviceNames;
    bool m_firstUpdate = true;
    bool m_started = false;
    std::int32_t m_player1Map = 0;
    std::int32_t m_player2Map = 1;
    float m_strength = 0.0f;
    enName m_strengthKey;
    enName m_strengthTextKey;
};
