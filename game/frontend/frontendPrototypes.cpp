#include "game/frontend/frontendPrototypes.h"

#include "framework/app/enPrototypeMakers.h"
#include "game/frontend/root/gaFrontendAI.h"

#include <array>

namespace
{
const std::array<enPrototypeEntry<enAI>, 1> kBehaviours{{
    {gaFrontendAI::kClassName, makePrototype<enAI, gaFrontendAI>},
}};
const std::array<enPrototypeEntry<enParams>, 0> kParams{};
}

void installFrontendPrototypes()
{
    enPrototypeMakers::instance().install(
        enLibrary::frontend, [](std::string_view name) { return makeFromTable(kBehaviours, name); },
        [](std::string_view name) { return makeFromTable(kParams, name); });
}
