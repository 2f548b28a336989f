/*
 * Checks how moVertexWelder pulls nearly equal positions together. A weld copies the target's
 * coordinates over the moved position, unless that would collapse a triangle or turn its normal;
 * triangle indices and the number of positions stay as they are. Candidate pairs come from keys
 * sorted along the model's longest axis. findPairs must return the pairs of the plain sweepPairs
 * in the same order, because that order decides which target a position goes to.
 */
#include "tools/optimiser/moVertexWelder.h"
#include "resources/tests/moTestModels.h"

#include "core/tests/enLogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <cstring>

namespace
{
// Positions, then triangles as position triples; a far point keeps x the
// sweep axis.
std::unique_ptr<moModel> model(std::vector<geF3v> positions, std::vector<std::array<int, 3>> triangles)
{
    auto m = std::make_unique<moModel>();
    for (const geF3v& p : positions)
        m->positions.append(p);
    for (const auto& t : triangles)
        m->Triangles.push_back(moTest::triangle(t[0], t[1], t[2]));
    return m;
}

std::vector<std::uint8_t> bytesOf(const std::vector<moTriangle>& triangles)
{
    // Comparing whole structs as bytes reveals a change in any field, also those a test does not
    // name. The copy needs moTriangle to be trivially copyable.
    std::vector<std::uint8_t> bytes(triangles.size() * sizeof(moTriangle));
    // An empty vector may return a null data(), which memcpy must not be given even for zero
    // bytes.
    if (!bytes.empty())
        std::memcpy(bytes.data(), triangles.data(), bytes.size());
    return bytes;
}
} // namespace

TEST(moVertexWelder, closePositionMovesOntoItsPartner)
{
    // Positions 0 and 1 lie about 0.0054 apart, inside the default tolerance of 0.01, and no
    // triangle uses both, so the weld cannot collapse one.
    const std::unique_ptr<moModel> owned = model({{0, 0, 0}, {0.005f, 0.002f, 0}, {10, 0, 0}, {0, 1, 0}, {1, 0, 1}},
                      {{0, 2, 3}, {1, 4, 2}, {3, 4, 2}});
    moModel& m = *owned;
    m.Triangles[1].C[0] = 7; // other indices must stay too
    const std::vector<std::uint8_t> before = bytesOf(m.Triangles);

    enLogCapture log;
    moVertexWelder welder;
    welder.weld(m);
    EXPECT_EQ(log.text(), "");
    // The higher index moves and the lower one stays put. Triangles go on using index 1, which now
    // holds the same coordinates as index 0.
    EXPECT_EQ(m.positions[1], m.positions[0]);
    EXPECT_EQ(m.positions[0], geF3v(0, 0, 0));
    EXPECT_EQ(bytesOf(m.Triangles), before);
}

TEST(moVertexWelder, refusedWelds)
{
    struct Case
    {
        const char* what;
        std::unique_ptr<moModel> m;
        std::string log;
    };
    // Logged pairs read (moved, target). Collapse: triangle 0 uses both 0 and 1 and would keep two
    // distinct corners. Invert: going from x = 0.006 to 0 carries position 1 across the line x =
    // 0.003 through positions 2 and 3, which reverses the normal of triangle 1. In the last case
    // the collapse is reported first although it concerns the later triangle, so the message order
    // does not follow triangle order.
    Case cases[] = {
        {"collapse",
         model({{0, 0, 0}, {0.005f, 0, 0}, {0, 0, 1}, {10, 0, 0}}, {{0, 1, 2}}),
         "Welding vertices (1, 0) would collapse triangle 0 - not welding\n"},
        {"invert",
         model({{0, 0, 0}, {0.006f, 0, 0}, {0.003f, 0, 1}, {0.003f, 0, -1}, {10, 0, 0}}, {{0, 3, 4}, {1, 2, 3}}),
         "Welding vertices (1, 0) would invert the normal of triangle 1 - not welding\n"},
        {"collapse and invert",
         model({{0, 0, 0}, {0.006f, 0, 0}, {0.003f, 0, 1}, {0.003f, 0, -1}, {10, 0, 0}}, {{1, 2, 3}, {0, 1, 4}}),
         "Welding vertices (1, 0) would collapse triangle 1 - not welding\n"
         "Welding vertices (1, 0) would invert the normal of triangle 0 - not welding\n"},
    };
    for (Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Copied before the call, as a refused weld must leave position 1 exactly where it was.
        const geF3v moved = c.m->positions[1];
        enLogCapture log;
        moVertexWelder welder;
        welder.weld(*c.m);
        EXPECT_EQ(log.text(), c.log);
        EXPECT_EQ(c.m->positions[1], moved);
    }
}

