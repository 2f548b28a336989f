/*
 * Hands a player over to the car set-up pages and later stores what came of it. open writes the
 * player number, fills the pages through gaVehicleSetup, clears the visited flags and then asks
 * for the first page; storePending acts only when the save flag has been set by the time it is
 * called. The two share nothing but broker keys and the gaVehicleSetup singleton.
 */
#include "game/frontend/setup/gaFrontendSetupPages.h"

#include "game/frontend/screens/gaFrontendScreenController.h"
#include "game/frontend/screens/gaFrontendSharedNames.h"
#include "game/frontend/setup/gaFrontendScreenTools.h"
#include "game/race/player/gaVehicleSetup.h"

namespace
{
constexpr const char* kSetupPlayerKey = "Frontend/CarSetup/PlayerID";
using gaFrontendSharedNames::kSaveSetupKey;
constexpr const char* kVisitedKeys[] = {"Frontend/VehicleSetup/SaveSetup1", "Frontend/VehicleSetup/SaveSetup2",
                                        "Frontend/VehicleSetup/SaveSetup3", "Frontend/VehicleSetup/SaveSetup4"};
constexpr bool kWithOverrides = false;
} // namespace

namespace gaFrontendSetupPages
{
void open(std::int32_t player, gaFrontendScreenController& controller)
{
    // The show calls below take no player argument, so this key is how the player is passed on and
    // has to be written before them.
    gaFrontendScreenTools::setInt(kSetupPlayerKey, player);
    gaVehicleSetup& setup = gaVehicleSetup::instance();
    setup.showFrontSuspension(kWithOverrides);
    setup.showRearSuspension(kWithOverrides);
    setup.showEngine(kWithOverrides);
    setup.showGearbox(kWithOverrides);
    setup.showNames();
    // Flags left from an earlier visit would count pages as visited that this player has not
    // opened.
    for (const char* key : kVisitedKeys)
        gaFrontendScreenTools::setBool(key, false);
    controller.requestChange(kGearboxScreen);
}

void storePending()
{
    // Without a pending set-up nothing is stored and no save is made, so a screen can call this at
    // each start.
    if (!gaFrontendScreenTools::getBool(kSaveSetupKey))
        return;
    gaVehicleSetup::instance().storeSetup();
    // Cleared once stored, so that the next call does not store and save the same set-up again.
    gaFrontendScreenTools::setBool(kSaveSetupKey, false);
    gaFrontendScreenTools::savePlayerState();
}
} // namespace gaFrontendSetupPages
