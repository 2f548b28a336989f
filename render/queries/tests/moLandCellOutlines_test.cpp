#include "render/queries/moLandCellOutlines.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace
{
// An outline over (ax, az) (bx, bz) (cx, cz) with its edges, as the land
// database makes them.
moLandOutline outline(float ax, float az, float bx, float bz, float cx, float cz, bool upright = false)
{
    return moLandOutline::over(ax, az, bx, bz, cx, cz, upright);
}

// One triangle at a time, stopping at the first side that fails.
std::vector<std::int32_t> oneAtATime(const std::vector<std::int32_t>& cell, const std::vector<moLandOutline>& outlines,
                                     float x, float z)
{
    std::vector<std::int32_t> found;
    for (const std::int32_t index : cell)
    {
        const moLandOutline& o = outlines[static_cast<std::size_t>(index)];
        if (!o.upright && o.abx * (o.az - z) >= o.abz * (o.ax - x) && o.bcx * (o.bz - z) >= o.bcz * (o.bx - x) &&
            o.cax * (o.cz - z) >= o.caz * (o.cx - x))
            found.push_back(index);
    }
    return found;
}
} // namespace

// Cells of every length up to past two groups of lanes, with triangles
// standing on their edge among them, give for every point of the table the
// triangles that testing them one at a time gives, in the same order.
TEST(moLandCellOutlines, everyCellLengthGivesWhatTestingOneTriangleAtATimeGives)
{
    std::vector<moLandOutline> outlines;
    // Fans of triangles round the square (0, 0)-(10, 10), overlapping so
    // that many lie over one point, some upright, some wound the other way.
    for (int i = 0; i < 12; ++i)
    {
        const float s = static_cast<float>(i);
        outlines.push_back(outline(0.0f, 0.0f, 10.0f - 0.5f * s, 10.0f, 0.0f, 10.0f, i % 5 == 4));
        outlines.push_back(outline(0.0f, 0.0f, 10.0f, 0.3f * s, 10.0f, 10.0f));
        outlines.push_back(outline(0.0f, 0.0f, 0.0f, 10.0f, 10.0f - 0.7f * s, 10.0f));
    }
    std::vector<std::vector<std::int32_t>> cells;
    for (std::int32_t length = 0; length <= 11; ++length)
    {
        std::vector<std::int32_t> cell;
        for (std::int32_t k = 0; k < length; ++k)
            cell.push_back((length * 7 + k * 5) % static_cast<std::int32_t>(outlines.size()));
        cells.push_back(cell);
    }
    moLandCellOutlines layout;
    layout.build(cells, outlines);

    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    constexpr float kInf = std::numeric_limits<float>::infinity();
    const float points[][2] = {
        {2.0f, 7.0f},  {5.0f, 5.0f},   {0.0f, 0.0f},  {10.0f, 10.0f}, {0.0f, 10.0f}, // inside, diagonal, corners
        {3.0f, 10.0f}, {0.0f, 4.0f},   {10.0f, 2.1f}, {7.0f, 0.0f},                  // on edges
        {9.9f, 0.1f},  {0.1f, 9.9f},   {4.75f, 9.9f},                                // near edges
        {-1.0f, 5.0f}, {11.0f, 5.0f},  {5.0f, -0.0f}, {5.0f, 30.0f},                 // outside
        {kNaN, 5.0f},  {5.0f, kNaN},   {kNaN, kNaN},  {kInf, 5.0f},  {5.0f, -kInf},  // not finite
    };
    int hits = 0;
    for (std::size_t c = 0; c < cells.size(); ++c)
        for (const auto& point : points)
        {
            SCOPED_TRACE(testing::Message() << "cell " << c << " at " << point[0] << ", " << point[1]);
            std::vector<std::int32_t> found = {-7}; // appended to, never cleared
            layout.under(c, point[0], point[1], found);
            std::vector<std::int32_t> expected = {-7};
            const std::vector<std::int32_t> each = oneAtATime(cells[c], outlines, point[0], point[1]);
            expected.insert(expected.end(), each.begin(), each.end());
            EXPECT_EQ(found, expected);
            hits += static_cast<int>(each.size());
        }
    EXPECT_GT(hits, 100); // the table really lies over the triangles
}

namespace
{
// A repeatable spread of numbers in [0, 1).
class Draws
{
public:
    float next()
    {
        m_state = m_state * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<float>(m_state >> 40) / static_cast<float>(1ull << 24);
    }

private:
    std::uint64_t m_state = 12345;
};
} // namespace

