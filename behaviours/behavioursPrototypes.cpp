#include "behaviours/behavioursPrototypes.h"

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
};
const std::array<enPrototypeEntry<enParams>, 0> kParams{};
}

void installBehavioursPrototypes()
{
    enPrototypeMakers::instance().install(
        enLibrary::behaviours, [](std::string_view name) { return makeFromTable(kBehaviours, name); },
        [](std::string_view name) { return makeFromTable(kParams, name); });
}
