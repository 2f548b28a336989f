// The game's behaviour and parameter-set classes in the order the hook
// registers them, each with the library that owns it.
#include "framework/scene/gaManager.h"

#include <array>

namespace
{
// These short names keep the tables to one line an entry. The owner cannot be told from a class's
// prefix: gaKorlanBootAI and AISimulateeTransform both belong to the framework, as do
// enAiSoundSource and the quick restarter.
constexpr enLibrary kFramework = enLibrary::framework;
// Owns the BSP and boundary-face testers. Their neighbours in the same section,
// AISimulateeTransform and gaPhysicsImpact, belong to the framework and the race library, so a
// section is not a library.
constexpr enLibrary kCollision = enLibrary::collision;
// Owns the two default-parameter registrations at the head of the table and gaPhysicsManager far
// below them. gaPhysicsImpact, in spite of its name, is listed under the race library.
constexpr enLibrary kPhysics = enLibrary::physics;
// Owns the sound classes and also EditControllerenAiSoundSource, while enAiSoundSource itself is
// the framework's. A class and its edit controller can have different owners, so each entry states
// its own.
constexpr enLibrary kMedia = enLibrary::media;
// Owns two entries, aiWheelCam and aiHarloCamera. The debug test track puts the second on its car,
// where the camera slot stays empty if the class is not in the behaviour list.
constexpr enLibrary kManagerRegistryBehaviours = enLibrary::behaviours;
// Has entries in several sections, among them race and HUD, vehicles, graphers and edit
// controllers, and the parameter set gaCameraManagerParams as well, so its classes have to be
// looked for in both tables.
constexpr enLibrary kRace = enLibrary::race;
// Appears in both tables: three behaviours, and the parameter set gaIContDriverParams, which goes
// through a separate registration.
constexpr enLibrary kDrivers = enLibrary::drivers;
// Owns the whole frontend section and gaFEEffectsMain, which stands much later, among the menu
// effects.
constexpr enLibrary kFrontend = enLibrary::frontend;
// Owns the five entries of the network section and no others.
constexpr enLibrary kNetwork = enLibrary::network;

// Sections: default parameters, network, sounds, frontend, simulation and
// collision tests, race and HUD, vehicles and drivers, graphers, editors and
// tests; the quick restarter last of all.
constexpr std::array kGameBehaviours = {
    // Default parameters
    enPrototypeName{"gaDefaultParamBrokerRegistration", kPhysics},
    enPrototypeName{"gaDefaultTyreParamBrokerRegistration", kPhysics},
    // Network
    enPrototypeName{"gaAiNetworkManager", kNetwork},
    enPrototypeName{"gaAiInternet", kNetwork},
    enPrototypeName{"gaConnectionIconAi", kNetwork},
    enPrototypeName{"gaNetworkConsole", kNetwork},
    enPrototypeName{"gaAiMultiPlayerManager", kNetwork},
    // Sounds
    enPrototypeName{"gaAiSoundManager", kMedia},
    enPrototypeName{"gaAiWaterfallSound", kMedia},
    enPrototypeName{"gaAiRiverSound", kMedia},
    enPrototypeName{"gaAiValleySound", kMedia},
    enPrototypeName{"gaAiBirdSound", kMedia},
    enPrototypeName{"gaAiTunnelSound", kMedia},
    // Frontend widgets and screens
    enPrototypeName{"gaFrontendCarSpinnerAI", kFrontend},
    enPrototypeName{"gaFrontendAI", kFrontend},
    enPrototypeName{"gaFrontendBackgroundFaderAI", kFrontend},
    enPrototypeName{"gaFrontendStandardButtonAI", kFrontend},
    enPrototypeName{"gaFrontendXYButtonAI", kFrontend},
    enPrototypeName{"gaFrontendPositionerAI", kFrontend},
    enPrototypeName{"gaFrontendCarMoverAI", kFrontend},
    enPrototypeName{"gaFrontendArrowAI", kFrontend},
    enPrototypeName{"gaFrontendMultistateAI", kFrontend},
    enPrototypeName{"gaFrontendPopupAI", kFrontend},
    enPrototypeName{"gaFrontendPauseMenuAI", kFrontend},
    enPrototypeName{"gaFrontendPulserAI", kFrontend},
    enPrototypeName{"gaFrontendTitleAI", kFrontend},
    enPrototypeName{"gaFrontendEnabledButtonAI", kFrontend},
    enPrototypeName{"gaFrontendButtonUnlockerAI", kFrontend},
    enPrototypeName{"gaFrontendDisablerAI", kFrontend},
    enPrototypeName{"gaFrontendCupSpinnerAI", kFrontend},
    enPrototypeName{"gaFEScreenTitleScreenAI", kFrontend},
    enPrototypeName{"gaFEScreenMainMenuAI", kFrontend},
    enPrototypeName{"gaFEScreenGameSelectAI", kFrontend},
    enPrototypeName{"gaFEScreenOptionsAI", kFrontend},
    enPrototypeName{"gaFEScreenCreditsAI", kFrontend},
    enPrototypeName{"gaFEScreenNameAI", kFrontend},
    enPrototypeName{"gaFEScreenGraphicsOptionsAI", kFrontend},
    enPrototypeName{"gaFEScreenPCControllerOptionsAI", kFrontend},
    enPrototypeName{"gaFEScreenPCControllerSetupAI", kFrontend},
    enPrototypeName{"gaFEScreenPCGraphicsCardSetupAI", kFrontend},
    enPrototypeName{"gaFEScreenVehicleSelectAI", kFrontend},
    enPrototypeName{"gaFEScreenRaceSelectAI", kFrontend},
    enPrototypeName{"gaFEScreenCupSelectAI", kFrontend},
    enPrototypeName{"gaFEScreenInternetOptionsAI", kFrontend},
    enPrototypeName{"gaFEScreenLANOptionsAI", kFrontend},
    enPrototypeName{"gaFEScreenMultiplayerSelectAI", kFrontend},
    enPrototypeName{"gaFEScreenNetworkGamesAI", kFrontend},
    enPrototypeName{"gaFEScreenNetworkWaitAI", kFrontend},
    enPrototypeName{"gaFEScreenNetworkHostAI", kFrontend},
    enPrototypeName{"gaFEScreenNetworkOptionsAI", kFrontend},
    enPrototypeName{"gaFEScreenPS2ControllerOptionsAI", kFrontend},
    enPrototypeName{"gaFEScreenRaceResultsAI", kFrontend},
    enPrototypeName{"gaFEScreenLoadingAI", kFrontend},
    enPrototypeName{"gaFEScreenRaceRetryAI", kFrontend},
    enPrototypeName{"gaFEScreenQuickModeSelectAI", kFrontend},
    enPrototypeName{"gaFEScreenQuickRaceAI", kFrontend},
    enPrototypeName{"gaFEScreenKorlanStartAI", kFrontend},
    enPrototypeName{"gaFEScreenKorlanLevelAI", kFrontend},
    enPrototypeName{"gaFEScreenCountryDetailsAI", kFrontend},
    enPrototypeName{"gaFEScreenRaceDetailsAI", kFrontend},
    enPrototypeName{"gaFEScreenDemoEndAI", kFrontend},
    enPrototypeName{"gaFEScreenAudioOptionsAI", kFrontend},
    enPrototypeName{"gaFEScreenVehicleSetupAI", kFrontend},
    enPrototypeName{"gaFEScreenVehicleSetup2AI", kFrontend},
    enPrototypeName{"gaFEScreenVehicleSetup3AI", kFrontend},
    enPrototypeName{"gaFEScreenVehicleSetup4AI", kFrontend},
    enPrototypeName{"gaFEScreenLanguageAI", kFrontend},
    enPrototypeName{"gaFEScreenProgressAI", kFrontend},
    enPrototypeName{"gaFEScreenProgress2AI", kFrontend},
    enPrototypeName{"gaFEScreenProgress3AI", kFrontend},
    enPrototypeName{"gaFEScreenProgress4AI", kFrontend},
    enPrototypeName{"gaFEScreenChallengeAI", kFrontend},
    enPrototypeName{"gaFEScreenGameOptionsAI", kFrontend},
    enPrototypeName{"gaFEScreenGraphicsMainAI", kFrontend},
    enPrototypeName{"gaFEScreenTrophyAI", kFrontend},
    enPrototypeName{"gaFEScreenReplayTheatreAI", kFrontend},
    enPrototypeName{"gaFrontend2DFaderAI", kFrontend},
    enPrototypeName{"gaFrontendImageStreamManagerAI", kFrontend},
    // Simulation and collision tests
    enPrototypeName{"AISimulateeTransform", kFramework},
    enPrototypeName{"gaPhysicsImpact", kRace},
    enPrototypeName{"gaBSPVerifier", kCollision},
    enPrototypeName{"gaBSPVerifierOutputSwitcher", kCollision},
    enPrototypeName{"gaBSPTopologyTester", kCollision},
    enPrototypeName{"gaBSPIntersectionTester", kCollision},
    enPrototypeName{"gaBoundaryFacePollutantTester", kCollision},
    enPrototypeName{"gaBSPNoDrawFaceTester", kCollision},
    // Race, HUD and clouds
    enPrototypeName{"gaRaceStarterAI", kRace},
    enPrototypeName{"gaRaceLineAI", kRace},
    enPrototypeName{"gaRaceSplitTimeAI", kRace},
    enPrototypeName{"gaRaceTimerAI", kRace},
    enPrototypeName{"gaRaceFinishAreaAI", kRace},
    enPrototypeName{"gaRaceFinishAI", kRace},
    enPrototypeName{"gaRacePaceNoteAI", kRace},
    enPrototypeName{"gaRaceStartCountdownAI", kRace},
    enPrototypeName{"gaHudAiGameTimer", kRace},
    enPrototypeName{"gaHudTimeDiffsAi", kRace},
    enPrototypeName{"gaHudRankAi", kRace},
    enPrototypeName{"gaHudAiGearCounter", kRace},
    enPrototypeName{"gaHudAiPaceNotes", kRace},
    enPrototypeName{"gaHudAiSpeedCounter", kRace},
    enPrototypeName{"gaHudAiSpeedText", kRace},
    enPrototypeName{"gaHudAiSpeedDial", kRace},
    enPrototypeName{"gaHudAiSpeedNeedle", kRace},
    enPrototypeName{"gaHudAIGPSOrientedEntity", kRace},
    enPrototypeName{"gaHudAiGPSNeedle", kRace},
    enPrototypeName{"gaHudAiWrongWay", kRace},
    enPrototypeName{"gaHudAiOffCourse", kRace},
    enPrototypeName{"gaHudResetAi", kRace},
    enPrototypeName{"gaHudFailedAi", kRace},
    enPrototypeName{"gaHudContinueAi", kRace},
    enPrototypeName{"gaHudAiSplitTime", kRace},
    enPrototypeName{"gaHudAiRecordTime", kRace},
    enPrototypeName{"gaHudAiCheckPoint", kRace},
    enPrototypeName{"gaHudAiRaceProgressBar", kRace},
    enPrototypeName{"gaHudAiRaceProgress", kRace},
    enPrototypeName{"gaHudAiRaceComplete", kRace},
    enPrototypeName{"gaHudLoader", kRace},
    enPrototypeName{"gaHudAiCarDamage", kRace},
    enPrototypeName{"gaAiCloudScroller", kRace},
    enPrototypeName{"gaAiCloudSetUp", kRace},
    enPrototypeName{"gaCameraManagerAI", kRace},
    // Vehicles and drivers
    enPrototypeName{"gaPhysicsManager", kPhysics},
    enPrototypeName{"gaBootAICar", kRace},
    enPrototypeName{"aiWheelCam", kManagerRegistryBehaviours},
    enPrototypeName{"gaVehicleAiSimple", kDrivers},
    enPrototypeName{"aiHarloCamera", kManagerRegistryBehaviours},
    enPrototypeName{"gaVehicleParticleAI", kRace},
    enPrototypeName{"gaKorlanBootAI", kFramework},
    enPrototypeName{"gaGameController", kRace},
    enPrototypeName{"gaIContAIManager", kDrivers},
    enPrototypeName{"gaFlowAiSimple", kDrivers},
    // Graphers
    enPrototypeName{"gaLateralStiffnessGrapher", kRace},
    enPrototypeName{"gaGeneralGrapher", kRace},
    enPrototypeName{"gaJoySteerResponseGrapher", kRace},
    // Menu effects, editors and tests
    enPrototypeName{"gaFEEffectsMain", kFrontend},
    enPrototypeName{"gaRacePostFirstSplitTimeAI", kRace},
    enPrototypeName{"EditControllergaRacePaceNoteAI", kRace},
    enPrototypeName{"EditControllergaRaceSplitTimeAI", kRace},
    enPrototypeName{"EditControllergaRacePostFirstSplitTimeAI", kRace},
    enPrototypeName{"gaAiHayBale", kRace},
    enPrototypeName{"enAiSoundSource", kFramework},
    enPrototypeName{"EditControllerenAiSoundSource", kMedia},
    enPrototypeName{"gaVehicleResetManager", kRace},
    enPrototypeName{"gaAttractModeAI", kRace},
    enPrototypeName{"gaTestSwitchesAi", kRace},
    enPrototypeName{"gaTestTexturesAi", kRace},
    enPrototypeName{"quick restarter", kFramework},
};
// The array takes its size from its entries, so an added or dropped line would change it silently;
// this check stops the build instead. Change the number together with the table and the count
// given in the class's header. It does not notice two entries swapped or a name misspelt, and both
// matter: the order is the order of registration, and the name is what the debug scenes look a
// class up by.
static_assert(kGameBehaviours.size() == 147);

// The length, now 2, follows the entries and is not checked. Kept apart from the behaviours
// because the two kinds are registered by different calls: a parameter set put into the table
// above would be handed over as a behaviour.
constexpr std::array kGameParamSets = {
    enPrototypeName{"gaIContDriverParams", kDrivers},
    enPrototypeName{"gaCameraManagerParams", kRace},
};
}

// Hands over the whole table in one call, so the order above is the order in which the prototype
// makers receive the classes. The entries are mere names with an owner and refer to no class type,
// so this source needs no behaviour's header and does not depend on which classes are built.
void gaManager::registerBehaviours()
{
    enPrototypeMakers::instance().registerBehaviours(kGameBehaviours);
}

// The counterpart for parameter sets, through registerParams instead of registerBehaviours.
void gaManager::registerParamSets()
{
    enPrototypeMakers::instance().registerParams(kGameParamSets);
}

// Static, so that the table can be read without making the hook. The span points into the constant
// array and copies nothing; the array has static storage, so the span stays valid for the whole
// run. It covers all 147 entries, built or not.
std::span<const enPrototypeName> gaManager::behaviourNames()
{
    return kGameBehaviours;
}

// As with the behaviours, a view of the constant table, here with two entries in the order
// registerParamSets hands them over.
std::span<const enPrototypeName> gaManager::paramSetNames()
{
    return kGameParamSets;
}
