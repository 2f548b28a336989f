#pragma once
// The car's engine as a rotor integrated with the car, with its gear state
// and the torques it hands the wheels. This is the resting form: it gives no
// torque and changes no gear, so every wheel receives zero drive and brake
// torque from it; stopping, clamping and impacts act on its state as on the
// full engine.

#include "physics/gaRotor.h"

#include <cstdint>

class gaCar;
struct gaVehicleDescription;

class gaVehicleEngine : public gaRotor
{
public:
    static constexpr std::int32_t kNeutral = 1;

    // Unit inertia, at rest, in neutral.
    void reset() override;
    // Neutral, no speed.
    void stop();
    // Angular momentum and speed × factor.
    void scaleMomentum(float factor);
    // Force term 1: the engine's torque and the wheels' drive and brake
    // torques for the throttle.
    void updateTorque(float throttle);
    void updateGears(bool up, bool down, bool hold);
    float revLimit() const; // rad/s

    std::int32_t gear = kNeutral; // 0 reverse, 1 neutral, 2 and up forward
    gaCar* vehicle = nullptr;
    const gaVehicleDescription* description = nullptr;
};
