// The face-intersection search: the triangle-pair test, the plane helpers,
// the live-face registry and the report file.

#include "collision/devtools/moTestFace.h"

#include "core/tests/enLogCapture.h"
#include "core/tests/fileTestFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <limits>

namespace
{
using Triangle = std::array<moPointD, 3>;

// A flat triangle in the plane y = 0 over x in [-2, 2], z in [-1, 2].
const Triangle kFloor{{{-2.0, 0.0, -1.0}, {2.0, 0.0, -1.0}, {0.0, 0.0, 2.0}}};

moPointD shifted(const moPointD& p, double dx)
{
    return {p.x + dx, p.y, p.z};
}

// Moves along x only, so a floor and a wall shifted by the same amount cross exactly as before,
// far from the other pairs.
Triangle shifted(const Triangle& t, double dx)
{
    return {shifted(t[0], dx), shifted(t[1], dx), shifted(t[2], dx)};
}

// A wall in the plane x = 0 through the floor between z = low and z = high.
Triangle wall(double low, double high)
{
    // The base lies at y = -1 and the tip at y = 2, so the plane y = 0 cuts the wall a third of
    // the way up, where 2/3 of its width is left. For wall(0, 1) the cut runs from z = 1/6 to 5/6.
    return {{{0.0, -1.0, low}, {0.0, -1.0, high}, {0.0, 2.0, (low + high) / 2.0}}};
}

class moTestFaceTest : public fileTest::TempFolder
{
protected:
    moTestFace& add(const Triangle& t)
    {
        // The index is the number of faces before this one, so the tests can count on 0, 1, 2 in
        // the order of their add() calls.
        faces.emplace_back(static_cast<std::int32_t>(faces.size()), moPointRef(t[0]), moPointRef(t[1]), moPointRef(t[2]));
        faces.back().computePlane();
        return faces.back();
    }

    // Both planes have to be computed before the pair is tested. The faces live only for this
    // call.
    static bool intersects(const Triangle& a, const Triangle& b, float& depth)
    {
        moTestFace fa(0, moPointRef(a[0]), moPointRef(a[1]), moPointRef(a[2]));
        moTestFace fb(1, moPointRef(b[0]), moPointRef(b[1]), moPointRef(b[2]));
        fa.computePlane();
        fb.computePlane();
        return moTestFace::intersect(fa, fb, depth);
    }

    // The pair and depth lists are not cleared here, so a second call starts out knowing the pairs
    // of the first. The log is replaced each time.
    void find()
    {
        enLogCapture capture;
        findIntersectingFaces(pairs, depths);
        log = capture.text();
    }

