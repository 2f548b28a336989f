// Korlan: the game program. The libraries above the framework hand it their
// classes, and the parts built apart from the framework are installed into
// wsSubsystems, before the entry runs; a part not yet installed runs in its
// absent form.
#include "behaviours/behavioursPrototypes.h"
#include "collision/collisionPrototypes.h"
#include "collision/devtools/gaBSPVerifier.h"
#include "editor/host/wsEditor.h"
#include "core/services/enServiceSlot.h"
#include "framework/entities/enEntity.h"
#include "framework/app/wsEntryPoint.h"
#include "framework/shell/wsMainWindowPart.h"
#include "framework/app/wsSubsystems.h"
#include "game/drivers/driversPrototypes.h"
#include "game/drivers/flow/gaFlowLoaderMaker.h"
#include "game/frontend/frontendPrototypes.h"
#include "game/network/networkPrototypes.h"
#include "game/network/play/gaNetworkPhysicsHook.h"
#include "game/network/transport/wsWinsock.h"
#include "game/race/control/gaRaceStateRules.h"
#include "game/race/data/gaRaceDataCarQuery.h"
#include "game/race/racePrototypes.h"
#include "game/race/text/gaLocal.h"
#include "game/race/text/gaLocalLanguage.h"
#include "game/race/tuning/gaDebugGraphList.h"
#include "media/mediaPrototypes.h"
#include "media/sound/wsDsSoundManager.h"
#include "media/video/wsDsVideo.h"
#include "media/input/wsInputManager.h"
#include "physics/physicsPrototypes.h"
#include "platform/d3d8/d3dBackend.h"
#include "platform/sdl/SdlAudio.h"
#include "platform/sdl/SdlDisplay.h"
#include "platform/sdl/SdlInput.h"
#include "platform/sdl/SdlVideo.h"
#include "platform/sdl/d3dGlBackend.h"
#include "platform/win32/DebugOutput.h"
#include "render/frame/wsDxGraphicsDevice.h"
#include "render/model/wsDxModelBounds.h"
#include "resources/managers/enResourceManager.h"
#include "tools/optimiser/moOptimiser.h"

#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

namespace
{

// Before anything resets the world.
void installPrototypeMakers()
{
    installCollisionPrototypes();
    installPhysicsPrototypes();
    installMediaPrototypes();
    installBehavioursPrototypes();
    installRacePrototypes();
    installDriversPrototypes();
    installFrontendPrototypes();
    installNetworkPrototypes();
}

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

// The parts built apart from the framework that exist so far.
void installSubsystems()
{
    gaBSPVerifier::setBoundsReader(&modelBox);
    // Before the graphics root is made: it makes its resource manager then.
    enResourceManager::installInRoot();
    moOptimiser::install();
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
}

// KORLAN_HEADLESS=1 keeps the windows off the screen, as every scripted run wants.
bool headlessWanted()
{
    const char* headless = std::getenv("KORLAN_HEADLESS");
    return headless && std::strcmp(headless, "1") == 0;
}

} // namespace

int main(int argc, char** argv)
{
    installPrototypeMakers();
    installSubsystems();

    // The windows show on the host's display when there is one; the engine never knows.
    sdl::SdlVideo video;
    std::optional<sdl::SdlDisplay> display;
    // Drawn with OpenGL where the windows show; the headless device answers otherwise.
    static d3dGlBackend glBackend;
    // Heard and driven on the host's devices where the windows show; the headless
    // mixer and input answer otherwise.
    sdl::SdlAudio audio;
    sdl::SdlInput input;
    if (!headlessWanted())
    {
        if (video.start())
        {
            display.emplace();
            display->install();
            d3dSetBackend(&glBackend);
            audio.install();
            if (!input.start())
                win32::outputDebugString("Korlan: no game controllers - " + input.whyNot() + "\n");
            input.install();
            display->setKeyHook([&input](int scancode, bool down) { input.keyEvent(scancode, down); });
            display->setFocusHook([&input](bool active) { input.focusChanged(active); });
        }
        else
        {
            win32::outputDebugString("Korlan: no display - " + video.whyNot() + " - the windows stay hidden\n");
        }
    }
    const int status = wsEntryPoint::run(argc, argv);
    d3dSetBackend(nullptr);
    if (display)
    {
        display->setKeyHook(nullptr);
        display->setFocusHook(nullptr);
    }
    input.uninstall();
    audio.uninstall();
    return status;
}
