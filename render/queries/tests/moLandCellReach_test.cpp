// The area query's cell layout against the test it replaces, taken one
// triangle at a time with square roots, and its remaking after the ground
// changes.
#include "render/queries/moLandCellReach.h"

#include "render/queries/moLandDatabase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <array>
#include <limits>
#include <random>
#include <utility>
#include <vector>

namespace
{
// The triangle-at-a-time test as it was, with the edges' square roots.
float edgeDistance(float mx, float mz, const geF3v& a, const geF3v& b, float ux, float uz, bool hasLength)
{
    // An edge without length has no direction to project on, so it counts as the single point a.
    const float ax = mx - a.x;
    const float az = mz - a.z;
    if (!hasLength)
        return std::sqrt(ax * ax + az * az);
    // (ux, uz) has unit length here, so f is the distance along the edge from a. For a = (0, 0), b
    // = (10, 0) and the point (4, 3), f is 4 and taking it away leaves (0, 3), a distance of 3.
    // For (13, 4) the point lies past b, and the distance to b, 5, is returned.
    const float f = ax * ux + az * uz;
    if (f <= 0.0f)
        return std::sqrt(ax * ax + az * az);
    const float bx = mx - b.x;
    const float bz = mz - b.z;
    if (bx * ux + bz * uz >= 0.0f)
        return std::sqrt(bx * bx + bz * bz);
    const float px = ax - f * ux;
    const float pz = az - f * uz;
    return std::sqrt(px * px + pz * pz);
}

// Tries three ways to reach in turn: the centre strictly inside, a corner within the radius, an
// edge within the radius. The inside test depends on the winding. For corners (0, 0), (10, 0), (0,
// 10) in x and z, the point (2, 2) passes with -20 < 0, 20 < 80 and 0 < 20; with the corners
// reversed it fails, and the triangle then needs a corner or an edge near enough.
bool oneAtATime(const moLandTriangle& t, float x, float z, float radius)
{
    const geF3v* p = t.corners;
    if ((p[1].x - p[0].x) * (p[0].z - z) < (p[1].z - p[0].z) * (p[0].x - x) &&
        (p[2].x - p[1].x) * (p[1].z - z) < (p[2].z - p[1].z) * (p[1].x - x) &&
        (p[0].x - p[2].x) * (p[2].z - z) < (p[0].z - p[2].z) * (p[2].x - x))
        return true;
    // Squaring drops the sign: with a radius of -3 a corner within 3 still reaches, while no edge
    // distance can be as low as -3.
    const float radiusSquared = radius * radius;
    for (const geF3v& corner : t.corners)
    {
        const float dx = corner.x - x;
        const float dz = corner.z - z;
        if (dx * dx + dz * dz <= radiusSquared)
            return true;
    }
    for (int edge = 0; edge < 3; ++edge)
    {
        const geF3v& a = p[edge];
        const geF3v& b = p[(edge + 1) % 3];
        const float ex = b.x - a.x;
        const float ez = b.z - a.z;
        // A zero length must not be divided by, since 0 / 0 would make the direction, and so the
        // distance, NaN.
        const float length = std::sqrt(ex * ex + ez * ez);
        const bool hasLength = length > 0.0f;
        if (edgeDistance(x, z, a, b, hasLength ? ex / length : 0.0f, hasLength ? ez / length : 0.0f, hasLength) <=
            radius)
            return true;
    }
    return false;
}

// Every triangle that reaches, in the order the cells first meet them.
std::vector<std::int32_t> scanned(const moLandDatabase& db, float x, float z, float radius)
{
    // Clamps before the cast, because converting a float outside the range of int is undefined.
    // With 7 columns a cell of 3 stays 3 and 9 becomes 6; a negative or NaN cell becomes 0, as
    // neither is greater than 0.
    const auto columnOf = [](float v, float lower, int count) {
        const float cell = std::floor((v - lower) / moLandDatabase::kCellSize);
        if (!(cell > 0.0f) || count <= 0)
            return 0;
        return cell >= static_cast<float>(count - 1) ? count - 1 : static_cast<int>(cell);
    };
    std::vector<std::int32_t> found;
    std::vector<bool> seen(db.triangles().size(), false);
    // Without this, columnOf would give 0 for both ends of each range and the loops would ask for
    // cell (0, 0) of a grid that has none.
    if (db.columns() == 0)
        return found;
    for (int r = columnOf(z - radius, db.lower().z, db.rows()); r <= columnOf(z + radius, db.lower().z, db.rows());
         ++r)
        for (int c = columnOf(x - radius, db.lower().x, db.columns());
             c <= columnOf(x + radius, db.lower().x, db.columns()); ++c)
            for (const std::int32_t index : db.cell(c, r))
            {
                if (seen[static_cast<std::size_t>(index)])
                    continue;
                // Marked before the test, so a triangle lying in several cells is tested once, and
                // one that reaches takes its place in the list from its first cell.
                seen[static_cast<std::size_t>(index)] = true;
                if (oneAtATime(db.triangles()[static_cast<std::size_t>(index)], x, z, radius))
                    found.push_back(index);
            }
    return found;
}

// Returns the list by value, so a caller can hold one answer while it asks for another.
std::vector<std::int32_t> asked(moLandDatabase& db, float x, float z, float radius)
{
    return db.queryArea(x, z, radius);
}

// Ground with slivers, triangles standing on an edge, a corner repeated (an
// edge of no length) and far-flung corners.
void addGround(moLandDatabase& db, std::mt19937& random, int count)
{
    // Corners fall between about -12 and 112 in x and z, which bounds of -20 to 120 enclose.
    std::uniform_real_distribution<float> coord(0.0f, 100.0f);
    std::uniform_real_distribution<float> size(-12.0f, 12.0f);
    for (int i = 0; i < count; ++i)
    {
        const geF3v a{coord(random), size(random), coord(random)};
        geF3v b{a.x + size(random), size(random), a.z + size(random)};
        geF3v c{a.x + size(random), size(random), a.z + size(random)};
        // c passes b by a millionth of the edge, at most 0.000012. Near 100 that is only a step or
        // two between floats, so c may even land on b.
        if (i % 11 == 3)
            c = {b.x + (b.x - a.x) * 1e-6f, c.y, b.z + (b.z - a.z) * 1e-6f}; // a sliver
        // Overrides the sliver where both apply, as at i = 69. Seen from above the triangle is a
        // segment, and its edge from b to c has no length.
        if (i % 13 == 4)
            c = {b.x, c.y + 2.0f, b.z}; // standing on its edge
        if (i % 17 == 5)
            b = a; // an edge of no length
        db.addTriangle(a, b, c, enName("ground"));
    }
}
} // namespace

