#include "program/KorlanParts.h"

#include "program/KorlanGameServices.h"

#include "collision/devtools/gaBSPVerifier.h"
#include "core/services/enServiceSlot.h"
#include "editor/host/wsEditor.h"
#include "framework/app/wsSubsystems.h"
#include "framework/entities/enEntity.h"
#include "framework/shell/wsMainWindowPart.h"
#include "game/drivers/flow/gaFlowLoaderMaker.h"
#include "game/frontend/gamePrototypes.h"
#include "game/network/play/gaNetworkPhysicsHook.h"
#include "game/network/transport/wsWinsock.h"
#include "game/race/control/gaRaceStateRules.h"
#include "game/race/data/gaRaceDataCarQuery.h"
#include "game/race/data/gaSavedKeyTypes.h"
#include "game/race/text/gaLocal.h"
#include "game/race/text/gaLocalLanguage.h"
#include "game/race/tuning/gaDebugGraphList.h"
#include "media/input/wsInputManager.h"
#include "media/sound/wsDsSoundManager.h"
#include "media/video/wsDsVideo.h"
#include "render/frame/wsDxGraphicsDevice.h"
#include "render/model/wsDxModelBounds.h"
#include "resources/managers/enResourceManager.h"
#include "tools/optimiser/moOptimiser.h"

namespace
{
// The verifier reads model boxes, which the renderer keeps.
bool modelBox(enEntity& entity, geF3v& minimum, geF3v& maximum)
{
    const wsDxModelBounds* bounds = entity.get3d().getBounds();
    if (!bounds)
        return false;
    minimum = bounds->boxMinimum;
    maximum = bounds->boxMaximum;
    return true;
}
} // namespace

void installKorlanPrototypeMakers()
{
    installGamePrototypes();
}

void installKorlanSubsystems()
{
    gaBSPVerifier::setBoundsReader(&modelBox);
    // The compiler first: a resource manager takes the model sources
    // installed when it is made, and a root that a compile before the
    // set-up made gets its manager at the install.
    moOptimiser::install();
    // Before the graphics root is made: it makes its resource manager then.
    enResourceManager::installInRoot();
    static wsDxGraphicsDevice graphics;
    wsSubsystems::instance().install(&graphics);
    wsSubsystems::instance().install(&wsInputManager::instance());
    wsSubsystems::instance().install(&wsDsSoundManager::instance());
    static gaFlowLoaderMaker flowLoaders;
    wsSubsystems::instance().install(&flowLoaders);
    wsSubsystems::instance().install(&wsWinsock::instance());
    wsDsVideo::install();
    wsMainWindowPart::install();
    wsEditor::install();
    // The race's data and texts, for the car sounds, the UI elements and set-up's language.
    static gaRaceDataCarQuery raceCars;
    gaRaceCarQuery::install(&raceCars);
    enUILocalTexts::install(&gaLocal::instance());
    static gaLocalLanguage textLanguage;
    wsSubsystems::instance().install(&textLanguage);
    // Network play: the physics drives remote cars and sends local ones through it.
    static gaNetworkPhysicsHook networkPlay;
    gaPhysicsNetwork::install(&networkPlay);
    // Every car's controls obey the race state through the race rules.
    gaRaceStateGate::installMaker(&gaRaceStateRules::make);
    // The tuning graphers' graphs, drawn once a step after the cameras.
    static gaDebugGraphList debugGraphs;
    enServiceSlot<enTuningGraphers>::instance().install(&debugGraphs);
    // The saved keys' types, which a damaged save's values must have to load.
    static gaSavedKeyTypes savedTypes;
    enServiceSlot<enSavedTypes>::instance().install(&savedTypes);
    // The race table's game file over the built-in races, read at start.
    static KorlanGameServices game;
    wsSubsystems::instance().install(&game);
}
