#include "game/frontend/scene/gaFrontendOptionScenes.h"

#include "behaviours/ui/enUISliderAI.h"
#include "behaviours/ui/enUIText.h"
#include "behaviours/ui/enUITextButtonAI.h"
#include "core/broker/enParamNode.h"
#include "core/xml/enXmlElement.h"
#include "framework/scene/enEgg.h"
#include "framework/scene/enEggList.h"
#include "game/frontend/buttons/gaFrontendArrowAI.h"
#include "game/frontend/buttons/gaFrontendMultistateAI.h"
#include "game/frontend/buttons/gaFrontendStandardButtonAI.h"
#include "game/frontend/controllers/gaFEScreenPCControllerOptionsAI.h"
#include "game/frontend/controllers/gaFEScreenPCControllerSetupAI.h"
#include "game/frontend/options/gaFEScreenAudioOptionsAI.h"
#include "game/frontend/options/gaFEScreenGameOptionsAI.h"
#include "game/frontend/options/gaFEScreenGraphicsMainAI.h"
#include "game/frontend/options/gaFEScreenGraphicsOptionsAI.h"
#include "game/frontend/options/gaFEScreenLanguageAI.h"
#include "game/frontend/options/gaFEScreenOptionsAI.h"
#include "game/frontend/options/gaFEScreenPCGraphicsCardSetupAI.h"
#include "game/frontend/options/gaFEScreenPS2ControllerOptionsAI.h"
#include "game/frontend/popup/gaFrontendPopupAI.h"
#include "game/frontend/scene/gaFrontendSceneEggs.h"
#include "game/frontend/scene/gaFrontendSceneWidgets.h"
#include "game/frontend/screens/gaFrontendSharedNames.h"

#include <memory>
#include <string>

