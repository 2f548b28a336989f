#include "media/mediaPrototypes.h"

#include "framework/ControllerCarBrokerAccess.h"
#include "framework/enPrototypeMakers.h"
#include "media/ControllerCarParams.h"
#include "media/ControllerMap.h"
#include "media/gaAiSoundManager.h"

#include <array>

namespace
{
const std::array kBehaviours{
    enPrototypeEntry<enAI>{gaAiSoundManager::kClassName, makePrototype<enAI, gaAiSoundManager>},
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
    enPrototypeMakers::instance().install(
        enLibrary::media, [](std::string_view name) { return makeFromTable(kBehaviours, name); },
        [](std::string_view name) { return makeFromTable(kParams, name); });
}
