#include "game/drivers/driversPrototypes.h"

#include "framework/app/enPrototypeMakers.h"

#include <array>

namespace
{
const std::array<enPrototypeEntry<enAI>, 0> kBehaviours{};
const std::array<enPrototypeEntry<enParams>, 0> kParams{};
}

void installDriversPrototypes()
{
    enPrototypeMakers::instance().install(
        enLibrary::drivers, [](std::string_view name) { return makeFromTable(kBehaviours, name); },
        [](std::string_view name) { return makeFromTable(kParams, name); });
}
