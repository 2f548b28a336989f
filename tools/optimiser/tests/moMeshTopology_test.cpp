/*
 * Checks how moMeshTopology turns loose triangles into connected groups with boundary loops. Faces
 * go in through addFace, clean then welds close points, drops collapsed faces and links matching
 * edges, and findGroups works from those links, so the calls come in that order. Corners are
 * numbered three to a face, and a corner also stands for the edge from it to the next corner of
 * its face; link and handle take these numbers.
 */
#include "tools/optimiser/moMeshTopology.h"
#include "tools/optimiser/moTopoPointPool.h"
#include "core/tests/enLogCapture.h"

#include <gtest/gtest.h>

#include <string>

using namespace optimiserTopology;

namespace
{
moTopoPoint at(float x, float y, float z = 0.0f, float red = 0.0f) { return {{x, y, z}, {red, 0, 0}, -1}; }

bool samePosition(const moTopoPoint& p, const moTopoPoint& q)
{
    return p.position.x == q.position.x && p.position.y == q.position.y && p.position.z == q.position.z;
}

const moTopoPoint p00 = at(0, 0);
const moTopoPoint p10 = at(1, 0);
const moTopoPoint p11 = at(1, 1);
const moTopoPoint p01 = at(0, 1);

class OptimiserTopologyTest : public testing::Test
{
protected:
    enLogCapture log;
    moMeshTopology mesh;
};
}

