/*
 * Looks up two cars by name at each update and logs the outcome for each. No pointer is kept
 * between updates, so a car may appear or vanish at any time.
 */
#include "game/drivers/simple/gaVehiclePhysicsGlobal.h"

#include "core/text/enLog.h"
#include "framework/entities/enEntityManager.h"

#include <array>

namespace
{
const std::array<const char*, 2> kCars{"Car0", "Car1"};
}

void gaVehiclePhysicsGlobal::update(enEntity&)
{
    for (std::size_t i = 0; i < kCars.size(); ++i)
    {
        if (const enEntity* car = enEntityManager::instance().findEntity(enName(kCars[i])))
            logPrintf("gaVehiclePhysicsGlobal: Updating Vehicle [%s]\n", car->getName().getText());
        else
            logPrintf("gaVehiclePhysicsGlobal: Can't find vehicle # %d\n", int(i));
    }
}
