#pragma once
// The network manager's listener on its UDP port. On the receive thread it
// only drops this machine's own datagrams, checks and unscrambles the rest and
// queues them; the game thread takes the queue and handles every packet.

#include "core/services/enNetListener.h"
#include "game/network/packets/gaPacketHeader.h"

#include <array>
#include <cstdint>
#include <deque>
#include <mutex>
#include <vector>

class gaNetworkReceiver : public enNetListener
{
public:
    // The queue keeps the newest packets when the game thread falls behind.
    static constexpr std::size_t kQueueCapacity = 256;

    struct Inbound
    {
        std::uint32_t sender = 0;
        std::vector<std::uint8_t> packet; // unscrambled
    };

    explicit gaNetworkReceiver(std::uint32_t ownAddress);

    void onData(const char* buffer, int length, std::uint32_t sender) override;
    bool onAccept(std::uint32_t, int) override { return true; }
    void onClosed(int) override {}
    void onConnected(int) override {}
    void onResolved(std::uint32_t) override {}
    void onFailure() override {}

    // The address the lobby saw this machine under; its datagrams are ours too.
    void setPublicAddress(std::uint32_t address);
    // Everything queued so far, oldest first; the queue is left empty.
    std::deque<Inbound> take();

private:
    std::mutex m_lock; // guards the queue and the public address
    std::uint32_t m_ownAddress;
    std::uint32_t m_publicAddress;
    std::array<std::uint8_t, gaPacketHeader::kMaxPacket> m_packet{}; // the receive thread's own
    std::deque<Inbound> m_queue;
};
