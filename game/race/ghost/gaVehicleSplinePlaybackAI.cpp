#include "game/race/ghost/gaVehicleSplinePlaybackAI.h"

#include "framework/entities/enEntity.h"

void gaVehicleSplinePlaybackAI::start(enEntity& entity)
{
    // No ghost: the start position stays as the starter left it.
    entity.kill();
}
