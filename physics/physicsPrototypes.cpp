#include "physics/physicsPrototypes.h"

#include "framework/enPrototypeMakers.h"
#include "physics/gaDefaultParamBrokerRegistration.h"
#include "physics/gaDefaultTyreParamBrokerRegistration.h"
#include "physics/gaCarModel.h"
#include "physics/gaPhysicsManager.h"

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
    enPrototypeMakers::instance().install(
        enLibrary::physics, [](std::string_view name) { return makeFromTable(kBehaviours, name); },
        [](std::string_view name) { return makeFromTable(kParams, name); });
}
