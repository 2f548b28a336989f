#include "game/frontend/scene/gaFrontendSetupScenes.h"

#include "behaviours/ui/enUISliderAI.h"
#include "core/broker/enParamNode.h"
#include "core/xml/enXmlElement.h"
#include "framework/scene/enEgg.h"
#include "framework/scene/enEggList.h"
#include "game/frontend/buttons/gaFrontendStandardButtonAI.h"
#include "game/frontend/models/gaFrontendCarMoverAI.h"
#include "game/frontend/popup/gaFrontendPopupAI.h"
#include "game/frontend/scene/gaFrontendSceneEggs.h"
#include "game/frontend/scene/gaFrontendSceneWidgets.h"
#include "game/frontend/screens/gaFrontendSharedNames.h"
#include "game/frontend/setup/gaFEScreenCountryDetailsAI.h"
#include "game/frontend/setup/gaFEScreenLoadingAI.h"
#include "game/frontend/setup/gaFEScreenQuickModeSelectAI.h"
#include "game/frontend/setup/gaFEScreenQuickRaceAI.h"
#include "game/frontend/setup/gaFEScreenRaceDetailsAI.h"
#include "game/frontend/setup/gaFEScreenRaceSelectAI.h"
#include "game/frontend/setup/gaFEScreenVehicleSelectAI.h"
#include "game/frontend/vehiclesetup/gaFEScreenVehicleSetup2AI.h"
#include "game/frontend/vehiclesetup/gaFEScreenVehicleSetup3AI.h"
#include "game/frontend/vehiclesetup/gaFEScreenVehicleSetup4AI.h"
#include "game/frontend/vehiclesetup/gaFEScreenVehicleSetupAI.h"
#include "game/race/start/gaRaceStarterAI.h"

#include <string>

