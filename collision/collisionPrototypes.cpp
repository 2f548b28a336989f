/*
 * Lets the collision library's behaviours be made by class name: a constant table pairs names with
 * maker functions, and installCollisionPrototypes hands enPrototypeMakers one lookup for
 * behaviours and one for parameters.
 */
#include "collision/collisionPrototypes.h"

#include "collision/devtools/gaBSPIntersectionTester.h"
#include "collision/devtools/gaBSPNoDrawFaceTester.h"
#include "collision/devtools/gaBSPTopologyTester.h"
#include "collision/devtools/gaBSPVerifier.h"
#include "collision/devtools/gaBSPVerifierOutputSwitcher.h"
#include "collision/devtools/gaBoundaryFacePollutantTester.h"
#include "framework/app/enPrototypeMakers.h"

#include <array>

namespace
{
template <class Derived>
constexpr enPrototypeEntry<enAI> behaviour()
{
    return {Derived::kClassName, &makePrototype<enAI, Derived>};
}

// A behaviour missing from this table cannot be made by name through the lookup below.
const std::array kBehaviours = {
    behaviour<gaBSPVerifier>(),
    behaviour<gaBSPVerifierOutputSwitcher>(),
    behaviour<gaBSPTopologyTester>(),
    behaviour<gaBSPIntersectionTester>(),
    behaviour<gaBoundaryFacePollutantTester>(),
    behaviour<gaBSPNoDrawFaceTester>(),
};
// Empty, so the parameter lookup has no entry to match.
const std::array<enPrototypeEntry<enParams>, 0> kParams{};
}

void installCollisionPrototypes()
{
    enPrototypeMakers::instance().install(
        enLibrary::collision, [](std::string_view name) { return makeFromTable(kBehaviours, name); },
        [](std::string_view name) { return makeFromTable(kParams, name); });
}
