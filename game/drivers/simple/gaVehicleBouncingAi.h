#pragma once
// Lets its entity fall onto whatever lies below and bounce back without
// loss. Not registered.

#include "framework/entities/enAI.h"

class gaVehicleBouncingAi : public enAI
{
public:
    static constexpr const char* kClassName = "gaVehicleBouncingAi";

    gaVehicleBouncingAi() : enAI(enName(kClassName)) {}

    std::unique_ptr<enAI> create() const override { return std::make_unique<gaVehicleBouncingAi>(); }
    void update(enEntity& entity) override;

    float verticalSpeed = 0.0f;
    float timeStep = 0.033333335f;
    float gravity = 10.0f;
};
