// The scrambling of packets: the key choice and the sum, the key index by
// offset, the receiver's check and the round trip, the limits of a datagram,
// and the keys' hexadecimal form.

#include "game/network/packets/gaPacketScrambler.h"

#include "game/network/packets/gaSyncPacket.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace
{

using Bytes = std::vector<std::uint8_t>;
using PacketBuffer = std::array<std::uint8_t, gaPacketHeader::kMaxPacket>;

// Keys whose bytes a test can name.
gaScrambleKeys countingKeys()
{
    // The high half of a byte names the key and the low half its index: key A runs from 0x10 to
    // 0x1A, key B from 0x20 to 0x2C. A scrambled zero therefore shows which key byte was used on
    // it.
    gaScrambleKeys keys;
    for (std::size_t i = 0; i < keys.a.size(); ++i)
        keys.a[i] = static_cast<std::uint8_t>(0x10 + i);
    for (std::size_t i = 0; i < keys.b.size(); ++i)
        keys.b[i] = static_cast<std::uint8_t>(0x20 + i);
    return keys;
}

// Exchanges the two four-bit halves, so 0x23 becomes 0x32. The shift is done in int and gives
// 0x232; the cast drops the surplus upper digit.
std::uint8_t swapHalves(std::uint8_t value)
{
    return static_cast<std::uint8_t>(value << 4 | value >> 4);
}

Bytes syncPacket()
{
    gaSyncPacket sync;
    sync.carIndex = 3;
    sync.syncState = 6;
    sync.gameToken = 0xC0A80105u;
    sync.name = "Petra";
    sync.hasPlayerTable = true;
    sync.playerCount = 2;
    sync.players = {0xC0A80105u, 0xC0A80106u};
    PacketBuffer buffer{};
    const int length = sync.write(buffer);
    return Bytes(buffer.begin(), buffer.begin() + length);
}

// Turns the receiver's negative result into no value, so that a refused datagram cannot be
// mistaken for an empty packet.
std::optional<Bytes> unscrambled(const gaPacketScrambler& scrambler, const Bytes& datagram)
{
    PacketBuffer packet{};
    const int length = scrambler.unscramble(datagram, packet);
    if (length < 0)
        return std::nullopt;
    return Bytes(packet.begin(), packet.begin() + length);
}

// Byte 0 keeps its type, 0x07, and gains marks: 0xC0 for key B gives 0xC7, 0x80 for key A gives
// 0x87. The sum in byte 1 runs over the scrambled bytes from offset 2. In the first packet these
// are 0x22 and 0x32, so the sum is 0x54.
TEST(gaPacketScrambler, ConsecutivePacketsAlternateKeysStartingWithKeyB)
{
    gaPacketScrambler scrambler(countingKeys());
    const Bytes plain = {0x07, 0x00, 0x00, 0x00};
    std::vector<Bytes> sent;
    // Three packets, because only the third shows that the choice returns to key B.
    for (int i = 0; i < 3; ++i)
    {
        Bytes packet = plain;
        scrambler.scramble(packet);
        sent.push_back(packet);
    }
    EXPECT_EQ(0xC7, sent[0][0]) << "scrambled, key B";
    EXPECT_EQ(0x87, sent[1][0]) << "scrambled, key A";
    EXPECT_EQ(0xC7, sent[2][0]);
    // Byte i uses key[i mod length]: bytes 2 and 3 of zeros show keys B and A at 2 and 3.
    EXPECT_EQ(swapHalves(0x22), sent[0][2]);
    EXPECT_EQ(swapHalves(0x23), sent[0][3]);
    EXPECT_EQ(swapHalves(0x12), sent[1][2]);
    EXPECT_EQ(static_cast<std::uint8_t>(swapHalves(0x22) + swapHalves(0x23)), sent[0][1]) << "the sum";
}

// The key index counts from the start of the packet, not from byte 2 where scrambling of the
// contents begins. Forty bytes run past each key's end three times, at 13, 26 and 39 for key B and
// at 11, 22 and 33 for key A. At offset 13 key B is back at 0x20, which shows as 0x02.
TEST(gaPacketScrambler, KeyIndexWrapsAtEachKeysLength)
{
    gaPacketScrambler scrambler(countingKeys());
    Bytes packet(40, 0);
    scrambler.scramble(packet); // key B, 13 bytes
    for (std::size_t i = 2; i < packet.size(); ++i)
        EXPECT_EQ(swapHalves(static_cast<std::uint8_t>(0x20 + i % 13)), packet[i]) << i;
    Bytes second(40, 0);
    scrambler.scramble(second); // key A, 11 bytes
    for (std::size_t i = 2; i < second.size(); ++i)
        EXPECT_EQ(swapHalves(static_cast<std::uint8_t>(0x10 + i % 11)), second[i]) << i;
}

// With nothing after the header the sum has no bytes to add and stays 0, and the receiver must
// still take the packet. Type 0x3F fills all six low bits, which shows that the marks leave them
// alone.
TEST(gaPacketScrambler, TwoBytePacketChangesOnlyInBitsSixAndSevenWithSumZero)
{
    gaPacketScrambler scrambler;
    for (std::uint8_t type : {1, 6, 0x3F})
    {
        // Two passes, so that each type is sent once under either key.
        for (int i = 0; i < 2; ++i)
        {
            Bytes packet = {type, 0x00};
            scrambler.scramble(packet);
            EXPECT_EQ(type, packet[0] & 0x3F);
            EXPECT_NE(0, packet[0] & 0x80);
            EXPECT_EQ(0, packet[1]);
            const std::optional<Bytes> back = unscrambled(scrambler, packet);
            ASSERT_TRUE(back.has_value());
            EXPECT_EQ(2u, back->size());
            EXPECT_EQ(type, gaPacketHeader::reportedType((*back)[0]));
        }
    }
}

// Flipping bit n changes the sum by 2 to the power n, up or down, which is never 0 modulo 256; bit
// 3, for instance, moves it by 8. One flipped bit therefore cannot go unnoticed. Byte 0 is left
// out because the sum does not cover it.
TEST(gaPacketScrambler, AnyFlippedBitFromByteTwoOnFailsTheSum)
{
    gaPacketScrambler scrambler;
    const Bytes plain = syncPacket();
    for (int key = 0; key < 2; ++key)
    {
        Bytes packet = plain;
        scrambler.scramble(packet);
        // The undamaged packet must pass first, or the refusals below would prove nothing about
        // the flipped bits.
        const std::optional<Bytes> back = unscrambled(scrambler, packet);
        ASSERT_TRUE(back.has_value());
        ASSERT_EQ(Bytes(plain.begin() + 2, plain.end()), Bytes(back->begin() + 2, back->end()));
        for (std::size_t i = 2; i < packet.size(); ++i)
        {
            for (int bit = 0; bit < 8; ++bit)
            {
                Bytes spoilt = packet;
                spoilt[i] ^= static_cast<std::uint8_t>(1 << bit);
                EXPECT_FALSE(unscrambled(scrambler, spoilt).has_value()) << "byte " << i << " bit " << bit;
            }
        }
    }
}

// Sender and receiver are separate objects with equal keys. The receiver is const and keeps no
// turn of its own: the marks in byte 0 tell it which key was used, so lost or reordered packets do
// not put the two out of step.
TEST(gaPacketScrambler, ReceiverUndoesTheScramblingOfAnyPacket)
{
    std::mt19937 random(71);
    gaPacketScrambler sender(countingKeys());
    const gaPacketScrambler receiver(countingKeys());
    for (int round = 0; round < 200; ++round)
    {
        // Lengths from 2 to 201 bytes, beginning with the bare header.
        Bytes plain(2 + random() % 200);
        for (std::uint8_t& byte : plain)
            byte = static_cast<std::uint8_t>(random());
        // Bits 6 and 7 are left free for the scrambling marks and byte 1 for the sum, as a sender
        // must leave them.
        plain[0] &= 0x3F;
        plain[1] = 0;
        Bytes packet = plain;
        sender.scramble(packet);
        const std::optional<Bytes> back = unscrambled(receiver, packet);
        ASSERT_TRUE(back.has_value()) << round;
        // Bytes 0 and 1 keep their scrambling marks; the rest is the plain packet.
        EXPECT_EQ(plain[0], gaPacketHeader::reportedType((*back)[0]));
        EXPECT_EQ(Bytes(plain.begin() + 2, plain.end()), Bytes(back->begin() + 2, back->end())) << round;
    }
}

// Here bytes 0 and 1 come back equal too, unlike after scrambling, where they keep the marks and
// the sum.
TEST(gaPacketScrambler, UnscrambledDatagramIsTakenUnchanged)
{
    const Bytes plain = syncPacket();
    const std::optional<Bytes> taken = unscrambled(gaPacketScrambler(), plain);
    ASSERT_TRUE(taken.has_value());
    EXPECT_EQ(plain, *taken);
    const std::optional<gaSyncPacket> sync = gaSyncPacket::read(*taken);
    ASSERT_TRUE(sync.has_value());
    EXPECT_EQ("Petra", sync->name);
}

TEST(gaPacketScrambler, DatagramsOutsideThePacketSizesAreDropped)
{
    struct Case
    {
        const char* edge;
        std::size_t length;
        bool scrambled;
        bool taken;
    };
    // Both ends of the allowed range, 2 and 2048 bytes, stand next to the lengths just outside
    // them.
    const Case cases[] = {
        {"empty", 0, false, false},
        {"one byte, no room for the header", 1, false, false},
        {"the bare header", 2, false, true},
        {"the largest packet", 2048, true, true},
        {"one byte over, plain", 2049, false, false},
        {"one byte over, scrambled", 2049, true, false},
    };
    gaPacketScrambler scrambler;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.edge);
        // Byte 1 stays 0x11 in the plain cases, and the bare header is still taken: the sum is not
        // checked on a datagram without scrambling marks.
        Bytes datagram(c.length, 0x11);
        if (!datagram.empty())
            datagram[0] = 0x02;
        if (c.scrambled)
            scrambler.scramble(datagram);
        const std::optional<Bytes> taken = unscrambled(scrambler, datagram);
        EXPECT_EQ(c.taken, taken.has_value());
        if (taken)
        {
            EXPECT_EQ(c.length, taken->size());
        }
    }
}

