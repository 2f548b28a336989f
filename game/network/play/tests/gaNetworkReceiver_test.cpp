/*
 * Feeds datagrams straight into the receiver's onData, as a socket would, and checks what take
 * hands out. Between the two the receiver filters by sender, size and content, unscrambles what is
 * left and holds it in a queue of fixed capacity. take empties that queue, oldest packet first.
 */
#include "game/network/play/gaNetworkReceiver.h"

#include "game/network/packets/gaPacketScrambler.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
constexpr std::uint32_t kReceiverOwnAddress = 0x7f000201;
constexpr std::uint32_t kReceiverStranger = 0x7f000202;

// A scrambled sync-type packet with a marker byte the test can find again.
std::vector<char> receiverDatagram(std::uint8_t marker)
{
    // The marker sits at index 2, where the tests read it back from the unscrambled packet.
    std::vector<std::uint8_t> packet{static_cast<std::uint8_t>(gaPacketType::Sync), 0, marker, 0, 0};
    gaPacketScrambler::instance().scramble(packet);
    return {packet.begin(), packet.end()};
}
} // namespace

TEST(gaNetworkReceiverQueue, DropsOurOwnAndBrokenDatagramsAndQueuesTheRest)
{
    gaNetworkReceiver receiver(kReceiverOwnAddress);
    const std::vector<char> good = receiverDatagram(42);
    receiver.onData(good.data(), static_cast<int>(good.size()), kReceiverOwnAddress);
    // The public address counts as our own beside the one given at construction. The same bytes
    // are accepted from the stranger below, so the sender alone decides here.
    receiver.setPublicAddress(0x0a000001);
    receiver.onData(good.data(), static_cast<int>(good.size()), 0x0a000001);
    std::vector<char> broken = good;
    // Changed after scrambling, so the content no longer passes although the size is right.
    broken.back() ^= 0x5a;
    receiver.onData(broken.data(), static_cast<int>(broken.size()), kReceiverStranger);
    const std::vector<char> huge(gaPacketHeader::kMaxPacket + 1, 0);
    receiver.onData(huge.data(), static_cast<int>(huge.size()), kReceiverStranger);
    receiver.onData(good.data(), 1, kReceiverStranger);
    receiver.onData(good.data(), static_cast<int>(good.size()), kReceiverStranger);

    const auto taken = receiver.take();
    ASSERT_EQ(taken.size(), 1u);
    EXPECT_EQ(taken[0].sender, kReceiverStranger);
    ASSERT_EQ(taken[0].packet.size(), good.size());
    EXPECT_EQ(taken[0].packet[2], 42);
    EXPECT_TRUE(receiver.take().empty());
}

TEST(gaNetworkReceiverQueue, AFullQueueDropsTheOldest)
{
    gaNetworkReceiver receiver(kReceiverOwnAddress);
    // Ten too many: markers 0 to 9 are pushed out and 10 becomes the front.
    const int sent = static_cast<int>(gaNetworkReceiver::kQueueCapacity) + 10;
    for (int i = 0; i < sent; ++i)
    {
        const std::vector<char> datagram = receiverDatagram(static_cast<std::uint8_t>(i));
        receiver.onData(datagram.data(), static_cast<int>(datagram.size()), kReceiverStranger);
    }
    const auto taken = receiver.take();
    ASSERT_EQ(taken.size(), gaNetworkReceiver::kQueueCapacity);
    EXPECT_EQ(taken.front().packet[2], 10);
    // The marker is one byte, so the expected value is cut to eight bits just as in the loop.
    EXPECT_EQ(taken.back().packet[2], static_cast<std::uint8_t>(sent - 1));
}
