/*
 * Checks a land database that files triangles into a grid of square cells over x and z, from
 * building it to asking what lies under a point or within a circle. Scenes written as Source
 * triangles pass through makeDatabase, which finds the bounds, resets the grid and then adds the
 * triangles; the tests of refused grids and later edits drive the database directly. Expected
 * answers are worked out by hand or come from referenceReaches and referenceUnder, which judge a
 * triangle without the grid. Triangles are known by their index, counted in the order they were
 * added, so a list such as {0, 1} names the first two.
 */
#include "render/queries/moLandDatabase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <set>

namespace
{
// Builds a database over the given triangles (source order), as the model
// compiler does: bounds first, then the triangles, then compaction.
struct Source
{
    // Corners in source order; the database stores them reversed, which matters wherever a test
    // depends on the winding.
    geF3v p[3];
    const char* material = "ground";
};

moLandDatabase makeDatabase(const std::vector<Source>& sources)
{
    // Starts inside out, so the first vertex sets both ends. With no sources it stays so, and
    // reset then makes a grid of no columns and no rows, which is how the tests get an empty
    // database.
    geF3v lower{999999.0f, 999999.0f, 999999.0f};
    geF3v upper{-999999.0f, -999999.0f, -999999.0f};
    for (const Source& s : sources)
        for (const geF3v& v : s.p)
        {
            lower = {std::min(lower.x, v.x), std::min(lower.y, v.y), std::min(lower.z, v.z)};
            upper = {std::max(upper.x, v.x), std::max(upper.y, v.y), std::max(upper.z, v.z)};
        }
    moLandDatabase db;
    // Must come before the triangles: it lays out the grid they are filed in and drops any ground
    // already held.
    db.reset(lower, upper);
    for (const Source& s : sources)
    {
        db.addTriangle(s.p[0], s.p[1], s.p[2], enName(s.material));
    }
    db.compactCells();
    return db;
}

// A flat square from (x0, z0) to (x1, z1) at height y, as two triangles
// wound so that their stored normals point up.
void addSquare(std::vector<Source>& sources, float x0, float z0, float x1, float z1, float y)
{
    // The square is cut along the diagonal from (x0, z0) to (x1, z1), the half with the larger z
    // first. Each call takes two indices, so a second square is triangles 2 and 3.
    sources.push_back({{{x0, y, z0}, {x1, y, z1}, {x0, y, z1}}});
    sources.push_back({{{x0, y, z0}, {x1, y, z0}, {x1, y, z1}}});
}

// Loses order and repeats, so a comparison through it can't notice a triangle listed twice; the
// tests that compare whole vectors do.
std::set<std::int32_t> asSet(const std::vector<std::int32_t>& list)
{
    return {list.begin(), list.end()};
}
} // namespace

TEST(moLandDatabase, storesCornersReversedWithUnitPlane)
{
    std::vector<Source> sources;
    addSquare(sources, 0.0f, 0.0f, 10.0f, 10.0f, 2.0f);
    const moLandDatabase db = makeDatabase(sources);
    ASSERT_EQ(db.triangles().size(), 2u);
    const moLandTriangle& t = db.triangles()[0];
    // The source corners were (0, 0), (10, 10), (0, 10) in x and z, so the stored first corner is
    // the source's last.
    EXPECT_EQ(t.corners[0].x, 0.0f);
    EXPECT_EQ(t.corners[0].z, 10.0f);
    EXPECT_EQ(t.corners[2].x, 0.0f);
    EXPECT_EQ(t.corners[2].z, 0.0f);
    EXPECT_FLOAT_EQ(t.normal.y, 1.0f);
    // The plane is normal · p + d = 0, so flat ground at height 2 with its normal up has d = -2.
    EXPECT_FLOAT_EQ(t.d, -2.0f);
    EXPECT_STREQ(enName::fromId(t.name).getText(), "ground");
}

