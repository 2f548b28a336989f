#include "collision/collisionPrototypes.h"

#include "collision/gaBSPVerifier.h"
#include "collision/gaBSPVerifierOutputSwitcher.h"
#include "framework/enPrototypeMakers.h"

#include <array>

namespace
{
template <class Derived>
constexpr enPrototypeEntry<enAI> behaviour()
{
    return {Derived::kClassName, &makePrototype<enAI, Derived>};
}

const std::array kBehaviours = {
    behaviour<gaBSPVerifier>(),
    behaviour<gaBSPVerifierOutputSwitcher>(),
};
const std::array<enPrototypeEntry<enParams>, 0> kParams{};
}

void installCollisionPrototypes()
{
    enPrototypeMakers::instance().install(
        enLibrary::collision, [](std::string_view name) { return makeFromTable(kBehaviours, name); },
        [](std::string_view name) { return makeFromTable(kParams, name); });
}
