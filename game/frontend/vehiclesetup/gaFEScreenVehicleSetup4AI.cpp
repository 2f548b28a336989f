/*
 * Runs the gearbox page on top of gaVehicleSetupPageAI, adding a gear type list and a reset
 * guarded by a popup. The base calls the overrides: startLists() and startMore() once from
 * start(), then followChooser(), writeTexts(), highlight() and act() in that order on an update.
 * The popup's state and answer live in the broker, and the overrides read them from there.
 */
#include "game/frontend/vehiclesetup/gaFEScreenVehicleSetup4AI.h"

#include "core/broker/enBroker.h"
#include "game/frontend/screens/gaFrontendScreenController.h"
#include "game/frontend/screens/gaFrontendSharedNames.h"
#include "game/frontend/setup/gaFrontendScreenTools.h"
#include "game/frontend/vehiclesetup/gaVehicleSetupTexts.h"
#include "game/race/player/gaVehicleSetup.h"

namespace
{
using namespace gaFrontendScreenTools;
using Controller = gaFrontendScreenController;

constexpr const char* kGearTypeListKey = "Frontend/VehicleSetup/Gearbox/GearTypeList";
constexpr const char* kGearTypeKey = "Frontend/VehicleSetup/Gearbox/GearType";
constexpr const char* kGearLeftKey = "Frontend/VehicleSetup/GearLeftArrow";
constexpr const char* kGearRightKey = "Frontend/VehicleSetup/GearRightArrow";
constexpr const char* kGearRatio = "Frontend/VehicleSetup/Gearbox/GearRatio";
constexpr const char* kVehicleSetup4SureListKey = "Frontend/VehicleSetup/SureList";
constexpr const char* kVehicleSetup4SureIndexKey = "Frontend/VehicleSetup/SureIndex";
constexpr const char* kVehicleSetup4SurePopupKey = "Frontend/VehicleSetup/SurePopup";
using gaFrontendSharedNames::kSureText;
using gaFrontendSharedNames::kSureChooser;
using gaFrontendSharedNames::kYes;
using gaFrontendSharedNames::kNo;
// These values are positions in the gear type list, so they must match the order in which
// startLists() fills it.
constexpr std::int32_t kManual = 1;
constexpr std::int32_t kAutomatic = 0;

using gaFrontendSharedNames::kSetupTexts;
constexpr std::int32_t kAutomaticText = 15;
constexpr std::int32_t kManualText = 16;
using gaFrontendSharedNames::kSureTexts;
using gaFrontendSharedNames::kYesText;
using gaFrontendSharedNames::kNoText;

constexpr std::int32_t kGearRatioControl = 2;
// Lower than the base's limit of 5, because control 4 is the reset here and must not save and
// leave.
constexpr std::int32_t kLastSavingControl = 3;
constexpr std::int32_t kResetControl = 4;
constexpr std::int32_t kFrontChoice = 1;
constexpr std::int32_t kFrontScreen = 7;

// The first page of the row: choice 0 is the page itself and 1 opens the front page, hence no left
// arrow.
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
    setTextList(kGearTypeListKey, {{kSetupTexts, kAutomaticText}, {kSetupTexts, kManualText}});
}

void gaFEScreenVehicleSetup4AI::startMore()
{
    setTextList(kVehicleSetup4SureListKey, {{kSureTexts, kYesText}, {kSureTexts, kNoText}});
    // Starts the answer on "no", so a reset needs the player to move to "yes" first.
    setInt(kVehicleSetup4SureIndexKey, kNo);
}

void gaFEScreenVehicleSetup4AI::writeTexts()
{
    gaVehicleSetupTexts::writePlain(kGearRatio);
    // Read again on each refresh, so the arrows follow the gear type: manual (1) lights only the
    // left arrow, automatic (0) only the right, and any other value neither.
    const std::int32_t gearType = getInt(kGearTypeKey);
    setInt(kGearLeftKey, gearType == kManual ? 1 : 0);
    setInt(kGearRightKey, gearType == kAutomatic ? 1 : 0);
}

// Takes the place of the base's table search, as this page has a single neighbour. The rest of the
// current update still runs; later ones stop at the leaving flag.
void gaFEScreenVehicleSetup4AI::followChooser()
{
    if (getInt(page().chooserKey) != kFrontChoice)
        return;
    controller().requestChange(kFrontScreen);
    setLeaving();
}

void gaFEScreenVehicleSetup4AI::highlight()
{
    show2d(kSureText, getBool(kVehicleSetup4SurePopupKey));
    gaVehicleSetupPageAI::highlight();
}

// The ranges must not overlap: 1 to 3 save and leave, and 4 goes to the reset, which acts only if
// the popup confirms it.
void gaFEScreenVehicleSetup4AI::act(std::int32_t result)
{
    if (result >= 1 && result <= kLastSavingControl)
        leaveSaving();
    else if (result == kResetControl)
        confirmReset();
    else if (result == Controller::kBack)
        backOrStay();
}

void gaFEScreenVehicleSetup4AI::backOrStay()
{
    // With the popup open, back must not change the screen; the page stays active and keeps
    // updating.
    if (getBool(kVehicleSetup4SurePopupKey))
        return;
    leave();
    setLeaving();
}

void gaFEScreenVehicleSetup4AI::confirmReset()
{
    // Both conditions are needed: the stored answer alone could be "yes" while the popup is
    // closed.
    if (popupOpen(kSureChooser) && getInt(kVehicleSetup4SureIndexKey) == kYes)
        resetSetup();
}

void gaFEScreenVehicleSetup4AI::resetSetup()
{
    // The reset comes before the save so that the stored state holds the cleared set-up. The page
    // then requests its own screen without setting the leaving flag, so only the controller's
    // changePending() can hold back later updates.
    gaVehicleSetup::instance().resetSetup();
    savePlayerState();
    controller().requestChange(kScreen);
}
