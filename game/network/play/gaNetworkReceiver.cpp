/*
 * Takes datagrams on the receive thread, refuses those with a bad length, from this machine or
 * failing the unscrambler, and queues the rest until take empties the queue. One mutex covers the
 * queue and the public address. Unscrambling runs between two short locks, so the game thread does
 * not wait for it.
 */
#include "game/network/play/gaNetworkReceiver.h"

#include "game/network/packets/gaPacketScrambler.h"

#include <span>

gaNetworkReceiver::gaNetworkReceiver(std::uint32_t ownAddress)
    : m_ownAddress(ownAddress), m_publicAddress(ownAddress)
{
}

void gaNetworkReceiver::onData(const char* buffer, int length, std::uint32_t sender)
{
    if (buffer == nullptr || length <= 0 || length > gaPacketHeader::kMaxPacket)
        return;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        if (sender == m_ownAddress || sender == m_publicAddress)
            return;
    }
    const std::span<const std::uint8_t> datagram(
        reinterpret_cast<const std::uint8_t*>(buffer), static_cast<std::size_t>(length));
    const int size = gaPacketScrambler::instance().unscramble(datagram, m_packet);
    if (size < 0)
        return;
    Inbound inbound{sender, std::vector<std::uint8_t>(m_packet.begin(), m_packet.begin() + size)};
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_queue.size() == kQueueCapacity)
        m_queue.pop_front();
    m_queue.push_back(std::move(inbound));
}

void gaNetworkReceiver::setPublicAddress(std::uint32_t address)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_publicAddress = address;
}

std::deque<gaNetworkReceiver::Inbound> gaNetworkReceiver::take()
{
    std::lock_guard<std::mutex> guard(m_lock);
    std::deque<Inbound> taken;
    // The swap moves the whole queue out without copying packets while the lock is held.
    taken.swap(m_queue);
    return taken;
}
