#pragma once

#include "game/race/hud/gaHudWidget.h"

// The rev needle: turns its image about the needle position of its HUD
// between the HUD's minimum and maximum angles by the car's revs.
class gaHudAiSpeedNeedle : public gaHudWidget
{
public:
    static constexpr const char* kClassName = "gaHudAiSpeedNeedle";

    gaHudAiSpeedNeedle() : gaHudWidget(enName(kClassName)) {}

    std::unique_ptr<enAI> create() const override { return std::make_unique<gaHudAiSpeedNeedle>(); }
    void start(enEntity& entity) override;
    void update(enEntity& entity) override;

private:
    // The record's maximum revs in revolutions per minute, 1000 below 1.
    static float scaleOf(const gaVehicleOutputData& record);

    std::int32_t m_car = 0;
    geF3v m_centre;
    float m_minAngle = 0.0f;
    float m_maxAngle = 0.0f;
    float m_maxRevs = 0.0f;
    float m_scale = 0.0f;
    // Without a record at start the first record gives the scale.
    bool m_hasScale = false;
};
