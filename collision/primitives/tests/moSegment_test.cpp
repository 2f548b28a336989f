// Segments cut at planes: the pieces meet at the crossing, point back to
// the first source and carry its tag, and keep the planes that made their
// ends; merging joins neighbours through a shared end point.

#include "collision/primitives/moPlaneThickness.h"
#include "collision/primitives/moSegment.h"

#include <gtest/gtest.h>

namespace
{

const moBspPlane kFloor{{0, 0, 1}, 0.0f, 7}; // z = 0, front towards +z

TEST(moSegmentTest, SplitAtAPlaneGivesTwoPiecesMeetingAtTheCrossing)
{
    geF3v above{0, 0, 2}, below{0, 0, -2};
    moSegment whole;
    whole.set(&above, &below, 42);
    moSegment behind, inFront;
    geF3v crossing;
    // The ends lie at distances 2 and -2 from the floor, so the cut falls halfway, at the origin,
    // and each piece is 2 long.
    whole.splitAtPlane(kFloor, behind, inFront, crossing);

    EXPECT_EQ(crossing, geF3v::zero);
    EXPECT_EQ(inFront.a, &above);
    EXPECT_EQ(behind.a, &below);
    // Both pieces run from their outer end to the crossing, so the crossing is b in each, and the
    // piece behind points against the whole segment.
    for (const moSegment* piece : {&behind, &inFront})
    {
        EXPECT_EQ(piece->b, &crossing);
        EXPECT_EQ(piece->planeB, &kFloor);
        EXPECT_EQ(piece->planeA, nullptr);
        EXPECT_EQ(piece->source, &whole);
        EXPECT_EQ(piece->tag, 42);
        EXPECT_EQ(piece->length(), 2.0f);
    }
    EXPECT_EQ(inFront.direction(), (geF3v{0, 0, -1}));
    EXPECT_EQ(behind.direction(), (geF3v{0, 0, 1}));
}

TEST(moSegmentTest, APieceSplitAgainKeepsTheFirstSourceAndItsCutPlane)
{
    geF3v start{-4, 0, -2}, end{4, 0, 2};
    moSegment whole;
    whole.set(&start, &end, 9);
    moSegment behind, inFront, left, right;
    geF3v atFloor, atWall;
    whole.splitAtPlane(kFloor, behind, inFront, atFloor);
    // The piece behind runs from start (-4, 0, -2) to the origin.
    const moBspPlane wall{{1, 0, 0}, 2.0f, 3}; // x = -2
    // The wall's distances are -4 + 2 = -2 at the start and 0 + 2 = 2 at the floor crossing, so
    // this cut is halfway too, at (-2, 0, -1).
    behind.splitAtPlane(wall, left, right, atWall);

    EXPECT_NEAR(atWall.x, -2.0f, 1e-6f);
    EXPECT_EQ(atWall.y, 0.0f);
    EXPECT_NEAR(atWall.z, -1.0f, 1e-6f);
    EXPECT_EQ(left.source, &whole);
    EXPECT_EQ(right.source, &whole);
    EXPECT_EQ(left.tag, 9);
    // The start lies behind the wall: its piece keeps no cut plane; the piece
    // ending at the floor crossing keeps the floor at its first end.
    EXPECT_EQ(left.a, &start);
    EXPECT_EQ(left.planeA, nullptr);
    EXPECT_EQ(right.a, &atFloor);
    EXPECT_EQ(right.planeA, &kFloor);
    EXPECT_EQ(right.planeB, &wall);
}

TEST(moSegmentTest, AStartWithinTheThicknessCountsAsInFront)
{
    // At -0.005 the start is behind the floor by sign but within 0.01 of it. The thickness is
    // global state, so it is put back before the test ends, or later tests would run with this
    // one.
    moPlaneThickness::set(0.01f);
    geF3v nearlyOn{0, 0, -0.005f}, below{0, 0, -2};
    moSegment whole(&nearlyOn, &below);
    moSegment behind, inFront;
    geF3v crossing;
    whole.splitAtPlane(kFloor, behind, inFront, crossing);
    moPlaneThickness::set(moPlaneThickness::kInitial);
    EXPECT_EQ(inFront.a, &nearlyOn);
    EXPECT_EQ(behind.a, &below);
}

TEST(moSegmentTest, ConstructionCopyAndZeroLength)
{
    geF3v p{1, 1, 1};
    moSegment empty;
    // A segment that was not cut from another names itself as its source.
    EXPECT_EQ(empty.source, &empty);
    EXPECT_EQ(empty.tag, 0);
    moSegment point(&p, &p);
    EXPECT_EQ(point.direction(), geF3v::zero);
    EXPECT_EQ(point.length(), 0.0f);
    EXPECT_EQ(point.source, &point);
    // A copy takes over the source pointer as it stands, so it names the original and not itself;
    // the original must outlive any use of that pointer.
    const moSegment copy = point;
    EXPECT_EQ(copy.source, &point);
    EXPECT_EQ(copy.a, &p);
}

TEST(moSegmentTest, MergeTakesTheNeighboursFarEndWithItsPlane)
{
    geF3v p0{0, 0, 0}, p1{1, 0, 0}, p2{2, 0, 0}, elsewhere{5, 5, 5};
    // The planes stand at x = 0, 2 and 1, where the three points lie. The last member is the face
    // id, and axis has -1, which does not count as a face.
    const moBspPlane entry{{-1, 0, 0}, 0, 1}, exit{{1, 0, 0}, -2, 2}, axis{{1, 0, 0}, -1, -1};
    struct Case
    {
        const char* name;
        bool flipThis, flipOther;
    };
    // The two flips cover each way the segments can share p1, as either end of either one.
    for (const Case c : {Case{"b meets a", false, false}, Case{"b meets b", false, true}, Case{"a meets a", true, false},
             Case{"a meets b", true, true}})
    {
        SCOPED_TRACE(c.name);
        moSegment left(&p0, &p1), right(&p1, &p2);
        left.planeA = &entry;
        left.planeB = &axis;
        right.planeA = &axis;
        right.planeB = &exit;
        // An end and its plane are swapped together, so each plane stays with the point it passes
        // through.
        if (c.flipThis)
        {
            std::swap(left.a, left.b);
            std::swap(left.planeA, left.planeB);
        }
        if (c.flipOther)
        {
            std::swap(right.a, right.b);
            std::swap(right.planeA, right.planeB);
        }
        EXPECT_EQ(left.commonEndpoint(right), &p1);
        ASSERT_TRUE(left.merge(right));
        // The merged segment keeps its own direction: unflipped, its b moves from p1 to p2, while
        // flipped, its a does. The plane at that end changes from axis to exit, so both ends then
        // have a face plane.
        const bool forward = !c.flipThis;
        EXPECT_EQ(forward ? left.a : left.b, &p0);
        EXPECT_EQ(forward ? left.b : left.a, &p2);
        EXPECT_EQ(forward ? left.planeB : left.planeA, &exit);
        EXPECT_TRUE(left.hasBothPlanes());
    }
    moSegment lone(&elsewhere, &p0);
    moSegment other(&p1, &p2);
    EXPECT_EQ(lone.commonEndpoint(other), nullptr);
    EXPECT_FALSE(lone.merge(other));
    // One end with a face id is enough for hasPlanes, while hasBothPlanes needs one at each end;
    // with axis at both ends even the first fails.
    lone.planeA = &axis;
    lone.planeB = &entry;
    EXPECT_TRUE(lone.hasPlanes());
    EXPECT_FALSE(lone.hasBothPlanes());
    lone.planeB = &axis;
    EXPECT_FALSE(lone.hasPlanes());
}

} // namespace
