#pragma once

#include "game/race/hud/gaHudWidget.h"

// "RECOVERING VEHICLE", flashing, while its HUD's car is put back on the
// course and for a second after it started; never over the failed message.
// Publishes whether it shows.
class gaHudResetAi : public gaHudWidget
{
public:
    static constexpr const char* kClassName = "gaHudResetAi";

    gaHudResetAi() : gaHudWidget(enName(kClassName)) {}

    std::unique_ptr<enAI> create() const override { return std::make_unique<gaHudResetAi>(); }
    void start(enEntity& entity) override;
    void update(enEntity& entity) override;

private:
    enName m_resettingPath;
    enName m_failedPath;
    enName m_shownPath;
    std::int32_t m_flash = 0;
    std::int32_t m_hold = 0;
    bool m_wasResetting = false;
    bool m_shown = false;
};
