#pragma once

#include "game/frontend/vehiclesetup/gaVehicleSetupPageAI.h"

// Screen 41, the general page: the brake bias and the three LSD biases,
// after the rear page (chooser 0).
class gaFEScreenVehicleSetup3AI : public gaVehicleSetupPageAI
{
public:
    static constexpr const char* kClassName = "gaFEScreenVehicleSetup3AI";
    static constexpr std::int32_t kScreen = 41;

    gaFEScreenVehicleSetup3AI();

    std::unique_ptr<enAI> create() const override;

protected:
    void writeTexts() override;
};
