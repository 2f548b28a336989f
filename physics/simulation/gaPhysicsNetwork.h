#pragma once
// Where the libraries below network play reach it: the physics manager in
// every pre-step (the remote cars are driven from the peers' states) and
// post-step (the local cars are sent), and the race and the frontend for the
// state of the network game, its peers and the session handshake. This base
// is network play absent, said once in the log whatever is asked: idle, as
// outside a network game (inactive, no car of its own, no peers). The network
// manager installs its own. Called on the main thread; the installed one
// serialises what its worker threads change.

#include "framework/app/wsAbsentNotice.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class gaPhysicsManager;
class gaVehicle;

class gaPhysicsNetwork
{
public:
    // What the race and the frontend read of one peer: another machine heard
    // on the network.
    struct Peer
    {
        std::int32_t address = 0;      // packed IPv4 address
        std::string name;              // the player's name from its session packets (8-bit text)
        std::int32_t gameToken = 0;    // the address of its game's host; 0 in no game
        std::int32_t syncState = 0;    // its "Network/SyncState": 7 loaded and waiting, 8 racing
        std::int32_t selectedCar = -1; // its "FrontEnd/Network/selectedCar"; -1 none
    };

    // The installed hook, or the absent one.
    static gaPhysicsNetwork& instance();
    // Null puts the absent one back; the installer keeps ownership.
    static void install(gaPhysicsNetwork* network);

    virtual ~gaPhysicsNetwork() = default;

    // The physics manager's hooks.
    virtual void driveRemoteCars(const std::vector<std::unique_ptr<gaVehicle>>& vehicles);
    virtual void sendLocalCars(gaPhysicsManager& manager);

    // True while a network game is open.
    virtual bool isActive();
    // This machine's car index; -1 while it has none.
    virtual std::int32_t localCar();
    // "Network/Car%d/Finished" false and "Network/Car%d/FinishTime" 0 for
    // cars 0 to 7, every peer's finish state cleared, "Network/LostHost" false.
    virtual void resetFinishState();
    // Sends this machine's session state (sync state, game token, car,
    // settings) to the peers at once.
    virtual void sendSessionStateNow();
    // Resets the driver of the remote cars (its blend counters back to full),
    // as the network race start does; nothing when there is no driver.
    virtual void resetRemoteCars();
    // The peers, in the order they were first heard: one consistent copy,
    // taken while the receive threads are held off.
    virtual std::vector<Peer> peers();
    virtual std::int32_t peerCount();

private:
    void reportAbsent();

    wsAbsentNotice m_absent;
};