TEST(moVertexWelder, onlyPairsStrictlyInsideTheTolerance)
{
    struct Case
    {
        const char* what;
        geF3v second;
        bool welded;
    };
    // A distance equal to the tolerance does not weld, whether it lies along the axis the keys are
    // sorted on or across it; 0.0099 does.
    const Case cases[] = {
        {"tolerance apart along the sweep axis", {0.01f, 0, 0}, false},
        {"tolerance apart across it", {0, 0.01f, 0}, false},
        {"just inside", {0, 0.0099f, 0}, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const std::unique_ptr<moModel> owned = model({{0, 0, 0}, c.second, {10, 0, 0}}, {});
        moModel& m = *owned;
        moVertexWelder welder;
        welder.weld(m);
        EXPECT_EQ(m.positions[1] == m.positions[0], c.welded);
    }
}

TEST(moVertexWelder, aPositionMovesAtMostOnce)
{
    // 2 lies within the tolerance of both 0 and 1, which lie apart: it is
    // the moved side of two pairs and goes to the first target only.
    const std::unique_ptr<moModel> owned = model({{0, 0.006f, 0}, {0, -0.006f, 0}, {0.005f, 0, 0}, {10, 0, 0}}, {});
    // Positions 0 and 1 are 0.012 apart, while 2 is about 0.0078 from each. Welding 2 twice would
    // leave it at y = -0.006 instead of 0.006.
    moModel& m = *owned;
    moVertexWelder welder;
    welder.weld(m);
    EXPECT_EQ(m.positions[2], geF3v(0, 0.006f, 0));
    EXPECT_EQ(m.positions[1], geF3v(0, -0.006f, 0));
}

TEST(moVertexWelder, sweepAxisAndTinyModels)
{
    EXPECT_EQ(moVertexWelder::longestAxis(geF3vArray{}), 0);
    struct Case
    {
        geF3v far;
        int axis;
    };
    // Extents are distances, so -5 counts as 5. On a tie the lower axis wins: {1, 3, 3} gives 1
    // and {2, 2, 2} gives 0.
    const Case cases[] = {{{1, 2, 3}, 2}, {{1, 3, 3}, 1}, {{2, 2, 2}, 0}, {{0, -5, 1}, 1}};
    for (const Case& c : cases)
    {
        geF3vArray points;
        points.append({0, 0, 0});
        points.append(c.far);
        EXPECT_EQ(moVertexWelder::longestAxis(points), c.axis);
    }
    // Zero or one position can form no pair; the call must return without logging and keep the
    // count.
    for (int count : {0, 1})
    {
        SCOPED_TRACE(count);
        moModel m = {};
        if (count == 1)
            m.positions.append({1, 2, 3});
        enLogCapture log;
        moVertexWelder().weld(m);
        EXPECT_EQ(log.text(), "");
        EXPECT_EQ(m.positions.size(), count);
    }
}

TEST(moVertexWelder, theGridFindsTheSweepsPairsInItsOrder)
{
    // Grid points repeated by the triangles that share them, columns lined
    // up along the sweep axis, jitter around the tolerance, and coordinates
    // on cell borders.
    std::mt19937 random(7);
    // Reaches a little past the default tolerance, so scattered copies of a point fall on both
    // sides of the limit.
    std::uniform_real_distribution<float> jitter(-0.012f, 0.012f);
    std::uniform_int_distribution<int> repeats(1, 6);
    std::vector<moVertexWelder::WeldKey> keys;
    for (int i = 0; i < 30; ++i)
    {
        for (int k = 0; k < 30; ++k)
        {
            const int count = repeats(random);
            for (int r = 0; r < count; ++r)
            {
                // Even copies are exact duplicates at distance zero, odd ones are scattered. The
                // 900 grid points with one to six copies each give 900 to 5400 keys.
                const bool exact = r % 2 == 0;
                const float along = i * 0.02f + (exact ? 0.0f : jitter(random));
                const float across = k * 0.01f + (exact ? 0.0f : jitter(random));
                keys.push_back({along, across, exact ? 0.0f : jitter(random), static_cast<std::int32_t>(keys.size())});
            }
        }
    }
    // The searches get their keys in ascending order of the first coordinate. A stable sort keeps
    // creation order among equal keys, so the many duplicates do not end up in an arbitrary order.
    std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.key < b.key; });
    // Zero and negative tolerances are included because both searches must agree on them too.
    for (const float tolerance : {0.01f, 0.004f, 0.03f, 0.0f, -1.0f})
    {
        SCOPED_TRACE(tolerance);
        moVertexWelder welder;
        welder.tolerance = tolerance;
        const std::vector<moVertexWelder::WeldPair> expected = welder.sweepPairs(keys);
        const std::vector<moVertexWelder::WeldPair> found = welder.findPairs(keys);
        // Ends the test on a mismatch, because the loop below indexes both lists with one counter.
        ASSERT_EQ(found.size(), expected.size());
        for (std::size_t p = 0; p < found.size(); ++p)
        {
            ASSERT_EQ(found[p].moved, expected[p].moved) << p;
            ASSERT_EQ(found[p].target, expected[p].target) << p;
        }
        // Without this, two empty lists would agree and the comparison would prove nothing.
        if (tolerance == 0.01f)
            EXPECT_GT(found.size(), 1000u) << "pairs to compare";
    }
    // Coordinates the grid cannot number are swept.
    moVertexWelder welder;
    // Far too large to become an integer cell number. The sort coordinate is left alone, so the
    // keys remain in order for both searches.
    keys.back().second = 1e30f;
    EXPECT_EQ(welder.findPairs(keys).size(), welder.sweepPairs(keys).size());
}
