#pragma once

#include "core/broker/enParams.h"

#include <array>
#include <cstddef>

// The tuning profile of one computer driver: the broker values
// "Drivers/Driver%d" (driver numbers 0 to 9), normally loaded with the game
// file. Sixteen named values; reading clamps every Float into its range, so a
// profile from data never steers the control law outside it. Plain values.
class gaIContDriverParams : public enParams
{
public:
    static constexpr const char* kClassName = "gaIContDriverParams";

    // The Float values, in the order they are written and read.
    enum Value
    {
        FinishTimeLimit,     // s, not used by the drivers
        VelocityMin,         // m/s, low end of the speed curve
        VelocityMax,         // m/s, cap of the car's top speed
        VelocityMaxReverse,  // m/s, top speed in reverse
        AccelCurveMulti,     // not used by the drivers
        SteerCurveMulti,     // exponent of the steering error
        ModifireBrake,       // m/s above the target before braking
        ModifireAccel,       // m/s added to the target speed
        BrakeSlideLimit,     // %, travel-cosine limit of full braking
        AccelSlideLimit,     // %, travel-cosine limit of the throttle
        LookAheadMin,        // m, reach at rest
        LookAheadMax,        // m, longest reach
        SteerOffsetMax,      // m, largest lateral offset of the look-ahead origin
        SteerOffsetMovement, // fraction of the largest offset per driver step
        SteerOffsetLimit,    // steering magnitude above which the offset decays
        kFloatCount
    };

    gaIContDriverParams();

    std::unique_ptr<enParams> create() const override;
    // Defaults first, then every value copied (copyFrom).
    std::unique_ptr<enParams> clone() const override;
    std::unique_ptr<enXmlElement> writeParams() const override;
    // A value missing from the element reads as 0 (false) before clamping.
    void readParams(const enXmlElement* element) override;

    void copyFrom(const gaIContDriverParams& other);

    float get(Value value) const { return m_values[static_cast<std::size_t>(value)]; }
    void set(Value value, float v) { m_values[static_cast<std::size_t>(value)] = v; }
    bool invertOffset() const { return m_invertOffset; }
    void setInvertOffset(bool invert) { m_invertOffset = invert; }

    // The value's XML name, its default and its range.
    static const char* valueName(Value value);
    static float defaultValue(Value value);
    static float lowest(Value value);
    static float highest(Value value);
    static constexpr const char* kInvertOffsetName = "Steer OffSet : InvertDirection";

private:
    std::array<float, kFloatCount> m_values{};
    bool m_invertOffset = false;
};
