#include "collision/collisionPrototypes.h"

#include "framework/enPrototypeMakers.h"

#include <array>

namespace
{
const std::array<enPrototypeEntry<enAI>, 0> kBehaviours{};
const std::array<enPrototypeEntry<enParams>, 0> kParams{};
}

void installCollisionPrototypes()
{
    enPrototypeMakers::instance().install(
        enLibrary::collision, [](std::string_view name) { return makeFromTable(kBehaviours, name); },
        [](std::string_view name) { return makeFromTable(kParams, name); });
}
