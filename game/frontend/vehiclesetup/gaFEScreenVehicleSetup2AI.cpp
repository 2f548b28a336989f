/*
 * Supplies the rear suspension page's table and value texts to gaVehicleSetupPageAI, which runs
 * the page itself.
 */
#include "game/frontend/vehiclesetup/gaFEScreenVehicleSetup2AI.h"

#include "game/frontend/vehiclesetup/gaVehicleSetupTexts.h"

namespace
{
// The chooser starts at 1, this page's own place among the three titles. Neither neighbour entry
// uses 1, so the page stays until the chooser moves: 0 opens screen 7, 2 opens screen 41.
const gaVehicleSetupPageAI::Page kRearPage{
    gaFEScreenVehicleSetup2AI::kScreen,
    "Frontend/VehicleSetup/RearSuspension/Screen",
    {1, 2, 3},
    1,
    {{0, 7}, {2, 41}},
    "Frontend/VehicleSetup/SaveSetup2",
    true,
    true,
    gaVehicleSetupPageAI::suspensionControls(),
    "Frontend/VehicleSetup2/DescriptionText1",
    "Frontend/VehicleSetup2/DescriptionText2",
    false,
};
} // namespace

gaFEScreenVehicleSetup2AI::gaFEScreenVehicleSetup2AI() : gaVehicleSetupPageAI(kClassName, kRearPage)
{
}

std::unique_ptr<enAI> gaFEScreenVehicleSetup2AI::create() const
{
    return std::make_unique<gaFEScreenVehicleSetup2AI>();
}

void gaFEScreenVehicleSetup2AI::writeTexts()
{
    gaVehicleSetupTexts::writeSuspension("Frontend/VehicleSetup/RearSuspension/");
}
