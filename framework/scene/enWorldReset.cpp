/*
 * Rebuilds the engine's global state in a fixed order and holds the name tables from which its
 * behaviours and parameter sets are registered. resetWorld treats both registries alike: the
 * registry is emptied, the engine fills it from a constant table, then the gaManager hook adds the
 * game's entries. The register functions and the name accessors read the same tables, so the
 * reported names follow any change to what is registered.
 */
#include "framework/scene/enWorldReset.h"

#include "core/broker/enBroker.h"
#include "core/services/enFader.h"
#include "core/sim/enTickCounterList.h"
#include "core/broker/enXmlDataList.h"
#include "framework/entities/enAIList.h"
#include "framework/effects/enParticleRecordManager.h"
#include "framework/scene/enSceneManager.h"
#include "framework/scene/gaManager.h"

#include <array>

namespace
{
constexpr enLibrary kBehaviours = enLibrary::behaviours;

// The engine behaviours: cameras, generic behaviours and UI elements.
constexpr std::array kEngineBehaviours = {
    enPrototypeName{"aiCameraZoom", kBehaviours},
    enPrototypeName{"aiCameraGeometryIntersector", kBehaviours},
    enPrototypeName{"aiCameraAccelerator", kBehaviours},
    enPrototypeName{"aiTestCamera", kBehaviours},
    enPrototypeName{"aiStaticCamera", kBehaviours},
    enPrototypeName{"aiFixedCamera", kBehaviours},
    enPrototypeName{"aiFollowCamera", kBehaviours},
    enPrototypeName{"aiRotateCamera", kBehaviours},
    enPrototypeName{"aiHarloCamera", kBehaviours},
    enPrototypeName{"aiOrbitCamera", kBehaviours},
    enPrototypeName{"aiTrackLineCamera", kBehaviours},
    enPrototypeName{"aiMarkerListCamera", kBehaviours},
    enPrototypeName{"aiFlyByCamera", kBehaviours},
    enPrototypeName{"aiPlace2d", kBehaviours},
    enPrototypeName{"aiShadowBoot", kBehaviours},
    enPrototypeName{"aiTrackBoot", kBehaviours},
    enPrototypeName{"aiSuicide", kBehaviours},
    enPrototypeName{"aiRotator", kBehaviours},
    enPrototypeName{"aiSky", kBehaviours},
    enPrototypeName{"aiBasic2DCursor", kBehaviours},
    enPrototypeName{"aiBasicItemController", kBehaviours},
    enPrototypeName{"aiBounce", kBehaviours},
    enPrototypeName{"aiCircle", kBehaviours},
    enPrototypeName{"aiEn2dTestController", kBehaviours},
    enPrototypeName{"aiEn2dTextHatcher", kBehaviours},
    enPrototypeName{"aiEn2dController", kBehaviours},
    enPrototypeName{"aiFaceDirectionOfTravel", kBehaviours},
    enPrototypeName{"aiFollowMarkerList", kBehaviours},
    enPrototypeName{"aiFollowMatrix", kBehaviours},
    enPrototypeName{"aiKillEntityGroup", kBehaviours},
    enPrototypeName{"aiSnapToFloor", kBehaviours},
    enPrototypeName{"aiSpawnParticle", kBehaviours},
    enPrototypeName{"enUIFormattedTextAI", kBehaviours},
    enPrototypeName{"enUITextButtonAI", kBehaviours},
    enPrototypeName{"enUIBrowser", kBehaviours},
    enPrototypeName{"enUISelectable", kBehaviours},
    enPrototypeName{"enUIController", kBehaviours},
    enPrototypeName{"enUIGradientBoxAI", kBehaviours},
    enPrototypeName{"enUILoadScene", kBehaviours},
    enPrototypeName{"enUIPCDualShockInputs", kBehaviours},
    enPrototypeName{"enUIPCKeyboardInputs", kBehaviours},
    enPrototypeName{"enUIText", kBehaviours},
    enPrototypeName{"enUITileBox", kBehaviours},
    enPrototypeName{"enUIValue", kBehaviours},
    enPrototypeName{"enUIValue2d", kBehaviours},
    enPrototypeName{"enUIValue3d", kBehaviours},
    enPrototypeName{"enUIMultiImageAI", kBehaviours},
    enPrototypeName{"enUISliderAI", kBehaviours},
};
// Adding or removing a row stops the build here until the count is changed too; the header's
// comment also gives 48 and has to move with it.
static_assert(kEngineBehaviours.size() == 48);

// These rows carry two different enLibrary values, so each spells out its own instead of sharing a
// constant as the behaviours do.
constexpr std::array kEngineValueTypes = {
    enPrototypeName{"xmlDataTest1", enLibrary::framework},
    enPrototypeName{"xmlDataTest2", enLibrary::framework},
    enPrototypeName{"ControllerCarParams", enLibrary::media},
    enPrototypeName{"ControllerCarBrokerAccess", enLibrary::media},
    enPrototypeName{"ControllerMap", enLibrary::media},
    enPrototypeName{"enSurfaceTypeParser", enLibrary::framework},
};
}

bool startGame()
{
    // The defaults go in first, so the hook starts with them in place.
    enBroker::instance().setDefaults();
    return gaManager::instance().startGame();
}

void resetWorld()
{
    gaManager& hook = gaManager::instance();
    // Called before anything is cleared, so the hook still finds the old behaviours, broker values
    // and scene.
    hook.preReset();
    enAIList::instance().clear();
    enBroker& broker = enBroker::instance();
    broker.clear();
    // Has to follow the clear, which would wipe the defaults, and comes before the remaining steps
    // so that a broker read in one of them meets defaults and not an empty broker.
    broker.setDefaults();
    enFader::instance().reset();
    enTickCounterList::instance().resetAll();
    // This resets the fader once more and the scene clock, and it tells the scene listeners, whose
    // callbacks therefore run with the behaviour registry empty and the broker back at its
    // defaults.
    enSceneManager::instance().resetScene();
    enParticleRecordManager::instance().reset();
    // Registering appends, so the registry must already have been emptied above; the engine's
    // entries go in ahead of the game's.
    registerEngineBehaviours();
    hook.registerBehaviours();
    // Clearing any later would throw away the engine's parameter sets registered on the next line.
    enXmlDataList::instance().clear();
    registerEngineValueTypes();
    hook.registerParamSets();
}

void registerEngineBehaviours()
{
    enPrototypeMakers::instance().registerBehaviours(kEngineBehaviours);
}

void registerEngineValueTypes()
{
    enPrototypeMakers::instance().registerParams(kEngineValueTypes);
}

std::span<const enPrototypeName> engineBehaviourNames()
{
    // The span views a constant with static storage, so a caller may keep it for the whole run.
    return kEngineBehaviours;
}

std::span<const enPrototypeName> engineValueTypeNames()
{
    return kEngineValueTypes;
}
