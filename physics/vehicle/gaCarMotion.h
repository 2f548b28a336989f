#pragma once
// The car's integrated parts as one simulation object on its integrator: the
// body's state variables, then each wheel's, then the engine's. Every pass
// of a step (rates, gather, install) is then one call for the car instead
// of one virtual call per part, and the parts are called directly.
//
// A part that is disabled is skipped in every pass, as the integrator skips
// a disabled object of its own: the engine runs free while the body and the
// wheels are held at the start. The body's force and prime callbacks run
// only while the body is awake; the wheels and the engine have none.

#include "physics/simulation/gaSimObject.h"

#include <array>
#include <cstdint>

class gaRigidBody;
class gaVehicleEngine;
class gaVehicleWheel;

class gaCarMotion final : public gaSimObject
{
public:
    static constexpr int kWheels = 4;
    static constexpr std::int32_t kBodyStates = 13;
    static constexpr std::int32_t kWheelStates = 2;
    static constexpr std::int32_t kEngineStates = 2;
    static constexpr std::int32_t kStateCount = kBodyStates + kWheels * kWheelStates + kEngineStates;

    gaCarMotion(gaRigidBody& body, std::array<gaVehicleWheel, kWheels>& wheels, gaVehicleEngine& engine);

    void computeRates(std::span<float> rates) override;
    void getState(std::span<float> state) const override;
    void setState(std::span<const float> state) override;
    // The body's own reinstall, which may keep its derived values; the
    // wheels and the engine gathered and installed again.
    void reinstall(std::span<float> state) override;

    // Disabled exactly when every part is; the car calls it before a step.
    void followParts();

    // The integrator's callbacks for this object (userData is it): the
    // body's own force callback, and its prime callback or else its force
    // callback, while the body is awake. The prime's rates are replaced by
    // the next evaluation's, so only the callback's effects matter.
    static void bodyForce(void* userData, gaSimObject& object, float time, float step);
    static void bodyPrime(void* userData, gaSimObject& object, float time, float step);

private:
    // visit(part, first index of its block, block size) for every part that
    // is not disabled, in the order of the state.
    template <typename Visit> void forEachAwakePart(Visit visit) const;

    gaRigidBody& m_body;
    std::array<gaVehicleWheel, kWheels>& m_wheels;
    gaVehicleEngine& m_engine;
};
