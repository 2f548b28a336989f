#pragma once

#include <cstdint>
#include <span>

// The two bytes that open every network packet, and what a receiver does with
// each type. Byte 0: bits 0-4 the type, bit 5 the car's fire flag (car states
// only), bit 6 the scrambling key (1 = key B), bit 7 set when bytes 2 onward
// are scrambled. Byte 1: the 8-bit sum of the scrambled bytes (0 when plain).
enum class gaPacketType : std::uint8_t
{
    Probe = 1,
    Sync = 2,
    EchoRequest = 5,
    EchoReply = 6,
    CarState = 7,
    CarStateWithChat = 8,
    CarStateWithChatToo = 10, // read as 8, never sent
    CarStateToo = 11,         // read as 7, never sent
    FinishedCar = 12,
};

// The handler a valid packet reaches; every other type is ignored.
enum class gaPacketKind
{
    Ignored,
    Probe,       // answered with a sync packet
    Sync,        // gaSyncPacket
    EchoRequest, // answered with an echo reply
    CarState,    // gaCarStatePacket (types 7, 8, 10, 11)
    FinishedCar, // gaFinishedCarPacket
};

class gaPacketHeader
{
public:
    static constexpr int kSize = 2;
    static constexpr int kMaxPacket = 2048; // bytes; longer datagrams are dropped
    static constexpr std::uint8_t kTypeBits = 0x1F;
    static constexpr std::uint8_t kFireBit = 0x20;
    static constexpr std::uint8_t kKeyBBit = 0x40;
    static constexpr std::uint8_t kScrambledBit = 0x80;

    // Bits 0-4: what dispatch looks at.
    static int typeOf(std::uint8_t byte0) { return byte0 & kTypeBits; }
    // Byte 0 without the scrambling bits: the type a receiver reports (bit 5 included).
    static std::uint8_t reportedType(std::uint8_t byte0)
    {
        return static_cast<std::uint8_t>(byte0 & ~(kKeyBBit | kScrambledBit));
    }
    static gaPacketKind kindOf(std::uint8_t byte0);
    // Types 8 and 10 end in a chat line.
    static bool carriesChat(std::uint8_t byte0);

    // The two-byte packets (probe, echo reply): 2, or 0 when the buffer is smaller.
    static int writeBare(std::span<std::uint8_t> buffer, gaPacketType type);
};
