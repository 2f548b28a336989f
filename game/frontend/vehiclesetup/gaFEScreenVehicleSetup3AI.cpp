/*
 * Supplies the general page's table and value texts to gaVehicleSetupPageAI, which drives the
 * chooser, highlights and leaving.
 */
#include "game/frontend/vehiclesetup/gaFEScreenVehicleSetup3AI.h"

#include "game/frontend/vehiclesetup/gaVehicleSetupTexts.h"

namespace
{
const gaVehicleSetupPageAI::Page kGeneralPage{
    gaFEScreenVehicleSetup3AI::kScreen,
    "Frontend/VehicleSetup/General/Screen",
    {2, 3},
    1,
    {{0, 40}},
    "Frontend/VehicleSetup/SaveSetup3",
    true,
    false,
    {{2, "Frontend/VehicleSetup/BrakeBiasFader", 45},
     {3, "Frontend/VehicleSetup/CentreLSDFader", 47},
     {4, "Frontend/VehicleSetup/FrontLSDFader", 47},
     {5, "Frontend/VehicleSetup/RearLSDFader", 47}},
    "Frontend/VehicleSetup3/DescriptionText1",
    "Frontend/VehicleSetup3/DescriptionText2",
    false,
};
} // namespace

gaFEScreenVehicleSetup3AI::gaFEScreenVehicleSetup3AI() : gaVehicleSetupPageAI(kClassName, kGeneralPage)
{
}

std::unique_ptr<enAI> gaFEScreenVehicleSetup3AI::create() const
{
    return std::make_unique<gaFEScreenVehicleSetup3AI>();
}

void gaFEScreenVehicleSetup3AI::writeTexts()
{
    // The brake bias is shown as a plain number, the LSD biases as a percentage above 1.
    gaVehicleSetupTexts::writePlain("Frontend/VehicleSetup/Engine/BrakeBias");
    for (const char* bias : {"Frontend/VehicleSetup/Engine/CentreLSDBias", "Frontend/VehicleSetup/Engine/FrontLSDBias",
                             "Frontend/VehicleSetup/Engine/RearLSDBias"})
        gaVehicleSetupTexts::writePercent(bias);
}
