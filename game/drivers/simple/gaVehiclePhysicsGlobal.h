#pragma once
// Reports each step which of the cars "Car0" and "Car1" it finds. Not registered.

#include "framework/entities/enAI.h"

class gaVehiclePhysicsGlobal : public enAI
{
public:
    static constexpr const char* kClassName = "gaVehiclePhysicsGlobal";

    gaVehiclePhysicsGlobal() : enAI(enName(kClassName)) {}

    std::unique_ptr<enAI> create() const override { return std::make_unique<gaVehiclePhysicsGlobal>(); }
    void update(enEntity& entity) override;
};
