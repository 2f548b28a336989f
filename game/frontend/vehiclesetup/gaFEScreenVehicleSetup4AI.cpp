#include "game/frontend/vehiclesetup/gaFEScreenVehicleSetup4AI.h"

#include "core/broker/enBroker.h"
#include "game/frontend/screens/gaFrontendScreenController.h"
#include "game/frontend/setup/gaFrontendScreenTools.h"
#include "game/frontend/vehiclesetup/gaVehicleSetupTexts.h"
#include "game/race/player/gaVehicleSetup.h"

namespace
{
using namespace gaFrontendScreenTools;
using VehicleSetup4Controller = gaFrontendScreenController;

constexpr const char* kGearTypeListKey = "Frontend/VehicleSetup/Gearbox/GearTypeList";
constexpr const char* kGearTypeKey = "Frontend/VehicleSetup/Gearbox/GearType";
constexpr const char* kGearLeftKey = "Frontend/VehicleSetup/GearLeftArrow";
constexpr const char* kGearRightKey = "Frontend/VehicleSetup/GearRightArrow";
constexpr const char* kGearRatio = "Frontend/VehicleSetup/Gearbox/GearRatio";
constexpr const char* kVehicleSetup4SureListKey = "Frontend/VehicleSetup/SureList";
constexpr const char* kVehicleSetup4SureIndexKey = "Frontend/VehicleSetup/SureIndex";
constexpr const char* kVehicleSetup4SurePopupKey = "Frontend/VehicleSetup/SurePopup";
constexpr const char* kVehicleSetup4SureTextEntity = "SureText";
constexpr const char* kVehicleSetup4SureChooserEntity = "SureChooser";
constexpr std::int32_t kVehicleSetup4Yes = 0;
constexpr std::int32_t kVehicleSetup4No = 1;
constexpr std::int32_t kManual = 1;
constexpr std::int32_t kAutomatic = 0;

constexpr std::int32_t kVehicleSetup4SetupTexts = 7;
constexpr std::int32_t kAutomaticText = 15;
constexpr std::int32_t kManualText = 16;
constexpr std::int32_t kVehicleSetup4SureTexts = 85;
constexpr std::int32_t kVehicleSetup4YesText = 3;
constexpr std::int32_t kVehicleSetup4NoText = 4;

constexpr std::int32_t kGearRatioControl = 2;
constexpr std::int32_t kVehicleSetup4LastSavingControl = 3;
constexpr std::int32_t kResetControl = 4;
constexpr std::int32_t kFrontChoice = 1;
constexpr std::int32_t kFrontScreen = 7;

const gaVehicleSetupPageAI::Page kGearboxPage{
    gaFEScreenVehicleSetup4AI::kScreen,
    "Frontend/VehicleSetup/Gearbox/Screen",
    {13, 1},
    0,
    {{kFrontChoice, kFrontScreen}},
    "Frontend/VehicleSetup/SaveSetup4",
    false,
    true,
    {{kGearRatioControl, "Frontend/VehicleSetup/GearRatioFader", 49}},
    "Frontend/VehicleSetup4/DescriptionText1",
    "Frontend/VehicleSetup4/DescriptionText2",
    false,
};
} // namespace

gaFEScreenVehicleSetup4AI::gaFEScreenVehicleSetup4AI() : gaVehicleSetupPageAI(kClassName, kGearboxPage)
{
}

std::unique_ptr<enAI> gaFEScreenVehicleSetup4AI::create() const
{
    return std::make_unique<gaFEScreenVehicleSetup4AI>();
}

void gaFEScreenVehicleSetup4AI::startLists()
{
    setTextList(kGearTypeListKey, {{kVehicleSetup4SetupTexts, kAutomaticText}, {kVehicleSetup4SetupTexts, kManualText}});
}

void gaFEScreenVehicleSetup4AI::startMore()
{
    setTextList(kVehicleSetup4SureListKey, {{kVehicleSetup4SureTexts, kVehicleSetup4YesText}, {kVehicleSetup4SureTexts, kVehicleSetup4NoText}});
    setInt(kVehicleSetup4SureIndexKey, kVehicleSetup4No);
}

void gaFEScreenVehicleSetup4AI::writeTexts()
{
    gaVehicleSetupTexts::writePlain(kGearRatio);
    const std::int32_t gearType = getInt(kGearTypeKey);
    setInt(kGearLeftKey, gearType == kManual ? 1 : 0);
    setInt(kGearRightKey, gearType == kAutomatic ? 1 : 0);
}

void gaFEScreenVehicleSetup4AI::followChooser()
{
    if (getInt(page().chooserKey) != kFrontChoice)
        return;
    controller().requestChange(kFrontScreen);
    setLeaving();
}

void gaFEScreenVehicleSetup4AI::highlight()
{
    show2d(kVehicleSetup4SureTextEntity, getBool(kVehicleSetup4SurePopupKey));
    gaVehicleSetupPageAI::highlight();
}

void gaFEScreenVehicleSetup4AI::act(std::int32_t result)
{
    if (result >= 1 && result <= kVehicleSetup4LastSavingControl)
        leaveSaving();
    else if (result == kResetControl)
        confirmReset();
    else if (result == VehicleSetup4Controller::kBack)
        backOrStay();
}

void gaFEScreenVehicleSetup4AI::backOrStay()
{
    if (getBool(kVehicleSetup4SurePopupKey))
        return;
    leave();
    setLeaving();
}

void gaFEScreenVehicleSetup4AI::confirmReset()
{
    if (popupOpen(kVehicleSetup4SureChooserEntity) && getInt(kVehicleSetup4SureIndexKey) == kVehicleSetup4Yes)
        resetSetup();
}

void gaFEScreenVehicleSetup4AI::resetSetup()
{
    gaVehicleSetup::instance().resetSetup();
    savePlayerState();
    controller().requestChange(kScreen);
}
