#pragma once

#include "core/geometry/geF2v.h"
#include "game/race/hud/gaHudWidget.h"

// The car's gear ("R", "N", "1" ...) at the gear position of its HUD,
// redrawn when the gear changes.
class gaHudAiGearCounter : public gaHudWidget
{
public:
    static constexpr const char* kClassName = "gaHudAiGearCounter";

    gaHudAiGearCounter() : gaHudWidget(enName(kClassName)) {}

    std::unique_ptr<enAI> create() const override { return std::make_unique<gaHudAiGearCounter>(); }
    void start(enEntity& entity) override;
    void update(enEntity& entity) override;

private:
    std::int32_t m_car = 0;
    geF2v m_position;
    std::int32_t m_lastGear = 0;
};
