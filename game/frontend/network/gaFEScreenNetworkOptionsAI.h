#pragma once

#include "framework/entities/enAI.h"

#include <cstdint>
#include <memory>

class gaFrontendScreenController;

// Screen 35: the host's choice of the network race mode and, for the
// checkpoint mode, its checkpoint type and countdown difficulty, written
// into the race type (mode + 9) and the race parameter on select. Each mode
// has its page, entity group 2 to 5 of the scene; those groups outlive a
// change of screen, so the screen kills them before every change it asks.
class gaFEScreenNetworkOptionsAI : public enAI
{
public:
    static constexpr const char* kClassName = "gaFEScreenNetworkOptionsAI";
    static constexpr std::int32_t kScreen = 35;
    static constexpr std::int32_t kFirstPageGroup = 2;
    static constexpr std::int32_t kPages = 4;

    gaFEScreenNetworkOptionsAI();
    ~gaFEScreenNetworkOptionsAI() override;

    std::unique_ptr<enAI> create() const override;
    void start(enEntity& entity) override;
    void update(enEntity& entity) override;

    // The option values and header texts from the current settings.
    static void loadValues();
    // The shown page and the arrow values.
    void refresh();
    // The chosen options into the race type and parameter.
    static void storeValues();

    std::int32_t getShownMode() const { return m_shownMode; }

private:
    std::unique_ptr<gaFrontendScreenController> m_controller;
    std::int32_t m_shownMode = -1;
    bool m_firstRefresh = true;
};
