// Clip polygons: classifying and splitting a loop at a plane, joining the
// pieces again, the corner plane pairs, area and centroid.

#include "collision/bsp/moClipPolygon.h"
#include "collision/primitives/moPlaneThickness.h"
#include "collision/testers/moWorkPools.h"

#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <vector>

namespace
{
class ClipPolygonTest : public ::testing::Test
{
protected:
    void SetUp() override { moWorkPools::instance().recycleAll(); }
    void TearDown() override
    {
        moWorkPools::instance().recycleAll();
        moPlaneThickness::set(moPlaneThickness::kInitial);
    }

    // A loop through the given corners, in order.
    moClipPolygon& loop(std::vector<geF3v> corners)
    {
        m_corners = std::move(corners);
        moWorkPools& pools = moWorkPools::instance();
        moClipPolygon& polygon = *pools.clipPolygons.acquire();
        const std::size_t n = m_corners.size();
        for (std::size_t i = 0; i < n; ++i)
        {
            moSegment* segment = pools.segments.acquire();
            segment->set(&m_corners[i], &m_corners[(i + 1) % n]);
            polygon.appendSegment(segment);
        }
        return polygon;
    }
    static moClipPolygon& emptyPiece() { return *moWorkPools::instance().clipPolygons.acquire(); }

    // Every consecutive pair shares an end point, and so do last and first.
    static void expectClosed(const moClipPolygon& polygon)
    {
        const std::size_t n = polygon.segments.size();
        for (std::size_t k = 0; k < n; ++k)
        {
            SCOPED_TRACE("segment " + std::to_string(k));
            EXPECT_NE(polygon.segments[k]->commonEndpoint(*polygon.segments[(k + 1) % n]), nullptr);
        }
    }

