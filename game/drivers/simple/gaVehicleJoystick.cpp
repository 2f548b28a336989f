/*
 * Overwrites the controls of the vehicle interface in slot 1 with constants at each update, so
 * values set there earlier do not last.
 */
#include "game/drivers/simple/gaVehicleJoystick.h"

#include "framework/entities/enEntity.h"
#include "game/drivers/simple/gaVehicleInterface.h"

namespace
{
constexpr int kInterfaceSlot = 1;
constexpr float kFixedControls[gaVehicleInterface::kControlCount] = {0.5f, 0.0f, 0.0f, 0.0f};
}

void gaVehicleJoystick::update(enEntity& entity)
{
    // The cast gives null both for an empty slot and for a behaviour of another type.
    auto* vehicle = dynamic_cast<gaVehicleInterface*>(entity.getAI(kInterfaceSlot));
    if (!vehicle)
        return;
    for (int i = 0; i < gaVehicleInterface::kControlCount; ++i)
        vehicle->controls[static_cast<std::size_t>(i)] = kFixedControls[i];
}
