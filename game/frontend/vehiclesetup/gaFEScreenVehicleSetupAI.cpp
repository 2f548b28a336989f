/*
 * Supplies the front suspension page's table and value texts to gaVehicleSetupPageAI, which runs
 * the page itself.
 */
#include "game/frontend/vehiclesetup/gaFEScreenVehicleSetupAI.h"

#include "game/frontend/vehiclesetup/gaVehicleSetupTexts.h"

namespace
{
// Choice 1 is the page itself, 0 opens the gearbox page and 2 the rear page. The closing true
// makes start() keep a control that is already active instead of going back to the first.
const gaVehicleSetupPageAI::Page kFrontPage{
    gaFEScreenVehicleSetupAI::kScreen,
    "Frontend/VehicleSetup/FrontSuspension/Screen",
    {13, 1, 2},
    1,
    {{0, 47}, {2, 40}},
    "Frontend/VehicleSetup/SaveSetup1",
    true,
    true,
    gaVehicleSetupPageAI::suspensionControls(),
    "Frontend/VehicleSetup/DescriptionText1",
    "Frontend/VehicleSetup/DescriptionText2",
    true,
};
} // namespace

gaFEScreenVehicleSetupAI::gaFEScreenVehicleSetupAI() : gaVehicleSetupPageAI(kClassName, kFrontPage)
{
}

std::unique_ptr<enAI> gaFEScreenVehicleSetupAI::create() const
{
    return std::make_unique<gaFEScreenVehicleSetupAI>();
}

void gaFEScreenVehicleSetupAI::writeTexts()
{
    gaVehicleSetupTexts::writeSuspension("Frontend/VehicleSetup/FrontSuspension/");
}
