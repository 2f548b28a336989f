/*
 * Runs small hand-made triangles through the set's operations: cutting by a plane, testing for
 * convexity, folding coplanar faces into a face table, centring and printing. The inputs come from
 * setOf, which numbers faces by position, so the face ids expected later are positions in the list
 * passed in. Cut results go through expectOutlines, which compares polygon by polygon and corner
 * by corner, so order matters as well as shape.
 */
#include "collision/bsp/moBspPolygonSet.h"
#include "collision/tests/moBspTestTools.h"
#include "core/tests/enLogCapture.h"

using namespace moBspTest;

namespace
{
using Outline = std::vector<geF3v>;

moBspPolygonSet setOf(const std::vector<Outline>& triangles)
{
    moBspPolygonSet set;
    std::int32_t face = 0;
    for (const Outline& t : triangles)
        EXPECT_TRUE(set.add(moBspPolygon::fromTriangle(t[0], t[1], t[2], face++)));
    return set;
}

void expectOutlines(const moBspPolygonSet& set, const std::vector<Outline>& outlines)
{
    ASSERT_EQ(set.polygons.size(), outlines.size());
    for (std::size_t i = 0; i < outlines.size(); ++i)
    {
        SCOPED_TRACE(i);
        ASSERT_EQ(set.polygons[i]->outline.size(), outlines[i].size());
        for (std::size_t k = 0; k < outlines[i].size(); ++k)
            expectNear(set.polygons[i]->outline[k], outlines[i][k], 1e-6f);
    }
}

const moBspPlane kGround = plane(0, 1, 0, 0, 9);
} // namespace

TEST(moBspPolygonSetTest, PartitionSplitsOnlyPolygonsWithPointsOnBothSides)
{
    StateGuard state;
    const Outline up = {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}}; // in the plane, facing up
    const Outline down = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
    // In the first case the edges from y = -1 to y = 1 cross the ground halfway, at x = 0.5 and x
    // = -0.5, leaving a triangle behind and a four-cornered piece in front, both wound like the
    // source.
    struct Case
    {
        const char* what;
        Outline triangle;
        // A coplanar triangle goes behind when it faces the way the plane does and in front
        // otherwise. The last case tilts by 0.00005 each way and still counts as coplanar.
        std::vector<Outline> behind, inFront;
    } cases[] = {
        {"straddling",
         {{0, -1, 0}, {1, 1, 0}, {-1, 1, 0}},
         {{{-0.5f, 0, 0}, {0, -1, 0}, {0.5f, 0, 0}}},
         {{{-1, 1, 0}, {-0.5f, 0, 0}, {0.5f, 0, 0}, {1, 1, 0}}}},
        {"touching at one corner", {{0, 0, 0}, {1, 1, 0}, {-1, 1, 0}}, {}, {{{0, 0, 0}, {1, 1, 0}, {-1, 1, 0}}}},
        {"an edge in the plane", {{0, 0, 0}, {1, 0, 0}, {0, -1, 0}}, {{{0, 0, 0}, {1, 0, 0}, {0, -1, 0}}}, {}},
        {"coplanar, facing the same way", up, {up}, {}},
        {"coplanar, facing the other way", down, {}, {down}},
        {"within the thickness of the plane", {{0, 0.00005f, 0}, {0, 0, 1}, {1, -0.00005f, 0}},
         {{{0, 0.00005f, 0}, {0, 0, 1}, {1, -0.00005f, 0}}}, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const moBspPolygonSet set = setOf({c.triangle});
        moBspPolygonSet behind, inFront;
        set.partition(kGround, behind, inFront);
        expectOutlines(behind, c.behind);
        expectOutlines(inFront, c.inFront);
        // Starting at -1 shows that both counts are written, even a 0. A straddling polygon counts
        // once on each side.
        std::int32_t behindCount = -1, inFrontCount = -1;
        set.countSides(kGround, behindCount, inFrontCount);
        EXPECT_EQ(behindCount, behind.count());
        EXPECT_EQ(inFrontCount, inFront.count());
        for (const moBspPolygonSet* piece : {&behind, &inFront})
        {
            for (const auto& polygon : piece->polygons)
            {
                EXPECT_EQ(polygon->plane.faceId, 0) << "pieces keep the source's face";
                EXPECT_EQ(polygon->sourceCorners, c.triangle) << "pieces keep the source's corners";
            }
        }
        EXPECT_EQ(set.count(), 1) << "the source set is left as it was";

        moBspPolygonSet handed = setOf({c.triangle});
        moBspPolygonSet handedBehind, handedInFront;
        handed.partitionAway(kGround, handedBehind, handedInFront);
        expectOutlines(handedBehind, c.behind);
        expectOutlines(handedInFront, c.inFront);
        EXPECT_TRUE(handed.isEmpty()) << "the polygons were handed over";
    }
}

