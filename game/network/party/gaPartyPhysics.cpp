/*
 * Finds the simulation through the entity manager and searches its cars and free bodies in order.
 * The pointers returned own nothing.
 */
#include "game/network/party/gaPartyPhysics.h"

#include "framework/entities/enEntity.h"
#include "framework/entities/enEntityManager.h"
#include "physics/simulation/gaPhysicsManager.h"
#include "physics/simulation/gaRigidBody.h"
#include "physics/vehicle/gaVehicle.h"

#include <algorithm>

gaPhysicsManager* gaPartyPhysics::find()
{
    const enEntity* host = enEntityManager::instance().findEntity(enName(gaPhysicsManager::kClassName));
    // A different behaviour in slot 0 fails the cast and gives null, just as an empty slot does.
    return host != nullptr ? dynamic_cast<gaPhysicsManager*>(host->getAI(0)) : nullptr;
}

gaVehicle* gaPartyPhysics::findCar(gaPhysicsManager& manager, enName entityName)
{
    for (const auto& vehicle : manager.vehicles())
    {
        if (vehicle->entityName == entityName)
            return vehicle.get();
    }
    return nullptr;
}

bool gaPartyPhysics::holdsBody(const gaPhysicsManager& manager, const gaRigidBody* body)
{
    const auto& bodies = manager.freeBodies();
    // Compares addresses without reading through body, so a pointer kept from an earlier step can
    // be checked before use.
    return std::any_of(bodies.begin(), bodies.end(), [body](const auto& held) { return held.get() == body; });
}
