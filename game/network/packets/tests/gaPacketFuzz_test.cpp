// The fuzz target's feed, run over a seeded corpus of mutated packets of
// every type (plain and scrambled) and over random bytes, so that every test
// run takes the parsers through hostile input under the sanitizers.

#include "game/network/packets/tests/gaPacketFuzz.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace
{

using Bytes = std::vector<std::uint8_t>;

// Packs a packet into bytes through its own write, cut to the length write returns. The result
// must not be empty, because the mutation below takes a position modulo the packet's size.
template <class Packet>
Bytes encoded(const Packet& packet)
{
    std::array<std::uint8_t, gaPacketHeader::kMaxPacket> buffer{};
    const int length = packet.write(buffer);
    return Bytes(buffer.begin(), buffer.begin() + length);
}

// Returns seven plain packets followed by a scrambled copy of each, fourteen in all, so the copy
// of packet i lies at i + 7.
std::vector<Bytes> corpus()
{
    std::vector<Bytes> packets;
    gaSyncPacket sync;
    sync.name = "Corpus";
    sync.hostCount = 2;
    // With a count of 2 the third address lies outside the list. That does no harm, since feed
    // compares what was read with its own second reading and not with this struct.
    sync.hosts = {1, 2, 3};
    packets.push_back(encoded(sync));
    sync.hasPlayerTable = true;
    sync.playerCount = 4;
    packets.push_back(encoded(sync));
    gaCarStatePacket car;
    car.position = {1, 2, 3};
    car.orientation = {1, 0, 0, 0};
    car.accelerator = 0.4f;
    car.brake = 0.6f;
    car.hasChat = true;
    car.chat = {7, "hi"};
    car.setContact(3, {1, 1, 1}, {2, 2, 2});
    for (bool local : {true, false})
    {
        car.sequence = 0;
        car.chooseBlocks(local, 1000.0f);
        packets.push_back(encoded(car));
    }
    gaFinishedCarPacket finished;
    finished.hasChat = true;
    finished.chat = {2, "done"};
    packets.push_back(encoded(finished));
    // Bare packets of types 1 and 5, the probe and the echo request. Feed has no parser for either
    // kind, so after unscrambling they only meet its length check.
    packets.push_back({1, 0});
    packets.push_back({5, 0});
    // Taken before the loop, which appends to the same vector; testing against packets.size()
    // would never end.
    const std::size_t plainCount = packets.size();
    for (std::size_t i = 0; i < plainCount; ++i)
    {
        // A copy, because scramble works in place and the plain packet must stay in the corpus.
        Bytes scrambled = packets[i];
        gaPacketScrambler::instance().scramble(scrambled);
        packets.push_back(scrambled);
    }
    return packets;
}

TEST(gaPacketFuzz, MutatedPacketsAndRandomBytesMeetEveryParserSafely)
{
    const std::vector<Bytes> packets = corpus();
    // The untouched packets go first, so a failure here points at a parser or writer and not at a
    // mutation. True means that no rule was broken; a packet that a parser refuses also passes.
    for (const Bytes& packet : packets)
        ASSERT_TRUE(packetFuzz::feed(packet.data(), packet.size()));
    std::mt19937 random(2222);
    for (int round = 0; round < 30000; ++round)
    {
        Bytes input = packets[random() % packets.size()];
        switch (random() % 4)
        {
        case 0: // bytes changed
            for (int n = 1 + static_cast<int>(random() % 4); n > 0; --n)
                input[random() % input.size()] = static_cast<std::uint8_t>(random());
            break;
        case 1: // cut short
            // The new length runs from 0 to the full size, so the empty datagram and the uncut one
            // both occur.
            input.resize(random() % (input.size() + 1));
            break;
        case 2: // bytes put in
            // Puts in one to eight copies of a single random byte, anywhere from the front to just
            // past the end.
            input.insert(input.begin() + static_cast<std::ptrdiff_t>(random() % (input.size() + 1)),
                         1 + random() % 8, static_cast<std::uint8_t>(random()));
            break;
        default: // noise
            input.resize(random() % 80);
            for (std::uint8_t& byte : input)
                byte = static_cast<std::uint8_t>(random());
            break;
        }
        ASSERT_TRUE(packetFuzz::feed(input.data(), input.size())) << "round " << round;
    }
}

} // namespace
