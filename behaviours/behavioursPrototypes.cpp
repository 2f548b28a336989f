/*
 * Makes the behaviours of this library creatable by name. A constant table pairs each class's
 * kClassName with a function that makes that class, and installBehavioursPrototypes hands the
 * prototype makers two lookups for enLibrary::behaviours, one over this table and one over an
 * empty table of enParams. A name reaches the lookup, is searched for in the table, and the
 * matching entry's function builds the object. The install has to run before a behaviour of this
 * library is asked for by name.
 */
#include "behaviours/behavioursPrototypes.h"

#include "behaviours/screen/aiBasic2DCursor.h"
#include "behaviours/scene/aiBasicItemController.h"
#include "behaviours/scene/aiBounce.h"
#include "behaviours/scene/aiCircle.h"
#include "behaviours/screen/aiEn2dController.h"
#include "behaviours/screen/aiEn2dTestController.h"
#include "behaviours/screen/aiEn2dTextHatcher.h"
#include "behaviours/scene/aiFaceDirectionOfTravel.h"
#include "behaviours/scene/aiFollowMarkerList.h"
#include "behaviours/scene/aiFollowMatrix.h"
#include "behaviours/scene/aiKillEntityGroup.h"
#include "behaviours/screen/aiPlace2d.h"
#include "behaviours/scene/aiRotator.h"
#include "behaviours/scene/aiShadowBoot.h"
#include "behaviours/scene/aiSky.h"
#include "behaviours/scene/aiSnapToFloor.h"
#include "behaviours/scene/aiSpawnParticle.h"
#include "behaviours/scene/aiSuicide.h"
#include "behaviours/scene/aiTrackBoot.h"
#include "behaviours/cameras/aiCameraAccelerator.h"
#include "behaviours/cameras/aiCameraGeometryIntersector.h"
#include "behaviours/cameras/aiCameraZoom.h"
#include "behaviours/cameras/aiFixedCamera.h"
#include "behaviours/cameras/aiFlyByCamera.h"
#include "behaviours/cameras/aiFollowCamera.h"
#include "behaviours/cameras/aiHarloCamera.h"
#include "behaviours/cameras/aiMarkerListCamera.h"
#include "behaviours/cameras/aiOrbitCamera.h"
#include "behaviours/cameras/aiRotateCamera.h"
#include "behaviours/cameras/aiStaticCamera.h"
#include "behaviours/cameras/aiTestCamera.h"
#include "behaviours/cameras/aiTrackLineCamera.h"
#include "behaviours/cameras/aiWatchCam.h"
#include "behaviours/cameras/aiWheelCam.h"
#include "behaviours/ui/enUIBrowser.h"
#include "behaviours/ui/enUIController.h"
#include "behaviours/ui/enUIFormattedTextAI.h"
#include "behaviours/ui/enUIGradientBoxAI.h"
#include "behaviours/ui/enUILoadScene.h"
#include "behaviours/ui/enUIMultiImageAI.h"
#include "behaviours/ui/enUIPCDualShockInputs.h"
#include "behaviours/ui/enUIPCKeyboardInputs.h"
#include "behaviours/ui/enUISelectable.h"
#include "behaviours/ui/enUISliderAI.h"
#include "behaviours/ui/enUIText.h"
#include "behaviours/ui/enUITextButtonAI.h"
#include "behaviours/ui/enUITileBox.h"
#include "behaviours/ui/enUIValue.h"
#include "behaviours/ui/enUIValue2d.h"
#include "behaviours/ui/enUIValue3d.h"
#include "framework/app/enPrototypeMakers.h"

#include <array>

namespace
{
// Takes both halves of an entry from one type, so a name can't be paired with another class's
// maker. Derived needs a public kClassName and must fit makePrototype for enAI. The name is also
// part of the saved data: aiCameraZoom, for one, tags its parameters with the same constant, so
// changing it cuts the link to data already written.
template <class Derived>
constexpr enPrototypeEntry<enAI> behaviour()
{
    return {Derived::kClassName, &makePrototype<enAI, Derived>};
}

// The array's length and element type are deduced from the list, which works because every entry
// has the type enPrototypeEntry<enAI>; a new behaviour needs its include and one line here.
// aiCameraSmoother has no entry, so it can't be made by name through this table; its owner
// constructs it directly.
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
// The library offers no enParams by name. With no elements there is nothing to deduce from, so the
// type and the zero length are spelled out.
const std::array<enPrototypeEntry<enParams>, 0> kParams{};
}

void installBehavioursPrototypes()
{
    // The lambdas capture nothing and refer to tables of static storage duration, so they stay
    // usable after this function returns.
    enPrototypeMakers::instance().install(
        enLibrary::behaviours, [](std::string_view name) { return makeFromTable(kBehaviours, name); },
        [](std::string_view name) { return makeFromTable(kParams, name); });
}