// Crowded cells split into squares give, for points anywhere (on and beside
// the squares' borders, outside the grid, not finite), what testing the
// whole cell one triangle at a time gives, in the same order; and a point
// inside a square is tested against fewer entries than the cell holds.
TEST(moLandCellOutlines, splitCellsGiveWhatTestingTheWholeCellGives)
{
    const moLandCellGrid grid{-20.0f, 40.0f, 2, 20.0f}; // cells of 20, squares of 5
    std::vector<moLandOutline> outlines;
    Draws draws;
    // Cell 0 covers x -20..0, z 40..60; cell 1 x 0..20; cell 2 z 60..80.
    // Small triangles all over the cells.
    for (int i = 0; i < 40; ++i)
    {
        const float x = -22.0f + 44.0f * draws.next();
        const float z = 38.0f + 44.0f * draws.next();
        outlines.push_back(outline(x, z, x + 4.0f * draws.next(), z + 0.5f, x, z + 4.0f * draws.next()));
    }
    // Edges lying exactly on square borders (x = -15, z = 45 and 65, x = 5),
    // and just beside them: rounding decides those.
    outlines.push_back(outline(-18.0f, 41.0f, -15.0f, 41.0f, -15.0f, 49.0f));
    outlines.push_back(outline(-15.0f, 41.0f, -15.0f, 49.0f, -18.0f, 49.0f, false));
    outlines.push_back(outline(-15.000001f, 41.0f, -15.000001f, 49.0f, -18.0f, 49.0f));
    outlines.push_back(outline(-19.0f, 45.0f, -11.0f, 45.0f, -11.0f, 44.0f));
    outlines.push_back(outline(1.0f, 65.0f, 9.0f, 44.999996f, 9.0f, 65.0f));
    outlines.push_back(outline(5.0f, 41.0f, 5.0f, 78.0f, 1.0f, 41.0f));
    outlines.push_back(outline(5.0f, 78.0f, 5.0f, 41.0f, 9.0f, 41.0f));
    // Slivers: long, thin, nearly on a line across several squares.
    outlines.push_back(outline(-19.0f, 41.0f, 19.0f, 79.0f, 19.0f, 79.00001f));
    outlines.push_back(outline(-19.0f, 79.0f, 19.0f, 41.0f, -19.0f, 79.000002f));
    outlines.push_back(outline(-20.0f, 50.0f, 20.0f, 50.0f, 0.0f, 50.0f)); // a line: every side is zero on it
    // Big ones covering whole cells, and ones with a corner far away.
    outlines.push_back(outline(-100.0f, 0.0f, 100.0f, 0.0f, 0.0f, 200.0f));
    outlines.push_back(outline(-1.0e20f, 50.0f, 1.0e20f, 50.0f, 0.0f, 1.0e20f));
    outlines.push_back(outline(-1.0e36f, -1.0e36f, 1.0e36f, -1.0e36f, 0.0f, 1.0e36f));
    // Not finite and upright ones.
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    constexpr float kInf = std::numeric_limits<float>::infinity();
    outlines.push_back(outline(-19.0f, 41.0f, kNaN, 41.0f, -19.0f, 49.0f));
    outlines.push_back(outline(-19.0f, 41.0f, kInf, 41.0f, -19.0f, 79.0f));
    outlines.push_back(outline(-19.0f, 41.0f, 19.0f, 41.0f, -19.0f, 79.0f, true));

    std::vector<std::vector<std::int32_t>> cells(4);
    for (std::int32_t k = 0; k < static_cast<std::int32_t>(outlines.size()); ++k)
        for (std::vector<std::int32_t>& cell : cells)
            cell.push_back(k);
    cells[3].resize(moLandCellOutlines::kSplitAbove); // not crowded: kept whole
    moLandCellOutlines layout;
    layout.build(cells, outlines, grid);

    std::vector<std::pair<float, float>> points;
    const float xs[] = {-20.0f, -15.0f, -10.0f, -5.0f, 0.0f, 5.0f, 10.0f, 15.0f, 20.0f};
    const float zs[] = {40.0f, 45.0f, 50.0f, 55.0f, 60.0f, 65.0f, 70.0f, 75.0f, 80.0f};
    for (const float x : xs)
        for (const float z : zs)
            for (const float dx : {-1.0f, 0.0f, 1.0f})
                for (const float dz : {-1.0f, 0.0f, 1.0f})
                {
                    const float px = dx == 0.0f ? x : std::nextafter(x, x + dx);
                    const float pz = dz == 0.0f ? z : std::nextafter(z, z + dz);
                    points.emplace_back(px, pz);
                    points.emplace_back(px + 0.25f * dx, pz + 0.5f * dz);
                }
    for (int i = 0; i < 2000; ++i)
        points.emplace_back(-25.0f + 50.0f * draws.next(), 35.0f + 50.0f * draws.next());
    for (int i = 0; i < 200; ++i) // along the slivers and the line
    {
        const float t = draws.next();
        points.emplace_back(-19.0f + 38.0f * t, 41.0f + 38.0f * t);
        points.emplace_back(-20.0f + 40.0f * t, 50.0f);
    }
    for (const auto& odd : {std::pair{kNaN, 50.0f}, {-10.0f, kNaN}, {kInf, 50.0f}, {-10.0f, -kInf}, {-1.0e30f, 1.0e30f}})
        points.push_back(odd);

    int hits = 0;
    int narrowed = 0;
    for (std::size_t c = 0; c < cells.size(); ++c)
        for (const auto& [x, z] : points)
        {
            SCOPED_TRACE(testing::Message() << "cell " << c << " at " << x << ", " << z);
            std::vector<std::int32_t> found = {-7};
            layout.under(c, x, z, found);
            std::vector<std::int32_t> expected = {-7};
            const std::vector<std::int32_t> each = oneAtATime(cells[c], outlines, x, z);
            expected.insert(expected.end(), each.begin(), each.end());
            ASSERT_EQ(found, expected);
            hits += static_cast<int>(each.size());
            narrowed += layout.tested(c, x, z) < cells[c].size() - 1 ? 1 : 0;
        }
    EXPECT_GT(hits, 500);
    // Inside the split cells' squares (three cells of 16 squares) the lists
    // are shorter; never in the whole cell kept.
    EXPECT_GT(narrowed, 500) << narrowed;
    EXPECT_EQ(layout.tested(3, 5.0f, 65.0f), moLandCellOutlines::kSplitAbove);
    EXPECT_LT(layout.tested(0, -12.0f, 52.0f), outlines.size() / 2);
}
