#pragma once

// The registry of collision instances (hulls and cylinders per entity) as
// engine code sees it. This base is the do-nothing registry, holding none;
// the collision world installs itself through enCollisionServices.
class enCollisionRegistry
{
public:
    virtual ~enCollisionRegistry() = default;

    // Removes every collision instance; the scene reset calls it.
    virtual void clear() {}
};
