// The per-entity table: every entity added is found with its own value
// through growth and crowded slots, the first value stays, and clearing
// forgets all.

#include "collision/world/enEntityTable.h"

#include <gtest/gtest.h>

#include <array>

namespace
{
// Addresses only: the table never looks inside an entity. Neighbouring
// addresses share their low bits, as heap entities do.
const enEntity* at(std::array<std::uint64_t, 4096>& room, std::size_t i)
{
    return reinterpret_cast<const enEntity*>(&room[i]);
}

TEST(enEntityTableTest, EveryEntityFindsItsOwnValueThroughGrowthAndOnlyTheFirstStays)
{
    static std::array<std::uint64_t, 4096> room{};
    enEntityTable<int> table;
    EXPECT_EQ(table.find(at(room, 0)), nullptr) << "empty";
    EXPECT_EQ(table.find(nullptr), nullptr);

    // Every other address: the ones between are never added.
    constexpr std::size_t kAdded = 2000;
    for (std::size_t i = 0; i < kAdded; ++i)
    {
        table.emplace(at(room, 2 * i), static_cast<int>(i));
        table.emplace(at(room, 2 * i), -1); // a second value is not taken
    }
    EXPECT_EQ(table.size(), kAdded);
    for (std::size_t i = 0; i < kAdded; ++i)
    {
        const int* found = table.find(at(room, 2 * i));
        ASSERT_NE(found, nullptr) << i;
        EXPECT_EQ(*found, static_cast<int>(i));
        EXPECT_EQ(table.find(at(room, 2 * i + 1)), nullptr) << i;
    }

    // get adds a default value once, then gives the same one back.
    int& fresh = table.get(at(room, 1));
    EXPECT_EQ(fresh, 0);
    fresh = 7;
    EXPECT_EQ(table.get(at(room, 1)), 7);
    EXPECT_EQ(table.get(at(room, 2)), 1) << "an entry that was there";
    EXPECT_EQ(table.size(), kAdded + 1);

    table.clear();
    EXPECT_EQ(table.size(), 0u);
    EXPECT_EQ(table.find(at(room, 0)), nullptr);
    EXPECT_EQ(table.find(at(room, 1)), nullptr);
    table.emplace(at(room, 3), 3);
    ASSERT_NE(table.find(at(room, 3)), nullptr);
    EXPECT_EQ(*table.find(at(room, 3)), 3);
}
} // namespace
