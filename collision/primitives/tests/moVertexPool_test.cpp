/*
 * Tests a pool that keeps live vertices packed in slots while callers hold handles that stay valid
 * when a vertex moves, and the counted reference class on top of it. Tables map handles to slots
 * and back, with -1 for no entry, and a separate table holds the counts. Dropping the last
 * reference releases the slot.
 */
#include "collision/primitives/moVertexPool.h"
#include "collision/primitives/moVertexRef.h"

#include <gtest/gtest.h>

TEST(moVertexPool, releasedSlotIsFilledByTheLastAndItsHandleReused)
{
    moVertexPool pool;
    ASSERT_EQ(pool.allocate({1, 0, 0}), 0);
    ASSERT_EQ(pool.allocate({2, 0, 0}), 1);
    ASSERT_EQ(pool.allocate({3, 0, 0}), 2);

    // Handle 2 sits in the last slot, 2, and moves into the freed slot 1; its position must still
    // be found through the unchanged handle.
    pool.release(1);
    EXPECT_EQ(pool.slotOf(2), 1);
    EXPECT_EQ(pool.handleAt(1), 2);
    EXPECT_EQ(pool.slotOf(1), -1);
    EXPECT_EQ(pool.handleAt(2), -1);
    EXPECT_EQ(pool.position(2).x, 3.0f);

    // Handle 1 is reused but now maps to slot 2, the first past the live ones, so handle and slot
    // numbers no longer agree. No new handle is issued, and the issued count stays 3.
    EXPECT_EQ(pool.allocate({4, 0, 0}), 1);
    EXPECT_EQ(pool.slotOf(1), 2);
    EXPECT_EQ(pool.position(1).x, 4.0f);
    EXPECT_EQ(pool.position(0).x, 1.0f);
    EXPECT_EQ(pool.liveCount(), 3);
    EXPECT_EQ(pool.issuedCount(), 3);
}

TEST(moVertexPool, tablesGrowInStepsOfSixtyFour)
{
    moVertexPool pool;
    for (int i = 0; i < 64; ++i)
        pool.allocate({static_cast<float>(i), 0, 0});
    EXPECT_EQ(pool.handleTableSize(), 64u);
    EXPECT_EQ(pool.allocate({64, 0, 0}), 64);
    ASSERT_EQ(pool.handleTableSize(), 128u);
    ASSERT_EQ(pool.slotTableSize(), 128u);
    // Handle 64 took the first entry of the new step; the other 63 must read as unused in both
    // tables.
    for (int32_t h = 65; h < 128; ++h)
    {
        SCOPED_TRACE(h);
        EXPECT_EQ(pool.slotOf(h), -1);
        EXPECT_EQ(pool.handleAt(h), -1);
    }
}

TEST(moVertexPool, countsGrowInStepsOfTwoHundredFiftySixAndFreeAtZero)
{
    moVertexPool pool;
    const int32_t h = pool.allocate({});
    // Counting is started apart from allocation and begins at one: after one more reference, the
    // first drop leaves the vertex live and the second frees it.
    pool.startCount(h);
    EXPECT_EQ(pool.countTableSize(), 256u);
    EXPECT_EQ(pool.referenceCount(h + 1), -1);
    pool.addReference(h);
    EXPECT_FALSE(pool.dropReference(h));
    EXPECT_EQ(pool.liveCount(), 1);
    EXPECT_TRUE(pool.dropReference(h));
    EXPECT_EQ(pool.liveCount(), 0);
}

TEST(moVertexRef, copiesShareAndTheLastFreesTheSlot)
{
    moVertexPool& pool = moVertexPool::instance();
    // The instance is shared with other code, so live counts are compared with this starting
    // value.
    const int32_t liveBefore = pool.liveCount();
    {
        moVertexRef a({1, 2, 3});
        moVertexRef b({4, 5, 6});
        EXPECT_EQ(pool.liveCount(), liveBefore + 2);
        moVertexRef c(a);
        EXPECT_TRUE(c.sameHandle(a));
        EXPECT_EQ(pool.referenceCount(a.handle()), 2);

        c = b; // drops a's second share, takes one of b
        EXPECT_EQ(pool.referenceCount(a.handle()), 1);
        EXPECT_EQ(pool.referenceCount(b.handle()), 2);
        c = b; // the same handle: nothing changes
        EXPECT_EQ(pool.referenceCount(b.handle()), 2);

        a = b; // a's only share goes, so its slot is freed
        EXPECT_EQ(pool.liveCount(), liveBefore + 1);
        EXPECT_EQ(a.position().y, 5.0f);
    }
    EXPECT_EQ(pool.liveCount(), liveBefore);
}
