/*
 * Tests the handle table that owns resource entries: how handles are given out and reused, which
 * one counts as used longest ago, and how eviction walks from that end. The entries are plain byte
 * counts, so the expected order can be worked out by hand.
 */
#include "resources/managers/enResourceTable.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
struct Sized
{
    explicit Sized(int bytes) : bytes(bytes) {}
    int bytes;
};

using Table = enResourceTable<Sized>;

std::uint32_t add(Table& table, int bytes)
{
    return table.add(std::make_unique<Sized>(bytes));
}

// Handles start at 1, and 0 is never an entry. Freed ones are stacked: b then a are removed, so a
// comes back first, then b, and only then the new handle 4.
TEST(enResourceTable, FreedHandlesComeBackMostRecentFirst)
{
    Table table;
    const std::uint32_t a = add(table, 1);
    const std::uint32_t b = add(table, 2);
    const std::uint32_t c = add(table, 3);
    EXPECT_EQ(a, 1u);
    EXPECT_EQ(c, 3u);
    EXPECT_EQ(table.remove(b)->bytes, 2);
    EXPECT_EQ(table.remove(a)->bytes, 1);
    EXPECT_EQ(table.remove(a), nullptr); // already empty
    EXPECT_EQ(add(table, 4), a);
    EXPECT_EQ(add(table, 5), b);
    EXPECT_EQ(add(table, 6), 4u);
    EXPECT_EQ(table.entry(0), nullptr);
    EXPECT_EQ(table.entry(99), nullptr);
    EXPECT_FALSE(table.inRange(0));
    EXPECT_TRUE(table.inRange(4));
}

TEST(enResourceTable, TheBackIsTheHandleUsedLongestAgo)
{
    Table table;
    // 0 means an empty table.
    EXPECT_EQ(table.back(), 0u);
    const std::uint32_t a = add(table, 1);
    const std::uint32_t b = add(table, 1);
    const std::uint32_t c = add(table, 1);
    EXPECT_EQ(table.back(), a);
    // A touch moves a to the recent end, so b becomes the oldest.
    table.touch(a);
    EXPECT_EQ(table.back(), b);
    table.remove(b);
    EXPECT_EQ(table.back(), c);
    table.remove(c);
    table.remove(a);
    EXPECT_EQ(table.back(), 0u);
}

TEST(enResourceTable, EvictionTakesTheOldestFirstAndStopsAtTheOneLoading)
{
    struct Case
    {
        const char* name;
        int budget;
        std::vector<std::uint32_t> unloaded; // in order
    };
    // Handles 1 to 4 of 10 bytes each, used in the order 2, 4, 1, 3; 3 is loading.
    const Case cases[] = {
        {"within the budget", 40, {}},
        {"one over", 30, {2}},
        {"two over", 20, {2, 4}},
        {"nothing may stay: stops at the loading handle", 0, {2, 4, 1}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Table table;
        for (int i = 0; i < 4; ++i)
            add(table, 10);
        for (std::uint32_t used : {2u, 4u, 1u, 3u})
            table.touch(used);
        int total = 40;
        std::vector<std::uint32_t> unloaded;
        // The condition is asked again after each unload. With a budget of 20 the total goes 40,
        // 30, 20 and stops, as 20 is not over 20.
        table.evictOldest(
            3, [&] { return total > c.budget; },
            [&](Sized& entry) {
                total -= entry.bytes;
                entry.bytes = 0;
                // The callback gets the entry and not its handle, so the handle is found by
                // address. The entry is still in its slot at this point.
                for (std::uint32_t h = 1; h <= 4; ++h)
                    if (table.entry(h) == &entry)
                        unloaded.push_back(h);
            });
        EXPECT_EQ(unloaded, c.unloaded);
        EXPECT_EQ(table.entry(3)->bytes, 10);
    }
}
} // namespace