TEST(moLandDatabase, gridCoversBoundsAndUpperEdgeFallsInLastCell)
{
    std::vector<Source> sources;
    addSquare(sources, 0.0f, 0.0f, 40.0f, 20.0f, 0.0f);
    // Lies against the upper x edge. With cells of 20 units x = 40 would fall in column 2, which a
    // grid of two columns lacks, so it belongs in column 1 with the corner at 39. Cell (0, 0) must
    // not list it.
    sources.push_back({{{40.0f, 0.0f, 0.0f}, {40.0f, 0.0f, 1.0f}, {39.0f, 0.0f, 0.0f}}});
    const moLandDatabase db = makeDatabase(sources);
    EXPECT_EQ(db.columns(), 2);
    EXPECT_EQ(db.rows(), 1);
    EXPECT_EQ(db.cell(0, 0), (std::vector<std::int32_t>{0, 1}));
    EXPECT_EQ(db.cell(1, 0), (std::vector<std::int32_t>{0, 1, 2}));
}

TEST(moLandDatabase, overhangOrdersHitsByDistanceFromHeightZero)
{
    std::vector<Source> sources;
    addSquare(sources, 0.0f, 0.0f, 10.0f, 10.0f, 8.0f);  // bridge
    addSquare(sources, 0.0f, 0.0f, 10.0f, 10.0f, -1.0f); // ground
    const moLandDatabase db = makeDatabase(sources);
    // Here t is the plane's value at height 0 divided by normal.y, so the height is -t. The ground
    // has t = 1 and the bridge t = -8; sorted by size the ground comes first, though the bridge
    // was added first.
    const auto& hits = db.queryPoint(6.0f, 3.0f);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_FLOAT_EQ(hits[0].height, -1.0f);
    EXPECT_FLOAT_EQ(hits[0].t, 1.0f);
    EXPECT_FLOAT_EQ(hits[1].height, 8.0f);
    EXPECT_FLOAT_EQ(hits[1].absT, 8.0f);
    EXPECT_EQ(hits[1].x, 6.0f);
    EXPECT_EQ(hits[1].z, 3.0f);
}

TEST(moLandDatabase, pointOnSharedEdgeHitsBothTriangles)
{
    std::vector<Source> sources;
    addSquare(sources, 0.0f, 0.0f, 10.0f, 10.0f, 0.0f);
    const moLandDatabase db = makeDatabase(sources);
    // The point gives exactly zero against the shared edge from either side, so the edge test must
    // accept equality or both triangles would miss it.
    const auto& hits = db.queryPoint(5.0f, 5.0f); // on the diagonal
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_NE(hits[0].triangle, hits[1].triangle);
}

TEST(moLandDatabase, verticalTriangleIsNeverHit)
{
    std::vector<Source> sources;
    addSquare(sources, 0.0f, 0.0f, 10.0f, 10.0f, 0.0f);
    // Seen from above this is a segment along z = 5. For a point on that line each edge product is
    // zero and an inclusive edge test would pass, so the triangle has to be refused for its
    // normal.y of 0, by which the height would be divided.
    sources.push_back({{{0.0f, 0.0f, 5.0f}, {10.0f, 0.0f, 5.0f}, {5.0f, 10.0f, 5.0f}}});
    const moLandDatabase db = makeDatabase(sources);
    for (float x : {0.0f, 2.5f, 5.0f, 10.0f})
    {
        SCOPED_TRACE(x);
        for (const moLandHit& hit : db.queryPoint(x, 5.0f))
            EXPECT_NE(hit.triangle, 2);
    }
}

TEST(moLandDatabase, pointOutsideTheGroundOrOnAnEmptyDatabaseHasNoHit)
{
    std::vector<Source> sources;
    addSquare(sources, 0.0f, 0.0f, 10.0f, 10.0f, 0.0f);
    const moLandDatabase db = makeDatabase(sources);
    EXPECT_TRUE(db.queryPoint(50.0f, -30.0f).empty());
    // NaN belongs to no cell and passes no comparison, so the answer is an empty list.
    EXPECT_TRUE(db.queryPoint(NAN, 2.0f).empty());

    const moLandDatabase empty = makeDatabase({});
    EXPECT_TRUE(empty.queryPoint(0.0f, 0.0f).empty());
    moLandDatabase emptyToo = makeDatabase({});
    EXPECT_TRUE(emptyToo.queryArea(0.0f, 0.0f, 100.0f).empty());
}

