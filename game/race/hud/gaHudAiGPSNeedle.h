#pragma once

#include "game/race/hud/gaHudWidget.h"

#include <array>

// An arrow that turns about its base position to point along the course
// relative to the car's heading: toward the marker after the one nearest the
// car on a marker list, or down the flow grid of a flow data set. The target
// direction is smoothed over the last 30 steps.
class gaHudAiGPSNeedle : public gaHudWidget
{
public:
    static constexpr const char* kClassName = "gaHudAiGPSNeedle";
    static constexpr int kSmoothingSlots = 30;
    static constexpr float kRadius = 32.0f;

    gaHudAiGPSNeedle();

    std::unique_ptr<enAI> create() const override { return std::make_unique<gaHudAiGPSNeedle>(); }
    void start(enEntity& entity) override;
    void update(enEntity& entity) override;

protected:
    void writeOwn(enParamNode& node) const override;
    void readOwn(enEntity* entity, const enParamNode& node) override;

private:
    // False when there is nothing to point at this step.
    bool targetDirection(const geF3v& carPosition, geF3v& target) const;
    geF3v smooth(const geF3v& target);

    enName m_flowName;
    enName m_markerListName;
    bool m_useFlowSystem = false;
    std::int32_t m_car = 0;
    geF3v m_base;
    std::array<geF3v, kSmoothingSlots> m_samples{};
    int m_sampleIndex = 0;
};
