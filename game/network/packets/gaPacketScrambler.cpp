/*
 * Hides a packet's bytes behind a repeating key and gives it a sum to check on arrival. `scramble`
 * works in place and advances the counter that picks the key, while `unscramble` changes no state
 * and learns the key from a flag in byte 0. The sum covers the scrambled bytes, so a receiver can
 * check it before it undoes anything.
 */
#include "game/network/packets/gaPacketScrambler.h"

#include <algorithm>

namespace
{

// Its own inverse, so both directions use it: 0x26 becomes 0x62 and 0x62 becomes 0x26 again.
std::uint8_t swapHalves(std::uint8_t value)
{
    return static_cast<std::uint8_t>(value << 4 | value >> 4);
}

} // namespace

gaPacketScrambler& gaPacketScrambler::instance()
{
    // Never destroyed: a receive thread may still unscramble during exit.
    static gaPacketScrambler* scrambler = new gaPacketScrambler;
    return *scrambler;
}

std::span<const std::uint8_t> gaPacketScrambler::key(bool useB) const
{
    return useB ? std::span<const std::uint8_t>(m_keys.b) : std::span<const std::uint8_t>(m_keys.a);
}

void gaPacketScrambler::scramble(std::span<std::uint8_t> packet)
{
    if (packet.size() < static_cast<std::size_t>(gaPacketHeader::kSize))
        return;
    packet[0] |= gaPacketHeader::kScrambledBit;
    // Counting before the test makes the first packet number 1, which is odd and takes key B.
    const bool useB = (++m_count & 1u) != 0;
    if (useB)
        packet[0] |= gaPacketHeader::kKeyBBit;
    else
        packet[0] &= static_cast<std::uint8_t>(~gaPacketHeader::kKeyBBit);
    const std::span<const std::uint8_t> k = key(useB);
    std::uint8_t sum = 0;
    for (std::size_t i = gaPacketHeader::kSize; i < packet.size(); ++i)
    {
        // With key byte 0x34, 0x12 becomes 0x26 and then 0x62; the receiver must swap first and
        // XOR second to get 0x12 back.
        const std::uint8_t c = swapHalves(static_cast<std::uint8_t>(packet[i] ^ k[i % k.size()]));
        packet[i] = c;
        sum = static_cast<std::uint8_t>(sum + c);
    }
    packet[1] = sum;
}

int gaPacketScrambler::unscramble(std::span<const std::uint8_t> datagram,
                                  std::span<std::uint8_t, gaPacketHeader::kMaxPacket> packet) const
{
    const std::size_t length = datagram.size();
    if (length < static_cast<std::size_t>(gaPacketHeader::kSize) || length > packet.size())
        return -1;
    // Byte 1 is not checked here, since only scrambled packets carry a sum.
    if ((datagram[0] & gaPacketHeader::kScrambledBit) == 0)
    {
        std::copy(datagram.begin(), datagram.end(), packet.begin());
        return static_cast<int>(length);
    }
    std::uint8_t sum = 0;
    for (std::size_t i = gaPacketHeader::kSize; i < length; ++i)
        sum = static_cast<std::uint8_t>(sum + datagram[i]);
    if (sum != datagram[1])
        return -1;
    const std::span<const std::uint8_t> k = key((datagram[0] & gaPacketHeader::kKeyBBit) != 0);
    packet[0] = datagram[0];
    packet[1] = datagram[1];
    for (std::size_t i = gaPacketHeader::kSize; i < length; ++i)
        packet[i] = static_cast<std::uint8_t>(swapHalves(datagram[i]) ^ k[i % k.size()]);
    return static_cast<int>(length);
}
