#pragma once
// The control interface a vehicle behaviour offers in its entity's slot 1:
// four control values (the first is the brake) set by whatever drives it.
// Not registered: no scene can make it.

#include "framework/entities/enAI.h"

#include <array>

class gaVehicleInterface : public enAI
{
public:
    static constexpr const char* kClassName = "gaVehicleInterface";
    static constexpr int kControlCount = 4;

    gaVehicleInterface() : enAI(enName(kClassName)) {}
    explicit gaVehicleInterface(enName className) : enAI(className) {}

    std::array<float, kControlCount> controls{};
};
