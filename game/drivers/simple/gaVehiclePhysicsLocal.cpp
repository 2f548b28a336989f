/*
 * Reads the vehicle interface in slot 1 without changing it and logs the first control; an entity
 * without such an interface logs nothing.
 */
#include "game/drivers/simple/gaVehiclePhysicsLocal.h"

#include "core/text/enLog.h"
#include "framework/entities/enEntity.h"
#include "game/drivers/simple/gaVehicleInterface.h"

namespace
{
constexpr int kVehiclePhysicsLocalInterfaceSlot = 1;
}

void gaVehiclePhysicsLocal::update(enEntity& entity)
{
    const auto* vehicle = dynamic_cast<const gaVehicleInterface*>(entity.getAI(kVehiclePhysicsLocalInterfaceSlot));
    if (!vehicle)
        return;
    const char* name = entity.getName().getText();
    // A null name is replaced by an empty string because %s needs a valid pointer.
    logPrintf("gaVehiclePhysicsLocal: Vehicle [%s] Ticking (Brake %.2f)\n", name ? name : "", double(vehicle->controls[0]));
}