TEST(moLandDatabase, waterQueryGivesHeightsAndMaterialNames)
{
    std::vector<Source> sources;
    sources.push_back({{{0.0f, 3.0f, 0.0f}, {10.0f, 3.0f, 10.0f}, {0.0f, 3.0f, 10.0f}}, "sand"});
    const moLandDatabase db = makeDatabase(sources);
    const wsDxLandQuery& query = db;
    // Begins with an entry in the list to show that the query replaces what it is given and does
    // not append.
    std::vector<wsDxLandHit> hits{{1.0f, "stale"}};
    query.queryPoint(1.0f, 5.0f, hits);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_FLOAT_EQ(hits[0].height, 3.0f);
    EXPECT_EQ(hits[0].surfaceName, "sand");
}

TEST(moLandDatabase, areaQueryListsATriangleOnceThoughItSpansCells)
{
    std::vector<Source> sources;
    addSquare(sources, 0.0f, 0.0f, 60.0f, 60.0f, 0.0f);
    addSquare(sources, 100.0f, 100.0f, 110.0f, 110.0f, 0.0f);
    moLandDatabase db = makeDatabase(sources);
    // The circle spans 5 to 55 on both axes, three columns by three rows of 20-unit cells, and the
    // large triangles lie in several of them. Its centre is on their shared diagonal, so both
    // reach.
    EXPECT_EQ(db.queryArea(30.0f, 30.0f, 25.0f), (std::vector<std::int32_t>{0, 1}));
    // The second query must not inherit the first one's visited marks.
    EXPECT_EQ(db.queryArea(30.0f, 30.0f, 25.0f), (std::vector<std::int32_t>{0, 1}));
    // Moves to other cells and back, so marks left by either place would hide triangles from the
    // next query.
    EXPECT_EQ(db.queryArea(105.0f, 105.0f, 1.0f), (std::vector<std::int32_t>{2, 3}));
    EXPECT_EQ(db.queryArea(30.0f, 30.0f, 25.0f), (std::vector<std::int32_t>{0, 1}));
}

TEST(moLandDatabase, circleInsideOneLargeTriangleDependsOnItsWinding)
{
    // Stored normal y negative: the centre test takes it.
    std::vector<Source> down{{{{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 200.0f}, {200.0f, 0.0f, 0.0f}}}};
    // Stored normal y positive: only corners or edges within the radius take it.
    std::vector<Source> up{{{{0.0f, 0.0f, 0.0f}, {200.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 200.0f}}}};
    moLandDatabase dbDown = makeDatabase(down);
    moLandDatabase dbUp = makeDatabase(up);
    ASSERT_LT(dbDown.triangles()[0].normal.y, 0.0f);
    ASSERT_GT(dbUp.triangles()[0].normal.y, 0.0f);
    // The centre is 50 from the two straight edges and about 71 from the slanted one, so a radius
    // of 5 touches no edge and no corner. Only the inside test can take the triangle, and it
    // accepts one winding. At z = 3 the nearest edge is 3 away and the winding no longer matters.
    EXPECT_EQ(dbDown.queryArea(50.0f, 50.0f, 5.0f), (std::vector<std::int32_t>{0}));
    EXPECT_TRUE(dbUp.queryArea(50.0f, 50.0f, 5.0f).empty());
    EXPECT_EQ(dbUp.queryArea(50.0f, 3.0f, 5.0f), (std::vector<std::int32_t>{0}));
}

