// The header: which handler every type reaches whatever the other bits of
// byte 0 say, the type a receiver reports, and the two-byte packets.

#include "game/network/packets/gaPacketHeader.h"

#include "game/network/packets/gaPacketScrambler.h"

#include <gtest/gtest.h>

#include <map>

namespace
{

// Crosses all 32 values of the low five bits with five settings of the upper three. Type 7 with
// 0xE0 gives byte 0xE7: it still goes to the car state handler, is reported as 0x27 because bit 5
// stays, and carries no chat.
TEST(gaPacketHeader, EveryTypeReachesItsHandlerWhateverTheUpperBits)
{
    // Types left out of this map are expected to be ignored, so a newly handled type must be added
    // here too.
    const std::map<int, gaPacketKind> handled = {
        {1, gaPacketKind::Probe},     {2, gaPacketKind::Sync},      {5, gaPacketKind::EchoRequest},
        {7, gaPacketKind::CarState},  {8, gaPacketKind::CarState},  {10, gaPacketKind::CarState},
        {11, gaPacketKind::CarState}, {12, gaPacketKind::FinishedCar},
    };
    for (int type = 0; type < 32; ++type)
    {
        const auto found = handled.find(type);
        const gaPacketKind expected = found == handled.end() ? gaPacketKind::Ignored : found->second;
        // No upper bit, each one alone, then all three together.
        for (int upper : {0x00, 0x20, 0x40, 0x80, 0xE0})
        {
            const auto byte0 = static_cast<std::uint8_t>(type | upper);
            EXPECT_EQ(expected, gaPacketHeader::kindOf(byte0)) << "byte 0 = " << int(byte0);
            EXPECT_EQ(type | (upper & 0x20), gaPacketHeader::reportedType(byte0)) << "bit 5 stays";
            EXPECT_EQ(type == 8 || type == 10, gaPacketHeader::carriesChat(byte0));
        }
    }
}

TEST(gaPacketHeader, ProbeAndEchoReplyAreTwoPlainBytes)
{
    struct Case
    {
        gaPacketType type;
        gaPacketKind kind;
    };
    for (const Case& c : {Case{gaPacketType::Probe, gaPacketKind::Probe}, Case{gaPacketType::EchoReply, gaPacketKind::Ignored}})
    {
        // Filled with 0xFF so that the zero in byte 1 proves it was written.
        std::array<std::uint8_t, 2> bytes{0xFF, 0xFF};
        ASSERT_EQ(2, gaPacketHeader::writeBare(bytes, c.type));
        EXPECT_EQ((std::array<std::uint8_t, 2>{static_cast<std::uint8_t>(c.type), 0}), bytes);
        std::array<std::uint8_t, gaPacketHeader::kMaxPacket> taken{};
        ASSERT_EQ(2, gaPacketScrambler().unscramble(bytes, taken)) << "taken as it is";
        // An echo reply can be written, but a received one reaches no handler.
        EXPECT_EQ(c.kind, gaPacketHeader::kindOf(taken[0]));
    }
    // One byte cannot hold the header, and writeBare reports that with 0.
    std::array<std::uint8_t, 1> small{};
    EXPECT_EQ(0, gaPacketHeader::writeBare(small, gaPacketType::Probe));
}

} // namespace
