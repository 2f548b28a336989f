#pragma once
// Sets the slot-1 vehicle interface of its entity to a fixed control set.
// Not registered.

#include "framework/entities/enAI.h"

class gaVehicleJoystick : public enAI
{
public:
    static constexpr const char* kClassName = "gaVehicleJoystick";

    gaVehicleJoystick() : enAI(enName(kClassName)) {}

    std::unique_ptr<enAI> create() const override { return std::make_unique<gaVehicleJoystick>(); }
    void update(enEntity& entity) override;
};