namespace
{
using namespace gaFrontendSceneEggs;

using gaFrontendSharedNames::kSliderSlot;
using gaFrontendSharedNames::kPopupSlot;

// Slider knobs run over this stretch of the 640-unit screen, their value beyond.
constexpr std::int32_t kSetupScenesSliderMinCoord = 300;
constexpr std::int32_t kSetupScenesSliderMaxCoord = 500;
using gaFrontendSharedNames::kSliderStep;
constexpr float kSliderValueX = 530.0f;
constexpr const char* kSetupScenesKnobBank = gaFrontendSceneEggs::kSliderKnobBank;

using gaFrontendSharedNames::kSureChooser;
constexpr const char* kSureButton = "SureButton";
using gaFrontendSharedNames::kSureText;
constexpr const char* kSureTiles = "SureTiles";
using gaFrontendSharedNames::kTilesBank;
constexpr std::int32_t kSurePopupHeight = 2;
constexpr float kSetupScenesSureTextY = 90.0f;
// The open popup's rows stand right of its button, clear of the caption; its
// panel reaches back under the selection arrow.
constexpr float kSurePopupX = kColumnX + kButtonWidth + 36.0f;
constexpr float kSurePanelLeft = 28.0f;

// The pictures the set-up screens place: the stage's country flag and its
// event's logo (frames by the Int the screen writes), the loading picture.
constexpr const char* kFlagBank = "Frontend/Flags/Flags";
using gaFrontendSharedNames::kLogoBank;
constexpr std::int32_t kSetupScenesFlags = 10;
using gaFrontendSharedNames::kLogos;
using gaFrontendSharedNames::kPictureScale;
constexpr float kFlagX = 480.0f;
using gaFrontendSharedNames::kLogoX;
using gaFrontendSharedNames::kPictureY;
// The race start's whole-screen picture, shown here 192 units wide.
constexpr const char* kLoadingBank = gaRaceStarterAI::kLoadingPicture;
constexpr float kLoadingWidth = static_cast<float>(gaRaceStarterAI::kLoadingPictureWidth);
constexpr float kLoadingScale = 0.3f;
// The loading picture's bottom: the picture stands between the country's
// line (row 1) and the stage's description, clear of both.
constexpr float kLoadingPictureY = 120.0f;
constexpr float kDescriptionY = 100.0f;

// The car being set up or chosen, turning in front of the camera (which
// looks along +z, 45 degrees across): in the screen's lower right, below
// the rows of the two players' quick race.
constexpr float kCarX = 4.5f;
constexpr float kCarY = -3.4f;
constexpr float kCarZ = 20.0f;
constexpr float kCarTurn = 0.01f;

// Texts of the set-up screens.
constexpr std::int32_t kQuickRaceTexts = 27;
using gaFrontendSharedNames::kSetupTexts;
constexpr Caption kVehicleSetupCaption{36, 2};

// A button's paths up and down, its parameters written anew: a setter appends, and a reader
// takes a name's first entry, so the paths cannot be set over.
void setPaths(enEgg& egg, std::int32_t up, std::int32_t down)
{
    std::int32_t id = 0;
    enParamNode(egg.slots[kButtonSlot].getParams()).getInt("Button ID", id);
    egg.slots[kButtonSlot].setParams(buttonParams(id, up, down));
}

void addFlagAndLogo(enEggList& list, const char* flagKey, const char* logoKey)
{
    addPictureByValue(list, "Flag", kFlagBank, flagKey, kSetupScenesFlags, kFlagX, kPictureY, kPictureScale);
    addPictureByValue(list, "Logo", kLogoBank, logoKey, kLogos, kLogoX, kPictureY, kPictureScale);
}

void addCar(enEggList& list, const char* modelKey)
{
    auto element = std::make_unique<enXmlElement>(enName(gaFrontendCarMoverAI::kClassName));
    enParamNode node(element.get());
    node.setString("Model ID*", enName(modelKey));
    node.setBool("Rotate", true);
    node.setFloat("Rotation Speed", kCarTurn);
    node.setBool("Clockwise", true);
    addModel(list, "Car", kCarX, kCarY, kCarZ, gaFrontendCarMoverAI::kClassName, std::move(element));
}

// A slider over a set-up value: its caption (the row's button), the knob
// over the position with its range and physical value, and the value's text.
void addSlider(enEggList& list, std::int32_t id, const std::string& value, const Caption& caption, std::int32_t up,
               std::int32_t down, int row)
{
    const float y = rowY(row);
    enEgg& button = addEgg(list, "SliderCaption" + std::to_string(id), kButtonTickPriority, kLeftX, y);
    setFace(button, caption);
    setSlot(button, kButtonSlot, gaFrontendStandardButtonAI::kClassName, buttonParams(id, up, down));
    enEgg& egg = addEgg(list, "Slider" + std::to_string(id), gaFrontendSetupScenes::kWidgetTickPriority,
                        static_cast<float>(kSetupScenesSliderMinCoord), y, kSetupScenesKnobBank);
    auto element = std::make_unique<enXmlElement>(enName(enUISliderAI::kClassName));
    enParamNode node(element.get());
    node.setInt("Button ID", id);
    node.setString("Slider Value*", enName(value.c_str()));
    node.setString("Min Value*", enName((value + "Min").c_str()));
    node.setString("Max Value*", enName((value + "Max").c_str()));
    node.setString("Real Value*", enName((value + "Real").c_str()));
    node.setInt("Step Size", kSliderStep);
    node.setInt("Min Coord", kSetupScenesSliderMinCoord);
    node.setInt("Max Coord", kSetupScenesSliderMaxCoord);
    setSlot(egg, kSliderSlot, enUISliderAI::kClassName, std::move(element));
    addSliderTrack(list, "Slider" + std::to_string(id), kSetupScenesSliderMinCoord, kSetupScenesSliderMaxCoord, y);
    addValue(list, "SliderText" + std::to_string(id), (value + "Text").c_str(), kSliderValueX, y);
}

// The leaving question: its button "SureButton" (caption and button) in the
// column, the popup "SureChooser" (slot 1) right of it, the question
// "SureText" and the popup's tiles, both shown while it is open. The popup
// ticks before the button, so while open it takes the arrow keys first.
void addSurePopup(enEggList& list, std::int32_t id, const char* listKey, const char* indexKey, const char* openKey,
                  std::int32_t up, const Caption& caption, const Caption& question, int row)
{
    const float y = rowY(row);
    enEgg& text = addEgg(list, kSureText, gaFrontendSetupScenes::kButtonTickPriority, kCentreX, kSetupScenesSureTextY, nullptr);
    setFace(text, question);
    enEgg::setBit(text.flags2d, enEgg::kVisible, false);
    enEgg& tiles = addEgg(list, kSureTiles, gaFrontendSetupScenes::kButtonTickPriority, kSurePopupX - kSurePanelLeft, y,
                          kTilesBank);
    enEgg::setBit(tiles.flags2d, enEgg::kVisible, false);
    tiles.drawPriority = gaFrontendSceneWidgets::kPopupTilesDrawPriority;
    enEgg& button = addEgg(list, kSureButton, gaFrontendSetupScenes::kButtonTickPriority, kColumnX, y);
    setFace(button, caption);
    setSlot(button, kButtonSlot, gaFrontendStandardButtonAI::kClassName, buttonParams(id, up, 0));
    enEgg& chooser = addEgg(list, kSureChooser, gaFrontendSetupScenes::kWidgetTickPriority, kSurePopupX, y, nullptr);
    chooser.drawPriority = gaFrontendSceneWidgets::kPopupButtonDrawPriority;
    auto popup = gaFrontendSceneWidgets::popupParams(id, openKey, listKey, indexKey, kSureTiles, kSureButton, up, 0,
                                                     kSurePopupHeight);
    setSlot(chooser, kPopupSlot, gaFrontendPopupAI::kClassName, std::move(popup));
}

// Screen 9: the kind of event (button 1) and its race (button 2), with what
// the screen writes of the race.
void addRaceSelect(enEggList& list)
{
    addMenuScreen(list, gaFEScreenRaceSelectAI::kClassName, 9);
    addValueButton(list, "Button1", 1, 0, 2, rowY(0), "Frontend/RaceSelect/RowText");
    addValueButton(list, "Button2", 2, 1, 0, rowY(1), "Frontend/RaceSelect/RaceName");
    addValue(list, "RaceName", "Frontend/RaceSelect/RaceName", kLeftX, rowY(3));
    addValue(list, "Distance", "Frontend/RaceSelect/Distance", kLeftX, rowY(4));
    addValue(list, "Rating", "Frontend/RaceSelect/Rating", kLeftX, rowY(5));
    addNamedValue(list, "BestTime", {9, 10}, "Frontend/RaceSelect/BestTime", rowY(6), kLeftX, kLeftX + 100.0f);
    addPictureByValue(list, "Logo", kLogoBank, "Frontend/RaceSelect/Logo", kLogos, kLogoX, kPictureY, kPictureScale);
}

// Screen 6: the class (button 1) and the car (button 2) with its maker, its
// figures and its driver, and the car itself.
void addVehicleSelect(enEggList& list)
{
    addMenuScreen(list, gaFEScreenVehicleSelectAI::kClassName, 6);
    addValueButton(list, "Button1", 1, 0, 2, rowY(0), "Frontend/VehicleSelect/ClassText");
    addValueButton(list, "Button2", 2, 1, 0, rowY(1), "Frontend/VehicleSelect/ModelName");
    addValue(list, "PlayerName", "Frontend/VehicleSelect/PlayerName", kLeftX, rowY(0));
    addValue(list, "ManufacturerName", "Frontend/VehicleSelect/ManufacturerName", kLeftX, rowY(2));
    const struct
    {
        const char* name;
        std::int32_t variant;
    } kFigures[] = {{"Speed", 1}, {"Acceleration", 2}, {"Handling", 3}, {"Endurance", 4}};
    int row = 3;
    for (const auto& figure : kFigures)
        addNamedValue(list, figure.name, {6, figure.variant},
                      ("Frontend/VehicleSelect/" + std::string(figure.name)).c_str(), rowY(row++));
    addCar(list, "Frontend/VehicleSelect/CarModel");
}

// Screens 27 and 23: start, mode, stage, and each player's car and set-up,
// each with what it holds beside it.
void addQuickRace(enEggList& list, bool twoPlayers)
{
    addMenuScreen(list, gaFEScreenQuickRaceAI::kClassName, twoPlayers ? 23 : kQuickRaceTexts);
    constexpr float kButtonX = kLeftX;
    constexpr float kShownX = 290.0f; // right of the buttons
    if (twoPlayers)
        addButtonColumn(list, 1, 7, {{23, 3}, {27, 3}, {27, 2}, {23, 1}, kVehicleSetupCaption, {23, 2}, kVehicleSetupCaption}, 0,
                        kButtonX);
    else
        addButtonColumn(list, 1, 5, {{27, 4}, {27, 3}, {27, 2}, {27, 1}, kVehicleSetupCaption}, 0, kButtonX);
    addValue(list, "Mode", "Frontend/QuickRace/CurrentModeString", kShownX, rowY(1));
    addValue(list, "Race", "Frontend/QuickRace/CurrentRaceString", kShownX, rowY(2));
    addValue(list, "Vehicle", "Frontend/QuickRace/CurrentVehicleString", kShownX, rowY(3));
    int row = 5;
    if (twoPlayers)
    {
        addValue(list, "Vehicle2", "Frontend/QuickRace/CurrentVehicle2String", kShownX, rowY(5));
        row = 7;
    }
    for (const char* key : {"Frontend/QuickRace/NumOpponentsString", "Frontend/QuickRace/DifficultyLevelString",
                            "Frontend/QuickRace/CountdownDifficultyLevelString", "Frontend/QuickRace/GhostTypeString"})
    {
        const std::string name = std::string(key).substr(std::string("Frontend/QuickRace/").size());
        addValue(list, name, key, kButtonX, rowY(row++));
    }
    addFlagAndLogo(list, "Frontend/QuickRace/FlagImageID", "Frontend/QuickRace/LogoImageID");
    addCar(list, "Frontend/VehicleSelect/CarModel");
}

// Screen 28: a panel a mode (groups 2 to 4), each with its mode line and
// its options, and the stage and car chosen.
void addQuickModeSelect(enEggList& list)
{
    addMenuScreen(list, gaFEScreenQuickModeSelectAI::kClassName, 28);
    constexpr std::int32_t kModeLineIds[] = {1, 4, 7};
    constexpr Caption kMode{28, 1};
    constexpr Caption kDifficulty{28, 4};
    constexpr Caption kOpponents{28, 3};
    constexpr Caption kCountdown{28, 5};
    for (std::int32_t panel = 0; panel < gaFEScreenQuickModeSelectAI::kPanels; ++panel)
    {
        const std::int32_t group = gaFEScreenQuickModeSelectAI::kFirstPanelGroup + panel;
        addMultistate(list, "Mode" + std::to_string(group), kModeLineIds[panel], "Frontend/QuickModeSelect/Mode",
                      "Frontend/QuickModeSelect/ModeList", 0, panel == 0 ? 0 : kModeLineIds[panel] + 1, rowY(0),
                      group, &kMode);
    }
    addMultistate(list, "RaceDifficulty", 5, "Frontend/QuickModeSelect/RaceDifficulty",
                  "Frontend/QuickModeSelect/RaceDifficultyList", 4, 6, rowY(1), 3, &kDifficulty);
    addMultistate(list, "NumOpponents", 6, "Frontend/QuickModeSelect/NumOpponents",
                  "Frontend/QuickModeSelect/NumOpponentsList", 5, 0, rowY(2), 3, &kOpponents);
    addMultistate(list, "CountdownDifficulty", 8, "Frontend/QuickModeSelect/CountdownDifficulty",
                  "Frontend/QuickModeSelect/CountdownDifficultyList", 7, 0, rowY(1), 4, &kCountdown);
    addValue(list, "Race", "Frontend/QuickRace/CurrentRaceString", kLeftX, rowY(5));
    addValue(list, "Manufacturer", "Frontend/QuickRace/CurrentManufacturerString", kLeftX, rowY(6));
    addValue(list, "Vehicle", "Frontend/QuickRace/CurrentVehicleString", kLeftX, rowY(7));
    addFlagAndLogo(list, "Frontend/QuickRace/FlagImageID", "Frontend/QuickRace/LogoImageID");
}

// Screens 36 and 53: start, leave (a popup asking first), and each player's
// set-up, with the event, its race and the cars.
void addRaceDetails(enEggList& list, std::int32_t lastButton)
{
    addMenuScreen(list, gaFEScreenRaceDetailsAI::kClassName, 36);
    enEgg& start = addEgg(list, "Button1", gaFrontendSetupScenes::kButtonTickPriority, kColumnX, rowY(0));
    setFace(start, {36, 1});
    setSlot(start, kButtonSlot, gaFrontendStandardButtonAI::kClassName, buttonParams(1, 0, 3));
    if (lastButton == 4)
        addButtonColumn(list, 3, lastButton, {kVehicleSetupCaption, kVehicleSetupCaption}, 1);
    else
        addButtonColumn(list, 3, lastButton, {kVehicleSetupCaption}, 1);
    // Start, each set-up, then leaving.
    setPaths(*list.findEgg("Button3"), 1, lastButton == 3 ? 2 : 4);
    if (lastButton == 4)
        setPaths(*list.findEgg("Button4"), 3, 2);
    addSurePopup(list, 2, "Frontend/RaceDetails/SureList", "Frontend/RaceDetails/SureIndex",
                 "Frontend/RaceDetails/SurePopup", lastButton, {36, 4}, {36, 5}, lastButton);
    addValue(list, "Mode", "Frontend/RaceDetails/Race", kLeftX, rowY(5));
    addValue(list, "Race", "Frontend/RaceDetails/CurrentRaceString", kLeftX, rowY(6));
    addValue(list, "Vehicle", "Frontend/RaceDetails/CurrentVehicleString", kLeftX, rowY(7));
    if (lastButton == 4)
        addValue(list, "Vehicle2", "Frontend/RaceDetails/CurrentVehicle2String", kLeftX, rowY(8));
    addFlagAndLogo(list, "Frontend/RaceDetails/FlagImageID", "Frontend/RaceDetails/LogoImageID");
    addCar(list, "Frontend/VehicleSelect/CarModel");
}

// Screens 10 and 31: the loading picture, and the coming stage's country.
void addLoading(enEggList& list, const char* className, std::int32_t captionText)
{
    addMenuScreen(list, className, captionText);
    addPicture(list, "LoadingPicture", kLoadingBank, kCentreX - kLoadingWidth / 2.0f * kLoadingScale, kLoadingPictureY, kLoadingScale);
    addText(list, "PleaseWait", {10, 1}, kLeftX, rowY(0));
    addValue(list, "CountryText", "Frontend/CountryDetails/CountryText", kLeftX, rowY(1));
    addValue(list, "DescriptionText", "Frontend/CountryDetails/DescriptionText", kLeftX, kDescriptionY);
}

// The page chooser of the set-up pages, their car and their two lines of help.
void addSetupPage(enEggList& list, const char* className, const char* chooserKey, const char* descriptionPrefix)
{
    addMenuScreen(list, className, kSetupTexts);
    addMultistate(list, "PageChooser", 1, chooserKey, (std::string(chooserKey) + "List").c_str(), 0, 2, rowY(0));
    addValue(list, "DescriptionText1", (std::string(descriptionPrefix) + "DescriptionText1").c_str(), kLeftX, 100.0f);
    addValue(list, "DescriptionText2", (std::string(descriptionPrefix) + "DescriptionText2").c_str(), kLeftX, 80.0f);
    addCar(list, "Frontend/VehicleSelect/CarModel");
}

void addSuspensionPage(enEggList& list, const char* className, const char* page, const char* chooserKey)
{
    addSetupPage(list, className, chooserKey, "Frontend/VehicleSetup/");
    const std::string prefix = std::string("Frontend/VehicleSetup/") + page + "/";
    addSlider(list, 2, prefix + "SpringStiffness", {kSetupTexts, 5}, 1, 3, 1);
    addSlider(list, 3, prefix + "DamperRate", {kSetupTexts, 6}, 2, 4, 2);
    addSlider(list, 4, prefix + "RideHeight", {kSetupTexts, 4}, 3, 5, 3);
    addSlider(list, 5, prefix + "AntiRollStiffness", {kSetupTexts, 7}, 4, 0, 4);
}

void addGeneralPage(enEggList& list)
{
    addSetupPage(list, gaFEScreenVehicleSetup3AI::kClassName, "Frontend/VehicleSetup/General/Screen",
                 "Frontend/VehicleSetup3/");
    addSlider(list, 2, "Frontend/VehicleSetup/Engine/BrakeBias", {kSetupTexts, 8}, 1, 3, 1);
    addSlider(list, 3, "Frontend/VehicleSetup/Engine/CentreLSDBias", {kSetupTexts, 9}, 2, 4, 2);
    addSlider(list, 4, "Frontend/VehicleSetup/Engine/FrontLSDBias", {kSetupTexts, 10}, 3, 5, 3);
    addSlider(list, 5, "Frontend/VehicleSetup/Engine/RearLSDBias", {kSetupTexts, 11}, 4, 0, 4);
}

void addGearboxPage(enEggList& list)
{
    addSetupPage(list, gaFEScreenVehicleSetup4AI::kClassName, "Frontend/VehicleSetup/Gearbox/Screen",
                 "Frontend/VehicleSetup4/");
    addSlider(list, 2, "Frontend/VehicleSetup/Gearbox/GearRatio", {kSetupTexts, 12}, 1, 3, 1);
    constexpr Caption kGearType{kSetupTexts, 14};
    addMultistate(list, "GearType", 3, "Frontend/VehicleSetup/Gearbox/GearType",
                  "Frontend/VehicleSetup/Gearbox/GearTypeList", 2, 4, rowY(2), 0, &kGearType);
    addSurePopup(list, 4, "Frontend/VehicleSetup/SureList", "Frontend/VehicleSetup/SureIndex",
                 "Frontend/VehicleSetup/SurePopup", 3, {kSetupTexts, 18}, {kSetupTexts, 21}, 3);
}
} // namespace

