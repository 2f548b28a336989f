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
