#include "game/frontend/frontendPrototypes.h"

#include "framework/app/enPrototypeMakers.h"
#include "game/frontend/buttons/gaFrontendArrowAI.h"
#include "game/frontend/buttons/gaFrontendEnabledButtonAI.h"
#include "game/frontend/buttons/gaFrontendMultistateAI.h"
#include "game/frontend/buttons/gaFrontendPulserAI.h"
#include "game/frontend/buttons/gaFrontendStandardButtonAI.h"
#include "game/frontend/buttons/gaFrontendXYButtonAI.h"
#include "game/frontend/models/gaFrontendCarMoverAI.h"
#include "game/frontend/models/gaFrontendCarSpinnerAI.h"
#include "game/frontend/models/gaFrontendCupSpinnerAI.h"
#include "game/frontend/models/gaFrontendPositionerAI.h"
#include "game/frontend/options/gaFEScreenAudioOptionsAI.h"
#include "game/frontend/options/gaFEScreenGameOptionsAI.h"
#include "game/frontend/options/gaFEScreenGraphicsMainAI.h"
#include "game/frontend/options/gaFEScreenGraphicsOptionsAI.h"
#include "game/frontend/options/gaFEScreenLanguageAI.h"
#include "game/frontend/options/gaFEScreenOptionsAI.h"
#include "game/frontend/options/gaFEScreenPCGraphicsCardSetupAI.h"
#include "game/frontend/options/gaFEScreenPS2ControllerOptionsAI.h"
#include "game/frontend/pictures/gaFrontend2DFaderAI.h"
#include "game/frontend/pictures/gaFrontendBackgroundFaderAI.h"
#include "game/frontend/pictures/gaFrontendButtonUnlockerAI.h"
#include "game/frontend/pictures/gaFrontendDisablerAI.h"
#include "game/frontend/pictures/gaFrontendImageStreamManagerAI.h"
#include "game/frontend/pictures/gaFrontendTitleAI.h"
#include "game/frontend/popup/gaFrontendPopupAI.h"
#include "game/frontend/root/gaFrontendAI.h"

#include <array>

namespace
{
const std::array<enPrototypeEntry<enAI>, 26> kBehaviours{{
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
    {gaFEScreenOptionsAI::kClassName, makePrototype<enAI, gaFEScreenOptionsAI>},
    {gaFEScreenPS2ControllerOptionsAI::kClassName, makePrototype<enAI, gaFEScreenPS2ControllerOptionsAI>},
    {gaFEScreenAudioOptionsAI::kClassName, makePrototype<enAI, gaFEScreenAudioOptionsAI>},
    {gaFEScreenGameOptionsAI::kClassName, makePrototype<enAI, gaFEScreenGameOptionsAI>},
    {gaFEScreenGraphicsMainAI::kClassName, makePrototype<enAI, gaFEScreenGraphicsMainAI>},
    {gaFEScreenGraphicsOptionsAI::kClassName, makePrototype<enAI, gaFEScreenGraphicsOptionsAI>},
    {gaFEScreenLanguageAI::kClassName, makePrototype<enAI, gaFEScreenLanguageAI>},
    {gaFEScreenPCGraphicsCardSetupAI::kClassName, makePrototype<enAI, gaFEScreenPCGraphicsCardSetupAI>},
}};
const std::array<enPrototypeEntry<enParams>, 0> kParams{};
}

void installFrontendPrototypes()
{
    enPrototypeMakers::instance().install(
        enLibrary::frontend, [](std::string_view name) { return makeFromTable(kBehaviours, name); },
        [](std::string_view name) { return makeFromTable(kParams, name); });
}
