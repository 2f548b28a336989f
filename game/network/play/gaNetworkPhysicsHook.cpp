/*
 * Passes the calls that physics makes through the gaPhysicsNetwork interface on to the one network
 * manager, with arguments and results unchanged, and keeps no state of its own, so whatever must
 * last between calls belongs in the manager.
 */
#include "game/network/play/gaNetworkPhysicsHook.h"

#include "game/network/play/gaNetworkManager.h"

void gaNetworkPhysicsHook::driveRemoteCars(const std::vector<std::unique_ptr<gaVehicle>>& vehicles)
{
    gaNetworkManager::instance().driveRemoteCars(vehicles);
}

void gaNetworkPhysicsHook::sendLocalCars(gaPhysicsManager& manager)
{
    gaNetworkManager::instance().sendLocalCars(manager);
}

bool gaNetworkPhysicsHook::isActive()
{
    return gaNetworkManager::instance().isActive();
}

std::int32_t gaNetworkPhysicsHook::localCar()
{
    return gaNetworkManager::instance().localCar();
}

void gaNetworkPhysicsHook::resetFinishState()
{
    gaNetworkManager::instance().resetFinishState();
}

void gaNetworkPhysicsHook::sendSessionStateNow()
{
    gaNetworkManager::instance().sendSessionStateNow();
}

void gaNetworkPhysicsHook::resetRemoteCars()
{
    gaNetworkManager::instance().resetRemoteCars();
}

// The return type is spelled out in full because it stands before the class scope opens.
std::vector<gaPhysicsNetwork::Peer> gaNetworkPhysicsHook::peers()
{
    return gaNetworkManager::instance().peers();
}

std::int32_t gaNetworkPhysicsHook::peerCount()
{
    return gaNetworkManager::instance().peerCount();
}
