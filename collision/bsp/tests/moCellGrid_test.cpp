// The cell grid: cells per axis from bounds and size, clamped cell
// coordinates, the cells an item lands in, and bad sizes.

#include "collision/bsp/moCellGrid.h"

#include "core/tests/enLogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>
#include <string>

namespace
{
// The expected rows follow one rule per axis: extent / size, truncated, plus one cell, with the
// cells centred on the bounds. For -3 to 3.5 and size 2 that is 6.5 / 2 = 3.25, so 3 + 1 = 4
// cells, and the origin is 0.25 - 4 = -3.75.
TEST(moCellGridTest, BoundsAndSizeGiveTheCells)
{
    struct Case
    {
        const char* what;
        geF3v minimum, maximum;
        float size;
        geI3v counts;
        geF3v origin;
    } cases[] = {
        {"zero extent on every axis", {1, 2, 3}, {1, 2, 3}, 1.0f, {1, 1, 1}, {0.5f, 1.5f, 2.5f}},
        {"zero extent on one axis", {0, 0, 0}, {4, 0, 2}, 1.0f, {5, 1, 3}, {-0.5f, -0.5f, -0.5f}},
        {"an extent that is a whole number of cells gets one more", {0, 0, 0}, {2, 2, 2}, 2.0f, {2, 2, 2}, {-1, -1, -1}},
        {"a part cell is truncated", {-3, 0, 0}, {3.5f, 1, 1}, 2.0f, {4, 1, 1}, {-3.75f, -0.5f, -0.5f}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        moCellGrid grid;
        grid.build(c.minimum, c.maximum, c.size);
        EXPECT_EQ(grid.counts(), c.counts);
        EXPECT_EQ(grid.origin(), c.origin);
        EXPECT_EQ(grid.cellCount(), c.counts.i * c.counts.j * c.counts.k);
        EXPECT_EQ(grid.extent(), (geF3v(c.counts.i * c.size, c.counts.j * c.size, c.counts.k * c.size)));
        // The maximum stays the bound passed in, not the far edge of the cells: in the last row x
        // gives 3.5, while the cells reach -3.75 + 8 = 4.25.
        EXPECT_EQ(grid.maximum(), c.maximum);
    }
}

// The bounds lie half a cell inside, which puts the origin at zero, so a cell number is the whole
// part of a coordinate. On x the extent is 3, giving 4 cells around the centre 2, and 2 - 2 = 0.
class moCellGridFixture : public testing::Test
{
protected:
    // 4 x 3 x 2 cells of size 1 from the origin.
    void SetUp() override { grid.build({0.5f, 0.5f, 0.5f}, {3.5f, 2.5f, 1.5f}, 1.0f); }
    moCellGrid grid;
};

TEST_F(moCellGridFixture, PointsMapToCellsClampedToTheBorder)
{
    ASSERT_EQ(grid.counts(), (geI3v{4, 3, 2}));
    ASSERT_EQ(grid.origin(), (geF3v{0, 0, 0}));
    // A point on the far edge belongs to the last cell: x = 4 would be cell 4 and is clamped to 3.
    // A NaN gives 0 on its own axis and leaves the other axes alone.
    struct Case
    {
        geF3v point;
        geI3v cell;
    } cases[] = {
        {{0.5f, 0.5f, 0.5f}, {0, 0, 0}},   {{3.99f, 2.99f, 1.99f}, {3, 2, 1}}, {{1.0f, 2.0f, 1.0f}, {1, 2, 1}},
        {{-5.0f, 1.5f, 0.5f}, {0, 1, 0}},  {{9.0f, 9.0f, 9.0f}, {3, 2, 1}},    {{4.0f, 3.0f, 2.0f}, {3, 2, 1}},
        {{-0.1f, -0.1f, -0.1f}, {0, 0, 0}}, {{NAN, 1.5f, 0.5f}, {0, 1, 0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.point.x << " " << c.point.y << " " << c.point.z);
        EXPECT_EQ(grid.cellOf(c.point), c.cell);
    }
    geI3v low, high;
    // The two corners are mixed on purpose: x and z run from high to low, y from low to high. The
    // range is sorted per axis, and y = -1 is clamped to 0.
    grid.cellRange({3.5f, -1, 1.5f}, {0.5f, 2.5f, 0.2f}, low, high);
    EXPECT_EQ(low, (geI3v{0, 0, 0}));
    EXPECT_EQ(high, (geI3v{3, 2, 1}));
}

TEST_F(moCellGridFixture, CellsAreFoundByTheirStorageIndex)
{
    // Storage runs along x first, then y, then z, so here the index is 1 + 8 + 12 = 21. The last
    // of the 24 cells is 23, and (0, 0, 2) would be 24, one past the end.
    EXPECT_EQ(grid.cell(1, 2, 1), grid.cellAt(1 + 2 * 4 + 1 * 12));
    EXPECT_EQ(grid.cell(3, 2, 1), grid.cellAt(23));
    EXPECT_EQ(grid.cell(0, 0, 2), nullptr);
    EXPECT_EQ(grid.cell(-1, 0, 0), nullptr);
    // Single coordinates are not checked: (4, 0, 0) is cell (0, 1, 0).
    EXPECT_EQ(grid.cell(4, 0, 0), grid.cell(0, 1, 0));
    EXPECT_EQ(grid.cellAt(24), nullptr);
}

TEST_F(moCellGridFixture, AnItemLandsInEveryCellUnderItsBox)
{
    const moCellGrid::Item item{7, 8, 9};
    // The box of the three points runs from 0.5 to 1.5 on each axis and so covers 2 x 2 x 2 = 8
    // cells. Cell (0, 0, 1) gets the item although the triangle between the points does not reach
    // it.
    grid.insert(item, {0.5f, 1.5f, 0.5f}, {1.5f, 0.5f, 0.5f}, {1.2f, 1.2f, 1.5f});
    int holding = 0;
    for (int z = 0; z < 2; ++z)
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 4; ++x)
            {
                const moCellGrid::Cell& cell = *grid.cell(x, y, z);
                const bool under = x <= 1 && y <= 1;
                SCOPED_TRACE(testing::Message() << x << " " << y << " " << z);
                // Has to stop the test on a wrong size, as front() below needs a cell that holds
                // something.
                ASSERT_EQ(cell.size(), under ? 1u : 0u);
                if (under)
                {
                    EXPECT_EQ(cell.front(), item);
                }
                holding += under;
            }
    EXPECT_EQ(holding, 8);
    // An item wholly outside is not dropped: its box is clamped into the border cell (3, 2, 1).
    grid.insert({1, 2, 3}, {9, 9, 9}, {8, 9, 9}, {9, 8, 9});
    EXPECT_EQ(grid.cell(3, 2, 1)->size(), 1u);
    EXPECT_EQ(grid.cell(1, 1, 1)->size(), 1u);
}

TEST(moCellGridTest, BadSizesAndHugeBoundsLeaveTheGridEmpty)
{
    // In the last row each axis alone still fits an int, at about 2e9 cells, but their product
    // does not.
    struct Case
    {
        const char* what;
        geF3v maximum;
        float size;
        const char* log;
    } cases[] = {
        {"zero size", {1, 1, 1}, 0.0f, "moCellGrid: cell size 0 leaves the grid empty\n"},
        {"negative size", {1, 1, 1}, -1.0f, "moCellGrid: cell size -1 leaves the grid empty\n"},
        {"no number", {1, 1, 1}, NAN, "moCellGrid: cell size nan leaves the grid empty\n"},
        {"too many cells", {1e9f, 1e9f, 1e9f}, 0.5f, "moCellGrid: bounds too large for cells of 0.5, the grid stays empty\n"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        moCellGrid grid;
        // A good build comes first, so the bad one has to empty a filled grid and not just leave a
        // new one alone. The log capture starts after it and sees only the second build.
        grid.build({0, 0, 0}, {1, 1, 1}, 1.0f);
        enLogCapture log;
        grid.build({0, 0, 0}, c.maximum, c.size);
        EXPECT_EQ(log.text(), c.log);
        EXPECT_EQ(grid.cellCount(), 0);
        EXPECT_EQ(grid.cell(0, 0, 0), nullptr);
        grid.insert({1, 2, 3}, {0, 0, 0}, {1, 1, 1}, {0, 1, 0}); // nowhere to go, no harm
        // An empty grid still answers cell (0, 0, 0), for which cell() gives null, so callers have
        // to check the pointer.
        EXPECT_EQ(grid.cellOf({0.5f, 0.5f, 0.5f}), (geI3v{0, 0, 0}));
    }
}
TEST(moCellGridTest, RestoreRefusesCountsWhoseProductsPassTheIntegers)
{
    // Several rows would slip past a plain comparison of product and cell count. 65536 x 65536 x 0
    // is 0, like its cells, but the layer stride of 2^32 does not fit an int. -1 x -1 x 1 is 1 and
    // matches its single cell.
    constexpr std::int32_t kMost = std::numeric_limits<std::int32_t>::max();
    struct Case
    {
        const char* what;
        geI3v counts;
        std::size_t cells;
        bool taken;
    } cases[] = {
        {"counts and cells agree", {2, 3, 4}, 24, true},
        {"no layers", {5, 7, 0}, 0, true},
        {"a layer stride beyond an int, no layers", {65536, 65536, 0}, 0, false},
        {"all three at the int limit", {kMost, kMost, kMost}, 1, false},
        {"a negative count", {-1, -1, 1}, 1, false},
        {"cells unlike the counts", {2, 3, 4}, 23, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        moCellGrid grid;
        grid.build({0, 0, 0}, {1, 1, 1}, 1.0f);
        EXPECT_EQ(grid.restore(1.0f, {}, {}, {}, c.counts, std::vector<moCellGrid::Cell>(c.cells)), c.taken);
        EXPECT_EQ(grid.counts(), c.taken ? c.counts : geI3v(2, 2, 2)); // a refusal leaves the grid as it was
        // With no layers there is no last cell to compare. For {2, 3, 4} the last one is 1 + 2 * 2
        // + 3 * 6 = 23, the cell count less one.
        if (c.taken && c.cells > 0)
        {
            EXPECT_EQ(grid.cell(c.counts.i - 1, c.counts.j - 1, c.counts.k - 1),
                      grid.cellAt(static_cast<int>(c.cells) - 1));
        }
    }
}
} // namespace
