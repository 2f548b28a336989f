/*
 * Saves and loads the input range and fills the table with a fixed cubic curve over it. The base
 * class calls computeTable on the first update, so the range has to be read before then to show in
 * the graph.
 */
#include "game/race/tuning/gaGeneralGrapher.h"

#include "core/broker/enParamNode.h"

#include <cmath>

namespace
{
constexpr const char* kStartKey = "Start";
constexpr const char* kEndKey = "End";
constexpr float kGridTop = 15.0f;
constexpr float kCurveTop = 10.0f;
constexpr float kSquareShare = 0.33333334f;
constexpr float kCubeShare = 0.037037037f;
}

std::unique_ptr<enXmlElement> gaGeneralGrapher::writeParams() const
{
    auto element = std::make_unique<enXmlElement>(enName(kClassName));
    enParamNode node(element.get());
    node.setFloat(kStartKey, start);
    node.setFloat(kEndKey, end);
    return element;
}

void gaGeneralGrapher::readParams(enEntity*, const enXmlElement& params)
{
    const enParamNode node(&params);
    node.getFloat(kStartKey, start);
    node.getFloat(kEndKey, end);
}

void gaGeneralGrapher::computeTable(std::array<float, kTableLength>& inputs, std::array<float, kTableLength>& outputs)
{
    for (int i = 0; i < kTableLength; ++i)
    {
        // The end itself is not reached: from 0 to 1 the last input is 255/256.
        const float x = start + (end - start) * float(i) / float(kTableLength);
        inputs[static_cast<std::size_t>(i)] = x;
        // Using x|x| instead of x squared makes the curve odd, so -x gives the negated result. For
        // x = 3 it is 3 - 3 + 1 = 1.
        outputs[static_cast<std::size_t>(i)] = x - x * std::fabs(x) * kSquareShare + x * x * x * kCubeShare;
    }
}

float gaGeneralGrapher::gridTop() const
{
    return kGridTop;
}

float gaGeneralGrapher::curveTop() const
{
    return kCurveTop;
}