// Key A has 11 bytes, so the text needs exactly 22 digits of either case. The texts with a space
// and with a g have the right length and fail on the character alone.
TEST(gaScrambleKeys, HexadecimalTextGivesTheKeyOrNothing)
{
    struct Case
    {
        const char* text;
        bool taken;
    };
    const Case cases[] = {
        {"00112233445566778899aa", true},
        {"00112233445566778899AA", true},
        {"00112233445566778899a", false},   // one digit short
        {"00112233445566778899aabb", false}, // a byte too many
        {"0011223344556677889 aa", false},
        {"00112233445566778899ag", false},
        {"", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        // Starting from known keys lets a refusal be checked against the whole struct. In the text
        // ending in g ten good bytes come before the bad digit, so a parser that stored bytes as
        // it went would be caught.
        gaScrambleKeys keys = gaScrambleKeys::builtIn();
        EXPECT_EQ(c.taken, gaScrambleKeys::fromHex(c.text, keys.a));
        if (c.taken)
        {
            const std::array<std::uint8_t, 11> expected = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55,
                                                           0x66, 0x77, 0x88, 0x99, 0xAA};
            EXPECT_EQ(expected, keys.a);
        }
        else
        {
            EXPECT_EQ(gaScrambleKeys::builtIn(), keys) << "a refused text leaves the key alone";
        }
    }
}

} // namespace
