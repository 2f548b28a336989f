#include "collision/collisionPrototypes.h"

#include "collision/gaBSPIntersectionTester.h"
#include "collision/gaBSPNoDrawFaceTester.h"
#include "collision/gaBSPTopologyTester.h"
#include "collision/gaBSPVerifier.h"
#include "collision/gaBSPVerifierOutputSwitcher.h"
#include "collision/gaBoundaryFacePollutantTester.h"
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
    behaviour<gaBSPTopologyTester>(),
    behaviour<gaBSPIntersectionTester>(),
    behaviour<gaBoundaryFacePollutantTester>(),
    behaviour<gaBSPNoDrawFaceTester>(),
};
const std::array<enPrototypeEntry<enParams>, 0> kParams{};
}

void installCollisionPrototypes()
{
    enPrototypeMakers::instance().install(
        enLibrary::collision, [](std::string_view name) { return makeFromTable(kBehaviours, name); },
        [](std::string_view name) { return makeFromTable(kParams, name); });
}
