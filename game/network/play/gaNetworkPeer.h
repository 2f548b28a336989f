#pragma once
// One other machine of a network game: what its session packets said, its
// time-out counter, its last message, and a ring of the last 16 car states
// its car packets brought. Used on the game thread only.

#include "core/geometry/geF3v.h"
#include "core/geometry/geF4q.h"

#include <array>
#include <cstdint>
#include <string>

struct gaCarStatePacket;
class gaVehicle;

class gaNetworkPeer
{
public:
    static constexpr int kRingSize = 16;
    static constexpr std::int32_t kDroppedAddress = -1;

    // One car state. A slot that stands for a packet that never came is not valid.
    struct Sample
    {
        geF3v position;
        geF3v angularMomentum;
        bool fresh = false; // the momentum came with this sample
        geF3v linearMomentum;
        geF4q orientation;
        std::array<float, 4> wheelSpin{};
        geF3v contactVelocity;
        geF3v contactAngularVelocity;
        std::int32_t contactCar = 0;
        bool contact = false;
        float engineSpeed = 0.0f;
        float steering = 0.0f;
        float accelerator = 0.0f;
        float brake = 0.0f;
        float handbrake = 0.0f;
        std::int32_t gear = 1;
        bool fire = false;
        bool valid = false;
        std::uint8_t sequence = 127;
    };

    explicit gaNetworkPeer(std::int32_t address);

    // Opens a new slot for the sample with this sequence number, marking the
    // ones skipped over as missing; true when refused (a duplicate or an old one).
    bool insertSample(std::uint8_t sequence);
    // The slot the last insert opened.
    Sample& newest() { return m_ring[m_writeHead]; }
    // Fills the newest slot from a car-state packet; a chat line this peer
    // has not shown yet becomes its message.
    void store(const gaCarStatePacket& packet);
    // Makes the inserted samples visible to the driver, or defers that while
    // the driver reads.
    void publish();

    // The sample k places older than the read head.
    Sample& at(int k) { return m_ring[static_cast<std::size_t>((m_readHead + k) % kRingSize)]; }
    void beginRead() { m_reading = true; }
    void endRead();

    // A new message for the chat console.
    void setMessage(const std::string& text);
    // A chat line from a packet: a message when its id is new.
    void takeChat(std::uint8_t id, const std::string& text);

    bool dropped() const { return address == kDroppedAddress; }

    std::string name;
    std::int32_t address = 0;

    std::int32_t available = 0;
    std::int32_t missCount = 0;
    std::int32_t smoothingSteps = 0;

    std::int32_t carIndex = -1;
    std::int32_t gameToken = 0;
    std::int32_t raceType = 0;
    std::int32_t syncState = 0;
    std::int32_t chosenCar = -1;
    std::int32_t chosenCourse = -1;
    std::int32_t raceParam = 0;

    gaVehicle* vehicle = nullptr; // the one the driver last drove from this peer
    std::int32_t pending = 0;
    std::int32_t timeout = 0;
    std::int32_t sessionSilence = 0; // manager updates since its last session (sync) packet
    std::int32_t delay = -1;
    std::int32_t lastAvailable = 0;
    std::uint8_t lastChatId = 80;

    std::string message;
    bool messageFlag = false;

    int readHead() const { return m_readHead; }
    int writeHead() const { return m_writeHead; }

private:
    static int below(int slot) { return (slot + kRingSize - 1) % kRingSize; }

    std::array<Sample, kRingSize> m_ring{};
    int m_readHead = kRingSize - 1;
    int m_writeHead = kRingSize - 1;
    bool m_reading = false;
    bool m_deferredPublish = false;
};
