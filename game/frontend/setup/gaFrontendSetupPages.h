#pragma once

#include <cstdint>

class gaFrontendScreenController;

// The two steps the quick-race summary and race details share with the car
// set-up pages: opening the pages for a player, and storing a set-up that
// the pages asked for on leaving.
namespace gaFrontendSetupPages
{
// The gearbox page number, where the pages open.
constexpr std::int32_t kGearboxScreen = 47;

// Fills the four pages and the names for the player, marks no page visited
// and asks for the gearbox page.
void open(std::int32_t player, gaFrontendScreenController& controller);
// When "Frontend/VehicleSetup/SaveSetup" is set: stores the visited pages,
// clears the flag and saves the player state.
void storePending();
} // namespace gaFrontendSetupPages