// The bound lets a squared distance be compared directly: d <= rootBound(r) must decide exactly as
// sqrt(d) <= r does. Since the root never falls as d grows, it is enough that the bound's root is
// within r and the next float's root is not.
TEST(moLandCellReach, rootBoundIsTheLargestSquareWhoseRootIsWithinTheRadius)
{
    std::mt19937 random(3);
    std::uniform_real_distribution<float> exponent(-30.0f, 30.0f);
    // The values near 1.8446744e19 straddle an overflow: the first is the float just below 2^64,
    // whose square still fits, and the second rounds to 2^64, whose square does not. The squares
    // of 1e-22 and 3e-20 are subnormal, and that of 1e-30 underflows to zero.
    std::vector<float> radii = {0.0f, -0.0f, 1.0f, 2.0f, 0.4f, 10.0f, 1e-30f, 3e38f, std::numeric_limits<float>::min(),
                                std::numeric_limits<float>::denorm_min(), 1e-22f, 3e-20f, 1.8446743e19f, 1.8446744e19f,
                                std::numeric_limits<float>::max()};
    for (int i = 0; i < 2000; ++i)
        radii.push_back(std::exp2(exponent(random)));
    // Squares in the subnormal range and beyond the largest float.
    for (int i = 0; i < 200; ++i)
        radii.push_back(std::exp2(exponent(random) * 2.2f));
    for (const float r : radii)
    {
        SCOPED_TRACE(r);
        const float bound = moLandCellReach::rootBound(r);
        EXPECT_LE(std::sqrt(bound), r);
        const float above = std::nextafter(bound, INFINITY);
        EXPECT_GT(std::sqrt(above), r);
    }
    // Kept out of the loop because no float lies above infinity. The negative bound refuses each
    // squared distance, which is at least 0, and a NaN bound makes each comparison false.
    EXPECT_EQ(moLandCellReach::rootBound(INFINITY), INFINITY);
    EXPECT_LT(moLandCellReach::rootBound(-1.0f), 0.0f);
    EXPECT_TRUE(std::isnan(moLandCellReach::rootBound(std::nanf(""))));
}

