// The dense matrix: shape operations, the product, and elimination with its
// pivoting rules.

#include "physics/contacts/gaDenseMatrix.h"

#include "physics/contacts/tests/gaDenseMatrixOf.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>

#include <vector>

namespace
{

TEST(gaDenseMatrixTest, ResizeGivesAZeroSquareAndAssignCopiesEveryEntry)
{
    gaDenseMatrix m = denseMatrixOf({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}});
    // Every old entry is non-zero and the size shrinks, so a value left over in the storage would
    // show up as a failure below.
    m.resize(2);
    ASSERT_EQ(m.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i)
        for (std::size_t j = 0; j < 2; ++j)
            EXPECT_EQ(m.at(i, j), 0.0f) << i << "," << j << ": old values do not survive a resize";

    const gaDenseMatrix source = denseMatrixOf({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}});
    // m has size 2 here, so the assignment has to take the size from the source as well as the
    // nine entries.
    m.assign(source);
    ASSERT_EQ(m.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i)
        for (std::size_t j = 0; j < 3; ++j)
            EXPECT_EQ(m.at(i, j), source.at(i, j));

    m.clearRows();
    EXPECT_EQ(m.size(), 0u);
}

TEST(gaDenseMatrixTest, MultiplyAndAddScaledWorkOverTheOutputsLength)
{
    const gaDenseMatrix m = denseMatrixOf({{1, 2}, {3, 4}});
    std::vector<float> y(2, 99.0f);
    // The 99s show that the product overwrites its output: 1·5 + 2·6 = 17, where adding onto the
    // old value would give 116.
    gaDenseMatrix::multiply(m, {5.0f, 6.0f}, y);
    EXPECT_EQ(y, (std::vector<float>{17.0f, 39.0f}));

    // Each entry gains half of its partner: 17 + 0.5·1 = 17.5 and 39 + 0.5·(−2) = 38.
    addScaled(y, {1.0f, -2.0f}, 0.5f);
    EXPECT_EQ(y, (std::vector<float>{17.5f, 38.0f}));
}