TEST_F(OptimiserTopologyTest, weldNeedsPositionAndColourClose)
{
    struct Case
    {
        const char* name;
        moTopoPoint moved; // stands in for p00 in the second face
        bool welds;
    };
    // A distance of exactly 0.1 still welds, on x as on y, and 0.1001 no longer does. For colour,
    // 0.125 welds and 0.2 does not.
    const Case cases[] = {
        {"x 0.1 apart", at(0.1f, 0), true},
        {"x 0.1001 apart", at(0.1001f, 0), false},
        {"y 0.1 apart", at(0, 0.1f), true},
        {"z 0.1001 apart", at(0, 0, 0.1001f), false},
        {"colour 0.125 apart", at(0, 0, 0, 0.125f), true},
        {"colour 0.2 apart", at(0, 0, 0, 0.2f), false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        moMeshTopology pair;
        pair.addFace(p00, p10, p11, 0);
        pair.addFace(c.moved, p11, p01, 1);
        pair.clean();
        // Corner 3 is the first of face 1, the moved point. The shared edge needs both ends
        // welded, and its other end p11 is the same in all cases, so the moved point alone decides
        // between one group and two.
        EXPECT_EQ(pair.handle(0) == pair.handle(3), c.welds);
        const std::vector<moTopoGroup> groups = pair.findGroups();
        EXPECT_EQ(groups.size(), c.welds ? 1u : 2u);
    }
}

TEST_F(OptimiserTopologyTest, windingDecidesGroupsAndLoops)
{
    struct Case
    {
        const char* name;
        int faces;
        bool reversed;
        std::vector<size_t> loopLengths; // per group, one loop each
    };
    // Two joined triangles have six edges, less the two halves of the shared one, which leaves a
    // loop of four.
    const Case cases[] = {
        {"single triangle", 1, false, {3}},
        {"consistent strip", 2, false, {4}},
        {"wound against each other", 2, true, {3, 3}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        moMeshTopology strip;
        strip.addFace(p00, p10, p11, 7);
        if (c.faces == 2)
        {
            // Reversed, the second face runs along the diagonal from p11 to p00 just as the first
            // does. Edges link only when they run in opposite directions, so these two faces stay
            // apart.
            if (c.reversed)
                strip.addFace(p00, p01, p11, 8);
            else
                strip.addFace(p00, p11, p01, 8);
        }
        strip.clean();
        const std::vector<moTopoGroup> groups = strip.findGroups();
        ASSERT_EQ(groups.size(), c.loopLengths.size());
        for (size_t g = 0; g < groups.size(); ++g)
        {
            ASSERT_EQ(groups[g].loops.size(), 1u);
            EXPECT_EQ(groups[g].loops[0].size(), c.loopLengths[g]);
        }
        // the first loop starts at the first open corner of the first face
        const moTopoBoundaryEdge& first = groups[0].loops[0][0];
        EXPECT_TRUE(samePosition(first.start, p00));
        EXPECT_TRUE(samePosition(first.end, p10));
        EXPECT_TRUE(samePosition(first.opposite, p11));
        EXPECT_EQ(first.tag, 7);
    }
}

TEST_F(OptimiserTopologyTest, singleTriangleLoopRunsInCornerOrder)
{
    mesh.addFace(p00, p10, p11, 0);
    mesh.clean();
    const std::vector<moTopoGroup> groups = mesh.findGroups();
    ASSERT_EQ(groups.size(), 1u);
    ASSERT_EQ(groups[0].loops.size(), 1u);
    const auto& loop = groups[0].loops[0];
    ASSERT_EQ(loop.size(), 3u);
    EXPECT_TRUE(samePosition(loop[1].start, p10));
    EXPECT_TRUE(samePosition(loop[2].start, p11));
    EXPECT_TRUE(samePosition(loop[2].end, p00));
}

TEST_F(OptimiserTopologyTest, degenerateFaceGivesItsIndexToTheLast)
{
    mesh.addFace(p00, p10, p11, 10);
    // The first two corners are 0.05 apart and weld, which leaves the face only two distinct
    // points.
    mesh.addFace(p00, at(0.05f, 0), p01, 11);
    mesh.addFace(p10, at(2, 1), p11, 12);
    mesh.clean();
    EXPECT_EQ(log.text(), "degenerate face 1 removed!\n");
    ASSERT_EQ(mesh.faceCount(), 2);
    // The last face moves into slot 1, so its second point is now corner 3 * 1 + 1 = 4.
    EXPECT_EQ(mesh.faceTag(1), 12);
    EXPECT_EQ(mesh.point(4).position.x, 2.0f);
    // Corner 1 is the edge p10 to p11 of face 0, and corner 5 is the closing edge p11 to p10 of
    // the moved face. A link is stored at both ends.
    EXPECT_EQ(mesh.link(1), 5);
    EXPECT_EQ(mesh.link(5), 1);
}

TEST_F(OptimiserTopologyTest, thirdFaceOnAnEdgeIsMarkedAndStaysBoundary)
{
    mesh.addFace(p00, p10, p11, 0);
    mesh.addFace(p00, p11, p01, 1);
    // Faces 1 and 2 both run along the diagonal from p00 to p11, against face 0, so either could
    // pair with corner 2.
    mesh.addFace(p00, p11, at(0.5f, 0.5f, 0.1f), 2);
    mesh.clean();
    // sweep order: face 1, face 2, face 0; face 1 meets face 0 first
    EXPECT_EQ(mesh.link(2), 3);
    EXPECT_EQ(mesh.link(3), 2);
    EXPECT_EQ(mesh.link(6), sharedByMore);
    const std::vector<moTopoGroup> groups = mesh.findGroups();
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[1].faces, std::vector<int32_t>{2});
    ASSERT_EQ(groups[1].loops.size(), 1u);
    // The marked edge counts as open, so the third face has all three of its edges in its loop.
    EXPECT_EQ(groups[1].loops[0].size(), 3u);
}

TEST_F(OptimiserTopologyTest, groupWithAHoleHasTwoLoopsAndEveryPointGoesAfter)
{
    // The pool is shared and outlives the mesh, so the count is compared with its earlier value
    // and not with zero.
    const int32_t liveBefore = moTopoPointPool::instance().liveCount();
    {
        moMeshTopology ring;
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
            {
                // Without the middle square, 8 squares or 16 faces remain. The outline has 12
                // edges and the hole 4; the sum is checked below so that either loop may come
                // first.
                if (i == 1 && j == 1)
                    continue;
                const float x = static_cast<float>(i);
                const float y = static_cast<float>(j);
                ring.addFace(at(x, y), at(x + 1, y), at(x + 1, y + 1), 0);
                ring.addFace(at(x, y), at(x + 1, y + 1), at(x, y + 1), 0);
            }
        ring.clean();
        const std::vector<moTopoGroup> groups = ring.findGroups();
        ASSERT_EQ(groups.size(), 1u);
        EXPECT_EQ(groups[0].faces.size(), 16u);
        ASSERT_EQ(groups[0].loops.size(), 2u);
        EXPECT_EQ(groups[0].loops[0].size() + groups[0].loops[1].size(), 16u);
    }
    EXPECT_EQ(moTopoPointPool::instance().liveCount(), liveBefore);
}

TEST_F(OptimiserTopologyTest, facesAreVisitedBreadthFirst)
{
    // a fan of four around the origin, joined 0-1, 1-2, 2-3
    mesh.addFace(p00, p10, p11, 0);
    mesh.addFace(p00, p11, p01, 1);
    mesh.addFace(p00, p01, at(-1, 1), 2);
    mesh.addFace(p00, at(-1, 1), at(-1, 0), 3);
    mesh.clean();
    const std::vector<moTopoGroup> groups = mesh.findGroups();
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0].faces, (std::vector<int32_t>{0, 1, 2, 3}));
    ASSERT_EQ(groups[0].loops.size(), 1u);
    // Four triangles have 12 edges and the three joins use up six of them.
    EXPECT_EQ(groups[0].loops[0].size(), 6u);
}
