#pragma once

#include "core/broker/enParams.h"

#include <array>

// The car input handler's response settings, the broker value
// "Controller/Responses": rise and fall rates per second for digital and
// analog inputs, the analog steering curve, steering-rate penalties and the
// steering dead zones. Saved as one element of 20 named values.
class ControllerCarParams : public enParams
{
public:
    static constexpr const char* kClassName = "ControllerCarParams";

    enum Value
    {
        DigitalSteerRiseRate,
        DigitalSteerFallRate,
        DigitalAccelRiseRate,
        DigitalAccelFallRate,
        DigitalBrakeRiseRate,
        DigitalBrakeFallRate,
        AnalogSteerRiseRate,
        AnalogSteerFallRate,
        AnalogAccelRiseRate,
        AnalogAccelFallRate,
        AnalogBrakeRiseRate,
        AnalogBrakeFallRate,
        AnalogGamma,
        HandbrakeRiseRate,
        HandbrakeFallRate,
        SpeedSteerRatePenalty,
        AngleSteerRatePenalty,
        MaxSteerRatePenalty,
        JoypadDeadZone,
        PrecisionDeadZone,
        kValueCount
    };

    ControllerCarParams();

    std::unique_ptr<enParams> create() const override;
    std::unique_ptr<enParams> clone() const override;
    std::unique_ptr<enXmlElement> writeParams() const override;
    void readParams(const enXmlElement* element) override;

    float get(Value value) const { return values[static_cast<std::size_t>(value)]; }
    void set(Value value, float v) { values[static_cast<std::size_t>(value)] = v; }
    static const char* valueName(Value value);

    std::array<float, kValueCount> values{};
};
