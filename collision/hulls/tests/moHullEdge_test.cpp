// Hull edges: neighbours, sides, the split at a plane with a pooled point,
// and the line-pair routines of the edge-edge tests.

#include "collision/hulls/moHullEdge.h"
#include "collision/hulls/moHullVertex.h"
#include "collision/testers/moWorkPools.h"

#include <gtest/gtest.h>

namespace
{

// Shared ends are found whichever way the edges run: second goes from v2 to v1 and still answers
// to (v1, v2). A common face appears only once both edges have been given it.
TEST(moHullEdgeTest, NeighboursFacesAndSides)
{
    geF3v p0{0, 0, 0}, p1{2, 0, 0}, p2{2, 2, 0};
    moHullVertex v0(&p0), v1(&p1), v2(&p2);
    moHullEdge first(&v0, &v1), second(&v2, &v1), apart(&v0, &v2);
    EXPECT_EQ(first.direction, (geF3v{1, 0, 0}));
    EXPECT_EQ(first.length, 2.0f);
    EXPECT_EQ(first.commonVertex(second), &v1);
    EXPECT_EQ(second.commonVertex(apart), &v2);
    EXPECT_TRUE(second.hasEndpoints(&v1, &v2));
    EXPECT_FALSE(second.hasEndpoints(&v1, &v0));

    moHullFace bottom, side, top;
    first.addFace(&bottom);
    first.addFace(&side);
    second.addFace(&top);
    EXPECT_EQ(first.commonFace(second), nullptr);
    second.addFace(&side);
    EXPECT_EQ(first.commonFace(second), &side);

    v0.side = 0;
    v1.side = 1;
    EXPECT_EQ(first.side(), 1);
    // An end on the plane does not make a crossing; the ends need opposite signs.
    EXPECT_FALSE(first.crossesPlane());
    v0.side = -1;
    EXPECT_EQ(first.side(), -1);
    EXPECT_TRUE(first.crossesPlane());
}

TEST(moHullEdgeTest, SplitAtAPlaneRunsBothHalvesToAPooledCrossing)
{
    moWorkPools::instance().recycleAll();
    geF3v p0{0, 0, 0}, p1{2, 0, 0};
    moHullVertex v0(&p0), v1(&p1);
    // The sides are set by hand to agree with the plane -x + 0.5 = 0: p0 gives 0.5, ahead, and p1
    // gives -1.5, behind. The crossing is 0.5 / (0.5 + 1.5) = 0.25 of the way, at x = 0.5.
    v0.side = 1;
    v1.side = -1;
    moHullEdge edge(&v0, &v1);
    edge.dirty = 1;
    moHullVertex crossing;
    moHullEdge back, front;
    edge.splitAtPlane({{-1, 0, 0}, 0.5f, -1}, crossing, back, front);

    EXPECT_EQ(*crossing.position, (geF3v{0.5f, 0, 0}));
    EXPECT_EQ(crossing.side, 0);
    EXPECT_EQ(moWorkPools::instance().points.inUseCount(), 1u);
    // The back half starts at the end behind the plane, here the edge's second one, and both
    // halves end at the crossing.
    EXPECT_EQ(back.a, &v1);
    EXPECT_EQ(front.a, &v0);
    EXPECT_EQ(back.b, &crossing);
    EXPECT_EQ(front.b, &crossing);
    EXPECT_EQ(back.length, 1.5f);
    EXPECT_EQ(front.direction, (geF3v{1, 0, 0}));
    EXPECT_EQ(back.dirty, 1);
    // Only now, since the position of crossing lives in the pool.
    moWorkPools::instance().recycleAll();
}

TEST(moHullEdgeTest, LinePairRoutinesOfSkewEdges)
{
    // Along x through the origin, and along y at x = 1, z = 1.
    geF3v p0{0, 0, 0}, p1{2, 0, 0}, q0{1, -1, 1}, q1{1, 1, 1};
    moHullVertex a0(&p0), a1(&p1), b0(&q0), b1(&q1);
    moHullEdge along(&a0, &a1), across(&b0, &b1);
    geF3v onAlong, onAcross;
    along.closestPoints(across, onAlong, onAcross);
    EXPECT_EQ(onAlong, (geF3v{1, 0, 0}));
    EXPECT_EQ(onAcross, (geF3v{1, 0, 1}));
    EXPECT_EQ(along.closestMidpoint(across), (geF3v{1, 0, 0.5f}));
    EXPECT_EQ(along.lineDistance(across), 1.0f);
    EXPECT_EQ(along.closestDirection(across), (geF3v{0, 0, 1}));
    EXPECT_EQ(along.crossDirection(across), (geF3v{0, 0, 1}));
    // True for lines one apart: the routine asks whether the closest points fall within both
    // edges, not whether the edges touch.
    EXPECT_TRUE(along.intersects(across));

    // The closest points must lie within both edges.
    p1 = {0.5f, 0, 0};
    // The vertex points at p1 and so has moved already, but the edge's stored direction and length
    // have not. The closest point at x = 1 is now past the end at 0.5.
    along.updateDirection();
    EXPECT_FALSE(along.intersects(across));
    // Parallel edges never intersect.
    geF3v r0{0, 1, 0}, r1{3, 1, 0};
    moHullVertex c0(&r0), c1(&r1);
    moHullEdge parallel(&c0, &c1);
    EXPECT_FALSE(along.intersects(parallel));
}

} // namespace
