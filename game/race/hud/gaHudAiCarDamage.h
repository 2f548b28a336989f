#pragma once

#include "core/geometry/geF4v.h"
#include "game/race/hud/gaHudWidget.h"

#include <array>

// Five damage lamps of its HUD's car, each a named entity of the HUD scene
// ("Car0_Damage_Engine" ...) coloured from white (intact) through green,
// yellow and red to black (destroyed).
class gaHudAiCarDamage : public gaHudWidget
{
public:
    static constexpr const char* kClassName = "gaHudAiCarDamage";
    static constexpr int kLampCount = 5;

    gaHudAiCarDamage() : gaHudWidget(enName(kClassName)) {}

    std::unique_ptr<enAI> create() const override { return std::make_unique<gaHudAiCarDamage>(); }
    void start(enEntity& entity) override;
    void update(enEntity& entity) override;

    static geF4v colourOf(float damage);

private:
    std::int32_t m_car = 0;
    std::array<enName, kLampCount> m_lamps{};
};