namespace
{
// The per-triangle tests as plainly as they can be said, over every triangle.
bool referenceReaches(const moLandTriangle& t, float x, float z, float r)
{
    const geF3v* p = t.corners;
    // The comparisons are strict, so a centre exactly on an edge is not inside; the edge distance
    // takes it instead.
    bool inside = true;
    for (int i = 0; i < 3; ++i)
    {
        const geF3v& a = p[i];
        const geF3v& b = p[(i + 1) % 3];
        inside = inside && (b.x - a.x) * (a.z - z) < (b.z - a.z) * (a.x - x);
    }
    if (inside)
        return true;
    for (int i = 0; i < 3; ++i)
        if ((p[i].x - x) * (p[i].x - x) + (p[i].z - z) * (p[i].z - z) <= r * r)
            return true;
    for (int i = 0; i < 3; ++i)
    {
        const geF3v& a = p[i];
        const geF3v& b = p[(i + 1) % 3];
        const double ex = b.x - a.x, ez = b.z - a.z;
        const double len2 = ex * ex + ez * ez;
        // Here f is a fraction of the edge, so clamping it to 0..1 covers both ends. For an edge
        // from (0, 0) to (10, 0) and the point (13, 4), f is 1.3, becomes 1, and the distance is
        // 5. An edge of no length uses f = 0, its first corner.
        double f = len2 > 0 ? ((x - a.x) * ex + (z - a.z) * ez) / len2 : 0.0;
        f = std::clamp(f, 0.0, 1.0);
        const double dx = a.x + f * ex - x, dz = a.z + f * ez - z;
        // The slack makes the reference slightly generous, so rounding in the query's floats can't
        // give it a triangle the reference lacks.
        if (std::sqrt(dx * dx + dz * dz) <= r + 1e-4)
            return true;
    }
    return false;
}

bool referenceUnder(const moLandTriangle& t, float x, float z)
{
    // Works on copies, because swapping the first and last corner turns a downward triangle round
    // and one set of comparisons then serves both facings.
    geF3v a = t.corners[0], b = t.corners[1], c = t.corners[2];
    if (!(t.normal.y >= 0.0f))
        std::swap(a, c);
    const geF3v* p[3] = {&a, &b, &c};
    for (int i = 0; i < 3; ++i)
    {
        const geF3v& u = *p[i];
        const geF3v& v = *p[(i + 1) % 3];
        // Equality passes, so points on an edge count as under. For upward corners (0, 10), (10,
        // 10), (0, 0) in x and z and the point (2, 6) the three tests are 40 >= 0, -40 >= -80 and
        // 0 >= -20. Writing it as a negated >= also turns NaN away.
        if (!((v.x - u.x) * (u.z - z) >= (v.z - u.z) * (u.x - x)))
            return false;
    }
    // A vertical triangle has no single height at a point, and the caller divides by normal.y.
    return t.normal.y != 0.0f;
}
} // namespace

TEST(moLandDatabase, seededRandomQueriesAgreeWithAFullScan)
{
    std::mt19937 random(29);
    std::uniform_real_distribution<float> coord(0.0f, 100.0f);
    std::uniform_real_distribution<float> height(-5.0f, 5.0f);
    std::uniform_real_distribution<float> size(1.0f, 30.0f);
    std::vector<Source> sources;
    for (int i = 0; i < 120; ++i)
    {
        const float x = coord(random), z = coord(random);
        // Corners can fall outside 0 to 100; makeDatabase takes its bounds from the corners, so
        // they are still within the grid.
        sources.push_back({{{x, height(random), z},
                            {x + size(random) - 15.0f, height(random), z + size(random)},
                            {x + size(random), height(random), z - size(random) + 15.0f}}});
    }
    moLandDatabase db = makeDatabase(sources);
    const auto& triangles = db.triangles();

    std::uniform_real_distribution<float> radius(0.0f, 25.0f);
    int pointHits = 0;
    for (int q = 0; q < 1000; ++q)
    {
        SCOPED_TRACE(q);
        const float x = coord(random), z = coord(random), r = radius(random);
        // Gathered as a set because the query lists triangles in the order of its cells, not by
        // index.
        std::set<std::int32_t> expected;
        for (std::size_t i = 0; i < triangles.size(); ++i)
            if (referenceReaches(triangles[i], x, z, r))
                expected.insert(static_cast<std::int32_t>(i));
        const std::set<std::int32_t> found = asSet(db.queryArea(x, z, r));
        // The reference's edge distance carries a small slack; anything it
        // adds must lie on the radius.
        for (std::int32_t i : found)
            EXPECT_TRUE(expected.count(i)) << i;
        for (std::int32_t i : expected)
        {
            if (!found.count(i))
            {
                // A triangle the query left out must be a borderline one. Shrinking the radius by
                // 0.0002 against a slack of 0.0001 means the reference now takes edges up to r -
                // 0.0001, so a triangle clearly within the radius would still reach here and fail.
                EXPECT_FALSE(referenceReaches(triangles[static_cast<std::size_t>(i)], x, z, r - 2e-4f)) << i;
            }
        }

        // Point hits: the same triangles, in |t| order.
        std::multiset<std::pair<float, std::int32_t>> under;
        for (std::size_t i = 0; i < triangles.size(); ++i)
            if (referenceUnder(triangles[i], x, z))
            {
                const moLandTriangle& t = triangles[i];
                // The sizes are compared below with exact equality, so regrouping this sum could
                // change its last bit and fail the test with nothing wrong in the query.
                const float tt = (t.normal.x * x + t.normal.z * z + t.d) / t.normal.y;
                under.insert({std::fabs(tt), static_cast<std::int32_t>(i)});
            }
        const auto& hits = db.queryPoint(x, z);
        // Has to stop here on a mismatch, as the loop below moves expectedHit once for each hit
        // and would run past the end.
        ASSERT_EQ(hits.size(), under.size());
        pointHits += static_cast<int>(hits.size());
        auto expectedHit = under.begin();
        for (std::size_t h = 0; h < hits.size(); ++h, ++expectedHit)
        {
            // Ties in |t| may come in either order: compare the groups as sets.
            EXPECT_EQ(hits[h].absT, expectedHit->first);
            // Gathers the triangles that share this |t| on each side, so two hits of equal size
            // may swap places without failing.
            std::set<std::int32_t> tiedFound, tiedExpected;
            for (const moLandHit& hit : hits)
                if (hit.absT == hits[h].absT)
                    tiedFound.insert(hit.triangle);
            for (const auto& [absT, index] : under)
                if (absT == hits[h].absT)
                    tiedExpected.insert(index);
            EXPECT_EQ(tiedFound, tiedExpected);
        }
    }
    EXPECT_GT(pointHits, 100); // the scene really has ground under the queries
}

