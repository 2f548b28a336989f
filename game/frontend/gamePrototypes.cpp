/*
 * Hands the work to one installer per library, called in a fixed order from collision to network
 * play. It keeps no state of its own, so a new library needs its own call here.
 */
#include "game/frontend/gamePrototypes.h"

#include "behaviours/behavioursPrototypes.h"
#include "collision/collisionPrototypes.h"
#include "game/drivers/driversPrototypes.h"
#include "game/frontend/frontendPrototypes.h"
#include "game/network/networkPrototypes.h"
#include "game/race/racePrototypes.h"
#include "media/mediaPrototypes.h"
#include "physics/physicsPrototypes.h"

void installGamePrototypes()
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
