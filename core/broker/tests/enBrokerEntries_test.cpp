/*
 * Checks a table indexed by id that makes its storage in pages, as at() reaches them. One table
 * goes through growth, reads of ids nobody made, writes on both sides of an existing entry, a
 * visit and a clear, so the later checks rely on the entries made earlier.
 */
#include "core/broker/enBrokerEntries.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

TEST(enBrokerEntries, CoversEveryIdBelowTheHighestReachedAndMakesOnlyThePagesUsed)
{
    enBrokerEntries entries;
    EXPECT_EQ(entries.size(), 0u);
    EXPECT_EQ(entries.find(0), nullptr);

    enXmlData& far = entries.at(100000);
    far.setInt(7);
    EXPECT_EQ(entries.size(), 100001u);
    EXPECT_EQ(entries.find(100001), nullptr);

    // Ids below it read as empty entries, made or not.
    for (std::size_t id : {std::size_t{0}, std::size_t{63}, std::size_t{64}, std::size_t{99999}})
    {
        SCOPED_TRACE(id);
        const enXmlData* entry = entries.find(id);
        ASSERT_NE(entry, nullptr);
        EXPECT_TRUE(entry->isEmpty());
        EXPECT_EQ(entry->getName(), enName());
        EXPECT_EQ(entry->getFlags(), 0u);
        EXPECT_EQ(entry->getRevision(), 0);
        EXPECT_EQ(entry->getLevel(), enXmlData().getLevel());
        EXPECT_EQ(entry->getSaveFile(), enXmlData().getSaveFile());
    }
    // Id 5 lies on a page not made yet: find() gave an empty entry for such ids, findMade() gives
    // null.
    EXPECT_EQ(entries.findMade(5), nullptr);
    EXPECT_EQ(entries.findMade(99999), &entries.at(99999)); // the same page as 100000
    EXPECT_EQ(entries.find(100000), &far);

    // Entries stay where they are when pages before and after them are made.
    enXmlData& low = entries.at(3);
    low.setInt(3);
    entries.at(250000).setInt(9);
    EXPECT_EQ(entries.find(100000), &far);
    EXPECT_EQ(entries.find(3), &low);
    EXPECT_EQ(far.getInt(), 7);

    std::vector<int> visited;
    std::size_t made = 0;
    entries.forEachMade([&](const enXmlData& entry) {
        ++made;
        if (!entry.isEmpty())
            visited.push_back(entry.getInt());
    });
    EXPECT_EQ(visited, (std::vector<int>{3, 7, 9}));
    // The visit includes the empty neighbours on made pages, so the count is above three, yet far
    // below the 250001 ids covered.
    EXPECT_LT(made, std::size_t{1000});

    entries.clear();
    EXPECT_EQ(entries.size(), 0u);
    EXPECT_EQ(entries.find(3), nullptr);
    EXPECT_EQ(entries.findMade(3), nullptr);
}

} // namespace