const std::vector<std::int32_t>& gaFrontendSetupScenes::screens()
{
    static const std::vector<std::int32_t> kScreens{9, 6, 10, 31, 27, 23, 28, 36, 53, 7, 40, 41, 47};
    return kScreens;
}

void gaFrontendSetupScenes::addScreen(enEggList& list, std::int32_t screen)
{
    switch (screen)
    {
    case 9: addRaceSelect(list); break;
    case 6: addVehicleSelect(list); break;
    case 10: addLoading(list, gaFEScreenLoadingAI::kClassName, 10); break;
    case 31: addLoading(list, gaFEScreenCountryDetailsAI::kClassName, 31); break;
    case 27: addQuickRace(list, false); break;
    case 23: addQuickRace(list, true); break;
    case 28: addQuickModeSelect(list); break;
    case 36: addRaceDetails(list, 3); break;
    case 53: addRaceDetails(list, 4); break;
    case 7:
        addSuspensionPage(list, gaFEScreenVehicleSetupAI::kClassName, "FrontSuspension",
                          "Frontend/VehicleSetup/FrontSuspension/Screen");
        break;
    case 40:
        addSuspensionPage(list, gaFEScreenVehicleSetup2AI::kClassName, "RearSuspension",
                          "Frontend/VehicleSetup/RearSuspension/Screen");
        break;
    case 41: addGeneralPage(list); break;
    case 47: addGearboxPage(list); break;
    default: break;
    }
}