TEST(gaDenseMatrixTest, TheProductOverTheNonZeroColumnsIsTheWholeProductBitForBit)
{
    struct Case
    {
        const char* name;
        std::vector<std::vector<float>> a;
        std::vector<float> x;
    };
    // Leaving out zero columns can only go wrong in the sign of a zero or in a sum with no terms.
    // −0 + −0 stays −0 while 0 + −0 is +0, so the start value of the sum matters. In the last case
    // no column is listed, and the output must still change from 99 to the +0 that 1·0 + 2·(−0)
    // gives.
    const Case cases[] = {
        {"zero entries of x beside large couplings", {{1e30f, 2, 3e-30f}, {4, -1e30f, 6}, {7, 8, 9}}, {0, 0.5f, 0}},
        {"terms that cancel to zero", {{3, 5, 3}, {1, 2, 1}, {2, 2, 2}}, {1, 0, -1}},
        {"negative zeros in the matrix and in x", {{-0.0f, 7, -0.0f}, {-0.0f, -0.0f, 1}, {2, -3, -0.0f}}, {1, -0.0f, 0}},
        {"only negative zero products", {{-0.0f, 5}, {-0.0f, -0.0f}}, {1, 0}},
        {"nothing moves", {{1, 2}, {3, 4}}, {0, -0.0f}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const gaDenseMatrix a = denseMatrixOf(c.a);
        // The two products agree only for finite entries: ∞·0 is NaN in the whole product, but a
        // skipped column would never produce it.
        ASSERT_TRUE(a.allFinite());
        std::vector<std::size_t> columns;
        // Negative zero compares equal to zero, so its column is left out too.
        for (std::size_t j = 0; j < c.x.size(); ++j)
            if (c.x[j] != 0.0f)
                columns.push_back(j);
        std::vector<float> whole(c.x.size(), 99.0f);
        std::vector<float> part(c.x.size(), 99.0f);
        gaDenseMatrix::multiply(a, c.x, whole);
        gaDenseMatrix::multiplyColumns(a, c.x, columns, part);
        // Comparing the bits tells −0 from +0, which a float comparison treats as equal.
        for (std::size_t i = 0; i < whole.size(); ++i)
            EXPECT_EQ(std::bit_cast<std::uint32_t>(part[i]), std::bit_cast<std::uint32_t>(whole[i])) << i;
    }
}

TEST(gaDenseMatrixTest, AnInfinityOrANanIsNotFinite)
{
    // 3e38 is just under the largest float, about 3.4e38, so size alone must not count as
    // infinite.
    EXPECT_TRUE(denseMatrixOf({{1, -0.0f}, {3e38f, -3e38f}}).allFinite());
    EXPECT_FALSE(denseMatrixOf({{1, 2}, {3, INFINITY}}).allFinite());
    EXPECT_FALSE(denseMatrixOf({{1, 2}, {-INFINITY, 4}}).allFinite());
    EXPECT_FALSE(denseMatrixOf({{NAN, 2}, {3, 4}}).allFinite());
}

TEST(gaDenseMatrixTest, ReshapeGivesTheSizeForEveryEntryToBeWritten)
{
    gaDenseMatrix m = denseMatrixOf({{1, 2}, {3, 4}});
    m.reshape(3);
    ASSERT_EQ(m.size(), 3u);
    // Nothing is read before this loop has written it, because the test expects no particular
    // contents after a reshape.
    for (std::size_t i = 0; i < 3; ++i)
        for (std::size_t j = 0; j < 3; ++j)
            m.at(i, j) = static_cast<float>(i * 3 + j);
    EXPECT_EQ(m.at(2, 2), 8.0f);
    m.reshape(1);
    EXPECT_EQ(m.size(), 1u);
}

TEST(gaDenseMatrixTest, SolvesTheCasesThatPivotingDecides)
{
    struct Case
    {
        const char* name;
        std::vector<std::vector<float>> a;
        std::vector<float> b;
        std::vector<float> x;
        // The rows and right-hand side left behind, which show the pivots.
        std::vector<std::vector<float>> aAfter;
        std::vector<float> bAfter;
    };
    // In the third case |1| and |−1| tie, so the upper row stays; adding it to the lower gives {0,
    // 2} and 1 + 3 = 4, hence x = (3 − 2, 2). In the last, 4 moves to the top, and a quarter of
    // that row taken from {1, 0, 0} leaves −0.25 with 1 − 7/4 = −0.75, so the last unknown is 3.
    const Case cases[] = {
        {"one by one", {{2}}, {4}, {2}, {{2}}, {4}},
        {"zero on the diagonal swaps in the lower row",
            {{0, 1}, {2, 3}}, {1, 8}, {2.5f, 1.0f}, {{2, 3}, {0, 1}}, {8, 1}},
        {"equal candidates keep the upper row",
            {{1, 1}, {-1, 1}}, {3, 1}, {1.0f, 2.0f}, {{1, 1}, {0, 2}}, {3, 4}},
        {"largest of three below is taken",
            {{1, 0, 0}, {0, 1, 0}, {4, 0, 1}}, {1, 2, 7}, {1.0f, 2.0f, 3.0f},
            {{4, 0, 1}, {0, 1, 0}, {0, 0, -0.25f}}, {7, 2, -0.75f}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The elimination works in place on both the matrix and the right-hand side, so each case
        // hands over copies.
        gaDenseMatrix a = denseMatrixOf(c.a);
        std::vector<float> b = c.b;
        std::vector<float> x;
        gaDenseMatrix::solve(a, b, x);
        // Exact comparison holds because all values and multipliers here are exact binary
        // fractions.
        EXPECT_EQ(x, c.x);
        EXPECT_EQ(b, c.bAfter);
        for (std::size_t i = 0; i < c.a.size(); ++i)
            for (std::size_t j = 0; j < c.a.size(); ++j)
                EXPECT_EQ(a.at(i, j), c.aAfter[i][j]) << i << "," << j;
    }
}

TEST(gaDenseMatrixTest, ASingularSystemGivesNonFiniteValuesInsteadOfFailing)
{
    gaDenseMatrix a = denseMatrixOf({{1, 1}, {1, 1}});
    std::vector<float> b{1, 2};
    std::vector<float> x;
    // Taking the first row from the second leaves {0, 0} with 2 − 1 = 1, so the last unknown is
    // 1/0, which is infinite.
    gaDenseMatrix::solve(a, b, x);
    ASSERT_EQ(x.size(), 2u);
    EXPECT_FALSE(std::isfinite(x[1]));
}

} // namespace
