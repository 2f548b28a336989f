/*
 * Ties the class names of the menu behaviours to the functions that make them, and hands the
 * lookup to the engine's maker registry under the frontend library. Two constant tables hold the
 * pairs, one for behaviours and one for parameter sets, and the second is empty. A single install
 * call passes one lookup function per table; a request later arrives as a name, which is searched
 * for in the matching table. Nothing registers itself at program start, so the tables have no
 * effect until the install function has been called. The includes are needed in full, because each
 * row reads a constant from inside its class.
 */
#include "game/frontend/frontendPrototypes.h"

#include "framework/app/enPrototypeMakers.h"
#include "game/frontend/afterrace/gaFEScreenRaceResultsAI.h"
#include "game/frontend/afterrace/gaFEScreenRaceRetryAI.h"
#include "game/frontend/afterrace/gaFEScreenReplayTheatreAI.h"
#include "game/frontend/afterrace/gaFEScreenTrophyAI.h"
#include "game/frontend/buttons/gaFrontendArrowAI.h"
#include "game/frontend/buttons/gaFrontendEnabledButtonAI.h"
#include "game/frontend/buttons/gaFrontendMultistateAI.h"
#include "game/frontend/buttons/gaFrontendPulserAI.h"
#include "game/frontend/buttons/gaFrontendStandardButtonAI.h"
#include "game/frontend/buttons/gaFrontendXYButtonAI.h"
#include "game/frontend/controllers/gaFEScreenPCControllerOptionsAI.h"
#include "game/frontend/controllers/gaFEScreenPCControllerSetupAI.h"
#include "game/frontend/effects/gaFEEffectsMain.h"
#include "game/frontend/gameselect/gaFEScreenGameSelectAI.h"
#include "game/frontend/gameselect/gaFEScreenKorlanStartAI.h"
#include "game/frontend/gameselect/gaFEScreenKorlanLevelAI.h"
#include "game/frontend/gameselect/gaFEScreenCupSelectAI.h"
#include "game/frontend/gameselect/gaFEScreenChallengeAI.h"
#include "game/frontend/gameselect/gaFEScreenProgressAI.h"
#include "game/frontend/gameselect/gaFEScreenProgress2AI.h"
#include "game/frontend/gameselect/gaFEScreenProgress3AI.h"
#include "game/frontend/gameselect/gaFEScreenProgress4AI.h"
#include "game/frontend/gameselect/gaFEScreenNameAI.h"
#include "game/frontend/menus/gaFEScreenCreditsAI.h"
#include "game/frontend/menus/gaFEScreenDemoEndAI.h"
#include "game/frontend/menus/gaFEScreenMainMenuAI.h"
#include "game/frontend/menus/gaFEScreenTitleScreenAI.h"
#include "game/frontend/models/gaFrontendCarMoverAI.h"
#include "game/frontend/models/gaFrontendCarSpinnerAI.h"
#include "game/frontend/models/gaFrontendCupSpinnerAI.h"
#include "game/frontend/models/gaFrontendPositionerAI.h"
#include "game/frontend/network/gaFEScreenInternetOptionsAI.h"
#include "game/frontend/network/gaFEScreenLANOptionsAI.h"
#include "game/frontend/network/gaFEScreenMultiplayerSelectAI.h"
#include "game/frontend/network/gaFEScreenNetworkGamesAI.h"
#include "game/frontend/network/gaFEScreenNetworkHostAI.h"
#include "game/frontend/network/gaFEScreenNetworkOptionsAI.h"
#include "game/frontend/network/gaFEScreenNetworkWaitAI.h"
#include "game/frontend/options/gaFEScreenAudioOptionsAI.h"
#include "game/frontend/options/gaFEScreenGameOptionsAI.h"
#include "game/frontend/options/gaFEScreenGraphicsMainAI.h"
#include "game/frontend/options/gaFEScreenGraphicsOptionsAI.h"
#include "game/frontend/options/gaFEScreenLanguageAI.h"
#include "game/frontend/options/gaFEScreenOptionsAI.h"
#include "game/frontend/options/gaFEScreenPCGraphicsCardSetupAI.h"
#include "game/frontend/options/gaFEScreenPS2ControllerOptionsAI.h"
#include "game/frontend/pause/gaFrontendPauseMenuAI.h"
#include "game/frontend/pictures/gaFrontend2DFaderAI.h"
#include "game/frontend/pictures/gaFrontendBackgroundFaderAI.h"
#include "game/frontend/pictures/gaFrontendButtonUnlockerAI.h"
#include "game/frontend/pictures/gaFrontendDisablerAI.h"
#include "game/frontend/pictures/gaFrontendImageStreamManagerAI.h"
#include "game/frontend/pictures/gaFrontendTitleAI.h"
#include "game/frontend/popup/gaFrontendPopupAI.h"
#include "game/frontend/root/gaFrontendAI.h"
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

#include <array>

