#include "physics/physicsPrototypes.h"

#include "framework/enPrototypeMakers.h"

#include <array>

namespace
{
const std::array<enPrototypeEntry<enAI>, 0> kBehaviours{};
const std::array<enPrototypeEntry<enParams>, 0> kParams{};
}

void installPhysicsPrototypes()
{
    enPrototypeMakers::instance().install(
        enLibrary::physics, [](std::string_view name) { return makeFromTable(kBehaviours, name); },
        [](std::string_view name) { return makeFromTable(kParams, name); });
}
