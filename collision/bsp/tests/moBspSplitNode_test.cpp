/*
 * Builds small trees by hand and asks them whether points are inside, where segments cross the
 * surface of the solid, which plane is nearest and which node encloses a sphere. A segment is cut
 * at the split planes, its solid pieces are collected, pieces whose ends nearly touch are joined,
 * and the hit is chosen from the result. The segments and points used on the way come from pools
 * shared through one instance, and stay in use until a query is told to release them.
 */
#include "collision/tests/moBspTestTools.h"

#include <cfloat>

using namespace moBspTest;

namespace
{
constexpr std::int32_t kFloorFace = 7;

// Solid below y = 0.
class FloorTree : public ::testing::Test
{
protected:
    // setRoot takes the plane, then the child behind it, then the child in front, so the solid
    // leaf fills the side where y is negative.
    FloorTree() { hand.setRoot(plane(0, 1, 0, 0, kFloorFace), hand.tree.takeSolidLeaf(), hand.tree.takeEmptyLeaf()); }

    StateGuard state;
    HandTree hand;
};
} // namespace

TEST_F(FloorTree, PointsAreInsideBelowAndOnTheFloor)
{
    // A point counts as behind the plane while its signed distance is less than the thickness t:
    // at 0.9 t above the floor it is still inside, at exactly t it is outside.
    const float t = moPlaneThickness::get();
    struct Case
    {
        const char* what;
        geF3v point;
        bool inside;
    } cases[] = {
        {"below", {0, -1, 0}, true},
        {"above", {0, 1, 0}, false},
        {"on the plane", {3, 0, 0}, true},
        {"just within the thickness above", {0, 0.9f * t, 0}, true},
        {"at the thickness above", {0, t, 0}, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(hand.tree.isInside(nullptr, c.point), c.inside);
        EXPECT_EQ(hand.tree.isInside(&hand.tree, c.point), c.inside);
    }
}

TEST_F(FloorTree, SegmentsReportWhereTheyEnterOrLeave)
{
    // A hit is a crossing of the surface in either direction, and the normal is the floor's own
    // both ways. The last segment gives none because its ends, at heights 0 and 0.00005, both lie
    // within the thickness.
    struct Case
    {
        const char* what;
        geF3v p0, p1;
        bool hit;
        geF3v point;
    } cases[] = {
        {"falls through the floor", {0, 5, 0}, {0, -5, 0}, true, {0, 0, 0}},
        {"starts inside and leaves", {0, -1, 0}, {0, 5, 0}, true, {0, 0, 0}},
        {"slanted entry", {-2, 2, 0}, {2, -2, 0}, true, {0, 0, 0}},
        {"stays above", {0, 5, 0}, {3, 1, 0}, false, {}},
        {"stays inside", {0, -5, 0}, {3, -1, 0}, false, {}},
        {"lies in the plane within the thickness", {-1, 0, 0}, {1, 0.00005f, 0}, false, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const std::optional<Hit> hit = query(hand.tree, c.p0, c.p1);
        ASSERT_EQ(hit.has_value(), c.hit);
        if (!hit)
            continue;
        expectNear(hit->point, c.point);
        EXPECT_EQ(hit->normal, geF3v(0, 1, 0));
        EXPECT_EQ(hit->faceId, kFloorFace);
    }
}

TEST_F(FloorTree, QueryWritesTheRecordOnlyOnAHit)
{
    moBspHitRecord record{{9, 9, 9}, {9, 9, 9}, 99};
    EXPECT_FALSE(hand.tree.query(nullptr, true, {0, 5, 0}, {0, 1, 0}, record));
    EXPECT_EQ(record.faceId, 99);
    EXPECT_EQ(record.point, geF3v(9, 9, 9));

    ASSERT_TRUE(hand.tree.query(nullptr, true, {1, 2, 0}, {1, -2, 0}, record));
    expectNear(record.point, {1, 0, 0});
    EXPECT_EQ(record.normal, geF3v(0, 1, 0));
    EXPECT_EQ(record.faceId, kFloorFace);
}

TEST_F(FloorTree, ReleaseRecyclesTheWorkPools)
{
    moWorkPools& pools = moWorkPools::instance();
    geF3v point, normal;
    std::int32_t face = -1;
    // The second argument is the release flag. With false, the segments and points used for the
    // walk stay in use.
    ASSERT_TRUE(hand.tree.segmentQuery(nullptr, false, {0, 5, 0}, {0, -5, 0}, point, normal, face));
    EXPECT_GT(pools.segments.inUseCount(), 0u);
    EXPECT_GT(pools.points.inUseCount(), 0u);
    // Releasing empties both pools, including what the call above left there, so work segments and
    // points kept from earlier calls must not be used afterwards.
    ASSERT_TRUE(hand.tree.segmentQuery(nullptr, true, {0, 5, 0}, {0, -5, 0}, point, normal, face));
    EXPECT_EQ(pools.segments.inUseCount(), 0u);
    EXPECT_EQ(pools.points.inUseCount(), 0u);
}

TEST_F(FloorTree, NearestPlaneAndEnclosingNode)
{
    moBspPlane nearest = plane(9, 9, 9, 9, 99);
    hand.tree.nearestPlane({0, 1, 0}, nearest);
    EXPECT_EQ(nearest.faceId, 99) << "a point in empty space meets no face on the way";
    hand.tree.nearestPlane({0, -2, 0}, nearest);
    EXPECT_EQ(nearest.faceId, kFloorFace);
    EXPECT_FLOAT_EQ(nearest.distance, 0.0f);

    // At height 1 a radius of 2 reaches down to -1, so neither child holds the whole sphere; a
    // radius of 0.5 spans 0.5 to 1.5 and the walk goes on to the child in front.
    EXPECT_EQ(hand.tree.enclosingNode({0, 1, 0}, 2.0f), &hand.tree) << "the sphere crosses the floor";
    EXPECT_EQ(hand.tree.enclosingNode({0, 1, 0}, 0.5f), hand.tree.positiveChild());
    EXPECT_EQ(hand.tree.enclosingNode({0, -1, 0}, 0.5f), hand.tree.negativeChild());
    EXPECT_EQ(hand.tree.enclosingNode({0, 0.00005f, 0}, 0.0f), &hand.tree) << "within the thickness, radius 0";
}

TEST(moBspSplitNodeTest, PiecesJoinOnlyWhenTheirEndsNearlyTouch)
{
    StateGuard state;
    const float t = moPlaneThickness::get();
    // Solid for x < 0 (face 1) and for x > gap (face 2), the gap empty.
    for (const auto& [gapInThicknesses, joined] : {std::pair{5.0f, true}, std::pair{20.0f, false}})
    {
        SCOPED_TRACE(gapInThicknesses);
        HandTree hand;
        const float gap = gapInThicknesses * t;
        // This plane is -x + gap = 0, so the solid behind it is x > gap. The segment then has two
        // solid pieces, -5 to 0 and gap to 5. At 5 thicknesses they join into one with no surface
        // on it; at 20 the first still ends at x = 0 on face 1.
        moBspNode* far = hand.split(plane(-1, 0, 0, gap, 2), hand.tree.takeSolidLeaf(), hand.tree.takeEmptyLeaf());
        hand.setRoot(plane(1, 0, 0, 0, 1), hand.tree.takeSolidLeaf(), far);

        // Starting in the solid: one joined piece never leaves it.
        const std::optional<Hit> hit = query(hand.tree, {-5, 0, 0}, {5, 0, 0});
        if (joined)
        {
            EXPECT_FALSE(hit.has_value());
            continue;
        }
        ASSERT_TRUE(hit.has_value());
        expectNear(hit->point, {0, 0, 0});
        EXPECT_EQ(hit->faceId, 1);
    }
}

TEST(moBspSplitNodeTest, ARootWithoutBothChildrenAnswersNothing)
{
    StateGuard state;
    for (int children = 0; children < 2; ++children)
    {
        SCOPED_TRACE(children);
        HandTree hand;
        hand.tree.setPlane(plane(0, 1, 0, 0, 3));
        // With the solid child behind in place, (0, -1, 0) would read as inside if the walk went
        // down; a root lacking its other child must still answer nothing.
        if (children == 1)
            hand.tree.setNegativeChild(hand.tree.takeSolidLeaf());
        for (const moBspNode* start : {static_cast<const moBspNode*>(nullptr), static_cast<const moBspNode*>(&hand.tree)})
        {
            EXPECT_FALSE(hand.tree.isInside(start, {0, -1, 0}));
            EXPECT_FALSE(query(hand.tree, {0, 5, 0}, {0, -5, 0}, start).has_value());
        }
        EXPECT_EQ(hand.tree.enclosingNode({0, -3, 0}, 0.1f), &hand.tree);
        moBspPlane nearest = plane(0, 0, 0, 0, 42);
        hand.tree.nearestPlane({0, -1, 0}, nearest);
        EXPECT_EQ(nearest.faceId, 42);
    }
}

TEST(moBspSplitNodeTest, NearestPlaneStopsAtAPlaneThePointLiesOn)
{
    StateGuard state;
    HandTree hand;
    // The unit cube, its first plane (x = 0) at the root.
    std::vector<moBspPlane> planes = cubePlanes();
    moBspNode* rest = hand.convex({planes.begin() + 1, planes.end()});
    hand.setRoot(planes[0], rest, hand.tree.takeEmptyLeaf());

    moBspPlane nearest;
    // The point is 0.2 from y = 0 and 0.5 from x = 0, so the walk must keep the smaller distance,
    // not the first plane it meets.
    hand.tree.nearestPlane({0.5f, 0.2f, 0.5f}, nearest);
    EXPECT_EQ(nearest.faceId, 2) << "y = 0 is the closest face";
    hand.tree.nearestPlane({0.0f, 0.2f, 0.5f}, nearest);
    EXPECT_EQ(nearest.faceId, 0) << "on x = 0 the descent stops there";
}

// A cube split down the middle by a plane that is no face, each half the
// cube's own chain of faces: segments crossing the middle inside the solid
// are cut there and must be joined again before the hit is chosen.
TEST(moBspSplitNodeTest, AConvexSolidAnswersLikeABruteForceEntryTest)
{
    StateGuard state;
    HandTree hand;
    const std::vector<moBspPlane> planes = cubePlanes();
    const moBspPlane middle = plane(1, 0, 0, -0.5f, moBspPlane::kNoFace);
    // Each half repeats the full chain of cube faces, so the solid is still the whole cube and the
    // cut at x = 0.5 must not show in the answers.
    hand.setRoot(middle, hand.convex(planes), hand.convex(planes));

    const double margin = 10.0 * moPlaneThickness::get();
    std::mt19937 random(1234);
    std::uniform_real_distribution<float> coordinate(-1.0f, 2.0f);
    int compared = 0, hits = 0, joins = 0;
    for (int i = 0; i < 3000; ++i)
    {
        const geF3v p0(coordinate(random), coordinate(random), coordinate(random));
        const geF3v p1(coordinate(random), coordinate(random), coordinate(random));
        const std::optional<Hit> expected = convexEntry(planes, p0, p1);
        // Samples that the thickness could decide are skipped: an end within 10 thicknesses of a
        // plane, or a hit that close to a second plane, where either face could be named. The
        // hit's own plane is left out of that check, since its distance there is about 0.
        bool near = false;
        std::vector<moBspPlane> all = planes;
        all.push_back(middle);
        for (const moBspPlane& p : all)
        {
            near = near || std::fabs(signedDistance(p, p0)) < margin || std::fabs(signedDistance(p, p1)) < margin;
            if (expected && p.faceId != expected->faceId)
                near = near || std::fabs(signedDistance(p, expected->point)) < margin;
        }
        if (near)
            continue;
        SCOPED_TRACE(i);
        ++compared;
        const std::optional<Hit> actual = query(hand.tree, p0, p1);
        ASSERT_EQ(actual.has_value(), expected.has_value());
        if (!actual)
            continue;
        ++hits;
        // Counts hits where the start is inside and the way to the hit passes x = 0.5: from x =
        // 0.2 to 0.9 the product is -0.3 * 0.4 = -0.12.
        joins += (p0.x - 0.5f) * (expected->point.x - 0.5f) < 0 && hand.tree.isInside(nullptr, p0);
        expectNear(actual->point, expected->point, 1e-4f);
        EXPECT_EQ(actual->normal, expected->normal);
        EXPECT_EQ(actual->faceId, expected->faceId);
    }
    // These minimums keep the test from passing with nearly every sample skipped.
    EXPECT_GT(compared, 2000);
    EXPECT_GT(hits, 500);
    EXPECT_GT(joins, 20) << "segments inside the cube that cross the middle";
}

// A floor lying on a split plane of no face that faces down (another
// polygon's edge plane, chosen first): the segment query passes it by, the
// boundary query meets the floor there, facing up; on a face it answers as
// the segment query does.
TEST(moBspSplitNodeTest, TheBoundaryQueryMeetsAFloorLyingOnASplitPlaneOfNoFace)
{
    StateGuard state;
    HandTree hand;
    moBspNode* under = hand.split(plane(0, 1, 0, 0, kFloorFace), hand.tree.takeSolidLeaf(), hand.tree.takeEmptyLeaf());
    // The root faces down, so the empty leaf behind it is the space above y = 0 and the floor
    // hangs in front. The root makes the cut at y = 0, so the solid piece below starts on a plane
    // of no face.
    hand.setRoot(plane(0, -1, 0, 0, moBspPlane::kNoFace), hand.tree.takeEmptyLeaf(), under);
    EXPECT_FALSE(query(hand.tree, {0, 2, 0}, {0, -2, 0}).has_value());

    moBspHitRecord record;
    ASSERT_TRUE(hand.tree.boundaryQuery(nullptr, true, {0, 2, 0}, {0, -2, 0}, record));
    expectNear(record.point, {0, 0, 0});
    // The normal is the reverse of the root's (0, -1, 0), while the face id is the root's and not
    // the floor's 7.
    EXPECT_EQ(record.normal, geF3v(0, 1, 0));
    EXPECT_EQ(record.faceId, moBspPlane::kNoFace);
    EXPECT_FALSE(hand.tree.boundaryQuery(nullptr, true, {0, 2, 0}, {0, 1, 0}, record)) << "above the floor";

    HandTree floor;
    floor.setRoot(plane(0, 1, 0, 0, kFloorFace), floor.tree.takeSolidLeaf(), floor.tree.takeEmptyLeaf());
    for (const auto& [p0, p1] : {std::pair{geF3v(1, 2, 0), geF3v(1, -2, 0)}, std::pair{geF3v(0, -1, 0), geF3v(0, 5, 0)}})
    {
        const std::optional<Hit> face = query(floor.tree, p0, p1);
        ASSERT_TRUE(face.has_value());
        ASSERT_TRUE(floor.tree.boundaryQuery(nullptr, true, p0, p1, record));
        EXPECT_EQ(record.point, face->point);
        EXPECT_EQ(record.normal, face->normal);
        EXPECT_EQ(record.faceId, face->faceId);
    }
}

// A segment cut by more planes behind one another than the walk keeps cuts
// waiting at once: planes x = 1 .. 40, each with the next one behind it and
// a solid leaf in front of the even ones, the innermost solid behind too.
// Every solid piece comes out once, nearest x = 0 first, as a recursion
// takes the piece behind each cut before the one in front.
TEST(moBspSplitNodeTest, ADeepChainOfCutsGivesEveryPieceInWalkOrder)
{
    StateGuard state;
    HandTree hand;
    constexpr int kPlanes = 40;
    // The tree grows from the inside out: each plane takes all built so far as the child behind
    // it, so x = 40 ends up at the root. The space from k to k + 1 is the leaf in front of plane
    // k, hence solid for even k.
    moBspNode* below = hand.tree.takeSolidLeaf();
    for (int k = 1; k < kPlanes; ++k)
    {
        moBspNode* inFront = k % 2 == 0 ? static_cast<moBspNode*>(hand.tree.takeSolidLeaf()) : hand.tree.takeEmptyLeaf();
        below = hand.split(plane(1, 0, 0, -float(k), k), below, inFront);
    }
    hand.setRoot(plane(1, 0, 0, -float(kPlanes), kPlanes), below, hand.tree.takeSolidLeaf());

    geF3v from(0.5f, 0, 0);
    geF3v to(kPlanes + 0.5f, 0, 0);
    const moSegment whole(&from, &to);
    moBspNode::PieceList pieces;
    hand.tree.collectSolid(whole, pieces);

    // [0.5, 1], then [k, k + 1] for every even k, the last [40, 40.5].
    ASSERT_EQ(pieces.size(), std::size_t(1 + kPlanes / 2));
    for (std::size_t i = 0; i < pieces.size(); ++i)
    {
        SCOPED_TRACE(i);
        const moSegment& piece = *pieces[i];
        // Either end may be a or b, so the piece is read in rising x, with each end's plane kept
        // beside it.
        const bool forward = piece.a->x < piece.b->x;
        const geF3v& low = forward ? *piece.a : *piece.b;
        const geF3v& high = forward ? *piece.b : *piece.a;
        const moBspPlane* lowPlane = forward ? piece.planeA : piece.planeB;
        const moBspPlane* highPlane = forward ? piece.planeB : piece.planeA;
        // Piece i starts at x = 2 i: piece 1 is [2, 3], between faces 2 and 3. Piece 0 starts at
        // 0.5 and the last, with k = 40, stops at 40.5; those two ends are the segment's own and
        // have no plane, read here as -1.
        const int k = int(2 * i);
        EXPECT_EQ(low, (i == 0 ? from : geF3v(float(k), 0, 0)));
        EXPECT_EQ(high, (i + 1 == pieces.size() ? to : geF3v(float(k + 1), 0, 0)));
        EXPECT_EQ(lowPlane ? lowPlane->faceId : -1, i == 0 ? -1 : k);
        EXPECT_EQ(highPlane ? highPlane->faceId : -1, i + 1 == pieces.size() ? -1 : k + 1);
    }
}
