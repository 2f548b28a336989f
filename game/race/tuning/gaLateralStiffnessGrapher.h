#pragma once
// Graphs the lateral force build-up of a tyre type read through the tyre
// broker; reading new parameters replaces the graph.

#include "core/text/enName.h"
#include "game/race/tuning/gaTuningGrapher.h"

class gaLateralStiffnessGrapher : public gaTuningGrapher
{
public:
    static constexpr const char* kClassName = "gaLateralStiffnessGrapher";

    gaLateralStiffnessGrapher() : gaTuningGrapher(enName(kClassName)) {}

    std::unique_ptr<enAI> create() const override { return std::make_unique<gaLateralStiffnessGrapher>(); }
    std::unique_ptr<enXmlElement> writeParams() const override;
    void readParams(enEntity* entity, const enXmlElement& params) override;

    enName tyreType{"Slicks"};
    float maxStiffness = 15.0f;

protected:
    void computeTable(std::array<float, kTableLength>& inputs, std::array<float, kTableLength>& outputs) override;
    float gridTop() const override { return maxStiffness; }
    bool rebuildsGraph() const override { return true; }
};
