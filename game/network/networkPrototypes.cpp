/*
 * Hands the network library's two makers to the shared enPrototypeMakers, each looking a class
 * name up in its own constant table. The tables have static lifetime, so the lambdas need no
 * captures and stay usable after the install call returns.
 */
#include "game/network/networkPrototypes.h"

#include "framework/app/enPrototypeMakers.h"
#include "game/network/chat/gaNetworkConsole.h"
#include "game/network/lobby/gaAiInternet.h"
#include "game/network/lobby/gaConnectionIconAi.h"
#include "game/network/party/gaAiMultiPlayerManager.h"
#include "game/network/play/gaAiNetworkManager.h"

#include <array>

namespace
{
const std::array<enPrototypeEntry<enAI>, 5> kBehaviours{{
    {gaAiNetworkManager::kClassName, &makePrototype<enAI, gaAiNetworkManager>},
    {gaAiInternet::kClassName, &makePrototype<enAI, gaAiInternet>},
    {gaConnectionIconAi::kClassName, &makePrototype<enAI, gaConnectionIconAi>},
    {gaNetworkConsole::kClassName, &makePrototype<enAI, gaNetworkConsole>},
    {gaAiMultiPlayerManager::kClassName, &makePrototype<enAI, gaAiMultiPlayerManager>},
}};
// Empty, yet still needed, because install takes a maker for parameter sets as well as one for
// behaviours.
const std::array<enPrototypeEntry<enParams>, 0> kParams{};
}

void installNetworkPrototypes()
{
    enPrototypeMakers::instance().install(
        enLibrary::network, [](std::string_view name) { return makeFromTable(kBehaviours, name); },
        [](std::string_view name) { return makeFromTable(kParams, name); });
}
