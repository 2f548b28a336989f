#pragma once

#include "core/geometry/geF2v.h"
#include "game/race/hud/gaHudWidget.h"

// The layout anchor of a HUD's gauges: when its parameters are read it
// derives the needle, gear and speed positions and the needle's angles from
// its own position and publishes them in its HUD record, which the other
// gauges copy at their start. It shows nothing itself.
class gaHudAiSpeedDial : public gaHudWidget
{
public:
    static constexpr const char* kClassName = "gaHudAiSpeedDial";

    gaHudAiSpeedDial();

    std::unique_ptr<enAI> create() const override { return std::make_unique<gaHudAiSpeedDial>(); }

protected:
    void writeOwn(enParamNode& node) const override;
    void readOwn(enEntity* entity, const enParamNode& node) override;

private:
    void publish(const en2d& part) const;

    geF2v m_needleOffset;
    float m_minAngle = -110.0f; // degrees
    float m_maxAngle = 70.0f;   // degrees
    float m_maxRevs = 8000.0f;
    bool m_clockwise = false;
    geF2v m_gearOffset{40.0f, -30.0f};
    geF2v m_speedOffset{20.0f, -60.0f};
    bool m_kph = true;
};
