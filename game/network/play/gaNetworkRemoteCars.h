#pragma once
// Drives the cars that other machines drive (player type 3) from their peers'
// rings of car states, a few samples behind the newest so that late packets
// still count, smoothing the jumps; and nudges this machine's cars toward the
// motion another machine reported for a contact with them. Before every
// physics update, on the game thread.

#include "core/geometry/geF3v.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class gaNetworkPeer;
class gaVehicle;

class gaNetworkRemoteCars
{
public:
    static constexpr int kCarCount = 8;
    static constexpr std::int32_t kHealthy = 25;
    static constexpr std::int32_t kLocalNetwork = 4; // the transport kind of a local network
    static constexpr std::int32_t kRemotePlayer = 3;
    static constexpr std::int32_t kLocalPlayer = 1;
    static constexpr float kPushShare = 0.025f;
    // A peer's contact motion is capped to these; a car state whose momenta
    // give more is not taken (its motion stays this machine's).
    static constexpr float kMaxContactSpeed = 100.0f; // m/s
    static constexpr float kMaxContactSpin = 20.0f;   // rad/s
    static constexpr float kMaxRemoteSpeed = 200.0f;  // m/s
    static constexpr float kMaxRemoteSpin = 50.0f;    // rad/s
    static constexpr float kMaxRemoteWheelSpin = 1000.0f;  // rad/s
    static constexpr float kMaxRemoteEngineSpeed = 2000.0f; // rad/s
    static constexpr float kWorldReach = 100000.0f; // m from the origin

    gaNetworkRemoteCars();

    // Every blend counter back to healthy, as at a race start.
    void reset();
    // Drives every remote car from its peer; nothing while there are no peers.
    void drive(std::vector<std::unique_ptr<gaNetworkPeer>>& peers,
        const std::vector<std::unique_ptr<gaVehicle>>& vehicles, std::int32_t gameToken,
        std::int32_t publicAddress, std::int32_t ownCarIndex);

    std::int32_t blendCounter(int car) const { return m_blend[static_cast<std::size_t>(car)]; }
    void setTransportKind(std::int32_t kind) { m_transportKind = kind; }
    std::int32_t baseDelay() const { return local() ? 2 : 3; }

private:
    bool local() const { return m_transportKind == kLocalNetwork; }
    std::int32_t samplesNeeded() const { return local() ? 3 : 4; }
    std::int32_t largestDelay() const { return local() ? 7 : 8; }
    std::int32_t largestSmoothing() const { return local() ? 5 : 6; }

    void driveCar(gaNetworkPeer& peer, gaVehicle& vehicle, int car, std::int32_t ownCarIndex);
    int chooseStartDelay(gaNetworkPeer& peer, gaVehicle& vehicle) const;
    void extrapolate(gaNetworkPeer& peer, gaVehicle& vehicle) const;
    void takeContacts(gaNetworkPeer& peer, int k, std::int32_t ownCarIndex);
    void show(gaNetworkPeer& peer, gaVehicle& vehicle, int car, int delay);
    void pushLocalCars(const std::vector<std::unique_ptr<gaVehicle>>& vehicles) const;

    std::int32_t m_transportKind = 0;
    bool m_push = false;
    geF3v m_pushVelocity;
    geF3v m_pushAngularVelocity;
    std::array<std::int32_t, kCarCount> m_blend{};
};
