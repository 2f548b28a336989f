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
#include "game/frontend/models/gaFrontendCupSpinnerAI.h"
#include "game/frontend/pictures/gaFrontendButtonUnlockerAI.h"
#include "game/frontend/scene/gaFrontendSceneEggs.h"
#include "game/frontend/screens/gaFrontendSharedNames.h"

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

// Pictures: the cups' and challenges' logos, 16-unit frames shown 64 wide.
constexpr const char* kCupLogoBank = "Frontend/CupSelect/CupLogos";
using gaFrontendSharedNames::kLogoBank;
using gaFrontendSharedNames::kLogos;
using gaFrontendSharedNames::kPictureScale;
using gaFrontendSharedNames::kLogoX;
using gaFrontendSharedNames::kPictureY;

// The cup turning in front of the camera, right of the cup's logo.
constexpr float kCupX = 3.5f;
constexpr float kCupY = -1.0f;
constexpr float kCupZ = 14.0f;
constexpr float kCupTurn = 0.02f;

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

// The cup whose index the Int under key holds, turning in front of the camera.
void addCupModel(enEggList& list, const char* key)
{
    auto element = std::make_unique<enXmlElement>(enName(gaFrontendCupSpinnerAI::kClassName));
    enParamNode node(element.get());
    node.setString("Model ID*", enName(key));
    node.setFloat("Rotation Speed", kCupTurn);
    addModel(list, "CupModel", kCupX, kCupY, kCupZ, gaFrontendCupSpinnerAI::kClassName, std::move(element));
}

// Screen 2: the five modes, and why a locked one is locked.
void addGameSelect(enEggList& list)
{
    addMenuScreen(list, gaFEScreenGameSelectAI::kClassName, 2);
    addButtonColumn(list, 1, 5, {{2, 1}, {2, 2}, {2, 3}, {2, 4}, {2, 5}});
    addUnlocker(list, 3, kKorlanFlags);
    addUnlocker(list, 4, kInvitationFlags);
    addText(list, "ChooseMode", {2, 7}, kLeftX, kCaptionY - kRowStep);
    addValue(list, "UnlockText1", "Frontend/GameSelect/UnlockText1", kLeftX, rowY(6));
    addValue(list, "UnlockText2", "Frontend/GameSelect/UnlockText2", kLeftX, rowY(7));
}

// Screen 29: a new championship or the saved one.
void addKorlanStart(enEggList& list)
{
    addMenuScreen(list, gaFEScreenKorlanStartAI::kClassName, 29);
    addButtonColumn(list, 1, 2, {{29, 1}, {29, 2}});
}

// Screen 30: the class of a new championship.
void addKorlanLevel(enEggList& list)
{
    addMenuScreen(list, gaFEScreenKorlanLevelAI::kClassName, 30);
    addButtonColumn(list, 1, 3, {{30, 1}, {30, 2}, {30, 3}});
    addUnlocker(list, 2, kT2KorlanFlags);
    addUnlocker(list, 3, kT3KorlanFlags);
}

// Screen 39: the challenge (its name the one button), its logo, the two
// cars, the time to beat, whether it was won and its best time, or why it is locked.
void addChallenge(enEggList& list)
{
    addMenuScreen(list, gaFEScreenChallengeAI::kClassName, 39);
    addValueButton(list, "Button1", 1, 0, 0, rowY(0), "Frontend/Challenge/ChallengeText", kLeftX);
    addNamedValue(list, "Car1Text", {39, 2}, "Frontend/Challenge/Car1Text", rowY(2));
    addValue(list, "VersusText", "Frontend/Challenge/VersusText", kCentreX, rowY(3));
    addNamedValue(list, "Car2Text", {39, 3}, "Frontend/Challenge/Car2Text", rowY(4));
    addValue(list, "TimeToBeat", "Frontend/Challenge/TimeToBeat", kLeftX, rowY(5));
    addNamedValue(list, "BestTime", {17, 8}, "Frontend/Challenge/BestTime", rowY(6));
    addValue(list, "ChallengeStatus", "Frontend/Challenge/StatusText", kLeftX, rowY(7));
    addValue(list, "UnlockText1", "Frontend/Challenge/UnlockText1", kLeftX, rowY(8));
    addValue(list, "UnlockText2", "Frontend/Challenge/UnlockText2", kLeftX, rowY(9));
    addPictureByValue(list, "Logo", kLogoBank, "Frontend/Challenge/Logo", kLogos, kLogoX, kPictureY, kPictureScale);
}

