#include "game/frontend/scene/gaFrontendSetupScenes.h"

#include "behaviours/ui/enUISliderAI.h"
#include "core/broker/enParamNode.h"
#include "core/xml/enXmlElement.h"
#include "framework/scene/enEgg.h"
#include "game/frontend/buttons/gaFrontendStandardButtonAI.h"
#include "game/frontend/popup/gaFrontendPopupAI.h"
#include "game/frontend/scene/gaFrontendSceneEggs.h"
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

#include <string>

namespace
{
using namespace gaFrontendSceneEggs;

constexpr int kWidgetSlot = 0;

// Slider knobs run over this stretch of the 640-unit screen.
constexpr std::int32_t kSliderMinCoord = 320;
constexpr std::int32_t kSliderMaxCoord = 560;
constexpr std::int32_t kSliderStep = 4;

constexpr const char* kSureChooser = "SureChooser";
constexpr const char* kSureText = "SureText";
constexpr const char* kSureTiles = "SureTiles";
constexpr std::int32_t kSurePopupHeight = 2;

// A slider over a set-up value: the position, its range and the physical value.
void addSlider(enEggList& list, std::int32_t id, const std::string& value, std::int32_t up, std::int32_t down)
{
    enEgg& egg = addEgg(list, "Slider" + std::to_string(id), gaFrontendSetupScenes::kWidgetTickPriority);
    auto element = std::make_unique<enXmlElement>(enName(enUISliderAI::kClassName));
    enParamNode node(element.get());
    node.setInt("Button ID", id);
    node.setString("Slider Value*", enName(value.c_str()));
    node.setString("Min Value*", enName((value + "Min").c_str()));
    node.setString("Max Value*", enName((value + "Max").c_str()));
    node.setString("Real Value*", enName((value + "Real").c_str()));
    node.setInt("Step Size", kSliderStep);
    node.setInt("Min Coord", kSliderMinCoord);
    node.setInt("Max Coord", kSliderMaxCoord);
    setSlot(egg, kWidgetSlot, enUISliderAI::kClassName, std::move(element));
    setSlot(egg, kButtonSlot, gaFrontendStandardButtonAI::kClassName, buttonParams(id, up, down));
}

// "SureText" and "SureChooser": the confirmation line and its popup (slot 0)
// with the popup's button.
void addSurePopup(enEggList& list, std::int32_t id, const char* listKey, const char* indexKey, const char* openKey,
                  std::int32_t up)
{
    enEgg& text = addEgg(list, kSureText, gaFrontendSetupScenes::kButtonTickPriority);
    enEgg::setBit(text.flags2d, enEgg::kVisible, false);
    enEgg& tiles = addEgg(list, kSureTiles, gaFrontendSetupScenes::kButtonTickPriority);
    enEgg::setBit(tiles.flags2d, enEgg::kVisible, false);
    enEgg& egg = addEgg(list, kSureChooser, gaFrontendSetupScenes::kWidgetTickPriority);
    auto element = std::make_unique<enXmlElement>(enName(gaFrontendPopupAI::kClassName));
    enParamNode node(element.get());
    node.setInt("Button ID", id);
    node.setString("Enabled*", enName(openKey));
    node.setInt("Up Path", up);
    node.setString("StringList*", enName(listKey));
    node.setString("Value*", enName(indexKey));
    node.setInt("Height", kSurePopupHeight);
    node.setString("Tiles", enName(kSureTiles));
    setSlot(egg, kWidgetSlot, gaFrontendPopupAI::kClassName, std::move(element));
    setSlot(egg, kButtonSlot, gaFrontendStandardButtonAI::kClassName, buttonParams(id, up, 0));
}

void addRaceSelect(enEggList& list)
{
    addScreenEgg(list, gaFEScreenRaceSelectAI::kClassName);
    addButtonColumn(list, 1, 2);
}

void addVehicleSelect(enEggList& list)
{
    addScreenEgg(list, gaFEScreenVehicleSelectAI::kClassName);
    addButtonColumn(list, 1, 2);
}

void addQuickRace(enEggList& list, std::int32_t lastButton)
{
    addScreenEgg(list, gaFEScreenQuickRaceAI::kClassName);
    addButtonColumn(list, 1, lastButton);
}

void addQuickModeSelect(enEggList& list)
{
    addScreenEgg(list, gaFEScreenQuickModeSelectAI::kClassName);
    constexpr std::int32_t kModeLineIds[] = {1, 4, 7};
    for (std::int32_t panel = 0; panel < gaFEScreenQuickModeSelectAI::kPanels; ++panel)
    {
        const std::int32_t group = gaFEScreenQuickModeSelectAI::kFirstPanelGroup + panel;
        addMultistate(list, "Mode" + std::to_string(group), kModeLineIds[panel], "Frontend/QuickModeSelect/Mode",
                      "Frontend/QuickModeSelect/ModeList", 0, panel == 0 ? 0 : kModeLineIds[panel] + 1, group);
    }
    addMultistate(list, "RaceDifficulty", 5, "Frontend/QuickModeSelect/RaceDifficulty",
                  "Frontend/QuickModeSelect/RaceDifficultyList", 4, 6, 3);
    addMultistate(list, "NumOpponents", 6, "Frontend/QuickModeSelect/NumOpponents",
                  "Frontend/QuickModeSelect/NumOpponentsList", 5, 0, 3);
    addMultistate(list, "CountdownDifficulty", 8, "Frontend/QuickModeSelect/CountdownDifficulty",
                  "Frontend/QuickModeSelect/CountdownDifficultyList", 7, 0, 4);
}

void addRaceDetails(enEggList& list, std::int32_t lastButton)
{
    addScreenEgg(list, gaFEScreenRaceDetailsAI::kClassName);
    enEgg& start = addEgg(list, "Button1", gaFrontendSetupScenes::kButtonTickPriority);
    setSlot(start, kButtonSlot, gaFrontendStandardButtonAI::kClassName, buttonParams(1, 0, 3));
    addButtonColumn(list, 3, lastButton);
    addSurePopup(list, 2, "Frontend/RaceDetails/SureList", "Frontend/RaceDetails/SureIndex",
                 "Frontend/RaceDetails/SurePopup", lastButton);
}

void addSuspensionPage(enEggList& list, const char* className, const char* page, const char* chooserKey)
{
    addScreenEgg(list, className);
    addMultistate(list, "PageChooser", 1, chooserKey, (std::string(chooserKey) + "List").c_str(), 0, 2);
    const std::string prefix = std::string("Frontend/VehicleSetup/") + page + "/";
    addSlider(list, 2, prefix + "SpringStiffness", 1, 3);
    addSlider(list, 3, prefix + "DamperRate", 2, 4);
    addSlider(list, 4, prefix + "RideHeight", 3, 5);
    addSlider(list, 5, prefix + "AntiRollStiffness", 4, 0);
}

void addGeneralPage(enEggList& list)
{
    addScreenEgg(list, gaFEScreenVehicleSetup3AI::kClassName);
    addMultistate(list, "PageChooser", 1, "Frontend/VehicleSetup/General/Screen",
                  "Frontend/VehicleSetup/General/ScreenList", 0, 2);
    addSlider(list, 2, "Frontend/VehicleSetup/Engine/BrakeBias", 1, 3);
    addSlider(list, 3, "Frontend/VehicleSetup/Engine/CentreLSDBias", 2, 4);
    addSlider(list, 4, "Frontend/VehicleSetup/Engine/FrontLSDBias", 3, 5);
    addSlider(list, 5, "Frontend/VehicleSetup/Engine/RearLSDBias", 4, 0);
}

void addGearboxPage(enEggList& list)
{
    addScreenEgg(list, gaFEScreenVehicleSetup4AI::kClassName);
    addMultistate(list, "PageChooser", 1, "Frontend/VehicleSetup/Gearbox/Screen",
                  "Frontend/VehicleSetup/Gearbox/ScreenList", 0, 2);
    addSlider(list, 2, "Frontend/VehicleSetup/Gearbox/GearRatio", 1, 3);
    addMultistate(list, "GearType", 3, "Frontend/VehicleSetup/Gearbox/GearType",
                  "Frontend/VehicleSetup/Gearbox/GearTypeList", 2, 4);
    addSurePopup(list, 4, "Frontend/VehicleSetup/SureList", "Frontend/VehicleSetup/SureIndex",
                 "Frontend/VehicleSetup/SurePopup", 3);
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
    case 10: addScreenEgg(list, gaFEScreenLoadingAI::kClassName); break;
    case 31: addScreenEgg(list, gaFEScreenCountryDetailsAI::kClassName); break;
    case 27: addQuickRace(list, 5); break;
    case 23: addQuickRace(list, 7); break;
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
