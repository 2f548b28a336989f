/*
 * Declares a tuning behaviour that supplies only its parameters, its formula and its two scales,
 * leaving the update and the graph to the base class.
 */
#pragma once
// Graphs a fixed test curve, x - x|x|/3 + x^3/27, over a chosen input range.

#include "game/race/tuning/gaTuningGrapher.h"

class gaGeneralGrapher : public gaTuningGrapher
{
public:
    static constexpr const char* kClassName = "gaGeneralGrapher";

    gaGeneralGrapher() : gaTuningGrapher(enName(kClassName)) {}

    // The new object has the default range, not this one's.
    std::unique_ptr<enAI> create() const override { return std::make_unique<gaGeneralGrapher>(); }
    std::unique_ptr<enXmlElement> writeParams() const override;
    void readParams(enEntity* entity, const enXmlElement& params) override;

    // Inputs run from start up to, but not including, end.
    float start = 0.0f;
    float end = 1.0f;

protected:
    void computeTable(std::array<float, kTableLength>& inputs, std::array<float, kTableLength>& outputs) override;
    float gridTop() const override;
    float curveTop() const override;
};
