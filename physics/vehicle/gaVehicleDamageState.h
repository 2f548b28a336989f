#pragma once
// The damage one car has taken: a suspension and a tyre part per wheel and
// an engine, a steering and a gear part for the body. Each sub-step the
// physics manager lets it gather scores from the impacts and loads, then
// turns the scores that passed their thresholds into damage, written back
// into the car: softer suspension, less grip, less torque, misaligned
// steering and lost gears. Main thread only.

#include "physics/vehicle/gaVehicle.h"

#include <array>

class gaCar;
class gaVehicleOutputData;
class gaVehicleWheel;
struct gaVehicleDamagePart;

class gaVehicleDamageState
{
public:
    // An impact value beyond this counts as a crash for every part.
    static const float kImpactThreshold;

    struct Part
    {
        float thresholdSpeed = 0.0f;
        float thresholdScore = 0.0f;
        float resetScore = 0.0f;
        float strength = 0.0f;
        float maximum = 0.0f;
        float score = 0.0f;
        float damage = 0.0f;

        Part() = default;
        explicit Part(const gaVehicleDamagePart& tuning);
        // Multiples of the threshold score reached (at most a million), with
        // the score reset; 0 when nothing is dealt.
        int take();
        // Damage over maximum; 0 for a maximum of 0.
        float fraction() const;
    };

    struct WheelState
    {
        gaVehicleWheel* wheel = nullptr;
        Part suspension;
        Part tyre;
    };

    struct BodyState
    {
        Part engine;
        Part steering;
        Part gear;
    };

    explicit gaVehicleDamageState(gaCar& vehicle);

    void accumulate();
    void apply();
    // Each part's damage over its maximum into the record's damage fields.
    void writeOutput(gaVehicleOutputData& record) const;

    const WheelState& wheelState(int index) const { return m_wheels[static_cast<std::size_t>(index)]; }
    WheelState& wheelState(int index) { return m_wheels[static_cast<std::size_t>(index)]; }
    const BodyState& bodyState() const { return m_body; }
    BodyState& bodyState() { return m_body; }
    gaCar& vehicle() { return m_vehicle; }

private:
    // The impact value of this sub-step's contact; negative without one.
    float impact() const;
    void accumulateWheel(WheelState& state, float a);
    void accumulateBody(float a);
    void applyWheel(WheelState& state);
    void applyEngine();
    void applySteering();
    void applyGear();

    gaCar& m_vehicle;
    std::array<WheelState, gaVehicle::kWheelCount> m_wheels;
    BodyState m_body;
};
