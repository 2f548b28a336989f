/*
 * Tests a table of reference-counted points and the handle class that shares its entries. An
 * allocated index starts with one reference, and when the last is dropped its point reads as NaN
 * and the index can be given out again. The handle test works on the shared instance, so it checks
 * counts only at its own indices.
 */
#include "collision/primitives/moPointRef.h"
#include "collision/primitives/moPointTable.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>

TEST(moPointTable, freedIndicesComeBackLastFreedFirst)
{
    moPointTable table;
    for (int i = 0; i < 6; ++i)
        ASSERT_EQ(table.allocate({static_cast<double>(i), 0, 0}), i);
    table.dropReference(3);
    // Index 5 is freed after 3, so it comes back first, then 3; with both used up the next index
    // is a new one, 6.
    table.dropReference(5);

    EXPECT_EQ(table.allocate({50, 0, 0}), 5);
    EXPECT_EQ(table.allocate({30, 0, 0}), 3);
    EXPECT_EQ(table.allocate({60, 0, 0}), 6);
    EXPECT_EQ(table.point(5).x, 50.0);
    EXPECT_EQ(table.referenceCount(3), 1);
}

TEST(moPointTable, releasedPointReadsQuietNanOnEveryAxis)
{
    moPointTable table;
    const int32_t index = table.allocate({1, 2, 3});
    table.addReference(index);
    table.dropReference(index);
    EXPECT_EQ(table.point(index).y, 2.0);
    table.dropReference(index);
    const moPointD& p = table.point(index);
    // NaN compares unequal even to itself, so the bit patterns are compared.
    for (double v : {p.x, p.y, p.z})
        EXPECT_EQ(std::bit_cast<uint64_t>(v), 0xFFF8000000000000ull);
}

TEST(moPointRef, copiesShareAndDefaultHoldsNans)
{
    moPointTable& table = moPointTable::instance();
    moPointRef fresh;
    EXPECT_TRUE(std::isnan(fresh.point().x));
    moPointRef a(moPointD{1, 2, 3});
    {
        moPointRef b(a);
        EXPECT_EQ(table.referenceCount(a.index()), 2);
        b = fresh;
        EXPECT_EQ(table.referenceCount(a.index()), 1);
        EXPECT_EQ(table.referenceCount(fresh.index()), 2);
    }
    EXPECT_EQ(table.referenceCount(fresh.index()), 1);
    const int32_t index = a.index();
    a.release();
    EXPECT_EQ(table.referenceCount(index), 0);
    EXPECT_TRUE(std::isnan(table.point(index).z));
}
