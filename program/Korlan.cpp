// Korlan: the game program.
#include "behaviours/behavioursPrototypes.h"
#include "collision/collisionPrototypes.h"
#include "core/enLog.h"
#include "core/enStderrWriter.h"
#include "game/drivers/driversPrototypes.h"
#include "game/frontend/frontendPrototypes.h"
#include "game/network/networkPrototypes.h"
#include "game/race/racePrototypes.h"
#include "media/mediaPrototypes.h"
#include "physics/physicsPrototypes.h"

namespace
{
// The libraries above the framework hand it their behaviour and
// parameter-set classes before anything resets the world.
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
}

int main()
{
    installPrototypeMakers();
    enStderrWriter stderrSink;
    enLog::setSink(&stderrSink);
    logPrintf("Korlan: started\n");
    enLog::setSink(nullptr);
    return 0;
}