TEST(moLandDatabase, cornersGiveABoundedGridOrNone)
{
    // fits is what reset must return; columns and rows are what the grid must hold afterwards, 0
    // by 0 when it is refused.
    struct Case
    {
        const char* edge;
        geF3v lower, upper;
        bool fits;
        int columns, rows;
    };
    // With cells of 20 units, 40 by 20 gives 2 by 1, and a span of 0 still gets one column. 20 *
    // 2048 gives 2048 a side, the most allowed here, while a million units would need 50000. The
    // corners at -3e38 and 3e38 are finite, but their difference overflows to infinity.
    const Case cases[] = {
        {"exact multiple of the cell", {0, 0, 0}, {40, 0, 20}, true, 2, 1},
        {"no width still one cell", {5, 0, 5}, {5, 0, 65}, true, 1, 3},
        {"never widened", {999999, 999999, 999999}, {-999999, -999999, -999999}, true, 0, 0},
        {"at the cap", {0, 0, 0}, {20 * 2048, 0, 20 * 2048}, true, 2048, 2048},
        {"a million units", {0, 0, 0}, {1e6f, 0, 1e6f}, false, 0, 0},
        {"beyond the ints", {0, 0, 0}, {1e30f, 0, 20}, false, 0, 0},
        {"floats far apart", {-3e38f, 0, 0}, {3e38f, 0, 20}, false, 0, 0},
        {"infinite", {0, 0, 0}, {INFINITY, 0, 20}, false, 0, 0},
        {"not a number", {NAN, 0, 0}, {20, 0, 20}, false, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.edge);
        moLandDatabase db;
        EXPECT_EQ(db.reset(c.lower, c.upper), c.fits);
        EXPECT_EQ(db.columns(), c.columns);
        EXPECT_EQ(db.rows(), c.rows);
        // A refused grid still answers, with nothing.
        db.addTriangle({0, 0, 0}, {10, 0, 10}, {0, 0, 10}, enName("ground"));
        // Asks by columns and not by fits, because bounds that were never widened are accepted and
        // still have no cell to file a triangle in. Where there are cells, (5, 5) lies on the
        // triangle's slanted edge and is found at any radius.
        EXPECT_EQ(db.queryArea(5.0f, 5.0f, 1.0f).size(), c.columns > 0 ? 1u : 0u);
    }
}

