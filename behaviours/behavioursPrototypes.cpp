#include "behaviours/behavioursPrototypes.h"

#include "behaviours/aiBasic2DCursor.h"
#include "behaviours/aiBasicItemController.h"
#include "behaviours/aiBounce.h"
#include "behaviours/aiCircle.h"
#include "behaviours/aiEn2dController.h"
#include "behaviours/aiEn2dTestController.h"
#include "behaviours/aiEn2dTextHatcher.h"
#include "behaviours/aiFaceDirectionOfTravel.h"
#include "behaviours/aiFollowMarkerList.h"
#include "behaviours/aiFollowMatrix.h"
#include "behaviours/aiKillEntityGroup.h"
#include "behaviours/aiPlace2d.h"
#include "behaviours/aiRotator.h"
#include "behaviours/aiShadowBoot.h"
#include "behaviours/aiSky.h"
#include "behaviours/aiSnapToFloor.h"
#include "behaviours/aiSpawnParticle.h"
#include "behaviours/aiSuicide.h"
#include "behaviours/aiTrackBoot.h"
#include "behaviours/aiCameraAccelerator.h"
#include "behaviours/aiCameraGeometryIntersector.h"
#include "behaviours/aiCameraZoom.h"
#include "behaviours/aiFixedCamera.h"
#include "behaviours/aiFlyByCamera.h"
#include "behaviours/aiFollowCamera.h"
#include "behaviours/aiHarloCamera.h"
#include "behaviours/aiMarkerListCamera.h"
#include "behaviours/aiOrbitCamera.h"
#include "behaviours/aiRotateCamera.h"
#include "behaviours/aiStaticCamera.h"
#include "behaviours/aiTestCamera.h"
#include "behaviours/aiTrackLineCamera.h"
#include "behaviours/aiWatchCam.h"
#include "behaviours/aiWheelCam.h"
#include "behaviours/enUIBrowser.h"
#include "behaviours/enUIController.h"
#include "behaviours/enUIFormattedTextAI.h"
#include "behaviours/enUIGradientBoxAI.h"
#include "behaviours/enUILoadScene.h"
#include "behaviours/enUIMultiImageAI.h"
#include "behaviours/enUIPCDualShockInputs.h"
#include "behaviours/enUIPCKeyboardInputs.h"
#include "behaviours/enUISelectable.h"
#include "behaviours/enUISliderAI.h"
#include "behaviours/enUIText.h"
#include "behaviours/enUITextButtonAI.h"
#include "behaviours/enUITileBox.h"
#include "behaviours/enUIValue.h"
#include "behaviours/enUIValue2d.h"
#include "behaviours/enUIValue3d.h"
#include "framework/enPrototypeMakers.h"

#include <array>

namespace
{
template <class Derived>
constexpr enPrototypeEntry<enAI> behaviour()
{
    return {Derived::kClassName, &makePrototype<enAI, Derived>};
}

const std::array kBehaviours = {
    // Cameras
    behaviour<aiCameraZoom>(),
    behaviour<aiCameraGeometryIntersector>(),
    behaviour<aiCameraAccelerator>(),
    behaviour<aiStaticCamera>(),
    behaviour<aiFixedCamera>(),
    behaviour<aiFollowCamera>(),
    behaviour<aiRotateCamera>(),
    behaviour<aiTrackLineCamera>(),
    behaviour<aiMarkerListCamera>(),
    behaviour<aiFlyByCamera>(),
    // Viewing aids
    behaviour<aiOrbitCamera>(),
    behaviour<aiTestCamera>(),
    behaviour<aiWatchCam>(),
    behaviour<aiHarloCamera>(),
    behaviour<aiWheelCam>(),
    // UI
    behaviour<enUIText>(),
    behaviour<enUITextButtonAI>(),
    behaviour<enUIPCKeyboardInputs>(),
    behaviour<enUIPCDualShockInputs>(),
    behaviour<enUIController>(),
    behaviour<enUILoadScene>(),
    behaviour<enUISliderAI>(),
    behaviour<enUIMultiImageAI>(),
    behaviour<enUIValue3d>(),
    behaviour<enUIValue2d>(),
    behaviour<enUIValue>(),
    behaviour<enUITileBox>(),
    behaviour<enUIGradientBoxAI>(),
    behaviour<enUISelectable>(),
    behaviour<enUIBrowser>(),
    behaviour<enUIFormattedTextAI>(),
    // Generic 3D
    behaviour<aiPlace2d>(),
    behaviour<aiShadowBoot>(),
    behaviour<aiTrackBoot>(),
    behaviour<aiSuicide>(),
    behaviour<aiRotator>(),
    behaviour<aiSky>(),
    behaviour<aiBasicItemController>(),
    behaviour<aiBounce>(),
    behaviour<aiCircle>(),
    behaviour<aiFaceDirectionOfTravel>(),
    behaviour<aiFollowMarkerList>(),
    behaviour<aiFollowMatrix>(),
    behaviour<aiKillEntityGroup>(),
    behaviour<aiSnapToFloor>(),
    behaviour<aiSpawnParticle>(),
    // 2D
    behaviour<aiBasic2DCursor>(),
    behaviour<aiEn2dTestController>(),
    behaviour<aiEn2dTextHatcher>(),
    behaviour<aiEn2dController>(),
};
const std::array<enPrototypeEntry<enParams>, 0> kParams{};
}

void installBehavioursPrototypes()
{
    enPrototypeMakers::instance().install(
        enLibrary::behaviours, [](std::string_view name) { return makeFromTable(kBehaviours, name); },
        [](std::string_view name) { return makeFromTable(kParams, name); });
}
