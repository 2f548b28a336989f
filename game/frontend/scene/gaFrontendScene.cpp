/*
 * Describes the frontend's lasting entities as eggs, each function appending one to the caller's
 * list and filling it in place. An egg gets its name, the shared group and the class names of the
 * behaviours for its slots. The functions share no state and do not depend on one another's order.
 */
#include "game/frontend/scene/gaFrontendScene.h"

#include "behaviours/ui/enUIPCDualShockInputs.h"
#include "behaviours/ui/enUIPCKeyboardInputs.h"
#include "core/xml/enXmlElement.h"
#include "framework/scene/enEgg.h"
#include "game/frontend/effects/gaFEEffectsMain.h"
#include "game/frontend/root/gaFrontendAI.h"
#include "game/frontend/screens/gaFrontendSharedNames.h"
#include "game/network/play/gaAiNetworkManager.h"

namespace
{
using gaFrontendSharedNames::kRootSlot;
constexpr int kKeyboardSlot = 1;
constexpr int kPadSlot = 2;
} // namespace

void gaFrontendScene::addRootEgg(enEggList& list)
{
    enEgg& egg = *enEgg::constructInList(list);
    egg.name = enName(kRootEntity);
    egg.group = kGroup;
    egg.tickPriority = kTickPriority;
    egg.slots[kRootSlot].name = enName(gaFrontendAI::kClassName);
    egg.slots[kKeyboardSlot].name = enName(enUIPCKeyboardInputs::kClassName);
    egg.slots[kPadSlot].name = enName(enUIPCDualShockInputs::kClassName);
    // The temporary producer exists only to write out its own parameters, so the egg carries that
    // class's defaults without repeating them here.
    egg.slots[kPadSlot].setParams(enUIPCDualShockInputs().writeParams());
}

void gaFrontendScene::addEffectsEgg(enEggList& list)
{
    enEgg& egg = *enEgg::constructInList(list);
    egg.name = enName(kEffectsEntity);
    // No tick priority is written for this egg, so it keeps the one it was constructed with.
    egg.group = kGroup;
    egg.slots[0].name = enName(gaFEEffectsMain::kClassName);
}

void gaFrontendScene::addNetworkEgg(enEggList& list)
{
    enEgg& egg = *enEgg::constructInList(list);
    egg.name = enName(kNetworkEntity);
    egg.group = kGroup;
    // Before the screens (5), which read this step's peers.
    egg.tickPriority = kTickPriority;
    egg.slots[0].name = enName(gaAiNetworkManager::kClassName);
}
