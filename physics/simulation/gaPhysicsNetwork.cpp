/*
 * Holds one process-wide pointer to the network hook and falls back to a default object whose
 * answers describe a machine with no network game.
 */
#include "physics/simulation/gaPhysicsNetwork.h"

namespace
{
// Returned by reference so that install can overwrite the pointer instance reads.
gaPhysicsNetwork*& installed()
{
    static gaPhysicsNetwork* network = nullptr;
    return network;
}

gaPhysicsNetwork& absent()
{
    static gaPhysicsNetwork network;
    return network;
}
} // namespace

gaPhysicsNetwork& gaPhysicsNetwork::instance()
{
    gaPhysicsNetwork* network = installed();
    // Looked up on every call, so a reference kept by a caller does not follow a later install.
    return network != nullptr ? *network : absent();
}

void gaPhysicsNetwork::install(gaPhysicsNetwork* network)
{
    // Only the raw pointer is kept: the installer must put null back before destroying its object.
    installed() = network;
}

void gaPhysicsNetwork::reportAbsent()
{
    m_absent.report("gaNetworkManager: absent - no remote cars\n");
}

void gaPhysicsNetwork::driveRemoteCars(const std::vector<std::unique_ptr<gaVehicle>>&)
{
    reportAbsent();
}

// Does nothing and, unlike the other defaults, reports nothing.
void gaPhysicsNetwork::sendLocalCars(gaPhysicsManager&)
{
}

bool gaPhysicsNetwork::isActive()
{
    reportAbsent();
    return false;
}

std::int32_t gaPhysicsNetwork::localCar()
{
    reportAbsent();
    // -1 matches no car, as indices start at 0.
    return -1;
}

void gaPhysicsNetwork::resetFinishState()
{
    reportAbsent();
}

void gaPhysicsNetwork::sendSessionStateNow()
{
    reportAbsent();
}

void gaPhysicsNetwork::resetRemoteCars()
{
    reportAbsent();
}

std::vector<gaPhysicsNetwork::Peer> gaPhysicsNetwork::peers()
{
    reportAbsent();
    return {};
}

std::int32_t gaPhysicsNetwork::peerCount()
{
    reportAbsent();
    return 0;
}
