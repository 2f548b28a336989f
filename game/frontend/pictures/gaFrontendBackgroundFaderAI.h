#pragma once

#include "core/geometry/geF4v.h"
#include "core/text/enName.h"
#include "framework/entities/enAI.h"

// A background whose 2D colour swings smoothly between two colours with the
// game clock: a sine of period 2πT seconds, shifted by whole cycles. It
// keeps no state, so faders with one set of parameters swing in step on
// every screen. Paused while its "Active*" Bool is written and false.
class gaFrontendBackgroundFaderAI : public enAI
{
public:
    static constexpr const char* kClassName = "gaFrontendBackgroundFaderAI";

    gaFrontendBackgroundFaderAI();

    std::unique_ptr<enAI> create() const override;
    std::unique_ptr<enXmlElement> writeParams() const override;
    void readParams(enEntity* entity, const enXmlElement& params) override;
    void update(enEntity& entity) override;

private:
    float m_fadeTime = 1.0f;   // T, seconds per radian
    float m_fadeOffset = 0.0f; // whole cycles
    geF4v m_start{1.0f, 1.0f, 1.0f, 1.0f}; // at the cycle's low point
    geF4v m_end{1.0f, 1.0f, 1.0f, 1.0f};   // at its high point
    enName m_activeKey;
};
