#pragma once
// One axle as the centre split sees it: the grip limits of its two wheels
// together.

#include "physics/vehicle/gaGripSource.h"

class gaVehicleWheel;

class gaAxleGripSource final : public gaGripSource
{
public:
    gaAxleGripSource(gaVehicleWheel& first, gaVehicleWheel& second) : first(&first), second(&second) {}
    float value() const override;

    gaVehicleWheel* first = nullptr;
    gaVehicleWheel* second = nullptr;
};
