#pragma once
// Where the party behaviours find the scene's simulation: the first
// behaviour of the entity "gaPhysicsManager", looked up anew each time, so
// that none holds a manager or a body past the scene that owns them.

class gaPhysicsManager;
class gaRigidBody;
class gaVehicle;
class enName;

struct gaPartyPhysics
{
    // None when the entity or its behaviour is missing.
    static gaPhysicsManager* find();
    // The manager's car whose entity has the name; none when it has gone.
    static gaVehicle* findCar(gaPhysicsManager& manager, enName entityName);
    // Whether the manager still holds the free body.
    static bool holdsBody(const gaPhysicsManager& manager, const gaRigidBody* body);
};