TEST(moLandDatabase, restoreTakesOnlyTheGridItsCornersGive)
{
    // Written as the database stores it, with normal, d and name id given by hand, since restore
    // takes finished triangles.
    const moLandTriangle triangle{{{0, 0, 0}, {10, 0, 10}, {0, 0, 10}}, {0, 1, 0}, 0.0f, 0};
    // Files triangle 0 in each of the cells, so the count of cells can be varied apart from the
    // columns and rows claimed for it.
    const auto restore = [&](moLandDatabase& db, geF3v upper, int columns, int rows, std::size_t cells) {
        return db.restore({0, 0, 0}, upper, columns, rows, std::vector<std::vector<std::int32_t>>(cells, {0}),
                          {triangle});
    };
    moLandDatabase db;
    ASSERT_TRUE(restore(db, {40, 0, 20}, 2, 1, 2));
    EXPECT_EQ(db.queryArea(5.0f, 5.0f, 1.0f), (std::vector<std::int32_t>{0}));
    // Corners 0..800000 with one stored cell: the corners ask for 1.6e9 cells.
    EXPECT_FALSE(restore(db, {800000, 0, 800000}, 1, 1, 1));
    EXPECT_FALSE(restore(db, {40, 0, 20}, 1, 2, 2)); // columns and rows swapped
    // Two columns by one row need two cells, so a third is refused.
    EXPECT_FALSE(restore(db, {40, 0, 20}, 2, 1, 3));
    EXPECT_FALSE(restore(db, {INFINITY, 0, 20}, 1, 1, 1));
    // Refusals leave the database as it was.
    EXPECT_EQ(db.columns(), 2);
    EXPECT_EQ(db.upper().x, 40.0f);
    EXPECT_EQ(db.queryArea(5.0f, 5.0f, 1.0f), (std::vector<std::int32_t>{0}));
}

TEST(moLandDatabase, aRestoredDatabaseFindsThePointsHitsOfTheOneItWasStoredFrom)
{
    // An overhang above ground, one of them facing down: the point test
    // walks each triangle's corners upward-facing.
    const std::vector<Source> sources = {{{{0, 0, 0}, {0, 0, 30}, {30, 0, 0}}},
                                         {{{0, 5, 0}, {30, 5, 0}, {0, 5, 30}}},
                                         {{{5, -2, 5}, {5, -2, 25}, {25, 3, 5}}}};
    moLandDatabase built = makeDatabase(sources);
    // Collected row by row with the column running fastest, the order in which restore is given
    // its cells; with the loops exchanged the lists would land in the wrong cells.
    std::vector<std::vector<std::int32_t>> cells;
    for (int row = 0; row < built.rows(); ++row)
        for (int column = 0; column < built.columns(); ++column)
            cells.push_back(built.cell(column, row));
    moLandDatabase restored;
    ASSERT_TRUE(restored.restore(built.lower(), built.upper(), built.columns(), built.rows(), cells,
                                 built.triangles()));
    int hits = 0;
    // Runs from -1 to 30.5, a little past the ground's 0 to 30 on both sides, so points with no
    // hit are compared as well.
    for (float x = -1.0f; x < 31.0f; x += 1.5f)
        for (float z = -1.0f; z < 31.0f; z += 1.5f)
        {
            SCOPED_TRACE(testing::Message() << x << ", " << z);
            const std::vector<moLandHit> expected = built.queryPoint(x, z);
            const std::vector<moLandHit>& found = restored.queryPoint(x, z);
            ASSERT_EQ(found.size(), expected.size());
            for (std::size_t h = 0; h < found.size(); ++h)
            {
                EXPECT_EQ(found[h].triangle, expected[h].triangle);
                EXPECT_EQ(found[h].height, expected[h].height);
            }
            hits += static_cast<int>(found.size());
        }
    // Two empty answers also agree, so this makes sure the comparison had ground to work on. Each
    // of the two large triangles covers about 200 of the 484 points.
    EXPECT_GT(hits, 100);
}