// Screen 17: the class chooser over the opened classes, and the row of five
// cups: a button that names the cup and a grid cell, its logo, for each cup
// at its x; the cup's model, whether it and its races were won and their best times.
void addCupSelect(enEggList& list)
{
    addMenuScreen(list, gaFEScreenCupSelectAI::kClassName, 17);
    constexpr Caption kClassCaption{17, 1};
    addMultistate(list, "ClassChooser", kClassChooserId, "Frontend/CupSelect/Class", "Frontend/CupSelect/ClassList", 0,
                  kCupRowId, rowY(0), 0, &kClassCaption);
    addValueButton(list, kCupRowName, kCupRowId, kClassChooserId, 0, rowY(1), "Frontend/CupSelect/LogoText");
    for (std::int32_t cup = 0; cup < gaFEScreenCupSelectAI::kCups; ++cup)
    {
        enEgg& cell = addPicture(list, kCupCellName + std::to_string(cup), kCupLogoBank, 0.0f, rowY(3), kPictureScale,
                                 cup);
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
    addNamedValue(list, "CupStatus", {17, 6}, "Frontend/CupSelect/CupStatusText", rowY(5));
    for (int race = 1; race <= 3; ++race)
    {
        const std::string prefix = "Frontend/CupSelect/Cup" + std::to_string(race);
        addNamedValue(list, "Cup" + std::to_string(race) + "BestTime", {17, 2 + race}, (prefix + "BestTime").c_str(),
                      rowY(5 + race));
        addValue(list, "Cup" + std::to_string(race) + "Status", (prefix + "StatusText").c_str(), kValueX + 140.0f,
                 rowY(5 + race));
    }
    addCupModel(list, "Frontend/CupSelect/CupModel");
}

// Screens 8, 48, 49 and 50: the page chooser and the page's figures (a
// text and the progress value it names, a line each).
struct ProgressFigure
{
    Caption name;
    const char* key;
};
void addProgressPage(enEggList& list, const char* className, std::initializer_list<ProgressFigure> figures)
{
    addMenuScreen(list, className, 8);
    addMultistate(list, "ClassChooser", 1, "Frontend/Progress/Class", "Frontend/Progress/ClassList", 0, 0, rowY(0));
    int row = 2;
    for (const ProgressFigure& figure : figures)
    {
        addNamedValue(list, "Figure" + std::to_string(row), figure.name, figure.key, rowY(row));
        ++row;
    }
}

// The cups of a class on its page and its championship: the best place
// reached in each, or nothing.
void addClassPage(enEggList& list, const char* className)
{
    addProgressPage(list, className,
                    {{{9, 28}, "Frontend/Progress/Cup1Status"},
                     {{9, 3}, "Frontend/Progress/Cup2Status"},
                     {{9, 4}, "Frontend/Progress/Cup3Status"},
                     {{9, 27}, "Frontend/Progress/Cup4Status"},
                     {{9, 29}, "Frontend/Progress/Cup5Status"},
                     {{8, 2}, "Frontend/Progress/KorlanStatus"}});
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
    case 29: addKorlanStart(list); break;
    case 39: addChallenge(list); break;
    case 30: addKorlanLevel(list); break;
    case 17: addCupSelect(list); break;
    case 8: addClassPage(list, gaFEScreenProgressAI::kClassName); break;
    case 48: addClassPage(list, gaFEScreenProgress2AI::kClassName); break;
    case 49: addClassPage(list, gaFEScreenProgress3AI::kClassName); break;
    case 50:
        addProgressPage(list, gaFEScreenProgress4AI::kClassName,
                        {{{8, 4}, "Frontend/Progress/ChallengeStatus"},
                         {{8, 5}, "Frontend/Progress/InvitationStatus"},
                         {{8, 2}, "Frontend/Progress/KorlanBestTime"}});
        break;
    case 3: addScreenEgg(list, gaFEScreenNameAI::kClassName); break;
    default: break;
    }
}
