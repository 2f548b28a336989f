#pragma once

#include <cstdint>
#include <string>

// The model behind the four car set-up pages (front suspension, rear
// suspension, engine, gearbox): it turns a car's vehicle parameter set
// ("Vehicles/" + roster name) and the player's set-up overrides into slider
// positions with their ranges under "Frontend/VehicleSetup/<page>/<value>",
// "...Min" and "...Max"; turns the physical values the pages write back
// ("...Real") into overrides; and before each race writes every car's race
// description under "Vehicles/Car" + slot.
//
// A player's set-up is the "/Modifications/" group of its own branch,
// "Vehicles/" + roster name + "/Player1" (player 0) or "/Player2" (any other).
// An override is a difference from the car's base value, except the gear
// ratio's, which scales every gear ratio by 1 + override. A slider runs from
// 0 at Min to 1 at Max; an empty range (a base spring rate of 0) shows 0.
//
// The pages work on the player of "Frontend/CarSetup/PlayerID" and that
// player's car: in quick-race mode "Race/Car<player>/CarID", otherwise the
// competitor row of the player. Missing keys of a set log "Not defined:  %s \n"
// once per read and leave zeros. No state: every operation reads the broker
// afresh; saving the "PlayerState" group is the caller's. Main thread only.
class gaVehicleSetup
{
public:
    static gaVehicleSetup& instance();

    // The roster name of the car with "/Player2" when the player is not 0,
    // else "/Player1".
    static std::string setupName(std::int32_t player, std::int32_t car);

    // One page each; baseOnly shows the car's base values without the
    // player's overrides (the frontend passes false).
    void showFrontSuspension(bool baseOnly);
    void showRearSuspension(bool baseOnly);
    void showEngine(bool baseOnly);
    // Also "Frontend/VehicleSetup/Gearbox/GearType" from the player's
    // "Settings/Gearbox1" or "Settings/Gearbox2".
    void showGearbox(bool baseOnly);
    // The four pages with the overrides.
    void showAll();
    // "Frontend/VehicleSetup/PlayerName" and "Frontend/VehicleSetup/CarName"
    // (text 53, the car number as its variant).
    void showNames();

    // The pages whose "Frontend/VehicleSetup/SaveSetup1" to "SaveSetup4" is
    // true become new overrides (physical value - base value); the gearbox
    // page's gear type becomes the player's "Settings/Gearbox1" or "2". All
    // thirteen overrides are written back, changed or not.
    void storeSetup();
    // All thirteen overrides 0, written back, and the four pages filled again.
    void resetSetup();

    // Writes the race description of one car slot to "Vehicles/Car" + slot:
    // the roster car of the competitor row (championship, cup and invitation
    // races) or of "Race/Car<slot>/CarID" (quick races, attract mode and
    // challenges); slot 0 takes the "/Player1" set-up, any other "/Player2".
    // In a network game the five damage strengths become 0 and no set-up is
    // applied; otherwise, with applySetup, the overrides are added, the gear
    // ratios scaled, and AutoGears follows the player's gearbox choice.
    void prepareRaceCar(std::int32_t slot, bool applySetup);

private:
    gaVehicleSetup() = default;
};
