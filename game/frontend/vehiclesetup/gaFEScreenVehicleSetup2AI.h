#pragma once

#include "game/frontend/vehiclesetup/gaVehicleSetupPageAI.h"

// Screen 40, the rear suspension page: the front page's values for the rear,
// between the front page (chooser 0) and the general page (2).
class gaFEScreenVehicleSetup2AI : public gaVehicleSetupPageAI
{
public:
    static constexpr const char* kClassName = "gaFEScreenVehicleSetup2AI";
    static constexpr std::int32_t kScreen = 40;

    gaFEScreenVehicleSetup2AI();

    std::unique_ptr<enAI> create() const override;

protected:
    void writeTexts() override;
};
