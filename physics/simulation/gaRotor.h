#pragma once
// One rotating mass about a fixed axis: an angle and an angular momentum as
// state, turned by the torque its owner writes before each evaluation. The
// vehicle's engine derives from it.

#include "physics/simulation/gaSimObject.h"

class gaRotor : public gaSimObject
{
public:
    static constexpr std::int32_t kStateCount = 2; // angle, angular momentum

    // Angular velocity, then torque.
    void computeRates(std::span<float> rates) override;
    // Angle, then angular momentum.
    void getState(std::span<float> state) const override;
    // Angular velocity = momentum / inertia (not momentum · inverse inertia).
    void setState(std::span<const float> state) override;
    // Unit inertia, at rest, flag set.
    void reset() override;

    float inertia = 0.0f;         // kg·m²
    float inverseInertia = 0.0f;  // 1 / (kg·m²); set together with inertia by derived classes
    float angle = 0.0f;           // rad
    float angularMomentum = 0.0f; // kg·m²/s
    float angularVelocity = 0.0f; // rad/s
    float torque = 0.0f;          // N·m, written by the owner's force callback
    // Meaning given by derived classes; the rotor never reads it.
    std::uint8_t flag = 0;
};