TEST(moLandDatabase, pointQueriesSeeTrianglesAddedResetOrRestoredAfterAnEarlierQuery)
{
    // The point query lays the cells out once; every change to the ground
    // after a query must show in the next one.
    moLandDatabase db;
    ASSERT_TRUE(db.reset({0, 0, 0}, {40, 0, 20}));
    db.addTriangle({0, 0, 0}, {10, 0, 10}, {0, 0, 10}, enName("ground"));
    ASSERT_EQ(db.queryPoint(2.0f, 6.0f).size(), 1u);
    // Asks the second column while it is still empty, so a layout kept from this query would miss
    // the triangle added there next.
    EXPECT_TRUE(db.queryPoint(32.0f, 6.0f).empty());

    db.addTriangle({30, 3, 0}, {35, 3, 10}, {30, 3, 10}, enName("ground"));
    const auto& added = db.queryPoint(32.0f, 6.0f);
    ASSERT_EQ(added.size(), 1u);
    EXPECT_EQ(added[0].triangle, 1);
    EXPECT_FLOAT_EQ(added[0].height, 3.0f);

    // The same bounds give the same grid, so a change of size can't be what reveals the reset.
    ASSERT_TRUE(db.reset({0, 0, 0}, {40, 0, 20}));
    EXPECT_TRUE(db.queryPoint(2.0f, 6.0f).empty());
    EXPECT_TRUE(db.queryPoint(32.0f, 6.0f).empty());

    // Already in stored order and facing up; d = -4 puts the plane at height 4, unlike the earlier
    // ground at 0.
    const moLandTriangle raised{{{0, 4, 10}, {10, 4, 10}, {0, 4, 0}}, {0, 1, 0}, -4.0f, 0};
    ASSERT_TRUE(db.restore({0, 0, 0}, {40, 0, 20}, 2, 1, {{0}, {}}, {raised}));
    const auto& restored = db.queryPoint(2.0f, 6.0f);
    ASSERT_EQ(restored.size(), 1u);
    EXPECT_FLOAT_EQ(restored[0].height, 4.0f);
    EXPECT_TRUE(db.queryPoint(32.0f, 6.0f).empty());
}

TEST(moLandDatabase, materialsListEachNamedMaterialOnceAndFollowEveryEdit)
{
    // The list is made once and kept: each edit must show in it and give a
    // stamp no other version or database has held.
    moLandDatabase db;
    moLandDatabase other;
    // Holds each stamp seen so far, with the other database's among them, so a repeat from either
    // shows as a failed insert.
    std::set<std::uint64_t> stamps{db.stamp(), other.stamp()};
    EXPECT_EQ(stamps.size(), 2u) << "two databases never share a stamp";
    EXPECT_TRUE(db.materials().empty());
    const std::int32_t ground = enName("ground").getId();
    const std::int32_t water = enName("landTest_$surfacetype(water)").getId();
    const moLandTriangle raised{{{0, 4, 10}, {10, 4, 10}, {0, 4, 0}}, {0, 1, 0}, -4.0f, water};
    struct Case
    {
        // The edits run in table order on one database, each building on the last, so materials is
        // the whole list expected after that edit and not what it added.
        const char* what;
        std::function<void()> edit;
        std::vector<std::int32_t> materials;
    };
    const Case cases[] = {
        {"reset", [&] { ASSERT_TRUE(db.reset({0, 0, 0}, {40, 0, 20})); }, {}},
        {"one ground triangle", [&] { db.addTriangle({0, 0, 0}, {10, 0, 10}, {0, 0, 10}, enName("ground")); },
         {ground}},
        {"more of the same", [&] { db.addTriangle({0, 0, 0}, {10, 0, 0}, {10, 0, 10}, enName("ground")); }, {ground}},
        {"water beside it",
         [&] { db.addTriangle({30, 3, 0}, {35, 3, 10}, {30, 3, 10}, enName("landTest_$surfacetype(water)")); },
         {ground, water}},
        {"reset again", [&] { ASSERT_TRUE(db.reset({0, 0, 0}, {40, 0, 20})); }, {}},
        {"restored", [&] { ASSERT_TRUE(db.restore({0, 0, 0}, {40, 0, 20}, 2, 1, {{0}, {}}, {raised})); }, {water}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        c.edit();
        EXPECT_EQ(db.materials(), c.materials);
        // A new stamp is asked for even when the list stays the same, as with a second ground
        // triangle, or returns to an earlier one, as after the second reset.
        EXPECT_TRUE(stamps.insert(db.stamp()).second) << "a new stamp";
        EXPECT_EQ(db.materials(), c.materials) << "kept";
    }
    // The stamp follows changes to the ground, so anything that keeps it as a key stays valid
    // through queries and compaction.
    const std::uint64_t kept = db.stamp();
    EXPECT_EQ(db.queryPoint(2.0f, 6.0f).size(), 1u);
    db.compactCells();
    EXPECT_EQ(db.stamp(), kept) << "queries and compaction change no material";
}
