#pragma once

#include "framework/entities/enAI.h"

#include <memory>

// The ghost car. A ghost that races writes its grid slot to
// "Race/Ghost/StartPosition" when it starts; the spline manager loads no
// ghost yet, so this one always finds none and removes its entity.
class gaVehicleSplinePlaybackAI : public enAI
{
public:
    static constexpr const char* kClassName = "gaVehicleSplinePlaybackAI";

    gaVehicleSplinePlaybackAI() : enAI(enName(kClassName)) {}

    std::unique_ptr<enAI> create() const override { return std::make_unique<gaVehicleSplinePlaybackAI>(); }
    void start(enEntity& entity) override;
};
