#pragma once

#include "game/network/packets/gaPacketHeader.h"
#include "game/network/packets/gaScrambleKeys.h"

#include <cstdint>
#include <span>

// The light scrambling of packets: before sending, bytes 2 onward are XORed
// with one of two keys (by their offset in the packet) and their halves
// swapped, and byte 1 gets their 8-bit sum; consecutive packets alternate
// between the keys, the first after start using key B. A receiver checks the
// sum and undoes it; unscrambled packets pass unchanged.
// One process-wide scrambler (`instance`) counts the packets the game sends;
// scrambling runs on the game thread only, unscrambling on any thread. Its
// keys change only before packets move (the network's start-up sets them).
class gaPacketScrambler
{
public:
    static gaPacketScrambler& instance();

    explicit gaPacketScrambler(const gaScrambleKeys& keys = gaScrambleKeys::builtIn()) : m_keys(keys) {}

    const gaScrambleKeys& keys() const { return m_keys; }
    void setKeys(const gaScrambleKeys& keys) { m_keys = keys; }

    // Scrambles the packet in place (at least the 2-byte header; nothing
    // happens to a shorter one) and counts it.
    void scramble(std::span<std::uint8_t> packet);

    // Checks and unscrambles a datagram into the packet buffer: the packet's
    // length, or -1 when it is dropped (shorter than the header, longer than
    // kMaxPacket, or a sum that does not match).
    int unscramble(std::span<const std::uint8_t> datagram,
                   std::span<std::uint8_t, gaPacketHeader::kMaxPacket> packet) const;

private:
    std::span<const std::uint8_t> key(bool useB) const;

    gaScrambleKeys m_keys;
    std::uint32_t m_count = 0; // packets scrambled so far
};
