/*
 * Checks the bucket pool through piece addresses, bucket counts and captured log text. The cases
 * pin the boundaries between a piece that fits, one that moves on to a new bucket and one that is
 * refused outright.
 */
#include "core/memory/meBuckets.h"
#include "core/tests/enLogCapture.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace
{
constexpr const char* kBucketLine = "meBuckets::alloc(409600)\n";

// Integers let the tests compare positions across separate buckets, where arithmetic between
// pointers into different arrays is undefined.
std::uintptr_t address(void* piece)
{
    return reinterpret_cast<std::uintptr_t>(piece);
}

TEST(meBuckets, TakesItsFirstBucketWhenMadeAndLogsIt)
{
    // The capture has to exist before the pool, because the constructor itself logs the first
    // bucket.
    enLogCapture capture;
    meBuckets pool;
    EXPECT_EQ(pool.getBucketCount(), 1u);
    EXPECT_EQ(capture.text(), kBucketLine);
}

TEST(meBuckets, PiecesFollowEachOtherInTheLastBucket)
{
    meBuckets pool;
    void* first = pool.alloc(10);
    void* second = pool.alloc(20);
    // A zero-byte piece is granted too and gets the address right after the second piece.
    void* third = pool.alloc(0);
    EXPECT_EQ(address(second), address(first) + 10);
    EXPECT_EQ(address(third), address(second) + 20);
    EXPECT_EQ(pool.getBucketCount(), 1u);
}

TEST(meBuckets, RefusesAPieceThatWouldFillTheBucketToItsLastByte)
{
    meBuckets pool;
    enLogCapture capture;

    // One byte to spare: granted from the first bucket.
    void* large = pool.alloc(meBuckets::kBucketSize - 1);
    ASSERT_NE(large, nullptr);
    EXPECT_EQ(pool.getBucketCount(), 1u);
    EXPECT_TRUE(capture.writes.empty());

    // Exactly the one byte left: refused, so a new bucket is taken.
    void* last = pool.alloc(1);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(pool.getBucketCount(), 2u);
    EXPECT_EQ(capture.text(), kBucketLine);
    EXPECT_NE(address(last), address(large) + meBuckets::kBucketSize - 1);

    // The old bucket's tail is never used again.
    void* next = pool.alloc(1);
    EXPECT_EQ(address(next), address(last) + 1);
}

TEST(meBuckets, APieceNoBucketCanHoldGivesNullAndTakesNoBucket)
{
    meBuckets pool;
    enLogCapture capture;
    EXPECT_EQ(pool.alloc(meBuckets::kBucketSize), nullptr);
    EXPECT_EQ(pool.alloc(meBuckets::kBucketSize * 3), nullptr);
    EXPECT_EQ(pool.getBucketCount(), 1u);
    EXPECT_TRUE(capture.writes.empty());
}

TEST(meBuckets, PiecesAreWritableToTheirLastByte)
{
    // Sanitizers catch a piece that runs past its bucket.
    meBuckets pool;
    for (int i = 0; i < 5; ++i)
    {
        auto* piece = static_cast<unsigned char*>(pool.alloc(150000));
        ASSERT_NE(piece, nullptr);
        piece[0] = 1;
        piece[149999] = 2;
    }
    // Two pieces take 300000 of the 409600 bytes and the 109600 left cannot hold a third, so five
    // pieces spread 2, 2, 1 over three buckets.
    EXPECT_EQ(pool.getBucketCount(), 3u);
}
}
