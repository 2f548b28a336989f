// Korlan: the game program. The libraries above the framework hand it their
// classes, and the parts built apart from the framework are installed into
// wsSubsystems, before the entry runs; a part not yet installed runs in its
// absent form.
#include "behaviours/behavioursPrototypes.h"
#include "collision/collisionPrototypes.h"
#include "framework/wsEntryPoint.h"
#include "framework/wsMainWindowPart.h"
#include "framework/wsSubsystems.h"
#include "game/drivers/driversPrototypes.h"
#include "game/frontend/frontendPrototypes.h"
#include "game/network/networkPrototypes.h"
#include "game/race/racePrototypes.h"
#include "media/mediaPrototypes.h"
#include "media/wsDsSoundManager.h"
#include "media/wsInputManager.h"
#include "physics/physicsPrototypes.h"
#include "render/wsDxGraphicsDevice.h"
#include "resources/enResourceManager.h"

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

// The parts built apart from the framework that exist so far.
void installSubsystems()
{
    // Before the graphics root is made: it makes its resource manager then.
    enResourceManager::installInRoot();
    static wsDxGraphicsDevice graphics;
    wsSubsystems::instance().install(&graphics);
    wsSubsystems::instance().install(&wsInputManager::instance());
    wsSubsystems::instance().install(&wsDsSoundManager::instance());
    wsMainWindowPart::install();
}

} // namespace

int main(int argc, char** argv)
{
    installPrototypeMakers();
    installSubsystems();
    return wsEntryPoint::run(argc, argv);
}