TEST(moLandCellReach, theAreaQueryFindsWhatTheTestOneTriangleAtATimeFound)
{
    std::mt19937 random(115);
    moLandDatabase db;
    ASSERT_TRUE(db.reset({-20.0f, 0.0f, -20.0f}, {120.0f, 0.0f, 120.0f}));
    addGround(db, random, 400);
    std::uniform_real_distribution<float> coord(-10.0f, 110.0f);
    std::uniform_real_distribution<float> radius(0.0f, 12.0f);
    const float nan = std::nanf("");
    // A NaN centre or radius fails each comparison, so nothing is found. A radius of 1e30 squares
    // to infinity and takes in the ground, while a centre at -1e30 is clamped to the first column
    // and reaches nothing.
    std::vector<std::array<float, 3>> queries = {{50.0f, 50.0f, 0.0f},  {50.0f, 50.0f, -0.0f}, {50.0f, 50.0f, -3.0f},
                                                 {50.0f, 50.0f, nan},   {nan, 50.0f, 5.0f},    {50.0f, nan, 5.0f},
                                                 {50.0f, 50.0f, 1e30f}, {-1e30f, 5.0f, 2.0f}};
    // On corners, on edges' midpoints and on a corner plus the radius.
    for (std::size_t t = 0; t < db.triangles().size(); t += 7)
    {
        // The last of the three queries puts a corner at the radius itself, give or take rounding,
        // where <= and < would differ.
        const geF3v* p = db.triangles()[t].corners;
        const float r = radius(random);
        queries.push_back({p[0].x, p[0].z, r});
        queries.push_back({(p[0].x + p[1].x) * 0.5f, (p[0].z + p[1].z) * 0.5f, r});
        queries.push_back({p[1].x + r, p[1].z, r});
    }
    for (int q = 0; q < 3000; ++q)
        queries.push_back({coord(random), coord(random), radius(random)});
    for (const auto& [x, z, r] : queries)
    {
        SCOPED_TRACE(testing::Message() << x << ", " << z << " r " << r);
        // Compares the lists with their order, so a query that finds the right triangles in
        // another sequence fails too.
        ASSERT_EQ(asked(db, x, z, r), scanned(db, x, z, r));
    }
}

TEST(moLandCellReach, aTriangleJustBeyondTheRadiusIsFoundAsTheTestOneTriangleAtATimeFindsIt)
{
    // Queries a hair either side of each triangle's box, where passing a box
    // that the full test would still have reached would show, for small and
    // large radii, for ground far from the origin, and for triangles whose
    // corners are too large or not finite to have their box passed.
    std::mt19937 random(41);
    moLandDatabase db;
    ASSERT_TRUE(db.reset({-20.0f, 0.0f, -20.0f}, {120.0f, 0.0f, 120.0f}));
    addGround(db, random, 120);
    db.addTriangle({10.0f, 0.0f, 10.0f}, {2e15f, 0.0f, 12.0f}, {11.0f, 0.0f, 30.0f}, enName("ground"));
    // The edges meeting at the infinite corner get a direction of infinity over infinity, which is
    // NaN, so their distance never passes. The edge between the two finite corners can still
    // reach.
    db.addTriangle({40.0f, 0.0f, 40.0f}, {INFINITY, 0.0f, 42.0f}, {41.0f, 0.0f, 60.0f}, enName("ground"));
    // Adding 1e-20 to 70 changes nothing in float, so the first two corners coincide.
    db.addTriangle({70.0f, 0.0f, 70.0f}, {70.0f, 0.0f, 70.0f + 1e-20f}, {71.0f, 0.0f, 75.0f}, enName("ground"));
    // Near z = -5000 neighbouring floats are about 0.0005 apart, so the smallest offsets below
    // round away and box, radius and query meet in the same few values.
    moLandDatabase far;
    ASSERT_TRUE(far.reset({3000.0f, 0.0f, -5000.0f}, {3140.0f, 0.0f, -4860.0f}));
    for (int i = 0; i < 60; ++i)
    {
        std::uniform_real_distribution<float> coord(0.0f, 140.0f);
        std::uniform_real_distribution<float> size(-15.0f, 15.0f);
        const geF3v a{3000.0f + coord(random), 0.0f, -5000.0f + coord(random)};
        far.addTriangle(a, {a.x + size(random), 0.0f, a.z + size(random)},
                        {a.x + size(random), 0.0f, a.z + size(random)}, enName("ground"));
    }
    const float offsets[] = {-1e-3f, 0.0f, 1e-6f, 1e-4f, 5e-4f, 1e-3f, 2e-3f, 1e-2f};
    const float radii[] = {0.0f, 1e-4f, 0.4f, 3.0f, 10.0f, 40.0f};
    for (moLandDatabase* ground : {&db, &far})
        for (const moLandTriangle& t : ground->triangles())
        {
            const geF3v* p = t.corners;
            const float high = std::max({p[0].x, p[1].x, p[2].x});
            const float low = std::min({p[0].z, p[1].z, p[2].z});
            for (const float r : radii)
                for (const float offset : offsets)
                {
                    // The step grows with the radius as rounding does: an offset of 0.001 gives
                    // 0.001 at radius 0 and 0.041 at radius 40. The third position is beyond the
                    // box in both x and z, so at radius 10 it is about 14.1 from the box's corner
                    // although each axis alone is only about 10 away.
                    const float beyond = r + offset * (1.0f + r);
                    for (const auto& [x, z] : {std::pair{high + beyond, p[0].z}, std::pair{p[1].x, low - beyond},
                                               std::pair{high + beyond, low - beyond}})
                    {
                        SCOPED_TRACE(testing::Message() << x << ", " << z << " r " << r);
                        ASSERT_EQ(asked(*ground, x, z, r), scanned(*ground, x, z, r));
                    }
                }
        }
}

