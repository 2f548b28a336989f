#include "game/frontend/scene/gaFrontendMenuScenes.h"

#include "behaviours/ui/enUIText.h"
#include "behaviours/ui/enUITextButtonAI.h"
#include "core/broker/enParamNode.h"
#include "core/xml/enXmlElement.h"
#include "framework/scene/enEgg.h"
#include "game/frontend/buttons/gaFrontendStandardButtonAI.h"
#include "game/frontend/menus/gaFEScreenCreditsAI.h"
#include "game/frontend/menus/gaFEScreenDemoEndAI.h"
#include "game/frontend/menus/gaFEScreenMainMenuAI.h"
#include "game/frontend/menus/gaFEScreenTitleScreenAI.h"
#include "game/frontend/popup/gaFrontendPopupAI.h"
#include "game/frontend/scene/gaFrontendSceneEggs.h"
#include "game/frontend/scene/gaFrontendSceneWidgets.h"
#include "game/frontend/screens/gaFrontendSharedNames.h"

#include <iterator>
#include <memory>

namespace
{
constexpr int kMenuScenesFaceSlot = 0;
using gaFrontendSharedNames::kPopupSlot;
constexpr int kMenuScenesButtonSlot = 2;
constexpr std::int32_t kFont = 1;
// A label names its font by the text that holds the bank's path: Arial 24.
constexpr float kMenuScenesCentreX = 320.0f;
constexpr float kCentred = 0.5f;

// The title's prompt lines, in the 2D space's y up, under the game's name
// and its picture (the picture's bottom edge at kTitlePictureY).
constexpr float kContinueY = 120.0f;
constexpr float kPressSpaceY = 90.0f;
constexpr const char* kGameName = "KORLAN RALLY";
constexpr float kGameNameY = 400.0f;
constexpr float kTitlePictureY = 150.0f;

// The main menu: a column of buttons, the quit question and its popup.
constexpr const char* kMenuScenesButtonBank = "Frontend/buttons/StandardButton";
using gaFrontendSharedNames::kTilesBank;
constexpr std::int32_t kMenuTexts = 1;
constexpr std::int32_t kMenuScenesQuitVariant = 7;
constexpr std::int32_t kSureVariant = 8;
constexpr float kMenuScenesButtonX = 256.0f;
constexpr float kMenuScenesFirstButtonY = 330.0f;
constexpr float kMenuScenesButtonStep = -40.0f;
constexpr float kSureTextY = 100.0f;
constexpr float kNoticeY = 60.0f;
constexpr float kNoticeLineStep = 24.0f;
// The popup stands right of the quit button, its rows at its own place and
// its selection arrow left of them, on its panel, clear of the caption.
constexpr float kPopupGap = 36.0f;
constexpr float kPopupX = kMenuScenesButtonX + static_cast<float>(gaFrontendMenuScenes::kButtonWidth) + kPopupGap;
constexpr float kPopupPanelLeft = 28.0f; // reaches under the selection arrow
using gaFrontendSharedNames::kPopupArrowX;
using gaFrontendSharedNames::kPopupUpArrowY;
using gaFrontendSharedNames::kPopupDownArrowY;
constexpr std::int32_t kPopupRows = 2;

// The main menu's column above the quit button: each button's id, entity
// and caption (text, variant).
struct MenuButton
{
    std::int32_t id;
    const char* name;
    std::int32_t text;
    std::int32_t variant;
};
constexpr MenuButton kMenuColumn[] = {{1, "QuickRace", kMenuTexts, 1}, {2, "Multiplayer", kMenuTexts, 3},
                                      {3, "Options", kMenuTexts, 4},   {4, "Progress", kMenuTexts, 5},
                                      {6, "GameSelect", 2, 0}};
constexpr std::size_t kColumnButtons = std::size(kMenuColumn);

enEgg& addMenuEgg(enEggList& list, const char* name, std::int8_t tickPriority)
{
    enEgg& egg = *enEgg::constructInList(list);
    egg.name = enName(name);
    egg.group = 0;
    egg.tickPriority = tickPriority;
    return egg;
}

// A 2D egg drawn on the screen at (x, y).
enEgg& add2dEgg(enEggList& list, const char* name, float x, float y, const char* bank = nullptr)
{
    return gaFrontendSceneWidgets::add2dEgg(list, name, enEgg::kDefaultPriority, x, y, bank);
}

void addMenuScreenEgg(enEggList& list, const char* name, const char* behaviour)
{
    enEgg& egg = addMenuEgg(list, name, gaFrontendMenuScenes::kScreenTickPriority);
    egg.slots[0].name = enName(behaviour);
}

// A centred text that shows a broker String.
void addMenuBoundText(enEggList& list, const char* name, const char* key, float y)
{
    enEgg& egg = add2dEgg(list, name, kMenuScenesCentreX, y);
    egg.slots[kMenuScenesFaceSlot].name = enName(enUIText::kClassName);
    egg.slots[kMenuScenesFaceSlot].setParams(gaFrontendSceneWidgets::labelParams(key, "", gaFrontendSceneWidgets::kLabelFontText, kCentred));
}

std::unique_ptr<enXmlElement> faceParams(std::int32_t textId, std::int32_t variant)
{
    return gaFrontendSceneWidgets::faceParams(textId, variant);
}

std::unique_ptr<enXmlElement> menuButtonParams(std::int32_t id, std::int32_t up, std::int32_t down)
{
    return gaFrontendSceneWidgets::buttonParams(id, up, down);
}

std::unique_ptr<enXmlElement> quitPopupParams()
{
    auto element = std::make_unique<enXmlElement>(enName(gaFrontendPopupAI::kClassName));
    enParamNode node(element.get());
    node.setInt("Button ID", gaFrontendMenuScenes::kQuitButton);
    node.setString("Enabled*", enName("Frontend/MainMenu/SurePopup"));
    node.setInt("Up Path", kMenuColumn[kColumnButtons - 1].id);
    node.setInt("Down Path", 0);
    node.setString("StringList*", enName("Frontend/MainMenu/SureList"));
    node.setString("Value*", enName("Frontend/MainMenu/SureIndex"));
    node.setString("CurrentText*", enName("Null"));
    node.setString("Tiles", enName("SureTiles"));
    node.setInt("Font", kFont);
    node.setString("FlashTrigger*", enName("Null"));
    node.setString("ButtonEgg", enName(gaFrontendMenuScenes::kQuitButtonEgg));
    node.setInt("Height", kPopupRows);
    node.setFloat("Arrow X Offset", kPopupArrowX);
    node.setFloat("Up Arrow Y Offset", kPopupUpArrowY);
    node.setFloat("Down Arrow Y Offset", kPopupDownArrowY);
    // Closed, the button shows its own caption: the choice would be drawn
    // under it.
    node.setBool("ShowSelected", false);
    return element;
}
} // namespace