    // A deque keeps its elements in place as it grows. The references returned by add() and the
    // face addresses in the registry would not survive the growth of a vector.
    std::deque<moTestFace> faces;
    std::vector<std::int32_t> pairs;
    std::vector<float> depths;
    std::string log;
};

TEST_F(moTestFaceTest, TrianglePairsAreReportedOnlyWhenTheyPassThroughEachOther)
{
    struct Case
    {
        const char* name;
        Triangle other;
        bool reported;
        float depth;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // In the second row the side from y = -1 to y = 1 meets the floor's plane at z = 0 and the
    // third corner lies on it at z = 1, which gives the depth of 1. At x = 0 the floor reaches
    // from z = -1 to 2, so it cuts nothing off either depth.
    const Case cases[] = {
        // the wall meets y = 0 between z = 1/6 and 5/6
        {"crossing in an X", wall(0.0, 1.0), true, 2.0f / 3.0f},
        // the corner (0, 0, 1) lies on the floor's plane and counts as above it
        {"corner exactly on the plane", {{{0.0, -1.0, 0.0}, {0.0, 1.0, 0.0}, {0.0, 0.0, 1.0}}}, true, 1.0f},
        {"same plane, overlapping", {{{-1.0, 0.0, 0.0}, {1.0, 0.0, 0.0}, {0.0, 0.0, 1.0}}}, false, 0.0f},
        {"hinged on a shared edge", {{{-2.0, 0.0, -1.0}, {2.0, 0.0, -1.0}, {0.0, 3.0, -1.0}}}, false, 0.0f},
        {"touching at a corner", {{{0.0, 0.0, 2.0}, {1.0, 1.0, 3.0}, {-1.0, -1.0, 3.0}}}, false, 0.0f},
        {"wall beside the floor", shifted(wall(0.0, 1.0), 5.0), false, 0.0f},
        {"degenerate (all corners on a line)", {{{0.0, -1.0, 0.0}, {0.0, 0.0, 0.5}, {0.0, 1.0, 1.0}}}, false, 0.0f},
        {"degenerate (NaN corner)", {{{0.0, -1.0, 0.0}, {0.0, 1.0, 0.0}, {nan, 0.0, 1.0}}}, false, 0.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The answer and the depth must not depend on which face comes first.
        for (bool swapped : {false, true})
        {
            // Starts at -1, a value no row expects, so the rows with depth 0 also prove that
            // intersect() writes the depth when it reports nothing.
            float depth = -1.0f;
            const bool hit = swapped ? intersects(c.other, kFloor, depth) : intersects(kFloor, c.other, depth);
            EXPECT_EQ(hit, c.reported);
            EXPECT_NEAR(depth, c.depth, 1e-6f);
        }
    }
}

TEST_F(moTestFaceTest, PlaneHelpersReportWhereALineCrosses)
{
    // The plane y = 0, with its normal pointing up.
    moTestPlane floor;
    floor.normal = {0.0, 1.0, 0.0};
    struct Case
    {
        const char* name;
        moPointD start;
        moPointD end;
        int result;
        moPointD crossing;
    };
    // Even when the result is kOutside the crossing is filled in: the line from y = 1 to y = 2
    // meets the plane at the origin, outside the segment.
    const Case cases[] = {
        {"inside", {1.0, -1.0, 0.0}, {1.0, 3.0, 0.0}, moTestPlane::kCrossing, {1.0, 0.0, 0.0}},
        {"beyond the end", {0.0, 1.0, 0.0}, {0.0, 2.0, 0.0}, moTestPlane::kOutside, {0.0, 0.0, 0.0}},
        {"at the start", {2.0, 0.0, 2.0}, {2.0, 5.0, 2.0}, moTestPlane::kAtEnd, {2.0, 0.0, 2.0}},
        {"at the end", {0.0, -2.0, 0.0}, {0.0, 0.0, 0.0}, moTestPlane::kAtEnd, {0.0, 0.0, 0.0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        moPointD crossing;
        double t = 0.0;
        EXPECT_EQ(floor.intersectSegment(c.start, c.end, crossing, t), c.result);
        EXPECT_NEAR(crossing.x, c.crossing.x, 1e-12);
        EXPECT_NEAR(crossing.y, c.crossing.y, 1e-12);
        EXPECT_NEAR(crossing.z, c.crossing.z, 1e-12);
    }
    moPointD crossing;
    double t = 0.0;
    // The segment stays at y = 1 throughout, so there is no crossing to check.
    EXPECT_EQ(floor.intersectSegment({0.0, 1.0, 0.0}, {5.0, 1.0, 0.0}, crossing, t), moTestPlane::kParallel);

    moTestPlane raised = floor;
    // The offset is added to the dot product with the normal, so -3 puts this plane at y = 3,
    // parallel to the floor.
    raised.offset = -3.0;
    moPointD point;
    moPointD direction;
    EXPECT_EQ(moTestPlane::intersectionLine(floor, raised, point, direction), moTestPlane::kParallel);
    moTestPlane wallPlane;
    wallPlane.normal = {1.0, 0.0, 0.0};
    wallPlane.offset = -2.0; // x = 2
    ASSERT_EQ(moTestPlane::intersectionLine(floor, wallPlane, point, direction), 0);
    // Any point on the line would do, so the test asks only that it lies in both planes. The
    // planes y = 0 and x = 2 meet along z, and the sign of the direction is left open.
    EXPECT_NEAR(floor.distance(point), 0.0, 1e-12);
    EXPECT_NEAR(wallPlane.distance(point), 0.0, 1e-12);
    EXPECT_NEAR(std::fabs(direction.z), 1.0, 1e-12);
}

TEST_F(moTestFaceTest, TheRegistryListsEveryLiveFaceCopiesIncluded)
{
    // Sizes are compared with this count, so faces alive elsewhere do not matter.
    const std::size_t before = moTestFaceRegistry::instance().size();
    {
        moTestFace& original = add(kFloor);
        moTestFace copy(original);
        EXPECT_EQ(moTestFaceRegistry::instance().size(), before + 2);
        // The newest face is at the back, and it is the copy itself that is listed, not the face
        // it was made from.
        EXPECT_EQ(moTestFaceRegistry::instance().entries().back().face, &copy);
        EXPECT_EQ(copy.index(), original.index());
        EXPECT_EQ(copy.plane().normal.y, original.plane().normal.y);
    }
    // The copy has left its scope and taken its entry along; the original is still held by the
    // deque.
    EXPECT_EQ(moTestFaceRegistry::instance().size(), before + 1);
    faces.clear();
    EXPECT_EQ(moTestFaceRegistry::instance().size(), before);
}

TEST_F(moTestFaceTest, FindsEachPairOnceDeepestFirstAndWritesThemToTheReport)
{
    // The shallower pair is added first, so the order of the result can only come from sorting by
    // depth. The groups stand 20 apart in x and cannot meet.
    add(kFloor);
    add(wall(0.0, 1.0));                   // depth 2/3
    add(shifted(kFloor, 20.0));
    add(shifted(wall(-0.5, 1.5), 20.0));   // depth 4/3
    add(shifted(kFloor, 40.0));            // alone
    find();
    ASSERT_EQ(depths.size(), 2u);
    EXPECT_NEAR(depths[0], 4.0f / 3.0f, 1e-6f);
    EXPECT_NEAR(depths[1], 2.0f / 3.0f, 1e-6f);
    ASSERT_EQ(pairs.size(), 4u);
    // Each pair takes two entries, and the order within a pair is left open, hence the minimum and
    // maximum.
    EXPECT_EQ(std::min(pairs[0], pairs[1]), 2);
    EXPECT_EQ(std::max(pairs[0], pairs[1]), 3);
    EXPECT_EQ(std::min(pairs[2], pairs[3]), 0);
    EXPECT_EQ(std::max(pairs[2], pairs[3]), 1);
    EXPECT_NE(log.find("5 source faces taking part in test\n"), std::string::npos);
    EXPECT_NE(log.find("5 sorted faces taking part in test\n"), std::string::npos);

    const std::string report = fileTest::readAll("bad_tris.txt");
    // The report has bare line feeds on every platform.
    EXPECT_EQ(report.find('\r'), std::string::npos);
    EXPECT_NE(report.find("index: 0 worldpos: -2.000000, 0.000000, -1.000000\n"), std::string::npos);
    EXPECT_NE(report.find("index: 3 worldpos: 20.000000, -1.000000, -0.500000\n"), std::string::npos);
    int lines = 0;
    for (char c : report)
        lines += c == '\n';
    // Two lines for the faces and an empty one make three for each of the two pairs.
    EXPECT_EQ(lines, 6);
    EXPECT_EQ(report.substr(report.size() - 2), "\n\n");

    // a second run finds no new pair: known pairs are skipped
    find();
    EXPECT_EQ(depths.size(), 2u);
    // The report is written afresh by each run and lists only the pairs that run has found.
    EXPECT_EQ(fileTest::readAll("bad_tris.txt"), "");
}

TEST_F(moTestFaceTest, WithNoFacesTheReportIsCreatedEmpty)
{
    // Old contents must go even when there is nothing to write in their place.
    fileTest::writeAll("bad_tris.txt", "old pairs\n");
    find();
    EXPECT_TRUE(pairs.empty());
    EXPECT_TRUE(depths.empty());
    EXPECT_EQ(fileTest::readAll("bad_tris.txt"), "");
    EXPECT_EQ(log, "0 source faces taking part in test\n0 sorted faces taking part in test\n");
}

TEST_F(moTestFaceTest, PairsAreStillFoundWhenTheReportCannotBeWritten)
{
    // A folder of that name cannot be opened as a file for writing, which makes the failure
    // certain.
    std::filesystem::create_directory("bad_tris.txt"); // a folder stands in the way
    add(kFloor);
    add(wall(0.0, 1.0));
    find();
    EXPECT_EQ(depths.size(), 1u);
    EXPECT_NE(log.find("moTestFace: could not write bad_tris.txt\n"), std::string::npos);
}
}
