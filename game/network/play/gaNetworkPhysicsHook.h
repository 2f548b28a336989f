#pragma once
// What the program installs into physics' network seam: every call goes to
// the network manager, which is made on the first one, so that it finds the
// transport the socket layer starts after the seams are installed.

#include "physics/simulation/gaPhysicsNetwork.h"

class gaNetworkPhysicsHook : public gaPhysicsNetwork
{
public:
    void driveRemoteCars(const std::vector<std::unique_ptr<gaVehicle>>& vehicles) override;
    void sendLocalCars(gaPhysicsManager& manager) override;
    bool isActive() override;
    std::int32_t localCar() override;
    void resetFinishState() override;
    void sendSessionStateNow() override;
    void resetRemoteCars() override;
    std::vector<Peer> peers() override;
    std::int32_t peerCount() override;
};
