/*
 * Exercises a byte block that either owns a private copy or merely points at the caller's memory,
 * depending on the last argument of assign. The tests follow ownership through assign, release,
 * clear and move, comparing addresses as well as contents to tell a copy from a borrow or a
 * transfer.
 */
#include "core/files/enDataBlock.h"

#include <gtest/gtest.h>

#include <cstring>
#include <utility>

TEST(enDataBlock, CopyOwnsItsOwnBytes)
{
    char source[] = "abcdef";
    enDataBlock block;
    block.assign(source, 6, true);
    ASSERT_TRUE(block.owned());
    ASSERT_EQ(block.size(), 6);
    EXPECT_NE(static_cast<const void*>(block.data()), static_cast<const void*>(source));
    // Changing the source after the assign proves the copy: a block still pointing at it would now
    // read "Xbcdef".
    source[0] = 'X';
    EXPECT_EQ(std::memcmp(block.data(), "abcdef", 6), 0);
}

TEST(enDataBlock, BorrowPointsAtTheCallersBytes)
{
    const char source[] = "xyz";
    enDataBlock block;
    block.assign(source, 3, false);
    EXPECT_FALSE(block.owned());
    EXPECT_EQ(static_cast<const void*>(block.data()), static_cast<const void*>(source));
    EXPECT_EQ(block.size(), 3);
    block.release(); // must not free borrowed bytes (the sanitizer would report it)
    EXPECT_TRUE(block.empty());
}

TEST(enDataBlock, SizeZeroOrLessLeavesTheBlockEmpty)
{
    const char source[] = "abc";
    for (int size : {0, -1, -100})
    {
        for (bool copy : {true, false})
        {
            SCOPED_TRACE(testing::Message() << "size " << size << " copy " << copy);
            enDataBlock block;
            block.assign(source, 3, true); // an owned block first, released by the assign
            block.assign(source, size, copy);
            EXPECT_EQ(block.data(), nullptr);
            EXPECT_FALSE(block.owned());
            EXPECT_EQ(block.size(), 0);
        }
    }
}

TEST(enDataBlock, ClearForgetsWithoutFreeingAndMoveTransfersOwnership)
{
    enDataBlock first;
    first.assign("hello", 5, true);
    // Kept to show that both moves hand over this same allocation, and to free it at the end.
    const std::uint8_t* bytes = first.data();

    enDataBlock second(std::move(first));
    EXPECT_TRUE(first.empty());
    EXPECT_EQ(second.data(), bytes);
    EXPECT_TRUE(second.owned());

    enDataBlock third;
    third.assign("other", 5, true);
    third = std::move(second); // frees "other", takes "hello"
    EXPECT_EQ(third.data(), bytes);

    third.clear();
    EXPECT_TRUE(third.empty());
    delete[] bytes; // clear gave up ownership without freeing
}

TEST(enDataBlock, CopyingPartOfItsOwnBytesWorks)
{
    enDataBlock block;
    block.assign("0123456789", 10, true);
    // The source lies inside the block's own buffer, so bytes 4 to 6 must be copied before the old
    // allocation is freed.
    block.assign(block.data() + 4, 3, true);
    ASSERT_EQ(block.size(), 3);
    EXPECT_EQ(std::memcmp(block.data(), "456", 3), 0);
}
