#include "game/frontend/scene/gaFrontendGameSelectScenes.h"

#include "core/broker/enParamNode.h"
#include "core/xml/enXmlElement.h"
#include "framework/scene/enEgg.h"
#include "framework/scene/enEggList.h"
#include "game/frontend/buttons/gaFrontendStandardButtonAI.h"
#include "game/frontend/buttons/gaFrontendXYButtonAI.h"
#include "game/frontend/gameselect/gaFEScreenChallengeAI.h"
#include "game/frontend/gameselect/gaFEScreenCupSelectAI.h"
#include "game/frontend/gameselect/gaFEScreenGameSelectAI.h"
#include "game/frontend/gameselect/gaFEScreenKorlanLevelAI.h"
#include "game/frontend/gameselect/gaFEScreenKorlanStartAI.h"
#include "game/frontend/gameselect/gaFEScreenNameAI.h"
#include "game/frontend/gameselect/gaFEScreenProgress2AI.h"
#include "game/frontend/gameselect/gaFEScreenProgress3AI.h"
#include "game/frontend/gameselect/gaFEScreenProgress4AI.h"
#include "game/frontend/gameselect/gaFEScreenProgressAI.h"
#include "game/frontend/pictures/gaFrontendButtonUnlockerAI.h"
#include "game/frontend/scene/gaFrontendSceneEggs.h"

#include <array>
#include <cstdio>
#include <memory>
#include <string>

namespace
{
using namespace gaFrontendSceneEggs;
using Scenes = gaFrontendGameSelectScenes;

constexpr const char* kCupRowName = "CupRow";
constexpr const char* kCupCellName = "Cup";
constexpr const char* kCupPositionFormat = "Frontend/CupSelect/Button%dXPos";
constexpr std::int32_t kCupRowId = 2;
constexpr std::int32_t kClassChooserId = 1;

// Flags that open a locked choice: any of up to three broker Bools.
using gaUnlockFlags = std::array<const char*, 3>;
constexpr gaUnlockFlags kKorlanFlags{"Progress/OpenedModes/T1Korlan", "Progress/Cheats/UnlockAll",
                                     "Progress/Cheats/UnlockKorlans"};
constexpr gaUnlockFlags kInvitationFlags{"Progress/OpenedModes/Invitation", "Progress/Cheats/UnlockAll",
                                         "Progress/Cheats/UnlockInvitation"};
constexpr gaUnlockFlags kT2KorlanFlags{"Frontend/KorlanLevel/Won_T1Korlan", nullptr, nullptr};
constexpr gaUnlockFlags kT3KorlanFlags{"Frontend/KorlanLevel/Won_T2Korlan", nullptr, nullptr};

// Enables the button of the named egg while any of the flags holds.
void addUnlocker(enEggList& list, std::int32_t id, const gaUnlockFlags& flags)
{
    enEgg* egg = list.findEgg(("Button" + std::to_string(id)).c_str());
    if (egg == nullptr)
        return;
    auto element = std::make_unique<enXmlElement>(enName(gaFrontendButtonUnlockerAI::kClassName));
    enParamNode node(element.get());
    constexpr const char* kKeys[] = {"Unlock 1*", "Unlock 2*", "Unlock 3*"};
    for (std::size_t i = 0; i < flags.size(); ++i)
    {
        if (flags[i] != nullptr)
            node.setString(kKeys[i], enName(flags[i]));
    }
    node.setBool("1 OR 2", true);
    node.setBool("1?2 OR 3", true);
    node.setInt("Control AI ID", kButtonSlot);
    setSlot(*egg, Scenes::kUnlockerSlot, gaFrontendButtonUnlockerAI::kClassName, std::move(element));
}

void addGameSelect(enEggList& list)
{
    addScreenEgg(list, gaFEScreenGameSelectAI::kClassName);
    addButtonColumn(list, 1, 5);
    addUnlocker(list, 3, kKorlanFlags);
    addUnlocker(list, 4, kInvitationFlags);
}

void addKorlanLevel(enEggList& list)
{
    addScreenEgg(list, gaFEScreenKorlanLevelAI::kClassName);
    addButtonColumn(list, 1, 3);
    addUnlocker(list, 2, kT2KorlanFlags);
    addUnlocker(list, 3, kT3KorlanFlags);
}

// The class chooser over the opened classes, and the row of five cups: a
// button that reports the row and a grid cell for each cup at its x.
void addCupSelect(enEggList& list)
{
    addScreenEgg(list, gaFEScreenCupSelectAI::kClassName);
    addMultistate(list, "ClassChooser", kClassChooserId, "Frontend/CupSelect/Class", "Frontend/CupSelect/ClassList", 0,
                  kCupRowId);
    enEgg& row = addEgg(list, kCupRowName, kButtonTickPriority);
    setSlot(row, kButtonSlot, gaFrontendStandardButtonAI::kClassName, buttonParams(kCupRowId, kClassChooserId, 0));
    for (std::int32_t cup = 0; cup < gaFEScreenCupSelectAI::kCups; ++cup)
    {
        enEgg& cell = addEgg(list, kCupCellName + std::to_string(cup), kButtonTickPriority);
        auto element = std::make_unique<enXmlElement>(enName(gaFrontendXYButtonAI::kClassName));
        enParamNode node(element.get());
        char position[64];
        std::snprintf(position, sizeof position, kCupPositionFormat, static_cast<int>(cup));
        node.setInt("Button ID", kCupRowId);
        node.setInt("Y ID", 0);
        node.setInt("X ID", cup);
        node.setString("XPos*", enName(position));
        setSlot(cell, kScreenSlot, gaFrontendXYButtonAI::kClassName, std::move(element));
    }
}

void addProgressPage(enEggList& list, const char* className)
{
    addScreenEgg(list, className);
    addMultistate(list, "ClassChooser", 1, "Frontend/Progress/Class", "Frontend/Progress/ClassList", 0, 0);
}
} // namespace

const std::vector<std::int32_t>& gaFrontendGameSelectScenes::screens()
{
    static const std::vector<std::int32_t> kScreens{2, 29, 39, 30, 17, 8, 48, 49, 50, 3};
    return kScreens;
}

void gaFrontendGameSelectScenes::addScreen(enEggList& list, std::int32_t screen)
{
    switch (screen)
    {
    case 2: addGameSelect(list); break;
    case 29:
        addScreenEgg(list, gaFEScreenKorlanStartAI::kClassName);
        addButtonColumn(list, 1, 2);
        break;
    case 39:
        addScreenEgg(list, gaFEScreenChallengeAI::kClassName);
        addButtonColumn(list, 1, 1);
        break;
    case 30: addKorlanLevel(list); break;
    case 17: addCupSelect(list); break;
    case 8: addProgressPage(list, gaFEScreenProgressAI::kClassName); break;
    case 48: addProgressPage(list, gaFEScreenProgress2AI::kClassName); break;
    case 49: addProgressPage(list, gaFEScreenProgress3AI::kClassName); break;
    case 50: addProgressPage(list, gaFEScreenProgress4AI::kClassName); break;
    case 3: addScreenEgg(list, gaFEScreenNameAI::kClassName); break;
    default: break;
    }
}
