/*
 * Makes the media library's behaviour and parameter classes available by class name. Two constant
 * tables pair each kClassName with its maker, and installMediaPrototypes registers one lookup per
 * table under enLibrary::media.
 */
#include "media/mediaPrototypes.h"

#include "framework/control/ControllerCarBrokerAccess.h"
#include "framework/app/enPrototypeMakers.h"
#include "media/input/ControllerCarParams.h"
#include "media/input/ControllerMap.h"
#include "media/racesounds/EditControllerenAiSoundSource.h"
#include "media/racesounds/gaAiBirdSound.h"
#include "media/racesounds/gaAiRiverSound.h"
#include "media/racesounds/gaAiSoundManager.h"
#include "media/racesounds/gaAiTunnelSound.h"
#include "media/racesounds/gaAiValleySound.h"
#include "media/racesounds/gaAiWaterfallSound.h"

#include <array>

namespace
{
// Behaviours and parameters need separate tables because the entries are typed by their base
// class, enAI here and enParams below. A new class needs an entry in the table of its base to be
// found by these lookups.
const std::array kBehaviours{
    enPrototypeEntry<enAI>{gaAiSoundManager::kClassName, makePrototype<enAI, gaAiSoundManager>},
    enPrototypeEntry<enAI>{gaAiWaterfallSound::kClassName, makePrototype<enAI, gaAiWaterfallSound>},
    enPrototypeEntry<enAI>{gaAiRiverSound::kClassName, makePrototype<enAI, gaAiRiverSound>},
    enPrototypeEntry<enAI>{gaAiValleySound::kClassName, makePrototype<enAI, gaAiValleySound>},
    enPrototypeEntry<enAI>{gaAiBirdSound::kClassName, makePrototype<enAI, gaAiBirdSound>},
    enPrototypeEntry<enAI>{gaAiTunnelSound::kClassName, makePrototype<enAI, gaAiTunnelSound>},
    enPrototypeEntry<enAI>{EditControllerenAiSoundSource::kClassName,
                           makePrototype<enAI, EditControllerenAiSoundSource>},
};
const std::array kParams{
    enPrototypeEntry<enParams>{ControllerCarParams::kClassName, makePrototype<enParams, ControllerCarParams>},
    enPrototypeEntry<enParams>{ControllerCarBrokerAccess::kClassName,
                               makePrototype<enParams, ControllerCarBrokerAccess>},
    enPrototypeEntry<enParams>{ControllerMap::kClassName, makePrototype<enParams, ControllerMap>},
};
}

void installMediaPrototypes()
{
    // The lambdas capture nothing and read the tables at each call; the tables have static
    // storage, so they outlive the installation.
    enPrototypeMakers::instance().install(
        enLibrary::media, [](std::string_view name) { return makeFromTable(kBehaviours, name); },
        [](std::string_view name) { return makeFromTable(kParams, name); });
}
