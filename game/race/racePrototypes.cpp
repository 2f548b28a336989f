#include "game/race/racePrototypes.h"

#include "framework/app/enPrototypeMakers.h"
#include "game/race/attract/gaAttractModeAI.h"
#include "game/race/control/gaGameController.h"
#include "game/race/start/gaRaceStartCountdownAI.h"
#include "game/race/start/gaRaceStarterAI.h"

#include <array>

namespace
{
template <class Derived>
constexpr enPrototypeEntry<enAI> behaviour()
{
    return {Derived::kClassName, &makePrototype<enAI, Derived>};
}

const std::array kBehaviours = {
    // Race start and rules
    behaviour<gaRaceStarterAI>(),
    behaviour<gaRaceStartCountdownAI>(),
    behaviour<gaGameController>(),
    behaviour<gaAttractModeAI>(),
};
const std::array<enPrototypeEntry<enParams>, 0> kParams{};
}

void installRacePrototypes()
{
    enPrototypeMakers::instance().install(
        enLibrary::race, [](std::string_view name) { return makeFromTable(kBehaviours, name); },
        [](std::string_view name) { return makeFromTable(kParams, name); });
}
