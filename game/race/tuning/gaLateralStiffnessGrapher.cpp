/*
 * Reads a tyre parameter set by name and tabulates a quadratic curve from its cornering
 * coefficient and gradient. The maximum stiffness does not enter the table; it only sets the top
 * of the graph. Reading parameters asks for a rebuild, and the next update computes the table and
 * replaces the graph.
 */
#include "game/race/tuning/gaLateralStiffnessGrapher.h"

#include "core/broker/enParamNode.h"
#include "physics/vehicledata/gaTyreParamBroker.h"

namespace
{
constexpr const char* kTyreTypeKey = "TyreType";
constexpr const char* kMaxStiffnessKey = "MaxStiffness";
constexpr float kDegreesPerRadian = 57.295826f;
}

std::unique_ptr<enXmlElement> gaLateralStiffnessGrapher::writeParams() const
{
    auto element = std::make_unique<enXmlElement>(enName(kClassName));
    enParamNode node(element.get());
    node.setString(kTyreTypeKey, tyreType);
    node.setFloat(kMaxStiffnessKey, maxStiffness);
    return element;
}

void gaLateralStiffnessGrapher::readParams(enEntity*, const enXmlElement& params)
{
    const enParamNode node(&params);
    node.getString(kTyreTypeKey, tyreType);
    node.getFloat(kMaxStiffnessKey, maxStiffness);
    // Without this, parameters read after the first update would not reach the table.
    requestRebuild();
}

void gaLateralStiffnessGrapher::computeTable(std::array<float, kTableLength>& inputs,
                                             std::array<float, kTableLength>& outputs)
{
    // A set missing from the broker keeps zero coefficients (the broker logs it).
    gaTyreParams tyre;
    if (const char* setName = tyreType.getText())
        gaTyreParamBroker().read(setName, tyre);
    const float c = tyre.CorneringCoeff;
    const float g = tyre.CorneringCoeffGradient;
    for (int i = 0; i < kTableLength; ++i)
    {
        // Inputs run from 0 in steps of 1/128, ending just below 2.
        const float x = 2.0f * float(i) / float(kTableLength);
        inputs[static_cast<std::size_t>(i)] = x;
        // At x = 1 the gradient cancels out, leaving c times the degree factor. A gradient of 0
        // gives a straight line; with g = 0.5, x = 0.5 gives 0.75 * 0.5 = 0.375 of that value.
        outputs[static_cast<std::size_t>(i)] = (1.0f - g + g * x) * x * c * kDegreesPerRadian;
    }
}
