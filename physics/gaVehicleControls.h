#pragma once
// The car's link to its driver: the values that the wheels, the engine and
// the force terms read each step, behind the car's race-state gate. This is
// the resting form: every input stays at zero (no throttle, brake or
// steering, no gear requests) until the controller is wired in.

#include "physics/gaRaceStateGate.h"

#include <cstdint>

class gaCar;
struct gaVehicleDescription;

class gaVehicleControls
{
public:
    gaVehicleControls(std::int32_t carIndex, enName entityName) : carIndex(carIndex), gate(entityName) {}

    // Force-feedback switch and steering parameters; nothing to set yet.
    void setUp() {}
    // Reads the controller and runs force feedback; the gate has the last word.
    void update() { gate.apply(*this); }

    float throttle = 0.0f;  // [0, 1]
    float brake = 0.0f;     // [0, 1]
    float handbrake = 0.0f; // [0, 1]
    float steering = 0.0f;  // rad at the wheel
    bool gearUp = false;
    bool gearDown = false;
    bool holdGear = false;
    std::int32_t tyreType = 0;
    bool singlePart = false; // the force step does not subdivide
    std::int32_t carIndex = 0;
    gaCar* vehicle = nullptr;
    const gaVehicleDescription* description = nullptr;
    gaRaceStateGate gate;
};