namespace
{
using OptionScenes = gaFrontendOptionScenes;

constexpr int kOptionScenesFaceSlot = 0;
using gaFrontendSharedNames::kSliderSlot;
constexpr std::int32_t kOptionScenesFont = gaFrontendSceneWidgets::kCaptionFont;
// A label names its font by the text that holds the bank's path: Arial 16.
constexpr std::int32_t kLabelFontText = 102;
// The menus' wide buttons, so every caption fits; the controller set-up's
// rows, 25 apart, on a lower one of the same width.
constexpr const char* kOptionScenesButtonBank = gaFrontendSceneEggs::kButtonBank;
constexpr const char* kRowBank = gaFrontendOptionScenes::kRowBank;
using gaFrontendSharedNames::kTilesBank;
constexpr const char* kKnobBank = gaFrontendSceneEggs::kSliderKnobBank;
constexpr const char* kOptionScenesArrowBank = gaFrontendOptionScenes::kArrowBank;
constexpr std::int32_t kLeftArrow = gaFrontendOptionScenes::kLeftArrow;
constexpr std::int32_t kRightArrow = gaFrontendOptionScenes::kRightArrow;
// An arrow's picture is its face's frame, which the arrow picks.
constexpr int kArrowSlot = 1;
constexpr std::int32_t kNoFont = 0;

// A column of menu buttons.
constexpr float kOptionScenesMenuX = gaFrontendSceneEggs::kColumnX;
constexpr float kMenuTopY = 330.0f;
constexpr float kMenuStep = 40.0f;
// Rows of a page: label at the left, value at the right.
using gaFrontendSharedNames::kLabelX;
constexpr float kOptionScenesValueX = 440.0f;
constexpr float kPageTopY = 320.0f;
constexpr float kPageStep = 35.0f;
constexpr float kArrowGap = 110.0f;
// A slider's row: its caption's button at the left, the slider's knob on
// its caption line, the value after the slider's run.
constexpr float kKnobRise = 8.0f;
constexpr float kVolumeX = 584.0f;

// Slider knobs run over this stretch of the 640-unit screen.
constexpr std::int32_t kSliderMinCoord = 320;
constexpr std::int32_t kSliderMaxCoord = 560;
using gaFrontendSharedNames::kSliderStep;

// Popups: rows shown when open, and their arrows beside the list.
constexpr std::int32_t kOptionScenesPopupRows = 4;
using gaFrontendSharedNames::kPopupArrowX;
using gaFrontendSharedNames::kPopupUpArrowY;
constexpr float kOptionScenesPopupDownArrowY = -50.0f;
constexpr float kPopupTextRise = 20.0f;
// The graphics card set-up's rows, as its screen lays them out; "APPLY" above them.
constexpr float kCardTopY = 300.0f;
constexpr float kCardRowStep = 60.0f;

using Eggs = gaFrontendSceneWidgets;

using gaFrontendSceneEggs::addMenuScreen;
using gaFrontendSceneEggs::Caption;

// A caption of the language table, text id / variant.
void setOptionFace(enEgg& egg, std::int32_t textId, std::int32_t variant)
{
    Eggs::setSlot(egg, kOptionScenesFaceSlot, enUITextButtonAI::kClassName, Eggs::faceParams(textId, variant));
}

// A label showing a broker String.
void addLabel(enEggList& list, const std::string& name, const char* key, float x, float y)
{
    enEgg& egg = Eggs::add2dEgg(list, name, OptionScenes::kButtonTickPriority, x, y);
    Eggs::setSlot(egg, kOptionScenesFaceSlot, enUIText::kClassName, Eggs::labelParams(key, "", kLabelFontText, 0.0f));
}

// The value of a row whose button is placed at y, on its caption's line.
void addRowValue(enEggList& list, const std::string& name, const char* key, float x, float y)
{
    addLabel(list, name, key, x, y + gaFrontendSceneEggs::kCaptionRise);
}

// A button with a caption, in the slot its screen looks in.
enEgg& addOptionButton(enEggList& list, const std::string& name, std::int32_t id, std::int32_t up, std::int32_t down,
                 float x, float y, std::int32_t textId, std::int32_t variant)
{
    enEgg& egg = Eggs::add2dEgg(list, name, OptionScenes::kButtonTickPriority, x, y, kOptionScenesButtonBank);
    setOptionFace(egg, textId, variant);
    Eggs::setSlot(egg, OptionScenes::kButtonSlot, gaFrontendStandardButtonAI::kClassName, Eggs::buttonParams(id, up, down));
    return egg;
}

// Buttons first to last down the menu column, each leading to the next.
struct MenuEntry
{
    const char* name;
    std::int32_t textId;
    std::int32_t variant;
};
template <std::size_t N>
void addMenuColumn(enEggList& list, const MenuEntry (&entries)[N])
{
    const auto last = static_cast<std::int32_t>(N);
    for (std::int32_t id = 1; id <= last; ++id)
    {
        const MenuEntry& entry = entries[id - 1];
        addOptionButton(list, entry.name, id, id > 1 ? id - 1 : 0, id < last ? id + 1 : 0, kOptionScenesMenuX,
                  kMenuTopY - kMenuStep * static_cast<float>(id - 1), entry.textId, entry.variant);
    }
}

// A list widget over an Int and its StringList, its choice's text written to textKey.
void setMultistate(enEgg& egg, std::int32_t id, std::int32_t up, std::int32_t down, const std::string& listKey,
                   const std::string& valueKey, const std::string& textKey)
{
    auto element = std::make_unique<enXmlElement>(enName(gaFrontendMultistateAI::kClassName));
    enParamNode node(element.get());
    node.setInt("Button ID", id);
    node.setBool("Enabled", true);
    node.setInt("Up Path", up);
    node.setInt("Down Path", down);
    node.setString("StringList*", enName(listKey.c_str()));
    node.setString("Value*", enName(valueKey.c_str()));
    node.setString("CurrentText*", enName(textKey.c_str()));
    node.setBool("Pulse", true);
    Eggs::setSlot(egg, OptionScenes::kButtonSlot, gaFrontendMultistateAI::kClassName, std::move(element));
}

// A slider over a Float from 0 to 1 (slot 0), moved while control id is active.
enEgg& addOptionSlider(enEggList& list, const std::string& name, std::int32_t id, const char* valueKey, float y)
{
    enEgg& egg = Eggs::add2dEgg(list, name, OptionScenes::kWidgetTickPriority, static_cast<float>(kSliderMinCoord), y, kKnobBank);
    auto element = std::make_unique<enXmlElement>(enName(enUISliderAI::kClassName));
    enParamNode node(element.get());
    node.setInt("Button ID", id);
    node.setString("Slider Value*", enName(valueKey));
    node.setInt("Step Size", kSliderStep);
    node.setInt("Min Coord", kSliderMinCoord);
    node.setInt("Max Coord", kSliderMaxCoord);
    node.setInt("X Offset", 0);
    node.setInt("Y Offset", 0);
    // No physical range: the value itself is what the game reads.
    node.setString("Min Value*", enName());
    node.setString("Max Value*", enName());
    node.setString("Real Value*", enName());
    Eggs::setSlot(egg, kSliderSlot, enUISliderAI::kClassName, std::move(element));
    gaFrontendSceneEggs::addSliderTrack(list, name, kSliderMinCoord, kSliderMaxCoord, y);
    return egg;
}

void addArrow(enEggList& list, const std::string& name, const std::string& statusKey, std::int32_t type, float x,
              float y)
{
    enEgg& egg = Eggs::add2dEgg(list, name, OptionScenes::kButtonTickPriority, x, y, kOptionScenesArrowBank);
    auto face = std::make_unique<enXmlElement>(enName(enUITextButtonAI::kClassName));
    enParamNode(face.get()).setInt("Font ID#", kNoFont);
    Eggs::setSlot(egg, kOptionScenesFaceSlot, enUITextButtonAI::kClassName, std::move(face));
    auto element = std::make_unique<enXmlElement>(enName(gaFrontendArrowAI::kClassName));
    enParamNode node(element.get());
    node.setString("Arrow Status*", enName(statusKey.c_str()));
    node.setInt("Arrow Type", type);
    Eggs::setSlot(egg, kArrowSlot, gaFrontendArrowAI::kClassName, std::move(element));
}

float optionRowY(int row) { return kPageTopY - kPageStep * static_cast<float>(row); }

// Screen 38: a row and a binding text per action, the joystick kind chooser
// and the defaults button; the screen lays them out and sets the paths
// around the last two.
void addControllerSetup(enEggList& list)
{
    addMenuScreen(list, gaFEScreenPCControllerSetupAI::kClassName, 38);
    constexpr auto kLabelVariants = gaFEScreenPCControllerSetupAI::kLabelVariants;
    constexpr std::int32_t kSetupTexts = 87;
    constexpr std::int32_t kKindButton = 13;
    constexpr std::int32_t kDefaultsButton = 14;
    // Where the screen lays the rows out: 25 apart from the top, the
    // binding texts a little above their rows' places.
    constexpr float kRowX = 35.0f;
    constexpr float kTopY = 370.0f;
    constexpr float kStep = 25.0f;
    constexpr float kBindingX = 515.0f;
    constexpr float kBindingRise = 7.0f;
    const auto actions = static_cast<std::int32_t>(gaFEScreenPCControllerSetupAI::kActionCount);
    const auto setupY = [&](std::int32_t row) { return kTopY - kStep * static_cast<float>(row); };
    for (std::int32_t k = 0; k < actions; ++k)
    {
        const std::string action = gaFEScreenPCControllerSetupAI::kActions[static_cast<std::size_t>(k)];
        const std::int32_t id = k + 1;
        enEgg& row = addOptionButton(list, "CS_" + action, id, id > 1 ? id - 1 : kDefaultsButton,
                               id < actions ? id + 1 : kDefaultsButton, kRowX, setupY(k), kSetupTexts,
                               kLabelVariants[k]);
        row.imageBank2d = enName(kRowBank);
        // Gear up also holds the gear: its caption says both.
        if (action == "GearUp")
            Eggs::setSlot(row, kOptionScenesFaceSlot, enUITextButtonAI::kClassName,
                          Eggs::boundFaceParams("Frontend/ControllerSetup/GearUpHackText"));
        addLabel(list, "CS_" + action + "Text", ("Frontend/ControllerSetup/Text/" + action).c_str(), kBindingX,
                 setupY(k) + kBindingRise);
    }
    // The kind chooser or the defaults button below the last row.
    const float lastY = setupY(actions) - kStep;
    enEgg& kind = Eggs::add2dEgg(list, "CS_Type", OptionScenes::kButtonTickPriority, kRowX, lastY, kOptionScenesButtonBank);
    setMultistate(kind, kKindButton, actions, 1, "Frontend/ControllerSetup/TypeList", "Frontend/ControllerSetup/Type",
                  "Frontend/ControllerSetup/TypeText");
    addLabel(list, "CS_TypeText", "Frontend/ControllerSetup/TypeText", kBindingX, lastY + kBindingRise);
    constexpr std::int32_t kDefaultsTexts = 38;
    addOptionButton(list, "CS_Defaults", kDefaultsButton, actions, 1, kRowX, lastY, kDefaultsTexts, 1);
    // Between the screen's caption and the first row.
    constexpr float kSubtitleRise = 32.0f;
    addLabel(list, "CS_Subtitle", "Frontend/ControllerSetup/Subtitle", kRowX, kTopY + kSubtitleRise);
    // The action a new binding took its key from, below the last row.
    addLabel(list, "CS_Notice", gaFEScreenPCControllerSetupAI::kNoticeKey, kRowX, lastY - kStep);
}

// Screen 37: the four controllers' buttons, the force-feedback slider and
// its row (their button in slot 1), and the two players' device lists.
void addControllerOptions(enEggList& list)
{
    addMenuScreen(list, gaFEScreenPCControllerOptionsAI::kClassName, 37);
    constexpr std::int32_t kLayoutNames = 86;
    constexpr std::int32_t kStrengthId = 9;
    constexpr std::int32_t kPlayer1Id = 10;
    constexpr std::int32_t kPlayer2Id = 11;
    constexpr std::int32_t kControllers = 4;
    for (std::int32_t k = 1; k <= kControllers; ++k)
    {
        const std::string name = "COP_Controller" + std::to_string(k);
        enEgg& egg = addOptionButton(list, name, k, k > 1 ? k - 1 : kPlayer2Id, k < kControllers ? k + 1 : kStrengthId,
                               kLabelX, optionRowY(k - 1), kLayoutNames, k);
        // The joysticks' buttons show their names.
        if (k > 2)
            Eggs::setSlot(egg, kOptionScenesFaceSlot, enUITextButtonAI::kClassName,
                          Eggs::boundFaceParams(
                              ("Frontend/ControllerOptions/ControllerLabel" + std::to_string(k - 3)).c_str()));
    }
    const float strengthY = optionRowY(kControllers);
    enEgg& row = Eggs::add2dEgg(list, "ForceFeedbackButton", OptionScenes::kButtonTickPriority, kLabelX, strengthY, kOptionScenesButtonBank);
    setOptionFace(row, 84, 0);
    Eggs::setSlot(row, OptionScenes::kSliderButtonSlot, gaFrontendStandardButtonAI::kClassName,
            Eggs::buttonParams(kStrengthId, kControllers, kPlayer1Id));
    enEgg& slider =
        addOptionSlider(list, "ForceFeedbackSlider", kStrengthId, "Controller/ForceFeedback/Strength", strengthY + kKnobRise);
    Eggs::setSlot(slider, OptionScenes::kSliderButtonSlot, gaFrontendStandardButtonAI::kClassName,
                  Eggs::buttonParams(kStrengthId, kControllers, kPlayer1Id));
    addRowValue(list, "ForceFeedbackText", "Controller/ForceFeedback/StrengthText", kVolumeX, strengthY);
    for (const std::int32_t player : {1, 2})
    {
        const std::string number = std::to_string(player);
        const std::int32_t id = player == 1 ? kPlayer1Id : kPlayer2Id;
        const float y = optionRowY(kControllers + player);
        enEgg& chooser = Eggs::add2dEgg(list, "COP_Player" + number, OptionScenes::kButtonTickPriority, kLabelX, y, kOptionScenesButtonBank);
        setOptionFace(chooser, kLayoutNames, 2 + player);
        setMultistate(chooser, id, id - 1, player == 1 ? kPlayer2Id : 1,
                      "Frontend/ControllerOptions/Player" + number + "List",
                      "Controller/DeviceMapCopy/Player" + number, "Frontend/ControllerOptions/Player" + number + "Text");
        addRowValue(list, "COP_Player" + number + "Text", ("Frontend/ControllerOptions/Player" + number + "Text").c_str(),
                 kOptionScenesValueX, y);
    }
}

// Screen 12: controllers, game, graphics, audio, credits.
void addOptionsMenu(enEggList& list)
{
    addMenuScreen(list, gaFEScreenOptionsAI::kClassName, 12);
    constexpr MenuEntry kEntries[] = {{"ControllerOptions", 12, 4},
                                      {"GameOptions", 12, 1},
                                      {"GraphicsOptions", 12, 3},
                                      {"AudioOptions", 12, 2},
                                      {"Credits", 12, 7}};
    addMenuColumn(list, kEntries);
}

// Screen 13: one button that hands the menus to the next device used.
void addConsoleControllerPage(enEggList& list)
{
    addMenuScreen(list, gaFEScreenPS2ControllerOptionsAI::kClassName, 13);
    constexpr MenuEntry kEntries[] = {{"Configuration", 13, 4}};
    addMenuColumn(list, kEntries);
}

// Screen 15: a slider a volume, its caption and its percentage.
void addAudioOptions(enEggList& list)
{
    addMenuScreen(list, gaFEScreenAudioOptionsAI::kClassName, 15);
    const struct
    {
        const char* name;
        const char* value;
    } kSliders[] = {{"Music", "Frontend/AudioOptions/MusicVolume"},
                    {"SFX", "Frontend/AudioOptions/SFXVolume"},
                    {"Engine", "Frontend/AudioOptions/EngineVolume"}};
    constexpr std::int32_t kAudioTexts = 15;
    for (std::int32_t id = 1; id <= 3; ++id)
    {
        const auto& slider = kSliders[id - 1];
        const float y = optionRowY(2 * (id - 1));
        const std::string name = slider.name;
        addOptionButton(list, name + "Button", id, id > 1 ? id - 1 : 0, id < 3 ? id + 1 : 0, kLabelX, y, kAudioTexts, id);
        addOptionSlider(list, name + "Slider", id, slider.value, y + kKnobRise);
        addRowValue(list, name + "VolumeText", (std::string(slider.value) + "Text").c_str(), kVolumeX, y);
    }
}

// Screen 14: speed units and the two gearboxes as lists with their arrows,
// the two players' names, and done.
void addGameOptions(enEggList& list)
{
    addMenuScreen(list, gaFEScreenGameOptionsAI::kClassName, 14);
    const std::string prefix = "Frontend/GameOptions/";
    const struct
    {
        const char* name;
        const char* arrows;
        const char* caption; // a broker text, or the game options' own caption
        std::int32_t variant;
    } kChoosers[] = {{"SpeedUnits", "Speed", "", 1}, {"GearType", "Gear", "Gearbox1Text", 0},
                     {"Gear2Type", "Gear2", "Gearbox2Text", 0}};
    constexpr std::int32_t kGameTexts = 14;
    constexpr std::int32_t kDoneButton = 6;
    for (std::int32_t id = 1; id <= 3; ++id)
    {
        const auto& chooser = kChoosers[id - 1];
        const float y = optionRowY(id - 1);
        enEgg& egg = Eggs::add2dEgg(list, chooser.name, OptionScenes::kButtonTickPriority, kLabelX, y, kOptionScenesButtonBank);
        if (*chooser.caption != '\0')
            Eggs::setSlot(egg, kOptionScenesFaceSlot, enUITextButtonAI::kClassName,
                          Eggs::boundFaceParams((prefix + chooser.caption).c_str()));
        else
            setOptionFace(egg, kGameTexts, chooser.variant);
        setMultistate(egg, id, id > 1 ? id - 1 : kDoneButton, id + 1, prefix + chooser.name + "List",
                      prefix + chooser.name, prefix + chooser.name + "Text");
        addRowValue(list, std::string(chooser.name) + "Text", (prefix + chooser.name + "Text").c_str(), kOptionScenesValueX, y);
        addArrow(list, std::string(chooser.arrows) + "LeftArrow", prefix + chooser.arrows + "LeftArrow", kLeftArrow,
                 kOptionScenesValueX - kArrowGap / 4.0f, y);
        addArrow(list, std::string(chooser.arrows) + "RightArrow", prefix + chooser.arrows + "RightArrow",
                 kRightArrow, kOptionScenesValueX + kArrowGap, y);
    }
    for (const std::int32_t player : {1, 2})
    {
        const std::int32_t id = 3 + player;
        const std::string number = std::to_string(player);
        addOptionButton(list, "Player" + number + "Name", id, id - 1, id + 1, kLabelX, optionRowY(id - 1), 86, 2 + player);
        addRowValue(list, "Player" + number + "NameText", ("Settings/Player" + number + "Name").c_str(), kOptionScenesValueX,
                 optionRowY(id - 1));
    }
    addOptionButton(list, "Done", kDoneButton, kDoneButton - 1, 1, kLabelX, optionRowY(kDoneButton), 3, 2);
}

// Screen 51: the graphics options and the graphics card set-up.
void addGraphicsMain(enEggList& list)
{
    addMenuScreen(list, gaFEScreenGraphicsMainAI::kClassName, Caption{12, 3});
    constexpr MenuEntry kEntries[] = {{"GraphicsOptions", 12, 3}, {"GraphicsCard", 85, 0}};
    addMenuColumn(list, kEntries);
}

// Screen 45: per option its label row (a list widget, ids 2 to 10) and its
// value text, which the screen lays out; "APPLY" is button 1.
void addGraphicsOptions(enEggList& list)
{
    addMenuScreen(list, gaFEScreenGraphicsOptionsAI::kClassName, Caption{12, 3});
    const struct
    {
        const char* name;
        const char* caption;
    } kOptions[gaFEScreenGraphicsOptionsAI::kOptionCount] = {
        {"ViewDistance", "VIEW DISTANCE"},     {"TextureQuality", "TEXTURE QUALITY"},
        {"TextureDepth", "TEXTURE DEPTH"},     {"DetailPasses", "DETAIL PASSES"},
        {"ParticleQuality", "PARTICLES"},      {"TyretrackQuality", "TYRE TRACKS"},
        {"SkyQuality", "SKY"},                 {"ShadowQuality", "SHADOWS"},
        {"Reflections", "REFLECTIONS"}};
    const std::string prefix = "Frontend/GraphicsOptions/";
    constexpr std::int32_t kApply = 1;
    constexpr std::int32_t kFirstRow = 2;
    const std::int32_t lastRow = kFirstRow + gaFEScreenGraphicsOptionsAI::kOptionCount - 1;
    for (std::int32_t k = 0; k < gaFEScreenGraphicsOptionsAI::kOptionCount; ++k)
    {
        const std::string name = kOptions[k].name;
        const std::int32_t id = kFirstRow + k;
        enEgg& row = Eggs::add2dEgg(list, name, OptionScenes::kButtonTickPriority, kLabelX, optionRowY(k), kOptionScenesButtonBank);
        Eggs::setSlot(row, kOptionScenesFaceSlot, enUITextButtonAI::kClassName, Eggs::literalFaceParams(kOptions[k].caption));
        setMultistate(row, id, id - 1, id < lastRow ? id + 1 : kApply, prefix + name + "List", prefix + name + "Value",
                      prefix + name + "Shown");
        addLabel(list, name + "Text", (prefix + name + "Shown").c_str(), kOptionScenesValueX, optionRowY(k));
    }
    addOptionButton(list, "Apply", kApply, lastRow, kFirstRow, kOptionScenesMenuX, optionRowY(gaFEScreenGraphicsOptionsAI::kOptionCount),
              85, 10);
}

// Screen 16: a button a language, the active one's name in its language.
void addLanguage(enEggList& list)
{
    addMenuScreen(list, gaFEScreenLanguageAI::kClassName, 16);
    constexpr MenuEntry kEntries[] = {{"English", 16, 1}, {"German", 16, 2},  {"French", 16, 3},
                                      {"Italian", 16, 4}, {"Spanish", 16, 5}, {"Portuguese", 16, 6}};
    addMenuColumn(list, kEntries);
    addLabel(list, "LanguageText", "Frontend/LanguageScreen/LanguageText", kOptionScenesMenuX, kPageTopY + kPageStep);
}

// Screen 46: per row its label button (ids 2 to 6, ticking after the
// chooser), its popup chooser and the popup's tiles; "APPLY" is button 1.
void addGraphicsCard(enEggList& list)
{
    addMenuScreen(list, gaFEScreenPCGraphicsCardSetupAI::kClassName, 85);
    const struct
    {
        const char* row;
        std::int32_t textId;
        std::int32_t variant;
    } kRows[gaFEScreenPCGraphicsCardSetupAI::kRowCount] = {
        {"Adapter", 86, 5}, {"TNL", 85, 5}, {"Res", 85, 1}, {"Depth", 85, 2}, {"Fullscreen", 85, 12}};
    const std::string prefix = "Frontend/GraphicsCardOptions/";
    constexpr std::int32_t kApply = 1;
    constexpr std::int32_t kFirstRow = 2;
    constexpr float kChooserX = 300.0f;
    const std::int32_t lastRow = kFirstRow + gaFEScreenPCGraphicsCardSetupAI::kRowCount - 1;
    for (std::int32_t k = 0; k < gaFEScreenPCGraphicsCardSetupAI::kRowCount; ++k)
    {
        const std::string row = kRows[k].row;
        const std::int32_t id = kFirstRow + k;
        const std::int32_t up = id - 1;
        const std::int32_t down = id < lastRow ? id + 1 : kApply;
        // Where the screen lays its row buttons out: the choice beside its row.
        const float y = kCardTopY - kCardRowStep * static_cast<float>(k);
        enEgg& tiles = Eggs::add2dEgg(list, row + "Tiles", OptionScenes::kButtonTickPriority, kChooserX, y, kTilesBank);
        enEgg::setBit(tiles.flags2d, enEgg::kVisible, false);
        tiles.drawPriority = Eggs::kPopupTilesDrawPriority;

        // The closed popup writes its choice 20 above its place: on the row's caption line.
        enEgg& chooser = Eggs::add2dEgg(list, row + "Chooser", OptionScenes::kWidgetTickPriority, kChooserX,
                                        y + gaFrontendSceneEggs::kCaptionRise - kPopupTextRise);
        auto element = std::make_unique<enXmlElement>(enName(gaFrontendPopupAI::kClassName));
        enParamNode node(element.get());
        node.setInt("Button ID", id);
        node.setString("Enabled*", enName((prefix + row + "Popup").c_str()));
        node.setInt("Up Path", up);
        node.setInt("Down Path", down);
        node.setString("StringList*", enName((prefix + row + "List").c_str()));
        node.setString("Value*", enName((prefix + row + "Index").c_str()));
        node.setString("CurrentText*", enName());
        node.setString("Tiles", enName((row + "Tiles").c_str()));
        node.setInt("Font", kOptionScenesFont);
        node.setString("FlashTrigger*", enName((prefix + row + "Flash").c_str()));
        node.setString("ButtonEgg", enName((row + "Button").c_str()));
        node.setInt("Height", kOptionScenesPopupRows);
        node.setFloat("Arrow X Offset", kPopupArrowX);
        node.setFloat("Up Arrow Y Offset", kPopupUpArrowY);
        node.setFloat("Down Arrow Y Offset", kOptionScenesPopupDownArrowY);
        node.setBool("ShowSelected", true);
        Eggs::setSlot(chooser, OptionScenes::kPopupSlot, gaFrontendPopupAI::kClassName, std::move(element));

        addOptionButton(list, row + "Button", id, up, down, kLabelX, y, kRows[k].textId, kRows[k].variant);
    }
    addOptionButton(list, "APPLY", kApply, lastRow, kFirstRow, kOptionScenesMenuX, kCardTopY + kCardRowStep, 85, 10);
}
} // namespace

const std::vector<std::int32_t>& gaFrontendOptionScenes::screens()
{
    static const std::vector<std::int32_t> kScreens{38, 37, 12, 13, 15, 14, 51, 45, 16, 46};
    return kScreens;
}

void gaFrontendOptionScenes::addScreen(enEggList& list, std::int32_t screen)
{
    switch (screen)
    {
    case 38: addControllerSetup(list); break;
    case 37: addControllerOptions(list); break;
    case 12: addOptionsMenu(list); break;
    case 13: addConsoleControllerPage(list); break;
    case 15: addAudioOptions(list); break;
    case 14: addGameOptions(list); break;
    case 51: addGraphicsMain(list); break;
    case 45: addGraphicsOptions(list); break;
    case 16: addLanguage(list); break;
    case 46: addGraphicsCard(list); break;
    default: break;
    }
}
