/*
 * Keeps a driver's tuning numbers in one array and describes each by a table row with its XML
 * name, default and bounds. The constructor fills the array from the defaults, writeParams stores
 * it under the row names, and readParams fetches by the same names and then clamps. The setter
 * does not clamp, so a value set in code can lie outside its range until it has been written and
 * read back.
 */
#include "game/drivers/profile/gaIContDriverParams.h"

#include "core/broker/enParamNode.h"
#include "core/xml/enXmlElement.h"

namespace
{
struct FloatRange
{
    const char* name;
    float fallback;
    float lowest;
    float highest;
};

// Rows stand in the order of the Value enum, which indexes them; swapping two rows would give a
// value the name and bounds of another. The bounds also keep the pairs ordered after a read:
// VelocityMin ends at 30 where VelocityMax begins, and LookAheadMin ends at 10 where LookAheadMax
// begins, so a minimum can equal its maximum but not exceed it.
constexpr std::array<FloatRange, gaIContDriverParams::kFloatCount> kFloats = {{
    {"Finish TimeLimit : Sec's", 2.0f, 0.0f, 10.0f},
    {"Velocity : Min (mps)", 5.4f, 1.0f, 30.0f},
    {"Velocity : Max (mps)", 50.0f, 30.0f, 200.0f},
    {"Velocity : Max Reverse (mps)", 20.0f, 5.0f, 20.0f},
    {"Accel Curve Multi (0.5 - 1.5)", 1.0f, 0.5f, 1.5f},
    {"Steer Curve Multi (1.0 - 1.5)", 1.1f, 1.0f, 1.5f},
    {"Modifire : Brake (mps)", 2.4f, 0.0f, 15.0f},
    {"Modifire : Accel (mps)", 0.0f, 0.0f, 60.0f},
    {"Brake Slide Limit 0-100%", 60.0f, 0.0f, 100.0f},
    {"Accel Slide Limit 0-100%", 70.0f, 0.0f, 100.0f},
    {"LookAhead : Min (m)", 5.0f, 3.0f, 10.0f},
    {"LookAhead : Max (m)", 45.0f, 10.0f, 100.0f},
    {"Steer OffSet : Max 0-3(m)", 0.0f, 0.0f, 3.0f},
    {"Steer OffSet : Movement (mps)", 0.05f, 0.0001f, 0.1f},
    {"Steer OffSet : Steer Limit 0.0f-1.0f", 0.4f, 0.0f, 1.0f},
}};

// The index is not checked, so the value must be below kFloatCount.
const FloatRange& rangeOf(gaIContDriverParams::Value value)
{
    return kFloats[static_cast<std::size_t>(value)];
}

// Below the range, or no number at all, gives the lower bound.
float clampToRange(float v, const FloatRange& range)
{
    // The negated test is what catches NaN: "v < lowest" would be false for it, and so would the
    // test below, which would let it through.
    if (!(v >= range.lowest))
        return range.lowest;
    return v > range.highest ? range.highest : v;
}
} // namespace

gaIContDriverParams::gaIContDriverParams() : enParams(enName(kClassName))
{
    for (std::size_t i = 0; i < m_values.size(); ++i)
        m_values[i] = kFloats[i].fallback;
}

std::unique_ptr<enParams> gaIContDriverParams::create() const
{
    return std::make_unique<gaIContDriverParams>();
}

std::unique_ptr<enParams> gaIContDriverParams::clone() const
{
    auto copy = std::make_unique<gaIContDriverParams>();
    copy->copyFrom(*this);
    return copy;
}

void gaIContDriverParams::copyFrom(const gaIContDriverParams& other)
{
    // The class name is not copied, as the constructor has already set it.
    m_values = other.m_values;
    m_invertOffset = other.m_invertOffset;
}

std::unique_ptr<enXmlElement> gaIContDriverParams::writeParams() const
{
    auto element = std::make_unique<enXmlElement>(getClassName());
    // The node works on the element through a plain pointer; ownership stays with the unique_ptr
    // that is returned.
    enParamNode node(element.get());
    for (std::size_t i = 0; i < m_values.size(); ++i)
        node.setFloat(kFloats[i].name, m_values[i]);
    node.setBool(kInvertOffsetName, m_invertOffset);
    return element;
}

void gaIContDriverParams::readParams(const enXmlElement* element)
{
    const enParamNode node(element);
    for (std::size_t i = 0; i < m_values.size(); ++i)
        node.getFloat(kFloats[i].name, m_values[i]);
    node.getBool(kInvertOffsetName, m_invertOffset);
    // Clamping comes after the reads because a missing value arrives as 0: VelocityMax then
    // becomes 30, its lower bound, and not its default of 50.
    for (std::size_t i = 0; i < m_values.size(); ++i)
        m_values[i] = clampToRange(m_values[i], kFloats[i]);
}

const char* gaIContDriverParams::valueName(Value value)
{
    return rangeOf(value).name;
}

float gaIContDriverParams::defaultValue(Value value)
{
    return rangeOf(value).fallback;
}

float gaIContDriverParams::lowest(Value value)
{
    return rangeOf(value).lowest;
}

float gaIContDriverParams::highest(Value value)
{
    return rangeOf(value).highest;
}
