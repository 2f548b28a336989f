#include "behaviours/behavioursPrototypes.h"

#include "behaviours/enUIController.h"
#include "behaviours/enUILoadScene.h"
#include "behaviours/enUIPCDualShockInputs.h"
#include "behaviours/enUIPCKeyboardInputs.h"
#include "behaviours/enUIText.h"
#include "behaviours/enUITextButtonAI.h"
#include "framework/enPrototypeMakers.h"

#include <array>

namespace
{
const std::array kBehaviours{
    // UI
    enPrototypeEntry<enAI>{enUIText::kClassName, &makePrototype<enAI, enUIText>},
    enPrototypeEntry<enAI>{enUITextButtonAI::kClassName, &makePrototype<enAI, enUITextButtonAI>},
    enPrototypeEntry<enAI>{enUIPCKeyboardInputs::kClassName, &makePrototype<enAI, enUIPCKeyboardInputs>},
    enPrototypeEntry<enAI>{enUIPCDualShockInputs::kClassName, &makePrototype<enAI, enUIPCDualShockInputs>},
    enPrototypeEntry<enAI>{enUIController::kClassName, &makePrototype<enAI, enUIController>},
    enPrototypeEntry<enAI>{enUILoadScene::kClassName, &makePrototype<enAI, enUILoadScene>},
};
const std::array<enPrototypeEntry<enParams>, 0> kParams{};
}

void installBehavioursPrototypes()
{
    enPrototypeMakers::instance().install(
        enLibrary::behaviours, [](std::string_view name) { return makeFromTable(kBehaviours, name); },
        [](std::string_view name) { return makeFromTable(kParams, name); });
}
