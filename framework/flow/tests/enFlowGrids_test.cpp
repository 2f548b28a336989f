/*
 * Checks the flow grids against hand-worked values: headings packed into bytes, speeds, and
 * arrival times whose descent gives a direction. Many tests walk a table of named cases, and
 * SCOPED_TRACE puts the name of the failing row in the message. To learn which cell a look-up
 * read, tests give the cells differing values or mark a single cell, then compare the direction
 * that comes back. Calls that handle two points or four coordinates together are held to the plain
 * single look-ups without tolerance. Each test builds its own grids, so they share no state and
 * can run in any order.
 */
#include "framework/flow/enFlowCellIndex.h"
#include "framework/flow/enFlowDirMap.h"
#include "framework/flow/enFlowGrid.h"
#include "framework/flow/enFlowMap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace
{
constexpr float kGridNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInfinity = std::numeric_limits<float>::infinity();

// A point and the cell (i, j) a look-up at it must read.
struct PointCase
{
    const char* name;
    geF3v point;
    int i;
    int j;
};

// Headings lie in the x-z plane, so y gets no tolerance of its own, only the few units in the last
// place that EXPECT_FLOAT_EQ allows. A tolerance of 0 makes x and z exact.
void expectNear(const geF3v& actual, const geF3v& expected, float tolerance = 1e-6f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_FLOAT_EQ(actual.y, expected.y);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// ---- Headings ------------------------------------------------------------

TEST(enFlowDirMap, DecodesBytesThroughTheTable)
{
    // Decoding scales a byte by 360 / 255 and rounds to a whole degree: 64 gives 90.35 and so
    // entry 90, 128 gives 180.7 and so 181. Byte 255 gives 360, which must wrap to entry 0.
    const enFlowDirMap map;
    struct Case
    {
        const char* name;
        std::uint8_t byte;
        geF3v heading;
        float tolerance;
    };
    const Case cases[] = {
        {"0 is +z", 0, {0.0f, 0.0f, 1.0f}, 0.0f},
        {"255 wraps to +z", 255, {0.0f, 0.0f, 1.0f}, 0.0f},
        {"64 is entry 90, -x", 64, {-1.0f, 0.0f, 0.0f}, 1e-6f},
        {"128 is entry 181, about -z", 128, {0.0174524f, 0.0f, -0.9998477f}, 1e-6f},
        {"191 is entry 270, +x", 191, {1.0f, 0.0f, 0.0f}, 1e-6f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        expectNear(map.decode(c.byte), c.heading, c.tolerance);
    }
    // The table itself: entry k is (-sin k, cos k), a unit vector.
    expectNear({map.headings()[90].x, 0.0f, map.headings()[90].z}, {-1.0f, 0.0f, 0.0f});
    for (const enFlowDirMap::Heading& heading : map.headings())
        EXPECT_NEAR(heading.x * heading.x + heading.z * heading.z, 1.0f, 1e-6f);
}

// Encoding truncates where decoding rounds. The heading -x stands at 90 degrees, and 90 * 255 /
// 360 = 63.75 becomes 63; -z at 180 degrees gives 127.5 and becomes 127. Byte 63 then decodes to
// entry 89, so a round trip may shift a heading slightly. Input with NaN or infinite parts must
// still give a fixed byte, here 63.
TEST(enFlowDirMap, EncodesEachQuadrantAndTheZeroVector)
{
    struct Case
    {
        const char* name;
        geF3v v;
        std::uint8_t byte;
    };
    // Each component of a unit vector on a diagonal, which puts these headings at 45, 135, 225 and
    // 315 degrees.
    const float r = std::sqrt(0.5f);
    const Case cases[] = {
        {"+z", {0.0f, 0.0f, 1.0f}, 0},
        {"-x", {-1.0f, 0.0f, 0.0f}, 63},
        {"-z", {0.0f, 0.0f, -1.0f}, 127},
        {"+x", {1.0f, 0.0f, 0.0f}, 191},
        {"-x +z", {-r, 0.0f, r}, 31},
        {"+x +z", {r, 0.0f, r}, 223},
        {"-x -z", {-r, 0.0f, -r}, 95},
        {"+x -z", {r, 0.0f, -r}, 159},
        {"zero", {0.0f, 0.0f, 0.0f}, enFlowDirMap::kZeroHeading},
        {"y is ignored", {0.0f, 5.0f, 1.0f}, 0},
        {"no number", {kGridNaN, 0.0f, 1.0f}, 63},
        {"infinite", {kInfinity, 0.0f, -kInfinity}, 63},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(enFlowDirMap::encode(c.v), c.byte);
    }
}

TEST(enFlowDirMap, EveryHeadingSurvivesEncodingWithinAByteStep)
{
    const enFlowDirMap map;
    // One byte is 360 / 255 degrees; truncation and rounding to whole
    // degrees together stay within that and a half degree.
    const float tolerance = std::sin((360.0f / 255.0f + 0.5f) * 0.0174533f);
    // Steps of a tenth of a degree are finer than one byte, so headings just before and just after
    // each byte boundary are tried.
    for (int degree = 0; degree < 3600; ++degree)
    {
        const float t = static_cast<float>(degree) * 0.1f * 0.0174533f;
        const geF3v heading(-std::sin(t), 0.0f, std::cos(t));
        const geF3v back = map.decode(enFlowDirMap::encode(heading));
        // For two unit vectors this cross product is the sine of the angle between them, so it
        // compares directly with the tolerance, the sine of about 1.91 degrees.
        const float turn = std::fabs(heading.x * back.z - heading.z * back.x);
        EXPECT_LE(turn, tolerance) << "tenth degree " << degree;
        // The sine is also near zero for opposite headings; a positive dot product rules out a
        // result that is half a turn off.
        EXPECT_GT(heading.x * back.x + heading.z * back.z, 0.0f) << "tenth degree " << degree;
    }
}

TEST(enFlowDirMap, DirectionAtClampsToColumnsAndRowsOneToTheLast)
{
    // Each cell holds a byte of its own, so the heading read names the cell.
    enFlowDirMap map;
    constexpr int kNx = 5;
    constexpr int kNz = 4;
    // Cell size 2 and origin (10, 20): the point (14, 24) is (14 - 10) / 2 = 2 columns and (24 -
    // 20) / 2 = 2 rows in. The bytes run from 0 to 184 in steps of 8, about 11 degrees each, so no
    // two cells share a heading.
    map.allocate(2.0f, kNx, kNz, 10.0f, 20.0f);
    for (int i = 0; i < kNx; ++i)
        for (int j = 0; j < kNz; ++j)
            map.store()->at(i, j) = static_cast<std::uint8_t>(i * 40 + j * 8);
    const PointCase cases[] = {
        {"inside", {14.0f, 0.0f, 24.0f}, 2, 2},
        {"left of the grid", {-100.0f, 0.0f, 24.0f}, 1, 2},
        {"on column 0", {10.0f, 0.0f, 24.0f}, 1, 2},
        {"below the grid", {14.0f, 0.0f, -100.0f}, 2, 1},
        {"beyond x", {100.0f, 0.0f, 24.0f}, kNx - 1, 2},
        {"beyond z", {14.0f, 0.0f, 100.0f}, 2, kNz - 1},
        {"far corner", {1e30f, 0.0f, 1e30f}, kNx - 1, kNz - 1},
        {"no number", {kGridNaN, 0.0f, kGridNaN}, 1, 1},
    };
    for (const PointCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The expected value goes through the same table as the look-up, so exact equality holds
        // if the right cell was read. Column 0 and row 0 are never expected, even for a point
        // lying on them.
        const geF3v expected = map.decode(map.store()->at(c.i, c.j));
        EXPECT_EQ(map.directionAt(c.point), expected);
    }
}

TEST(enFlowDirMap, DirectionAtOnAGridTooSmallToClampIsPlusZ)
{
    struct Case
    {
        const char* name;
        int nx;
        int nz;
    };
    // A size of -1 marks the case where allocate() is not called at all. With fewer than two
    // columns or rows there is no index 1 to clamp to.
    const Case cases[] = {{"no store", -1, -1}, {"0 x 0", 0, 0}, {"1 x 5", 1, 5}, {"5 x 1", 5, 1}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        enFlowDirMap map;
        if (c.nx >= 0)
        {
            map.allocate(1.0f, c.nx, c.nz, 0.0f, 0.0f);
            // Byte 64 decodes to -x, so a look-up that did read one of these cells could not pass
            // for the +z default.
            for (std::uint8_t& cell : map.store()->cells())
                cell = 64;
        }
        EXPECT_EQ(map.directionAt({0.0f, 0.0f, 0.0f}), geF3v::unitZ);
        EXPECT_EQ(map.directionAt({3.0f, 0.0f, 3.0f}), geF3v::unitZ);
    }
    // The smallest grid that is read: both indices clamp to 1, so the point at the origin gets the
    // heading of cell (1, 1).
    enFlowDirMap two;
    two.allocate(1.0f, 2, 2, 0.0f, 0.0f);
    two.setDirection(1, 1, {1.0f, 0.0f, 0.0f});
    expectNear(two.directionAt({0.0f, 0.0f, 0.0f}), {1.0f, 0.0f, 0.0f}, 1e-6f);
}

TEST(enFlowDirMap, DirectionAcrossIsTheNormalisedSumOfTwoLookUpsToTheBit)
{
    // Two cells, every pair of bytes: a shared byte is read from the table
    // of doubled headings, two different ones are summed; both must be what
    // normalising the two look-ups' sum gives.
    enFlowDirMap map;
    map.allocate(1.0f, 3, 3, 0.0f, 0.0f);
    // With cell size 1 and origin 0 these points fall exactly on cells (1, 1) and (2, 2), so the
    // look-ups involve no rounding or clamping.
    const geF3v first{1.0f, 0.0f, 1.0f};
    const geF3v second{2.0f, 0.0f, 2.0f};
    for (int a = 0; a < 256; ++a)
        for (int b = 0; b < 256; ++b)
        {
            map.store()->at(1, 1) = static_cast<std::uint8_t>(a);
            map.store()->at(2, 2) = static_cast<std::uint8_t>(b);
            const geF3v expected = normalised(map.directionAt(first) + map.directionAt(second));
            // ASSERT rather than EXPECT stops at the first wrong pair; the loops make 65536 of
            // them.
            ASSERT_EQ(map.directionAcross(first, second), expected) << a << " " << b;
            // Both points in one cell.
            const geF3v same = normalised(map.directionAt(second) + map.directionAt(second));
            // (2.2, 1.9) rounds to cell (2, 2) as well, so two different points share one cell,
            // and the result depends on b alone.
            ASSERT_EQ(map.directionAcross(second, {2.2f, 0.0f, 1.9f}), same) << b;
        }
    // A grid too small to read sums +z twice.
    const enFlowDirMap none;
    EXPECT_EQ(none.directionAcross(first, second), geF3v::unitZ);
}

TEST(enFlowDirMap, SetDirectionOutsideTheGridChangesNothing)
{
    // The heading +x encodes to 191, while new cells hold 0, so a write that landed in the wrong
    // cell would show. Column 3 and row 3 are the first indices past the end.
    enFlowDirMap map;
    map.setDirection(0, 0, {1.0f, 0.0f, 0.0f}); // no store
    map.allocate(1.0f, 3, 3, 0.0f, 0.0f);
    for (const enFlowCell cell : {enFlowCell{-1, 0}, enFlowCell{3, 0}, enFlowCell{0, -1}, enFlowCell{0, 3}})
        map.setDirection(cell.i, cell.j, {1.0f, 0.0f, 0.0f});
    for (std::uint8_t byte : map.store()->cells())
        EXPECT_EQ(byte, 0);
}

TEST(enFlowDirMap, TheSmallHelpers)
{
    // headingForAngle() takes radians and looks up the nearest whole degree: 1.5707964 is entry
    // 90, and 6.28 is about 359.8 degrees, which rounds to 360. Angles without an entry, negative
    // ones and NaN included, must yield +z and not read past the table.
    const enFlowDirMap map;
    expectNear(map.headingForAngle(1.5707964f), {-1.0f, 0.0f, 0.0f});
    EXPECT_EQ(map.headingForAngle(-0.1f), geF3v::unitZ);
    EXPECT_EQ(map.headingForAngle(6.28f), geF3v::unitZ) << "entry 360 is past the table";
    EXPECT_EQ(map.headingForAngle(kGridNaN), geF3v::unitZ);

    // A quarter turn raises +z (byte 0) to -x (byte 63).
    expectNear(enFlowDirMap::turned({0.0f, 0.0f, 2.0f}, 1.5707964f), {-1.0f, 0.0f, 0.0f});
    EXPECT_EQ(enFlowDirMap::encode(enFlowDirMap::turned({0.0f, 0.0f, 1.0f}, 1.5707964f)), 63);

    // Legs of 4 and 3 give 4 * 3 / 2 = 6; three points on one line enclose nothing.
    EXPECT_FLOAT_EQ(enFlowDirMap::triangleArea({0, 0, 0}, {4, 0, 0}, {0, 0, 3}), 6.0f);
    EXPECT_FLOAT_EQ(enFlowDirMap::triangleArea({1, 1, 1}, {2, 2, 2}, {3, 3, 3}), 0.0f);
}

// ---- Cells of a point ----------------------------------------------------

TEST(enFlowGrids, CellOfTruncatesOrRoundsAsEachGridDoes)
{
    // Cell size 2 at origin (10, -4).
    enFlowMap speeds;
    // Both grids get the same geometry, by different routes: the speed grid's origin is set
    // separately, the direction grid takes it in allocate().
    speeds.allocate(2.0f, 8, 8);
    speeds.setOrigin(10.0f, -4.0f);
    enFlowDirMap directions;
    directions.allocate(2.0f, 8, 8, 10.0f, -4.0f);
    struct Case
    {
        const char* name;
        float offset; // from the origin, in world units
        int speedIndex;
        int directionIndex;
    };
    const Case cases[] = {
        {"on a sample point", 4.0f, 2, 2},
        {"less than half past", 4.9f, 2, 2},
        {"exactly half past 2", 5.0f, 2, 2}, // 2.5 rounds to even 2
        {"exactly half past 3", 7.0f, 3, 4}, // 3.5 rounds to even 4
        {"more than half past", 5.1f, 3, 3},
        {"less than a cell before the origin", -1.0f, 0, 0}, // -0.5 rounds to even 0
        {"three quarters before the origin", -1.5f, 0, -1},
        {"a whole cell before the origin", -2.0f, -1, -1},
        {"far beyond", 1e30f, 1 << 30, 1 << 30},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The same offset on both axes gives equal i and j, while the origins differ, so using the
        // x origin for z would be noticed. An offset of 7 is 3.5 cells: the speed grid must answer
        // 3 and the direction grid 4.
        const geF3v point(10.0f + c.offset, 0.0f, -4.0f + c.offset);
        EXPECT_EQ(speeds.cellOf(point), (enFlowCell{c.speedIndex, c.speedIndex}));
        EXPECT_EQ(directions.cellOf(point), (enFlowCell{c.directionIndex, c.directionIndex}));
    }
    // x is 5.9 / 2 = 2.95 cells in and drops to 2; z is -1.5 / 2 = -0.75 and truncates toward
    // zero, so it lands in row 0, not in row -1.
    EXPECT_EQ(speeds.truncatedCellOf({10.0f + 5.9f, 0.0f, -4.0f - 1.5f}), (enFlowCell{2, 0}));
    // A NaN has no defined conversion to int, so the index must come from an explicit choice: a
    // large negative value that any bounds check rejects.
    EXPECT_EQ(speeds.cellOf({kGridNaN, 0.0f, 0.0f}).i, -(1 << 30)) << "no number lies outside every grid";
}

TEST(enFlowGrids, TheNearestIndexIsNearbyintsToTheBit)
{
    // Ties both ways, both signs, the edges of 2^23 and 2^24, and the far index.
    const float edges[] = {0.0f,        -0.0f,       0.49999997f, 0.5f,       1.5f,        2.5f,        -0.5f,
                           -1.5f,       -2.5f,       3.4999998f,  8388607.5f, -8388607.5f, 8388607.0f,  8388608.0f,
                           -8388608.0f, 8388609.0f,  16777215.0f, 16777216.0f, -16777218.0f, 1073741760.0f,
                           -1073741760.0f};
    // In the default rounding mode nearbyint() sends ties to the even neighbour, so 2.5 gives 2
    // and 3.5 gives 4. All values tried stay within int, which the cast needs.
    const auto expectSame = [](float value) {
        EXPECT_EQ(flowCellIndex::nearestIndex(value), static_cast<int>(std::nearbyint(value))) << value;
    };
    for (float value : edges)
        expectSame(value);
    // Every float in steps through the range a grid's quotient takes, and
    // every float around a few ties.
    for (float value = -70000.0f; value < 70000.0f; value += 0.37f)
        expectSame(value);
    for (float tie : {0.5f, 7.5f, -7.5f, 1000.5f, 4194303.5f})
    {
        // Starts 64 floats below the tie and moves up through 128 values, so the tie itself is the
        // value at step 64, with close neighbours on both sides.
        float value = tie;
        for (int step = 0; step < 64; ++step)
            value = std::nextafter(value, -kInfinity);
        for (int step = 0; step < 128; ++step, value = std::nextafter(value, kInfinity))
            expectSame(value);
    }
}

TEST(enFlowGrids, FourIndicesAtOnceAreAlongsToTheBitOrLeftToIt)
{
    using flowCellIndex::Rounding;
    // Half-cell ties and their neighbours, sweeps of both signs, and
    // quotients at and past the far index, where the four lanes must give
    // way to along() rather than answer.
    struct Grid
    {
        float cellSize;
        float originX;
        float originZ;
    };
    const Grid grids[] = {{1.0f, 0.0f, 0.0f}, {0.7f, -12.3f, 5.05f}, {2.5f, 1000.25f, -333.3f}, {3.0f, 0.1f, 0.2f}};
    for (const Grid& grid : grids)
    {
        std::vector<float> values;
        for (float value = -500.0f; value < 500.0f; value += 0.37f)
            values.push_back(value);
        for (int k = -40; k < 40; ++k)
        {
            // The coordinate that lies k + 0.5 cells from the x origin. Subtraction and division
            // round too, so the three floats on each side are tried along with it.
            float value = grid.originX + (static_cast<float>(k) + 0.5f) * grid.cellSize;
            for (int step = 0; step < 3; ++step)
                value = std::nextafter(value, -kInfinity);
            for (int step = 0; step < 7; ++step, value = std::nextafter(value, kInfinity))
                values.push_back(value);
        }
        // Multiplying by the cell size undoes the division, which brings the quotient to about the
        // limit. The values at 0.999 of it stay inside the range, the doubled and infinite ones
        // lie outside.
        const float far = flowCellIndex::kFarIndex * grid.cellSize;
        for (float value : {far, -far, far * 2.0f, kInfinity, -kInfinity, kGridNaN, far * 0.999f, -far * 0.999f})
            values.push_back(value);
        // Lanes alternate between x and z origins, the layout of two points stored one after the
        // other.
        const float origins[4] = {grid.originX, grid.originZ, grid.originX, grid.originZ};
        // The window moves by one value at a time, so a value travels from lane 3 down to lane 0.
        // A single out-of-range coordinate is thereby tried in different lanes.
        for (std::size_t first = 0; first + 4 <= values.size(); ++first)
        {
            const float coordinates[4] = {values[first], values[first + 1], values[first + 2], values[first + 3]};
            bool inRange = true;
            for (int lane = 0; lane < 4; ++lane)
            {
                const float quotient = (coordinates[lane] - origins[lane]) / grid.cellSize;
                // Both comparisons are false for NaN, so a coordinate that is no number counts as
                // out of range. The limits themselves are excluded.
                inRange = inRange && quotient > -flowCellIndex::kFarIndex && quotient < flowCellIndex::kFarIndex;
            }
            // The 7s are markers: if the call declines, they must still be there.
            int indices[4] = {7, 7, 7, 7};
            const bool together = flowCellIndex::nearestFour(coordinates, origins, grid.cellSize, indices);
#if defined(__SSE2__)
            // Checked only with SSE2, where declining is allowed just for a quotient out of range.
            // Other builds may decline any four, but whatever they do answer must still match
            // along().
            EXPECT_EQ(together, inRange) << coordinates[0] << " " << coordinates[3];
#endif
            if (!together)
            {
                for (int index : indices)
                    EXPECT_EQ(index, 7) << "nothing written where along() answers";
                continue;
            }
            for (int lane = 0; lane < 4; ++lane)
                EXPECT_EQ(indices[lane], flowCellIndex::along(coordinates[lane], origins[lane], grid.cellSize,
                                                              Rounding::nearestEven))
                    << coordinates[lane] << " lane " << lane;
        }
    }
}

TEST(enFlowDirMap, DirectionAcrossReadsTheCellsDirectionAtReadsEverywhere)
{
    // A byte of its own in each cell, a cell size and origin that make the
    // rounding matter, and points inside, on the clamped edges, far away and
    // no number: the pair's sum is the two look-ups' to the bit.
    enFlowDirMap map;
    // Nine columns by seven rows. The byte for cell (8, 6) is 232 + 24 = 256 and wraps to 0, the
    // same as cell (0, 0); look-ups never read that one, since indices start at 1.
    map.allocate(0.7f, 9, 7, -3.1f, 2.2f);
    for (int i = 0; i < 9; ++i)
        for (int j = 0; j < 7; ++j)
            map.store()->at(i, j) = static_cast<std::uint8_t>(29 * i + 4 * j);
    std::vector<geF3v> points;
    for (float x = -5.0f; x < 5.0f; x += 0.23f)
        for (float z = 0.0f; z < 8.0f; z += 0.41f)
            points.push_back({x, 0.0f, z});
    for (float value : {kGridNaN, kInfinity, -kInfinity, 1.0e12f, -1.0e12f})
    {
        points.push_back({value, 0.0f, 3.0f});
        points.push_back({0.5f, 0.0f, value});
    }
    for (std::size_t k = 0; k < points.size(); ++k)
    {
        const geF3v& a = points[k];
        // Striding through the list by seven gives each point one partner, so ordinary, far and
        // NaN points get mixed without trying every pair.
        const geF3v& b = points[(k * 7 + 3) % points.size()];
        const geF3v expected = normalised(map.directionAt(a) + map.directionAt(b));
        ASSERT_EQ(map.directionAcross(a, b), expected) << a.x << " " << a.z << " / " << b.x << " " << b.z;
    }
}

TEST(enFlowDirMap, BytesAcrossAreTheTwoCellsDirectionAtReads)
{
    // Each point's byte is its nearest cell's, kept within rows and columns
    // 1 .. n - 1: a's in the low byte, b's above it; a grid too small to
    // read gives its own value, whose direction is +z summed twice.
    enFlowDirMap map;
    map.allocate(0.7f, 9, 7, -3.1f, 2.2f);
    for (int i = 0; i < 9; ++i)
        for (int j = 0; j < 7; ++j)
            map.store()->at(i, j) = static_cast<std::uint8_t>(29 * i + 4 * j + 1);
    // Works out the expected byte separately from bytesAcross(): round to the nearest cell, then
    // clamp to 1 .. 8 and 1 .. 6, the last column and row of this 9 x 7 grid.
    const auto byteNear = [&map](const geF3v& point) {
        const enFlowCell cell = map.cellOf(point);
        return map.value(std::clamp(cell.i, 1, 8), std::clamp(cell.j, 1, 6));
    };
    const geF3v points[] = {{-3.1f, 0.0f, 2.2f}, {-2.75f, 0.0f, 2.55f}, {0.4f, 0.0f, 4.0f}, {2.5f, 0.0f, 6.4f},
                            {9.0f, 0.0f, -9.0f}, {kGridNaN, 0.0f, 3.0f}, {0.5f, 0.0f, kInfinity}};
    for (const geF3v& a : points)
        for (const geF3v& b : points)
        {
            // For example, (0.4, 4.0) falls in cell (5, 3) with byte 145 + 12 + 1 = 158, and (9,
            // -9) clamps to cell (8, 1) with byte 232 + 4 + 1 = 237. In that order the pair is 158
            // + 237 * 256 = 60830.
            const std::uint32_t pair = map.bytesAcross(a, b);
            EXPECT_EQ(pair, byteNear(a) | static_cast<std::uint32_t>(byteNear(b)) << 8)
                << a.x << " " << a.z << " / " << b.x << " " << b.z;
            // Splitting the work in two, bytes first and direction later, must give the same
            // result as the two look-ups.
            EXPECT_EQ(map.directionOfPair(pair), normalised(map.directionAt(a) + map.directionAt(b)));
        }
    // The pair from a grid without a store must be accepted by directionOfPair(), so callers can
    // pass it on without testing for it.
    const enFlowDirMap none;
    EXPECT_EQ(none.bytesAcross(points[0], points[1]), enFlowDirMap::kUnreadPair);
    EXPECT_EQ(none.directionOfPair(enFlowDirMap::kUnreadPair), geF3v::unitZ);
}

// ---- The speed grid --------------------------------------------------------

TEST(enFlowMap, FitBoundsTakesTheAbsoluteTruncatedSize)
{
    struct Case
    {
        const char* name;
        float minX, minZ, maxX, maxZ;
        int nx, nz;
    };
    // The size is the span divided by the cell size, truncated, without its sign: 9.9 / 2 = 4.95
    // gives 4, and (-2.9 - 1) / 2 = -1.95 gives 1.
    const Case cases[] = {
        {"whole cells", 0.0f, 0.0f, 8.0f, 4.0f, 4, 2},
        {"parts of a cell are dropped", 0.0f, 0.0f, 9.9f, 5.9f, 4, 2},
        {"reversed bounds count the same", 8.0f, 4.0f, 0.0f, 0.0f, 4, 2},
        {"reversed and fractional", 9.9f, 1.0f, 0.0f, -2.9f, 4, 1},
        {"empty", 3.0f, 3.0f, 3.0f, 3.0f, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        enFlowMap speeds;
        ASSERT_TRUE(speeds.fitBounds(2.0f, c.minX, c.minZ, c.maxX, c.maxZ));
        EXPECT_EQ(speeds.nx(), c.nx);
        EXPECT_EQ(speeds.nz(), c.nz);
        // The origin is the first corner as passed, even with reversed bounds, where it is the
        // larger coordinate.
        EXPECT_EQ(speeds.originX(), c.minX);
        EXPECT_EQ(speeds.originZ(), c.minZ);
        EXPECT_EQ(speeds.cellSize(), 2.0f);
        for (float cell : speeds.store()->cells())
            EXPECT_EQ(cell, enFlowMap::kBlocked);
    }

    // Sizes no grid can have leave it without a store.
    enFlowMap speeds;
    // Gives the grid a store first, so the check after the failed call proves that failure drops
    // the old one.
    speeds.allocate(1.0f, 2, 2);
    EXPECT_FALSE(speeds.fitBounds(0.0f, 0.0f, 0.0f, 1.0f, 1.0f));
    EXPECT_FALSE(speeds.hasStore());
    EXPECT_FALSE(speeds.fitBounds(1.0f, 0.0f, 0.0f, kGridNaN, 1.0f));
    // 1 / 1e-30 is about 1e30 cells, far more than an int can count.
    EXPECT_FALSE(speeds.fitBounds(1e-30f, 0.0f, 0.0f, 1.0f, 1.0f));
    EXPECT_FALSE(speeds.fitBounds(1.0f, 0.0f, 0.0f, 65536.0f, 65536.0f)) << "2^32 cells";
}

TEST(enFlowMap, ValuesOutsideTheStoreReadBlocked)
{
    enFlowMap speeds;
    EXPECT_EQ(speeds.value(0, 0), enFlowMap::kBlocked);
    speeds.setValue(0, 0, 1.0f); // no store: nothing
    EXPECT_FALSE(speeds.hasStore());

    speeds.allocate(1.0f, 3, 2);
    // With the origin at (-1, -1) and cell size 1, the point (0, -1) is cell (1, 0), and (1.4, 0)
    // is 2.4 and 1 cells in, hence cell (2, 1).
    speeds.setOrigin(-1.0f, -1.0f);
    speeds.setValue(2, 1, 0.5f);
    speeds.setValue(3, 0, 0.25f); // outside: nothing
    speeds.setValueAt({0.0f, 0.0f, -1.0f}, 0.75f);
    EXPECT_EQ(speeds.value(2, 1), 0.5f);
    EXPECT_EQ(speeds.store()->cells()[2 * 2 + 1], 0.5f) << "x-major";
    EXPECT_EQ(speeds.value(1, 0), 0.75f);
    EXPECT_EQ(speeds.valueAt({1.4f, 0.0f, 0.0f}), 0.5f);
    EXPECT_EQ(speeds.value(-1, 0), enFlowMap::kBlocked);
    EXPECT_EQ(speeds.value(0, 2), enFlowMap::kBlocked);
    EXPECT_EQ(speeds.valueAt({100.0f, 0.0f, 0.0f}), enFlowMap::kBlocked);
    EXPECT_EQ(speeds.value(0, 0), enFlowMap::kBlocked) << "new cells read blocked";
    // The position is origin plus index times cell size, -1 + 2 = 1 and -1 + 1 = 0, with no half
    // cell added.
    expectNear(speeds.cellCentre(2, 1), {1.0f, 0.0f, 0.0f});
}

// ---- The flow grid -------------------------------------------------------

// A flow grid of n x n zeros but one lower cell just left (-x) of the cell
// (i, j): the only cell whose descent is -x is then (i, j).
enFlowGrid gridMarking(int n, int i, int j)
{
    enFlowGrid grid;
    grid.allocate(1.0f, n, n, 0.0f, 0.0f);
    // Needs i of at least 1, or the lower cell falls outside the grid and nothing is marked.
    grid.setValue(i - 1, j, -1.0f);
    return grid;
}

TEST(enFlowGrid, DescentAtReadsACellThreeOrMoreInside)
{
    constexpr int kN = 10;
    // Indices are rounded, then kept within 3 .. n - 3, here 3 .. 7: x = 9 becomes 7 and z = 1
    // becomes 3. NaN ends at the lower limit of its own axis only.
    const PointCase cases[] = {
        {"inside", {5.0f, 0.0f, 4.0f}, 5, 4},
        {"more than half past", {5.6f, 0.0f, 4.0f}, 6, 4},
        {"origin", {0.0f, 0.0f, 0.0f}, 3, 3},
        {"left and below", {-50.0f, 0.0f, -50.0f}, 3, 3},
        {"beyond", {50.0f, 0.0f, 50.0f}, kN - 3, kN - 3},
        {"last cell", {9.0f, 0.0f, 1.0f}, kN - 3, 3},
        {"no number", {kGridNaN, 0.0f, 5.0f}, 3, 5},
    };
    for (const PointCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        const enFlowGrid grid = gridMarking(kN, c.i, c.j);
        expectNear(grid.descentAt(c.point), {-1.0f, 0.0f, 0.0f});
    }
}

TEST(enFlowGrid, GradientFollowsTheLowerNeighbourAndIsZeroWhereFlat)
{
    enFlowGrid grid;
    grid.allocate(2.0f, 3, 3, 0.0f, 0.0f);
    struct Case
    {
        const char* name;
        float left, right, below, above; // neighbours at i - 1, i + 1, j - 1, j + 1
        geF3v descent;
    };
    const float r = std::sqrt(0.5f);
    // The rows fit one reading: on each axis take the lower neighbour, or the higher index on a
    // tie, and head toward it by the drop. For 4, 4 around 5 that is +x; for 6, 6 the drop is -1,
    // which turns the heading to -x. Drops of 2 on both axes normalise to (-r, r).
    const Case cases[] = {
        {"all equal to the cell", 5.0f, 5.0f, 5.0f, 5.0f, geF3v::zero},
        {"lower left", 3.0f, 7.0f, 5.0f, 5.0f, {-1.0f, 0.0f, 0.0f}},
        {"lower right", 7.0f, 3.0f, 5.0f, 5.0f, {1.0f, 0.0f, 0.0f}},
        {"lower above and left", 3.0f, 5.0f, 5.0f, 3.0f, {-r, 0.0f, r}},
        {"equal lower sides: the higher index", 4.0f, 4.0f, 5.0f, 5.0f, {1.0f, 0.0f, 0.0f}},
        {"a hill: equal higher sides", 6.0f, 6.0f, 5.0f, 5.0f, {-1.0f, 0.0f, 0.0f}},
        {"a lower side of no number", 5.0f, kGridNaN, 5.0f, 5.0f, geF3v::zero},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The grid is reused, so the centre and all four neighbours are set again for each case.
        grid.setValue(1, 1, 5.0f);
        grid.setValue(0, 1, c.left);
        grid.setValue(2, 1, c.right);
        grid.setValue(1, 0, c.below);
        grid.setValue(1, 2, c.above);
        expectNear(grid.gradientAt(1, 1), c.descent);
    }
    // Border cells lack a neighbour.
    EXPECT_EQ(grid.gradientAt(0, 1), geF3v::zero);
    EXPECT_EQ(grid.gradientAt(1, 2), geF3v::zero);
}

TEST(enFlowGrid, DescentOnAGridOfFewerThanSevenCellsIsZero)
{
    // One short side is enough to rule the grid out, whichever axis it is on. The slope makes any
    // cell that was read with both neighbours answer -x, not zero.
    for (const enFlowCell size : {enFlowCell{6, 9}, enFlowCell{9, 6}, enFlowCell{0, 0}})
    {
        enFlowGrid grid;
        grid.allocate(1.0f, size.i, size.j, 0.0f, 0.0f);
        for (int i = 0; i < size.i; ++i)
            for (int j = 0; j < size.j; ++j)
                grid.setValue(i, j, static_cast<float>(i)); // slopes toward -x everywhere
        EXPECT_EQ(grid.descentAt({3.0f, 0.0f, 3.0f}), geF3v::zero) << size.i << " x " << size.j;
    }
    EXPECT_EQ(enFlowGrid().descentAt({0.0f, 0.0f, 0.0f}), geF3v::zero) << "no store";

    // Seven is the smallest size that is read; the far point clamps to cell (3, 3), the marked
    // one.
    const enFlowGrid seven = gridMarking(7, 3, 3);
    expectNear(seven.descentAt({-9.0f, 0.0f, -100.0f}), {-1.0f, 0.0f, 0.0f});
}

TEST(enFlowGrid, AllocateLikeCopiesTheSpeedGridsGeometry)
{
    enFlowMap speeds;
    speeds.allocate(3.0f, 4, 5);
    speeds.setOrigin(-6.0f, 9.0f);
    enFlowGrid grid;
    grid.allocateLike(speeds);
    EXPECT_EQ(grid.nx(), 4);
    EXPECT_EQ(grid.nz(), 5);
    EXPECT_EQ(grid.cellSize(), 3.0f);
    EXPECT_EQ(grid.originX(), -6.0f);
    EXPECT_EQ(grid.originZ(), 9.0f);
    // Cells are stored column by column, so the index is i * nz + j = 2 * 5 + 3 = 13.
    EXPECT_EQ(grid.index(2, 3), 13u);
    for (float cell : grid.store()->cells())
        EXPECT_EQ(cell, 0.0f);

    // The grid still holds 4 x 5 cells here, so this also checks that they are replaced, by an
    // empty store and not by none.
    grid.allocateLike(enFlowMap());
    ASSERT_TRUE(grid.hasStore());
    EXPECT_EQ(grid.store()->size(), 0u) << "a speed grid without cells gives 0 x 0";
}

TEST(enFlowGrid, TheBlendAndTheLowestNeighbour)
{
    // Arrival times falling toward +x: every interior gradient is +x, so any
    // blend of them is +x too.
    enFlowGrid grid;
    grid.allocate(1.0f, 6, 6, 0.0f, 0.0f);
    for (int i = 0; i < 6; ++i)
        for (int j = 0; j < 6; ++j)
            grid.setValue(i, j, static_cast<float>(10 - i));
    expectNear(grid.blendedDescentAt({2.3f, 0.0f, 2.7f}), {1.0f, 0.0f, 0.0f});
    expectNear(grid.blendedDescentAt({-100.0f, 0.0f, 100.0f}), {1.0f, 0.0f, 0.0f});
    EXPECT_EQ(grid.blendedDescentAt({kGridNaN, 0.0f, 1.0f}), geF3v::zero);

    // Cell (2, 2) holds 8 and its neighbour at i = 3 holds 7. A cell with nothing lower beside it
    // gives zero, and a point outside gives zero too, where the blend above clamps instead.
    EXPECT_EQ(grid.lowestNeighbourDirection({2.0f, 0.0f, 2.0f}), geF3v(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(grid.lowestNeighbourDirection({5.0f, 0.0f, 2.0f}), geF3v::zero) << "the lowest column";
    EXPECT_EQ(grid.lowestNeighbourDirection({-3.0f, 0.0f, 2.0f}), geF3v::zero) << "outside";
    // An arrival time of 0 at j + 1 now undercuts the 7 at i + 1, so the direction swings to +z.
    grid.setValue(2, 3, 0.0f);
    EXPECT_EQ(grid.lowestNeighbourDirection({2.0f, 0.0f, 2.0f}), geF3v(0.0f, 0.0f, 1.0f));
}

} // namespace
