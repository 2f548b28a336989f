#pragma once

#include "game/frontend/vehiclesetup/gaVehicleSetupPageAI.h"

// Screen 7, the front suspension page: spring, damper, ride height and anti-roll,
// between the gearbox page (chooser 0) and the rear page (2).
class gaFEScreenVehicleSetupAI : public gaVehicleSetupPageAI
{
public:
    static constexpr const char* kClassName = "gaFEScreenVehicleSetupAI";
    static constexpr std::int32_t kScreen = 7;

    gaFEScreenVehicleSetupAI();

    std::unique_ptr<enAI> create() const override;

protected:
    void writeTexts() override;
};
