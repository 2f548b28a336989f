/*
 * Makes the physics library's classes creatable by name and installs the car model as the vehicle
 * model in use. Each table entry pairs a class name with a function that makes it.
 */
#include "physics/physicsPrototypes.h"

#include "framework/app/enPrototypeMakers.h"
#include "physics/vehicledata/gaDefaultParamBrokerRegistration.h"
#include "physics/vehicledata/gaDefaultTyreParamBrokerRegistration.h"
#include "physics/vehicle/gaCarModel.h"
#include "physics/simulation/gaPhysicsManager.h"

#include <array>

namespace
{
const std::array<enPrototypeEntry<enAI>, 3> kBehaviours{{
    {gaDefaultParamBrokerRegistration::kClassName, &makePrototype<enAI, gaDefaultParamBrokerRegistration>},
    {gaDefaultTyreParamBrokerRegistration::kClassName, &makePrototype<enAI, gaDefaultTyreParamBrokerRegistration>},
    {gaPhysicsManager::kClassName, &makePrototype<enAI, gaPhysicsManager>},
}};
const std::array<enPrototypeEntry<enParams>, 0> kParams{};
}

void installPhysicsPrototypes()
{
    gaVehicleModel::install(&gaCarModel::instance());
    // The lambdas capture nothing and read tables of static lifetime, so they stay valid after
    // this function returns.
    enPrototypeMakers::instance().install(
        enLibrary::physics, [](std::string_view name) { return makeFromTable(kBehaviours, name); },
        [](std::string_view name) { return makeFromTable(kParams, name); });
}
