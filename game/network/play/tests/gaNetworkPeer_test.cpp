/*
 * Exercises the ring of samples kept for one peer, with no network behind it. insertSample opens a
 * slot for a sequence number and returns true when it refuses one, store fills that newest slot
 * from a packet, and publish hands the pending slots to the reader. A slot has to be opened before
 * it is stored, and at(k) counts back from the newest.
 */
#include "game/network/play/gaNetworkPeer.h"

#include "game/network/packets/gaCarStatePacket.h"

#include <gtest/gtest.h>

namespace
{
// Both ends count, so 1 to 8 looks at eight slots.
int peerRingValidCount(gaNetworkPeer& peer, int fromK, int toK)
{
    int count = 0;
    for (int k = fromK; k <= toK; ++k)
        count += peer.at(k).valid ? 1 : 0;
    return count;
}
} // namespace

TEST(gaNetworkPeerRing, FillsGapsRefusesOldAndDuplicates)
{
    gaNetworkPeer peer(0x7f000002);
    ASSERT_FALSE(peer.insertSample(100)); // far from 127: a fresh start
    ASSERT_FALSE(peer.insertSample(7));   // far back: a fresh start too
    peer.publish();
    EXPECT_EQ(peer.available, 2);

    // From 7 to 10 the numbers 8 and 9 are skipped: they become at(2) and at(1), and 7 moves back
    // to at(3).
    EXPECT_FALSE(peer.insertSample(10));
    EXPECT_EQ(peer.pending, 3); // two marked missing and 10
    peer.publish();
    EXPECT_EQ(peer.at(0).sequence, 10);
    EXPECT_TRUE(peer.at(0).valid);
    EXPECT_FALSE(peer.at(1).valid);
    EXPECT_FALSE(peer.at(2).valid);
    EXPECT_EQ(peer.at(3).sequence, 7);

    // A refused number must leave the head where it is, or a late packet would push newer samples
    // back.
    const int head = peer.writeHead();
    EXPECT_TRUE(peer.insertSample(8));  // old
    EXPECT_TRUE(peer.insertSample(10)); // duplicate
    EXPECT_EQ(peer.writeHead(), head);
    EXPECT_EQ(peer.pending, 0);
}

TEST(gaNetworkPeerRing, UnwrapsAcrossTheSequenceEnd)
{
    gaNetworkPeer peer(1);
    ASSERT_FALSE(peer.insertSample(250));
    peer.publish();
    ASSERT_FALSE(peer.insertSample(3)); // 259: nine ahead
    EXPECT_EQ(peer.pending, 9);
    peer.publish();
    EXPECT_EQ(peer.at(0).sequence, 3);
    // The eight missing ones are 251 to 255 and 0 to 2.
    EXPECT_EQ(peerRingValidCount(peer, 1, 8), 0);
    EXPECT_EQ(peer.at(9).sequence, 250);
    EXPECT_TRUE(peer.at(9).valid);
}

TEST(gaNetworkPeerRing, FreshStartAfterALongJump)
{
    gaNetworkPeer peer(1);
    ASSERT_FALSE(peer.insertSample(7));
    peer.publish();
    // 93 ahead counts as a new start, not a gap, so one slot is pending instead of 93.
    ASSERT_FALSE(peer.insertSample(100));
    EXPECT_EQ(peer.pending, 1);
}

TEST(gaNetworkPeerRing, NewSlotKeepsControlsButNotTheFlags)
{
    gaNetworkPeer peer(1);
    gaCarStatePacket first;
    first.position = {1.0f, 2.0f, 3.0f};
    first.hasSteering = first.hasAccelerator = first.hasMomentum = first.hasContact = true;
    first.steering = -0.5f;
    first.accelerator = 0.75f;
    first.linearMomentum = {4.0f, 0.0f, 0.0f};
    first.gear = 3;
    ASSERT_FALSE(peer.insertSample(first.sequence = 1));
    peer.store(first);
    EXPECT_TRUE(peer.newest().fresh);
    EXPECT_TRUE(peer.newest().contact);

    gaCarStatePacket second;
    second.position = {5.0f, 6.0f, 7.0f};
    second.gear = 4;
    ASSERT_FALSE(peer.insertSample(2));
    peer.store(second);
    const gaNetworkPeer::Sample& slot = peer.newest();
    EXPECT_FLOAT_EQ(slot.steering, -0.5f);    // not sent: kept
    EXPECT_FLOAT_EQ(slot.accelerator, 0.75f); // not sent: kept
    EXPECT_FLOAT_EQ(slot.linearMomentum.x, 4.0f);
    // Both flags belong to one packet; carried over, an old contact would count again.
    EXPECT_FALSE(slot.fresh);
    EXPECT_FALSE(slot.contact);
    EXPECT_FLOAT_EQ(slot.position.x, 5.0f);
    EXPECT_EQ(slot.gear, 4);
}

TEST(gaNetworkPeerRing, PublishWaitsForTheReaderAndChatShowsOnce)
{
    gaNetworkPeer peer(1);
    peer.beginRead();
    ASSERT_FALSE(peer.insertSample(1));
    // The reader is still busy, so this publish is put off and endRead completes it without a
    // second call.
    peer.publish();
    EXPECT_EQ(peer.available, 0);
    peer.endRead();
    EXPECT_EQ(peer.available, 1);
    EXPECT_EQ(peer.readHead(), peer.writeHead());

    peer.takeChat(3, "hello");
    EXPECT_TRUE(peer.messageFlag);
    peer.messageFlag = false;
    peer.takeChat(3, "hello");
    EXPECT_FALSE(peer.messageFlag);
}
