#include "behaviours/behavioursPrototypes.h"

#include "behaviours/aiCameraAccelerator.h"
#include "behaviours/aiCameraGeometryIntersector.h"
#include "behaviours/aiCameraZoom.h"
#include "behaviours/aiFixedCamera.h"
#include "behaviours/aiFlyByCamera.h"
#include "behaviours/aiFollowCamera.h"
#include "behaviours/aiMarkerListCamera.h"
#include "behaviours/aiRotateCamera.h"
#include "behaviours/aiStaticCamera.h"
#include "behaviours/aiTrackLineCamera.h"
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
};
const std::array<enPrototypeEntry<enParams>, 0> kParams{};
}

void installBehavioursPrototypes()
{
    enPrototypeMakers::instance().install(
        enLibrary::behaviours, [](std::string_view name) { return makeFromTable(kBehaviours, name); },
        [](std::string_view name) { return makeFromTable(kParams, name); });
}