namespace
{
// Each row pairs a class's own kClassName with the makePrototype instance for that class. Taking
// the name from the class keeps the two in step if the name changes, but both halves of a row must
// still name the same class, since a mismatched pair would compile and make the wrong behaviour.
// The makers are only named here, not called, so building the table creates no behaviour. The size
// is written by hand: a 67th row without raising 66 fails to compile, while removing a row without
// lowering it compiles and leaves a blank entry at the end.
const std::array<enPrototypeEntry<enAI>, 66> kBehaviours{{
    {gaFrontendAI::kClassName, makePrototype<enAI, gaFrontendAI>},
    {gaFrontendStandardButtonAI::kClassName, makePrototype<enAI, gaFrontendStandardButtonAI>},
    {gaFrontendEnabledButtonAI::kClassName, makePrototype<enAI, gaFrontendEnabledButtonAI>},
    {gaFrontendMultistateAI::kClassName, makePrototype<enAI, gaFrontendMultistateAI>},
    {gaFrontendXYButtonAI::kClassName, makePrototype<enAI, gaFrontendXYButtonAI>},
    {gaFrontendArrowAI::kClassName, makePrototype<enAI, gaFrontendArrowAI>},
    {gaFrontendPulserAI::kClassName, makePrototype<enAI, gaFrontendPulserAI>},
    {gaFrontendPopupAI::kClassName, makePrototype<enAI, gaFrontendPopupAI>},
    {gaFrontendTitleAI::kClassName, makePrototype<enAI, gaFrontendTitleAI>},
    {gaFrontendDisablerAI::kClassName, makePrototype<enAI, gaFrontendDisablerAI>},
    {gaFrontendButtonUnlockerAI::kClassName, makePrototype<enAI, gaFrontendButtonUnlockerAI>},
    {gaFrontendBackgroundFaderAI::kClassName, makePrototype<enAI, gaFrontendBackgroundFaderAI>},
    {gaFrontend2DFaderAI::kClassName, makePrototype<enAI, gaFrontend2DFaderAI>},
    {gaFrontendImageStreamManagerAI::kClassName, makePrototype<enAI, gaFrontendImageStreamManagerAI>},
    {gaFrontendCarMoverAI::kClassName, makePrototype<enAI, gaFrontendCarMoverAI>},
    {gaFrontendCarSpinnerAI::kClassName, makePrototype<enAI, gaFrontendCarSpinnerAI>},
    {gaFrontendCupSpinnerAI::kClassName, makePrototype<enAI, gaFrontendCupSpinnerAI>},
    {gaFrontendPositionerAI::kClassName, makePrototype<enAI, gaFrontendPositionerAI>},
    {gaFEScreenTitleScreenAI::kClassName, makePrototype<enAI, gaFEScreenTitleScreenAI>},
    {gaFEScreenMainMenuAI::kClassName, makePrototype<enAI, gaFEScreenMainMenuAI>},
    {gaFEScreenCreditsAI::kClassName, makePrototype<enAI, gaFEScreenCreditsAI>},
    {gaFEScreenDemoEndAI::kClassName, makePrototype<enAI, gaFEScreenDemoEndAI>},
    {gaFEEffectsMain::kClassName, makePrototype<enAI, gaFEEffectsMain>},
    {gaFEScreenRaceResultsAI::kClassName, makePrototype<enAI, gaFEScreenRaceResultsAI>},
    {gaFEScreenRaceRetryAI::kClassName, makePrototype<enAI, gaFEScreenRaceRetryAI>},
    {gaFEScreenReplayTheatreAI::kClassName, makePrototype<enAI, gaFEScreenReplayTheatreAI>},
    {gaFEScreenTrophyAI::kClassName, makePrototype<enAI, gaFEScreenTrophyAI>},
    {gaFrontendPauseMenuAI::kClassName, makePrototype<enAI, gaFrontendPauseMenuAI>},
    {gaFEScreenLoadingAI::kClassName, makePrototype<enAI, gaFEScreenLoadingAI>},
    {gaFEScreenCountryDetailsAI::kClassName, makePrototype<enAI, gaFEScreenCountryDetailsAI>},
    {gaFEScreenRaceSelectAI::kClassName, makePrototype<enAI, gaFEScreenRaceSelectAI>},
    {gaFEScreenVehicleSelectAI::kClassName, makePrototype<enAI, gaFEScreenVehicleSelectAI>},
    {gaFEScreenQuickRaceAI::kClassName, makePrototype<enAI, gaFEScreenQuickRaceAI>},
    {gaFEScreenQuickModeSelectAI::kClassName, makePrototype<enAI, gaFEScreenQuickModeSelectAI>},
    {gaFEScreenRaceDetailsAI::kClassName, makePrototype<enAI, gaFEScreenRaceDetailsAI>},
    {gaFEScreenVehicleSetupAI::kClassName, makePrototype<enAI, gaFEScreenVehicleSetupAI>},
    {gaFEScreenVehicleSetup2AI::kClassName, makePrototype<enAI, gaFEScreenVehicleSetup2AI>},
    {gaFEScreenVehicleSetup3AI::kClassName, makePrototype<enAI, gaFEScreenVehicleSetup3AI>},
    {gaFEScreenVehicleSetup4AI::kClassName, makePrototype<enAI, gaFEScreenVehicleSetup4AI>},
    {gaFEScreenPCControllerSetupAI::kClassName, makePrototype<enAI, gaFEScreenPCControllerSetupAI>},
    {gaFEScreenPCControllerOptionsAI::kClassName, makePrototype<enAI, gaFEScreenPCControllerOptionsAI>},
    {gaFEScreenOptionsAI::kClassName, makePrototype<enAI, gaFEScreenOptionsAI>},
    {gaFEScreenPS2ControllerOptionsAI::kClassName, makePrototype<enAI, gaFEScreenPS2ControllerOptionsAI>},
    {gaFEScreenAudioOptionsAI::kClassName, makePrototype<enAI, gaFEScreenAudioOptionsAI>},
    {gaFEScreenGameOptionsAI::kClassName, makePrototype<enAI, gaFEScreenGameOptionsAI>},
    {gaFEScreenGraphicsMainAI::kClassName, makePrototype<enAI, gaFEScreenGraphicsMainAI>},
    {gaFEScreenGraphicsOptionsAI::kClassName, makePrototype<enAI, gaFEScreenGraphicsOptionsAI>},
    {gaFEScreenLanguageAI::kClassName, makePrototype<enAI, gaFEScreenLanguageAI>},
    {gaFEScreenPCGraphicsCardSetupAI::kClassName, makePrototype<enAI, gaFEScreenPCGraphicsCardSetupAI>},
    {gaFEScreenGameSelectAI::kClassName, makePrototype<enAI, gaFEScreenGameSelectAI>},
    {gaFEScreenKorlanStartAI::kClassName, makePrototype<enAI, gaFEScreenKorlanStartAI>},
    {gaFEScreenKorlanLevelAI::kClassName, makePrototype<enAI, gaFEScreenKorlanLevelAI>},
    {gaFEScreenCupSelectAI::kClassName, makePrototype<enAI, gaFEScreenCupSelectAI>},
    {gaFEScreenChallengeAI::kClassName, makePrototype<enAI, gaFEScreenChallengeAI>},
    {gaFEScreenProgressAI::kClassName, makePrototype<enAI, gaFEScreenProgressAI>},
    {gaFEScreenProgress2AI::kClassName, makePrototype<enAI, gaFEScreenProgress2AI>},
    {gaFEScreenProgress3AI::kClassName, makePrototype<enAI, gaFEScreenProgress3AI>},
    {gaFEScreenProgress4AI::kClassName, makePrototype<enAI, gaFEScreenProgress4AI>},
    {gaFEScreenNameAI::kClassName, makePrototype<enAI, gaFEScreenNameAI>},
    {gaFEScreenMultiplayerSelectAI::kClassName, makePrototype<enAI, gaFEScreenMultiplayerSelectAI>},
    {gaFEScreenLANOptionsAI::kClassName, makePrototype<enAI, gaFEScreenLANOptionsAI>},
    {gaFEScreenInternetOptionsAI::kClassName, makePrototype<enAI, gaFEScreenInternetOptionsAI>},
    {gaFEScreenNetworkGamesAI::kClassName, makePrototype<enAI, gaFEScreenNetworkGamesAI>},
    {gaFEScreenNetworkWaitAI::kClassName, makePrototype<enAI, gaFEScreenNetworkWaitAI>},
    {gaFEScreenNetworkHostAI::kClassName, makePrototype<enAI, gaFEScreenNetworkHostAI>},
    {gaFEScreenNetworkOptionsAI::kClassName, makePrototype<enAI, gaFEScreenNetworkOptionsAI>},
}};
// No parameter set is made by name for this library, yet the install call takes a lookup for them
// too, so an empty table stands in and goes through the same makeFromTable path as the behaviours.
// std::array allows a length of zero, which a plain array does not in standard C++, and the braces
// give the constant the initialiser it needs. To add a parameter set, raise the 0 and add a row of
// the same shape as above, with enParams as the base type; the install function needs no change.
const std::array<enPrototypeEntry<enParams>, 0> kParams{};
}

// Call this before anything asks the registry for a frontend behaviour by name, because until then
// none of the rows above can be reached through it. It is the only function here visible to other
// files; the tables sit in an unnamed namespace and can be reached from elsewhere only through the
// two lookups it installs. It makes no behaviour itself and has no result to check.
void installFrontendPrototypes()
{
    // The first lookup serves behaviours and the second parameter sets, and each searches only its
    // own table. Neither lambda captures anything: the tables have static storage, so the lookups
    // can be kept and called long after this function has returned. The name comes as a
    // string_view, which does not own its characters, so the caller's text has to stay alive for
    // the length of the call. For example, asking for the text in gaFEEffectsMain::kClassName
    // leads to that row's maker, the one for gaFEEffectsMain. A name without a row gets whatever
    // makeFromTable returns when it finds no match, and for parameter sets that is every name
    // while their table is empty.
    enPrototypeMakers::instance().install(
        enLibrary::frontend, [](std::string_view name) { return makeFromTable(kBehaviours, name); },
        [](std::string_view name) { return makeFromTable(kParams, name); });
}
