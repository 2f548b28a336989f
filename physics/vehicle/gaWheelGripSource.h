#pragma once
// One wheel as the drivetrain sees it: its grip limit, and the total and
// brake-only torques the drivetrain gathers for it in one update.

#include "physics/vehicle/gaGripSource.h"

class gaVehicleWheel;

class gaWheelGripSource final : public gaGripSource
{
public:
    explicit gaWheelGripSource(gaVehicleWheel& wheel) : wheel(&wheel) {}
    float value() const override;

    float totalTorque = 0.0f; // N·m
    float brakeTorque = 0.0f; // N·m
    gaVehicleWheel* wheel = nullptr;
};
