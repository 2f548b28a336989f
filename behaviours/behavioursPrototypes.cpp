#include "behaviours/behavioursPrototypes.h"

#include "behaviours/enUIBrowser.h"
#include "behaviours/enUIController.h"
#include "behaviours/enUIFormattedTextAI.h"
#include "behaviours/enUIGradientBoxAI.h"
#include "behaviours/enUILoadScene.h"
#include "behaviours/enUIMultiImageAI.h"
#include "behaviours/enUIPCDualShockInputs.h"
#include "behaviours/enUIPCKeyboardInputs.h"
#include "behaviours/enUISelectable.h"
#include "behaviours/enUISliderAI.h"
#include "behaviours/enUIText.h"
#include "behaviours/enUITextButtonAI.h"
#include "behaviours/enUITileBox.h"
#include "behaviours/enUIValue.h"
#include "behaviours/enUIValue2d.h"
#include "behaviours/enUIValue3d.h"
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
    enPrototypeEntry<enAI>{enUISliderAI::kClassName, &makePrototype<enAI, enUISliderAI>},
    enPrototypeEntry<enAI>{enUIMultiImageAI::kClassName, &makePrototype<enAI, enUIMultiImageAI>},
    enPrototypeEntry<enAI>{enUIValue3d::kClassName, &makePrototype<enAI, enUIValue3d>},
    enPrototypeEntry<enAI>{enUIValue2d::kClassName, &makePrototype<enAI, enUIValue2d>},
    enPrototypeEntry<enAI>{enUIValue::kClassName, &makePrototype<enAI, enUIValue>},
    enPrototypeEntry<enAI>{enUITileBox::kClassName, &makePrototype<enAI, enUITileBox>},
    enPrototypeEntry<enAI>{enUIGradientBoxAI::kClassName, &makePrototype<enAI, enUIGradientBoxAI>},
    enPrototypeEntry<enAI>{enUISelectable::kClassName, &makePrototype<enAI, enUISelectable>},
    enPrototypeEntry<enAI>{enUIBrowser::kClassName, &makePrototype<enAI, enUIBrowser>},
    enPrototypeEntry<enAI>{enUIFormattedTextAI::kClassName, &makePrototype<enAI, enUIFormattedTextAI>},
};
const std::array<enPrototypeEntry<enParams>, 0> kParams{};
}

void installBehavioursPrototypes()
{
    enPrototypeMakers::instance().install(
        enLibrary::behaviours, [](std::string_view name) { return makeFromTable(kBehaviours, name); },
        [](std::string_view name) { return makeFromTable(kParams, name); });
}
