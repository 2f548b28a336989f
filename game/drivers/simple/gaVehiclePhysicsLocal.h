#pragma once
// Reports each step its entity's brake control (slot 1's first control
// value). Not registered.

#include "framework/entities/enAI.h"

class gaVehiclePhysicsLocal : public enAI
{
public:
    static constexpr const char* kClassName = "gaVehiclePhysicsLocal";

    gaVehiclePhysicsLocal() : enAI(enName(kClassName)) {}

    std::unique_ptr<enAI> create() const override { return std::make_unique<gaVehiclePhysicsLocal>(); }
    void update(enEntity& entity) override;
};