TEST(moLandCellReach, theAreaQuerySeesEveryChangeToTheGroundAfterAnEarlierQuery)
{
    // Each change after a query must show in the next: what a database
    // kept through them finds is what one made afresh finds.
    std::mt19937 random(8);
    moLandDatabase kept;
    ASSERT_TRUE(kept.reset({-20.0f, 0.0f, -20.0f}, {120.0f, 0.0f, 120.0f}));
    addGround(kept, random, 150);
    // Draws from the shared generator, so each call asks at new places. A failed ASSERT leaves
    // only this lambda, and the later changes are still tried.
    const auto compare = [&](const char* what) {
        SCOPED_TRACE(what);
        moLandDatabase fresh;
        std::vector<std::vector<std::int32_t>> cells;
        for (int row = 0; row < kept.rows(); ++row)
            for (int column = 0; column < kept.columns(); ++column)
                cells.push_back(kept.cell(column, row));
        ASSERT_TRUE(fresh.restore(kept.lower(), kept.upper(), kept.columns(), kept.rows(), cells, kept.triangles()));
        std::uniform_real_distribution<float> coord(-10.0f, 110.0f);
        std::uniform_real_distribution<float> radius(0.0f, 15.0f);
        for (int q = 0; q < 300; ++q)
        {
            const float x = coord(random), z = coord(random), r = radius(random);
            const std::vector<std::int32_t> expected = asked(fresh, x, z, r);
            ASSERT_EQ(asked(kept, x, z, r), expected) << q;
            // Checks against the plain scan as well, since the kept and the fresh database could
            // be wrong in the same way.
            ASSERT_EQ(expected, scanned(kept, x, z, r)) << q;
        }
    };
    compare("first use");
    addGround(kept, random, 60);
    compare("triangles added");
    // The new bounds end at z = 60 while addGround places corners up to about 112, so ground added
    // next can lie outside the grid.
    ASSERT_TRUE(kept.reset({0.0f, 0.0f, 0.0f}, {100.0f, 0.0f, 60.0f}));
    compare("reset to no ground");
    addGround(kept, random, 80);
    compare("new ground after a reset");
    moLandDatabase other;
    ASSERT_TRUE(other.reset({-20.0f, 0.0f, -20.0f}, {120.0f, 0.0f, 120.0f}));
    addGround(other, random, 90);
    std::vector<std::vector<std::int32_t>> cells;
    for (int row = 0; row < other.rows(); ++row)
        for (int column = 0; column < other.columns(); ++column)
            cells.push_back(other.cell(column, row));
    // Replaces bounds, cells and triangles in one call, with no reset between, so anything held
    // from the smaller grid would show.
    ASSERT_TRUE(kept.restore(other.lower(), other.upper(), other.columns(), other.rows(), cells, other.triangles()));
    compare("restored from other ground");
}
