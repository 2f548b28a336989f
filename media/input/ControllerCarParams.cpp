/*
 * Turns the car input settings into one XML element and back, and makes blank or copied instances
 * for code that knows them as enParams. Writing, reading and name lookup share one table, so a
 * saved value is found again under the same name.
 */
#include "media/input/ControllerCarParams.h"

#include "core/broker/enParamNode.h"
#include "core/xml/enXmlElement.h"

namespace
{
// Entry i names values[i], so the order must be that of the Value enum; two swapped names would
// load each setting into the other.
constexpr std::array<const char*, ControllerCarParams::kValueCount> kValueNames = {
    "DigitalSteerRiseRate", "DigitalSteerFallRate", "DigitalAccelRiseRate", "DigitalAccelFallRate",
    "DigitalBrakeRiseRate", "DigitalBrakeFallRate", "AnalogSteerRiseRate", "AnalogSteerFallRate",
    "AnalogAccelRiseRate", "AnalogAccelFallRate", "AnalogBrakeRiseRate", "AnalogBrakeFallRate",
    "AnalogGamma", "HandbrakeRiseRate", "HandbrakeFallRate", "SpeedSteerRatePenalty",
    "AngleSteerRatePenalty", "MaxSteerRatePenalty", "JoypadDeadZone", "PrecisionDeadZone",
};
// Adding a Value stops the build here as a reminder that the names must follow.
static_assert(kValueNames.size() == 20);
} // namespace

ControllerCarParams::ControllerCarParams() : enParams(enName(kClassName))
{
}

std::unique_ptr<enParams> ControllerCarParams::create() const
{
    return std::make_unique<ControllerCarParams>();
}

std::unique_ptr<enParams> ControllerCarParams::clone() const
{
    return std::make_unique<ControllerCarParams>(*this);
}

std::unique_ptr<enXmlElement> ControllerCarParams::writeParams() const
{
    auto element = std::make_unique<enXmlElement>(getClassName());
    enParamNode node(element.get());
    for (std::size_t i = 0; i < values.size(); ++i)
        node.setFloat(kValueNames[i], values[i]);
    return element;
}

void ControllerCarParams::readParams(const enXmlElement* element)
{
    const enParamNode node(element);
    for (std::size_t i = 0; i < values.size(); ++i)
        node.getFloat(kValueNames[i], values[i]);
}

const char* ControllerCarParams::valueName(Value value)
{
    return kValueNames[static_cast<std::size_t>(value)];
}
