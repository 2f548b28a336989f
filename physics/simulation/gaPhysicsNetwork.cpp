#include "physics/simulation/gaPhysicsNetwork.h"

namespace
{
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
    return network != nullptr ? *network : absent();
}

void gaPhysicsNetwork::install(gaPhysicsNetwork* network)
{
    installed() = network;
}

void gaPhysicsNetwork::driveRemoteCars(const std::vector<std::unique_ptr<gaVehicle>>&)
{
    m_absent.report("gaNetworkManager: absent - no remote cars\n");
}

void gaPhysicsNetwork::sendLocalCars(gaPhysicsManager&)
{
}