void gaFrontendMenuScenes::addTitleEggs(enEggList& list)
{
    addMenuScreenEgg(list, "TitleScreen", gaFEScreenTitleScreenAI::kClassName);
    gaFrontendSceneEggs::addBackdrop(list, {0, 0});
    enEgg& name = add2dEgg(list, "GameName", kMenuScenesCentreX, kGameNameY);
    auto face = faceParams(0, 0);
    enParamNode(face.get()).setString("Text String", enName(kGameName));
    name.slots[kMenuScenesFaceSlot].name = enName(enUITextButtonAI::kClassName);
    name.slots[kMenuScenesFaceSlot].setParams(std::move(face));
    gaFrontendSceneEggs::addPicture(list, "TitlePicture", kTitlePictureBank,
                                    kMenuScenesCentreX - static_cast<float>(kTitlePictureWidth) / 2.0f, kTitlePictureY, 1.0f);
    addMenuBoundText(list, "ContinueText", "Frontend/TitleScreen/ContinueText", kContinueY);
    addMenuBoundText(list, "PressSpaceText", "Frontend/TitleScreen/PressSpaceText", kPressSpaceY);
}

void gaFrontendMenuScenes::addMainMenuEggs(enEggList& list)
{
    addMenuScreenEgg(list, "MainMenuScreen", gaFEScreenMainMenuAI::kClassName);
    gaFrontendSceneEggs::addBackdrop(list, {0, 0});
    // Up and down follow the column, the quit button below its last.
    for (std::size_t row = 0; row < kColumnButtons; ++row)
    {
        const MenuButton& button = kMenuColumn[row];
        const float y = kMenuScenesFirstButtonY + static_cast<float>(row) * kMenuScenesButtonStep;
        enEgg& egg = add2dEgg(list, button.name, kMenuScenesButtonX, y, kMenuScenesButtonBank);
        egg.slots[kMenuScenesFaceSlot].name = enName(enUITextButtonAI::kClassName);
        egg.slots[kMenuScenesFaceSlot].setParams(faceParams(button.text, button.variant));
        egg.slots[kMenuScenesButtonSlot].name = enName(gaFrontendStandardButtonAI::kClassName);
        const std::int32_t up = row > 0 ? kMenuColumn[row - 1].id : 0;
        const std::int32_t down =
            row + 1 < kColumnButtons ? kMenuColumn[row + 1].id : gaFrontendMenuScenes::kQuitButton;
        egg.slots[kMenuScenesButtonSlot].setParams(menuButtonParams(button.id, up, down));
    }

    const float quitY = kMenuScenesFirstButtonY + static_cast<float>(kColumnButtons) * kMenuScenesButtonStep;
    // The quit button, lit by its popup; its button ticks after the popup,
    // which takes the keys first while it is open.
    enEgg& quit = add2dEgg(list, kQuitButtonEgg, kMenuScenesButtonX, quitY, kMenuScenesButtonBank);
    quit.slots[kMenuScenesFaceSlot].name = enName(enUITextButtonAI::kClassName);
    quit.slots[kMenuScenesFaceSlot].setParams(faceParams(kMenuTexts, kMenuScenesQuitVariant));
    // Reports the popup enabled to the screen's controller.
    quit.slots[kMenuScenesButtonSlot].name = enName(gaFrontendStandardButtonAI::kClassName);
    quit.slots[kMenuScenesButtonSlot].setParams(menuButtonParams(kQuitButton, kMenuColumn[kColumnButtons - 1].id, 0));

    enEgg& chooser = add2dEgg(list, "SureChooser", kPopupX, quitY);
    chooser.tickPriority = kPopupTickPriority;
    chooser.slots[kPopupSlot].name = enName(gaFrontendPopupAI::kClassName);
    chooser.slots[kPopupSlot].setParams(quitPopupParams());

    enEgg& tiles = add2dEgg(list, "SureTiles", kPopupX - kPopupPanelLeft, quitY, kTilesBank);
    enEgg::setBit(tiles.flags2d, enEgg::kVisible, false);
    tiles.drawPriority = gaFrontendSceneWidgets::kPopupTilesDrawPriority;

    enEgg& sure = add2dEgg(list, "SureText", kMenuScenesCentreX, kSureTextY);
    enEgg::setBit(sure.flags2d, enEgg::kVisible, false);
    // The question is variant 8 of the menu's texts, drawn by a face of that variant.
    sure.slots[kMenuScenesFaceSlot].name = enName(enUITextButtonAI::kClassName);
    sure.slots[kMenuScenesFaceSlot].setParams(faceParams(kMenuTexts, kSureVariant));

    // Why a race asked for could not be loaded, under the column.
    gaFrontendSceneEggs::addValue(list, "Notice", "Frontend/Notice", gaFrontendSceneEggs::kLeftX, kNoticeY);
    gaFrontendSceneEggs::addValue(list, "NoticeReason", "Frontend/NoticeReason", gaFrontendSceneEggs::kLeftX,
                                  kNoticeY - kNoticeLineStep);
}

void gaFrontendMenuScenes::addCreditsEggs(enEggList& list)
{
    addMenuScreenEgg(list, "CreditsScreen", gaFEScreenCreditsAI::kClassName);
    // The lines scroll up over the menus' picture, under the options' caption for them.
    constexpr gaFrontendSceneEggs::Caption kCreditsCaption{12, 7};
    gaFrontendSceneEggs::addBackdrop(list, kCreditsCaption);
}

void gaFrontendMenuScenes::addDemoEndEggs(enEggList& list)
{
    addMenuScreenEgg(list, "DemoEndScreen", gaFEScreenDemoEndAI::kClassName);
}
