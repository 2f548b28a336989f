/*
 * Turns a HUD image from its car's transform at each update, using z and x of the forward row as
 * cosine and sine and passing the image's own position back unchanged.
 */
#include "game/race/hud/gaHudAIGPSOrientedEntity.h"

#include "framework/entities/en2d.h"
#include "framework/entities/enEntity.h"
#include "physics/vehicledata/gaVehicleOutputData.h"

void gaHudAIGPSOrientedEntity::update(enEntity& entity)
{
    en2d* part = entity.get2d();
    if (part == nullptr)
        return;
    const gaVehicleOutputData* record = outputOf(hudCar());
    if (record == nullptr)
        return;
    const geF3v forward = record->values.transform.row(2);
    setTurn(*part, forward.z, forward.x, part->matrix.row(3));
}
