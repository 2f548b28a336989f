/*
 * Looks up a controller parameter set by key and tabulates its steering response for stick
 * positions from 0 up to just below 1. The lookup happens inside computeTable, so it uses the key
 * held at that moment.
 */
#include "game/race/tuning/gaJoySteerResponseGrapher.h"

#include "core/broker/enBroker.h"
#include "core/broker/enParamNode.h"
#include "media/input/ControllerCarParams.h"

#include <cmath>

namespace
{
constexpr const char* kControllerTypeKey = "ControllerType";
}

std::unique_ptr<enXmlElement> gaJoySteerResponseGrapher::writeParams() const
{
    auto element = std::make_unique<enXmlElement>(enName(kClassName));
    enParamNode(element.get()).setString(kControllerTypeKey, controllerType);
    return element;
}

void gaJoySteerResponseGrapher::readParams(enEntity*, const enXmlElement& params)
{
    enParamNode(&params).getString(kControllerTypeKey, controllerType);
}

float gaJoySteerResponseGrapher::response(float x, float deadZone, float gamma)
{
    const float size = std::fabs(x);
    float r = 0.0f;
    // Rescaled so the response starts from 0 at the edge of the dead zone instead of jumping. With
    // dead zone 0.2 and gamma 2, x = 0.6 gives 0.4 / 0.8 = 0.5, then 0.25.
    if (size >= deadZone)
        r = std::copysign((size - deadZone) / (1.0f - deadZone), x);
    // Negative positions give 0 as well, which keeps pow away from a negative base.
    return r > 0.0f ? std::pow(r, gamma) : 0.0f;
}

void gaJoySteerResponseGrapher::computeTable(std::array<float, kTableLength>& inputs,
                                             std::array<float, kTableLength>& outputs)
{
    float deadZone = 0.0f;
    float gamma = 0.0f;
    // If the set is absent or of another type, both values stay 0; the exponent 0 then makes every
    // output 1 except the first, which is 0.
    if (const auto* params = dynamic_cast<const ControllerCarParams*>(
            enBroker::instance().getXmlData(controllerType, ControllerCarParams::kClassName)))
    {
        deadZone = params->get(ControllerCarParams::JoypadDeadZone);
        gamma = params->get(ControllerCarParams::AnalogGamma);
    }
    for (int i = 0; i < kTableLength; ++i)
    {
        const float x = float(i) / float(kTableLength);
        inputs[static_cast<std::size_t>(i)] = x;
        outputs[static_cast<std::size_t>(i)] = response(x, deadZone, gamma);
    }
}
