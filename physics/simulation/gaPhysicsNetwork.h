#pragma once
// Where the physics manager reaches network play: in every pre-step the
// remote cars are driven from the peers' states, in every post-step the
// local cars are sent. This base is network play absent (said once in the
// log): idle, as outside a network game. The network subsystem installs
// its own. Main thread only.

#include "framework/app/wsAbsentNotice.h"

#include <memory>
#include <vector>

class gaPhysicsManager;
class gaVehicle;

class gaPhysicsNetwork
{
public:
    // The installed hook, or the absent one.
    static gaPhysicsNetwork& instance();
    // Null puts the absent one back; the installer keeps ownership.
    static void install(gaPhysicsNetwork* network);

    virtual ~gaPhysicsNetwork() = default;

    virtual void driveRemoteCars(const std::vector<std::unique_ptr<gaVehicle>>& vehicles);
    virtual void sendLocalCars(gaPhysicsManager& manager);

private:
    wsAbsentNotice m_absent;
};
