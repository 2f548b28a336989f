#pragma once

#include "core/geometry/geF2v.h"
#include "game/race/hud/gaHudWidget.h"

// The car's speed as three digits at the speed position of its HUD, in
// kilometres or miles per hour by the player's unit setting; negative when
// reversing.
class gaHudAiSpeedCounter : public gaHudWidget
{
public:
    static constexpr const char* kClassName = "gaHudAiSpeedCounter";

    gaHudAiSpeedCounter() : gaHudWidget(enName(kClassName)) {}

    std::unique_ptr<enAI> create() const override { return std::make_unique<gaHudAiSpeedCounter>(); }
    void start(enEntity& entity) override;
    void update(enEntity& entity) override;

    // Metres per second as the shown whole number (ties to even).
    static std::int32_t shownSpeed(float metresPerSecond, bool kph);

private:
    std::int32_t m_car = 0;
    geF2v m_position;
    bool m_kph = true;
    std::int32_t m_shown = -1;
};