    std::vector<geF3v> m_corners;
};

const moBspPlane kXPlane{{1, 0, 0}, 0.0f, 7}; // x = 0, front towards +x

TEST_F(ClipPolygonTest, ATriangleThroughOneCornerSplitsIntoTwoTrianglesClosedAtThatCorner)
{
    moClipPolygon& triangle = loop({{0, 0, 0}, {1, 1, 0}, {-1, 1, 0}});
    ASSERT_TRUE(triangle.classify(kXPlane));
    std::vector<int> sides;
    for (std::size_t k = 0; k < triangle.sideCount(); ++k)
        sides.push_back(triangle.side(k));
    EXPECT_EQ(sides, (std::vector<int>{0, 1, -1}));
    ASSERT_EQ(triangle.onPlanePoints.size(), 1u);

    moClipPolygon& back = emptyPiece();
    moClipPolygon& front = emptyPiece();
    geF3v* cutEnds[2] = {nullptr, nullptr};
    ASSERT_TRUE(triangle.split(kXPlane, back, front, cutEnds));
    for (moClipPolygon* piece : {&back, &front})
    {
        ASSERT_EQ(piece->segmentCount(), 3);
        expectClosed(*piece);
        // The closing segment runs from the crossing (0, 1, 0) to the corner,
        // the ends the split hands out.
        int closing = 0;
        for (const moSegment* segment : piece->segments)
            if (segment->cutPlane() == &kXPlane)
            {
                ++closing;
                EXPECT_EQ(*segment->a, (geF3v{0, 1, 0}));
                EXPECT_EQ(segment->b, &m_corners[0]);
                EXPECT_EQ(segment->a, cutEnds[0]);
                EXPECT_EQ(segment->b, cutEnds[1]);
            }
        EXPECT_EQ(closing, 1);
    }
    EXPECT_FLOAT_EQ(back.area(), 0.5f);
    EXPECT_FLOAT_EQ(front.area(), 0.5f);
    for (const moSegment* segment : back.segments)
        EXPECT_LE(segment->a->x + segment->b->x, 0.0f);
}

TEST_F(ClipPolygonTest, LoopsThatDoNotCrossThePlaneCleanlyAreNotSplit)
{
    struct Case
    {
        const char* name;
        std::vector<geF3v> corners;
        bool classifies;
        int firstSide;
    };
    const Case cases[] = {
        // Two consecutive corners on the plane: a segment lies in it.
        {"segment in the plane", {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {-1, 0.5f, 0}}, true, 0},
        {"touches at one corner", {{0, 0, 0}, {1, 1, 0}, {1, -1, 0}}, false, 1},
        {"wholly in the plane", {{0, 0, 0}, {0, 1, 0}, {0, 1, 1}}, false, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        moClipPolygon& polygon = loop(c.corners);
        EXPECT_EQ(polygon.classify(kXPlane), c.classifies);
        if (c.classifies)
        {
            // A failed split leaves nothing half made behind.
            moClipPolygon& back = emptyPiece();
            moClipPolygon& front = emptyPiece();
            EXPECT_FALSE(polygon.split(kXPlane, back, front));
            EXPECT_TRUE(back.segments.empty());
            EXPECT_TRUE(front.segments.empty());
        }
        else if (c.firstSide == 0)
            EXPECT_EQ(polygon.firstSide(), 0);
        else
            EXPECT_EQ(polygon.firstSide(), c.firstSide);
    }
}

TEST_F(ClipPolygonTest, ClassifyingFourCornersAtATimeGivesEachCornerTheSideOfItsOwnSignedDistance)
{
    // The corners go four to a group, the last group filled up with the
    // first corner: loops of one group and of a part one, corners exactly
    // at the thickness, on the plane (the first one among them, repeated in
    // the fill), not finite, and a thickness of zero, where a corner on the
    // plane is in front. Each loop is also classified against tilted planes
    // through its corners once its corners are taken, as a walk does.
    constexpr float kT = 0.001f;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        const char* name;
        float thickness;
        std::vector<geF3v> corners;
    };
    const Case cases[] = {
        {"at and within the thickness", kT, {{kT, 0, 0}, {-kT, 1, 0}, {kT / 2, 1, 1}, {-kT / 2, 0, 1}}},
        {"a second group of one", kT, {{-1, 0, 0}, {1, 0, 0}, {1, 1, 0}, {-1, 1, 0}, {kT, 0.5f, 0}}},
        {"two whole groups", kT,
            {{-1, 0, 0}, {-0.5f, -1, 0}, {0.5f, -1, 0}, {1, 0, 0}, {1, 1, 0}, {0.5f, 2, 0}, {-0.5f, 2, 0}, {-1, 1, 0}}},
        {"first corner on the plane", kT, {{0, 0, 0}, {1, 1, 0}, {-1, 1, 0}}},
        {"all on the plane", kT, {{0, 0, 0}, {0, 1, 0}, {0, 1, 1}, {0, 0, 1}, {0, 2, 2}, {0, 3, 2}}},
        {"a corner not finite", kT, {{-1, 0, 0}, {nan, 1, 0}, {1, 0, 0}}},
        {"no thickness", 0.0f, {{0, 0, 0}, {-0.0f, 1, 0}, {-1, 1, 0}, {1e-30f, 0, 1}}},
    };
    const moBspPlane planes[] = {
        kXPlane,
        {{0.6f, 0.8f, 0}, -0.7999f, 1},
        {{0.267261f, -0.534522f, 0.801784f}, 0.3337f, 2},
        {{-1, 0, 0}, 1.0f, 3},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        moPlaneThickness::set(c.thickness);
        moClipPolygon& polygon = loop(c.corners);
        for (int taken = 0; taken < 2; ++taken)
        {
            if (taken == 1)
                polygon.takeCorners();
            for (const moBspPlane& plane : planes)
            {
                SCOPED_TRACE(testing::Message() << "plane " << plane.faceId << (taken ? " taken" : ""));
                const bool crosses = taken ? polygon.classifyCorners(plane) : polygon.classify(plane);
                ASSERT_EQ(polygon.sideCount(), c.corners.size());
                bool back = false;
                bool front = false;
                std::vector<geF3v*> onPlane;
                for (std::size_t k = 0; k < c.corners.size(); ++k)
                {
                    // The loop's corner k is where segment k starts.
                    const int side = moPlaneThickness::sideOf(plane, m_corners[k]);
                    EXPECT_EQ(polygon.side(k), side) << k;
                    back = back || side < 0;
                    front = front || side > 0;
                    if (side == 0)
                        onPlane.push_back(&m_corners[k]);
                }
                EXPECT_EQ(crosses, back && front);
                EXPECT_EQ(polygon.onPlanePoints, onPlane);
            }
        }
    }
}

TEST_F(ClipPolygonTest, MergingThePiecesOfOneCutRestoresTheLoopWithWholeSegments)
{
    moClipPolygon& square = loop({{-1, 0, 0}, {1, 0, 0}, {1, 1, 0}, {-1, 1, 0}});
    const std::vector<moSegment*> original = square.segments;
    ASSERT_TRUE(square.classify(kXPlane));
    moClipPolygon& back = emptyPiece();
    moClipPolygon& front = emptyPiece();
    ASSERT_TRUE(square.split(kXPlane, back, front));
    ASSERT_EQ(back.segmentCount(), 4);
    ASSERT_EQ(front.segmentCount(), 4);

    ASSERT_TRUE(back.merge(front));
    EXPECT_TRUE(front.segments.empty());
    ASSERT_EQ(back.segmentCount(), 4);
    expectClosed(back);
    for (const moSegment* segment : back.segments)
    {
        EXPECT_EQ(segment->cutPlane(), nullptr);
        // Each piece is whole again: its ends are those of its source.
        const moSegment* source = segment->source;
        ASSERT_NE(std::find(original.begin(), original.end(), source), original.end());
        const bool same = segment->a == source->a && segment->b == source->b;
        const bool turned = segment->a == source->b && segment->b == source->a;
        EXPECT_TRUE(same || turned);
    }
    EXPECT_FLOAT_EQ(back.area(), 2.0f);
    EXPECT_FALSE(back.merge(back));
}

TEST_F(ClipPolygonTest, ACutSegmentWithACornerInFrontOfItsPlaneGetsTheTurnedPlane)
{
    moClipPolygon& square = loop({{-1, 0, 0}, {1, 0, 0}, {1, 1, 0}, {-1, 1, 0}});
    ASSERT_TRUE(square.classify(kXPlane));
    moClipPolygon& back = emptyPiece();
    moClipPolygon& front = emptyPiece();
    ASSERT_TRUE(square.split(kXPlane, back, front));
    back.addTurnedPlanes();
    front.addTurnedPlanes();
    for (moClipPolygon* piece : {&back, &front})
        for (const moSegment* segment : piece->segments)
            if (segment->cutPlane())
            {
                // Only the front piece has corners in front of x = 0.
                if (piece == &front)
                {
                    ASSERT_NE(segment->planeB, nullptr);
                    EXPECT_EQ(segment->planeB->normal, (geF3v{-1, 0, 0}));
                    EXPECT_EQ(segment->planeB->faceId, -1);
                }
                else
                {
                    EXPECT_EQ(segment->planeB, nullptr);
                }
            }
}

TEST_F(ClipPolygonTest, PlanePairsAtCornersAndTheEndOfTurningOnALoopWithoutAStart)
{
    const moBspPlane p1{{1, 0, 0}, 0, 1};
    const moBspPlane p2{{0, 1, 0}, 0, 2};
    const moBspPlane p3{{0, 0, 1}, 0, 3};
    moClipPolygon& triangle = loop({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    // The planes the corners were cut by: p1 at vertex 0, p2 at vertex 1.
    triangle.segments[0]->planeA = &p1;
    triangle.segments[1]->planeA = &p2;
    triangle.segments[1]->planeB = &p3;
    std::vector<const moBspPlane*> pairs;
    triangle.collectPlanePairs(pairs);
    EXPECT_EQ(pairs, (std::vector<const moBspPlane*>{&p1, &p2}));

    // Every segment between two face planes: turning stops after one turn
    // and the segments' own pairs are taken.
    moClipPolygon& closed = loop({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    for (moSegment* segment : closed.segments)
    {
        segment->planeA = &p1;
        segment->planeB = &p1;
    }
    pairs.clear();
    closed.collectPlanePairs(pairs);
    EXPECT_EQ(pairs.size(), 6u);
}

TEST_F(ClipPolygonTest, CentroidIsTheMeanOfTheCorners)
{
    moClipPolygon& square = loop({{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}});
    EXPECT_EQ(square.centroid(), (geF3v{1, 1, 0}));
    EXPECT_FLOAT_EQ(square.area(), 4.0f);
}
} // namespace
