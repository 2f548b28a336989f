/*
 * Builds small triangle meshes and checks the connectivity found for them. Faces are added first,
 * compile() then welds near corners, removes degenerate faces and links opposite half-edges, and
 * analyse() reports connected groups with their open boundary loops. Half-edge h belongs to
 * triangle h / 3 and runs from corner h % 3 to the next one; link() gives its partner, or a
 * negative value when it is open. Corner handles come from the one shared moVertexPool, so a mesh
 * must give back what it took.
 */
#include "collision/hulls/moMeshTopology.h"
#include "collision/primitives/moVertexPool.h"
#include "core/tests/enLogCapture.h"

#include <gtest/gtest.h>

#include <string>

using collisionTopology::moMeshTopology;
using collisionTopology::moTopologyFace;
using collisionTopology::moTopologyResult;

namespace
{
// Small against the unit edges used here, so only corners offset on purpose weld.
constexpr float tolerance = 0.1f;

// Exact comparison is right because the results are expected to carry the input positions
// unchanged.
bool same(const geF3v& a, const geF3v& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

// The tolerance is set on the member mesh only; tests that make their own mesh must set it
// themselves.
class MeshTopologyTest : public testing::Test
{
protected:
    MeshTopologyTest() { mesh.setTolerance(tolerance); }

    moTopologyResult compileAndAnalyse()
    {
        mesh.compile();
        moTopologyResult result;
        mesh.analyse(result);
        return result;
    }

    // Declared before the mesh, so the capture starts before the mesh is made and ends after it is
    // destroyed.
    enLogCapture log;
    moMeshTopology mesh;
};

// Unit square in z = 0 split along its diagonal, both halves anticlockwise.
const geF3v p00{0, 0, 0};
const geF3v p10{1, 0, 0};
const geF3v p11{1, 1, 0};
const geF3v p01{0, 1, 0};
}

TEST_F(MeshTopologyTest, emptyMeshGivesNoGroups)
{
    const moTopologyResult result = compileAndAnalyse();
    EXPECT_TRUE(result.groups.empty());
    EXPECT_EQ(result.total, 0);
    EXPECT_NE(log.text().find("compiling topology with 0 faces...\n"), std::string::npos);
}

TEST_F(MeshTopologyTest, oneTriangleHasOneLoopRunningRoundItsCorners)
{
    mesh.addFace(p00, p10, p11, -1);
    const moTopologyResult result = compileAndAnalyse();
    ASSERT_EQ(result.groups.size(), 1u);
    EXPECT_EQ(result.total, 1);
    ASSERT_EQ(result.groups[0].faces.size(), 1u);
    EXPECT_EQ(result.groups[0].faces[0].attribute, -1);
    ASSERT_EQ(result.groups[0].loops.size(), 1u);
    const std::vector<moTopologyFace>& loop = result.groups[0].loops[0];
    ASSERT_EQ(loop.size(), 3u);
    const geF3v corners[3] = {p00, p10, p11};
    // Record i has the open edge as p0 to p1 and the remaining corner as p2, so each record is the
    // triangle rotated by one more corner.
    for (int i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_TRUE(same(loop[i].p0, corners[i]));
        EXPECT_TRUE(same(loop[i].p1, corners[(i + 1) % 3]));
        EXPECT_TRUE(same(loop[i].p2, corners[(i + 2) % 3]));
    }
}

TEST_F(MeshTopologyTest, windingDecidesWhetherNeighboursLink)
{
    struct Case
    {
        const char* name;
        bool reversed;
        size_t groups;
        size_t loopLength;
    };
    // Neighbours link only when they run along the shared edge in opposite directions. The first
    // triangle runs p11 to p00. The consistent one runs p00 to p11, leaving 6 - 2 = 4 open edges;
    // the reversed one also runs p11 to p00, so two separate loops of 3 remain.
    const Case cases[] = {{"consistent", false, 1, 4}, {"one reversed", true, 2, 3}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        moMeshTopology pair;
        pair.setTolerance(tolerance);
        pair.addFace(p00, p10, p11, 0);
        if (c.reversed)
            pair.addFace(p00, p01, p11, 1);
        else
            pair.addFace(p00, p11, p01, 1);
        pair.compile();
        moTopologyResult result;
        pair.analyse(result);
        ASSERT_EQ(result.groups.size(), c.groups);
        EXPECT_EQ(result.total, 2);
        for (const auto& group : result.groups)
        {
            ASSERT_EQ(group.loops.size(), 1u);
            EXPECT_EQ(group.loops[0].size(), c.loopLength);
            // every record's P0->P1 is an open edge: the diagonal is never one when linked
            for (const moTopologyFace& r : group.loops[0])
                EXPECT_FALSE(!c.reversed && same(r.p0, p11) && same(r.p1, p00));
        }
    }
}

TEST_F(MeshTopologyTest, closedTetrahedronHasNoLoops)
{
    // Each of the six edges is run once in each direction, so the 12 half-edges form 6 pairs and
    // none stays open.
    const geF3v a{0, 0, 0}, b{1, 0, 0}, c{0, 1, 0}, d{0, 0, 1};
    mesh.addFace(a, c, b, 0);
    mesh.addFace(a, b, d, 0);
    mesh.addFace(a, d, c, 0);
    mesh.addFace(b, c, d, 0);
    const moTopologyResult result = compileAndAnalyse();
    ASSERT_EQ(result.groups.size(), 1u);
    EXPECT_EQ(result.groups[0].faces.size(), 4u);
    EXPECT_TRUE(result.groups[0].loops.empty());
    for (int32_t h = 0; h < 12; ++h)
        EXPECT_EQ(mesh.link(mesh.link(h)), h);
}

TEST_F(MeshTopologyTest, cornersWeldWithinTheToleranceOnEachAxis)
{
    struct Case
    {
        const char* name;
        geF3v offset;
        bool welds;
    };
    // The limit itself still welds, so the failing cases sit just above it.
    const float beyond = 0.1001f;
    const Case cases[] = {
        {"x exactly", {tolerance, 0, 0}, true},     {"y exactly", {0, tolerance, 0}, true},
        {"z exactly", {0, 0, tolerance}, true},     {"x slightly more", {beyond, 0, 0}, false},
        {"y slightly more", {0, beyond, 0}, false}, {"z slightly more", {0, 0, beyond}, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        moMeshTopology pair;
        pair.setTolerance(tolerance);
        // Two triangles sharing the edge p00-p11, p00 moved by the offset in the second.
        pair.addFace(p00, p10, p11, 0);
        pair.addFace(p00 + c.offset, p11, p01, 0);
        pair.compile();
        // Corners 0 and 3 are the two copies of p00. If they weld, half-edge 2 (p11 to p00) meets
        // half-edge 3 (p00 to p11); otherwise the shared edge stays open.
        EXPECT_EQ(pair.handle(0) == pair.handle(3), c.welds);
        EXPECT_EQ(pair.link(2) == 3, c.welds);
    }
}

TEST_F(MeshTopologyTest, equalCornersAllNameTheLastInSortOrder)
{
    mesh.addFace(p00, p10, p11, 0);
    mesh.addFace(p00, p11, p01, 0);
    mesh.addFace(p00, p01, geF3v{-1, 0, 0}, 0);
    mesh.compile();
    // the three corners at the origin are half-edges 0, 3, 6: 6 sorts last
    const int32_t last = mesh.handle(6);
    EXPECT_EQ(mesh.handle(0), last);
    EXPECT_EQ(mesh.handle(3), last);
    // Half-edges 2 and 4 both start at p11, so they share a handle as well.
    EXPECT_EQ(mesh.handle(4), mesh.handle(2));
}

TEST_F(MeshTopologyTest, degenerateFaceIsRemovedAndTheLastTakesItsIndex)
{
    mesh.addFace(p00, p10, p11, 10);
    mesh.addFace(p00, geF3v{0.05f, 0, 0}, p01, 11); // corners 0 and 1 weld
    mesh.addFace(p10, p11 + geF3v{1, 0, 0}, p11, 12);
    mesh.compile();
    EXPECT_NE(log.text().find("degenerate face 1 removed!\n"), std::string::npos);
    // Removal fills the gap with the last face, so face 2 becomes face 1 and its half-edges 6 to 8
    // become 3 to 5. Indices taken before compile() may therefore name another face afterwards.
    ASSERT_EQ(mesh.faceCount(), 2);
    EXPECT_EQ(mesh.attribute(1), 12);
    EXPECT_TRUE(same(mesh.position(4), p11 + geF3v{1, 0, 0}));
    // the moved triangle is still linked to the first across p10-p11
    EXPECT_EQ(mesh.link(1), 5);
    EXPECT_EQ(mesh.link(5), 1);
}

TEST_F(MeshTopologyTest, thirdTriangleOnAnEdgeStaysOpen)
{
    mesh.addFace(p00, p10, p11, 0);
    mesh.addFace(p00, p11, p01, 1);
    mesh.addFace(p00, p11, geF3v{0, 0, 5}, 2);
    const moTopologyResult result = compileAndAnalyse();
    // sweep order by the left end of each sphere: the tall third triangle
    // reaches furthest left, so it pairs with the first before the second can
    EXPECT_EQ(mesh.link(2), 6);
    EXPECT_EQ(mesh.link(6), 2);
    EXPECT_LT(mesh.link(5), 0);
    // A half-edge has at most one partner. The first and third triangles form one group, and the
    // second is left alone with its three edges open.
    ASSERT_EQ(result.groups.size(), 2u);
    EXPECT_EQ(result.total, 3);
    EXPECT_EQ(result.groups[1].loops.size(), 1u);
    EXPECT_EQ(result.groups[1].loops[0].size(), 3u);
}

TEST_F(MeshTopologyTest, storageGrowsByTwelveTrianglesAndFreesEveryHandle)
{
    moVertexPool& pool = moVertexPool::instance();
    // The pool is shared by the whole process, so the count is compared with its earlier value and
    // not with zero.
    const int32_t liveBefore = pool.liveCount();
    {
        moMeshTopology grid;
        grid.setTolerance(tolerance);
        // Corner 1 of each triangle is corner 0 of the next, so some handles are used by two
        // triangles when the mesh is destroyed.
        for (int i = 0; i < 12; ++i)
        {
            const float x = static_cast<float>(i);
            grid.addFace({x, 0, 0}, {x + 1, 0, 0}, {x + 1, 1, 0}, 0);
        }
        // 36 records at the first triangle, then 33 in use + 36 at the twelfth
        EXPECT_EQ(grid.capacity(), 69u);
        grid.compile();
    }
    EXPECT_EQ(pool.liveCount(), liveBefore);
}

TEST_F(MeshTopologyTest, holeGivesTwoLoops)
{
    // a square ring of eight triangles around the square (1,1)-(2,2)
    const float c[4] = {0, 1, 2, 3};
    // Eight grid squares of two triangles each surround the empty middle one. Every inner edge is
    // shared in opposite directions, so only the two rims stay open.
    auto at = [&](int i, int j) { return geF3v{c[i], c[j], 0}; };
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
        {
            if (i == 1 && j == 1)
                continue;
            mesh.addFace(at(i, j), at(i + 1, j), at(i + 1, j + 1), 0);
            mesh.addFace(at(i, j), at(i + 1, j + 1), at(i, j + 1), 0);
        }
    const moTopologyResult result = compileAndAnalyse();
    ASSERT_EQ(result.groups.size(), 1u);
    ASSERT_EQ(result.groups[0].loops.size(), 2u);
    // The outer rim has 12 unit edges and the hole has 4. Only the sum is checked, so either loop
    // may come first.
    EXPECT_EQ(result.groups[0].loops[0].size() + result.groups[0].loops[1].size(), 16u);
}