TEST(moBspPolygonSetTest, ConvexSets)
{
    StateGuard state;
    const Outline floorUp = {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}};
    const Outline floorDown = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
    const Outline roofUp = {{0, 1, 0}, {0, 1, 1}, {1, 1, 0}};
    // A polygon in front of another's plane spoils convexity: roofUp is 1 in front of floorUp's
    // plane. floorDown faces away from the roof, so each lies behind the other. Opposite faces in
    // one plane do no harm.
    struct Case
    {
        const char* what;
        std::vector<Outline> triangles;
        bool convex;
    } cases[] = {
        {"empty", {}, true},
        {"one", {floorUp}, true},
        {"a floor facing down under a roof facing up", {floorDown, roofUp}, true},
        {"two floors facing up", {floorUp, roofUp}, false},
        {"back to back", {floorUp, floorDown}, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(setOf(c.triangles).isConvex(), c.convex);
    }
}

TEST(moBspPolygonSetTest, CoplanarFacesGoToTheFaceTable)
{
    StateGuard state;
    const Outline a = {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}};
    const Outline b = {{2, 0, 0}, {2, 0, 1}, {3, 0, 0}};
    const Outline reversed = {{4, 0, 0}, {5, 0, 0}, {4, 0, 1}};
    const Outline wall = {{0, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    {
        SCOPED_TRACE("merging keeps orientation apart");
        moBspPolygonSet set = setOf({a, wall, b, reversed});
        moBspFaceTable faces(4);
        set.mergeCoplanar(faces);
        // Row i lists the faces folded into face i: b, face 2, joins a, face 0. The reversed
        // triangle shares their plane but faces down, so it stays a polygon.
        EXPECT_EQ(faces, (moBspFaceTable{{2}, {}, {}, {}}));
        ASSERT_EQ(set.count(), 3);
        EXPECT_EQ(set.polygons[1]->plane.faceId, 1);
        EXPECT_EQ(set.polygons[2]->plane.faceId, 3);
    }
    {
        SCOPED_TRACE("the splitter takes every coplanar face, either way round");
        moBspPolygonSet set = setOf({wall, a, b, reversed});
        moBspFaceTable faces(4);
        // Position 1 is a, which is also face 1. Its row gets b and reversed but not a itself, and
        // all three leave the set.
        set.removeSplitter(1, faces);
        EXPECT_EQ(faces, (moBspFaceTable{{}, {2, 3}, {}, {}}));
        ASSERT_EQ(set.count(), 1);
        EXPECT_EQ(set.polygons[0]->plane.faceId, 0);
    }
}

TEST(moBspPolygonSetTest, CentringMovesThePolygonsAndKeepsTheirPlanes)
{
    StateGuard state;
    moBspPolygonSet set = setOf({{{10, 0, 20}, {10, 2, 22}, {14, 0, 20}}});
    const moBspPlane before = set.polygons[0]->plane;
    geF3v offset;
    set.centre(offset);
    // The offset is the middle of the bounding box, not the mean of the corners: x runs 10 to 14,
    // y 0 to 2, z 20 to 22.
    EXPECT_EQ(offset, geF3v(12, 1, 21));
    expectNear(set.polygons[0]->outline[0], {-2, -1, -1}, 1e-6f);
    expectNear(set.polygons[0]->sourceCorners[2], {2, -1, -1}, 1e-6f);
    expectNear(set.polygons[0]->plane.normal, before.normal, 1e-6f);
    // Points on a plane satisfy dot(normal, p) + distance = 0, so moving them by -offset adds
    // dot(normal, offset) to the distance. Here that is about 14.14 - 14.14 = 0.
    EXPECT_NEAR(set.polygons[0]->plane.distance, before.distance + dot(before.normal, offset), 1e-5f);
    EXPECT_EQ(set.polygons[0]->plane.faceId, 0);
}

TEST(moBspPolygonSetTest, DumpPrintsEveryPolygonMovedByTheOffset)
{
    StateGuard state;
    const moBspPolygonSet set = setOf({{{0, 0, 0}, {0, 0, 1}, {1, 0, 0}}});
    enLogCapture log;
    set.dump({1, 2, 3});
    // The offset is added to each corner, the reverse of centring: (0, 0, 1) prints as (1, 2, 4).
    EXPECT_EQ(log.text(), "Offset: 1.000000 2.000000 3.000000 \n"
                          "Face 0 \n"
                          "Normal : 0.000000 1.000000 0.000000 \n"
                          "Vertex 0  : 1.000000 2.000000 3.000000 \n"
                          "Vertex 1  : 1.000000 2.000000 4.000000 \n"
                          "Vertex 2  : 2.000000 2.000000 3.000000 \n");
}
