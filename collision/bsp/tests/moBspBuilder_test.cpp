/*
 * Checks the tree builder on small hand-made meshes, from the nodes, broker values and face table
 * one build leaves behind to the answers of the tree made from it. The usual path is addTriangle
 * for the mesh, build with a face table, then a moBspSplitNode made from the builder and asked
 * through query or isInside. Broker settings and the axis-split depth are process-wide, so the
 * fixture puts them back around a test. Face ids follow the order of adding, which lets a hit's id
 * index the mesh. One test replaces hand-worked results with random segments and a brute-force
 * search over the triangles.
 */
#include "collision/bsp/moBspBuilder.h"
#include "collision/primitives/moPrecisionGuard.h"
#include "collision/tests/moBspTestTools.h"
#include "core/broker/enBroker.h"

#include <algorithm>
#include <cfenv>
#include <climits>
#include <cstdio>

using namespace moBspTest;

namespace
{
// The broker, the thickness and the axis-split depth back as a fresh
// process has them, before and after each test.
class moBspBuilderTest : public ::testing::Test
{
protected:
    moBspBuilderTest() { reset(); }
    ~moBspBuilderTest() override { reset(); }

    // A build reads its switches from the broker and leaves its axis-split depth in a static, so
    // without this a test that sets BSP/AvoidTheBuild would change what the next one builds.
    static void reset()
    {
        enBroker::instance().clear();
        moBspBuildNode::setAxisSplitDepth(moBspBuildNode::kInitialAxisSplitDepth);
    }

    static void setBool(const char* path, bool value) { enBroker::instance().setBool(enName(path), value); }
    static bool isDefined(const char* path) { return enBroker::instance().isDefined(enName(path)); }

    StateGuard state;
    // Handed to build, which sizes it to the face count. Entry i lists the faces merged into face
    // i. A new fixture object per test means it starts empty.
    moBspFaceTable faces;
};

struct Triangle
{
    // The corner order carries the facing: (p0 - p1) × (p0 - p2) points away from the solid side.
    geF3v p[3];
};

// A flat square ground facing up, cells × cells squares of the given size.
std::vector<Triangle> flatGround(int cells, float size)
{
    // Square (i, k) yields triangles 2·(i·cells + k) and the one after it, so 10 cells a side give
    // 200 triangles with ids 0 to 199.
    std::vector<Triangle> triangles;
    for (int i = 0; i < cells; ++i)
    {
        for (int k = 0; k < cells; ++k)
        {
            const geF3v a(i * size, 0, k * size), b((i + 1) * size, 0, k * size);
            const geF3v c((i + 1) * size, 0, (k + 1) * size), d(i * size, 0, (k + 1) * size);
            // (p0 - p1) × (p0 - p2) points up for this winding.
            triangles.push_back({{a, c, b}});
            triangles.push_back({{a, d, c}});
        }
    }
    return triangles;
}

// Unit normal by the same winding rule as the meshes here. The corners must span an area: a
// collapsed triangle would divide by a zero length.
geF3v normalOf(const Triangle& t)
{
    const geF3v u = t.p[0] - t.p[1], v = t.p[0] - t.p[2];
    const geF3v n = cross(u, v);
    return n / std::sqrt(n.lengthSquared());
}

// The quad a-b-c-d as two triangles facing the outward direction.
void addQuad(std::vector<Triangle>& mesh, geF3v a, geF3v b, geF3v c, geF3v d, const geF3v& outward)
{
    // Both triangles run round the quad in the same sense, so for a flat convex quad testing the
    // first normal settles both. Swapping the last two corners reverses a triangle's facing
    // without moving it.
    Triangle first{{a, b, c}}, second{{a, c, d}};
    if (dot(normalOf(first), outward) < 0)
    {
        std::swap(first.p[1], first.p[2]);
        std::swap(second.p[1], second.p[2]);
    }
    mesh.push_back(first);
    mesh.push_back(second);
}

// A closed L-shaped prism one unit high over the outline (0,0) (2,0)
// (2,0.7) (0.6,0.7) (0.6,2) (0,2) in x and z, moved by the offset: not
// convex, so the build needs face, edge and (with a small scale) axis
// planes. Its inner walls lie off the centres the axis planes pass through:
// a face lying in an axis plane loses its id to the axis plane where a
// segment enters through it.
std::vector<Triangle> lPrism(const geF3v& offset)
{
    std::vector<Triangle> mesh;
    // Edge i runs from outline[i] to the next point, the last one back to the first, and
    // outward[i] is that edge's wall direction. Edge 2, from (2, 0.7) to (0.6, 0.7), faces +z, and
    // edge 3, from (0.6, 0.7) to (0.6, 2), faces +x: these two are the inner walls.
    const float outline[6][2] = {{0, 0}, {2, 0}, {2, 0.7f}, {0.6f, 0.7f}, {0.6f, 2}, {0, 2}};
    const geF3v outward[6] = {{0, 0, -1}, {1, 0, 0}, {0, 0, 1}, {1, 0, 0}, {0, 0, 1}, {-1, 0, 0}};
    auto at = [&](float x, float y, float z) { return geF3v(x, y, z) + offset; };
    for (int i = 0; i < 6; ++i)
    {
        const float* p = outline[i];
        const float* q = outline[(i + 1) % 6];
        addQuad(mesh, at(p[0], 0, p[1]), at(q[0], 0, q[1]), at(q[0], 1, q[1]), at(p[0], 1, p[1]), outward[i]);
    }
    // The L is not convex, so floor and top are each laid as two rectangles, 2 by 0.7 and 0.6 by
    // 1.3. With the six walls that makes ten quads, or 20 triangles.
    for (const auto& [y, up] : {std::pair{0.0f, -1.0f}, std::pair{1.0f, 1.0f}})
    {
        addQuad(mesh, at(0, y, 0), at(2, y, 0), at(2, y, 0.7f), at(0, y, 0.7f), {0, up, 0});
        addQuad(mesh, at(0, y, 0.7f), at(0.6f, y, 0.7f), at(0.6f, y, 2), at(0, y, 2), {0, up, 0});
    }
    return mesh;
}

// A closed box from lo to hi with outward faces, two triangles a face.
void addBox(std::vector<Triangle>& mesh, const geF3v& lo, const geF3v& hi)
{
    const float x[2] = {lo.x, hi.x}, y[2] = {lo.y, hi.y}, z[2] = {lo.z, hi.z};
    for (int k = 0; k < 2; ++k)
    {
        // k = 0 lays the three faces through lo, facing down their axes, and k = 1 the three
        // through hi, facing up them: 12 triangles a box.
        const float out = k == 0 ? -1.0f : 1.0f;
        addQuad(mesh, {x[k], y[0], z[0]}, {x[k], y[1], z[0]}, {x[k], y[1], z[1]}, {x[k], y[0], z[1]}, {out, 0, 0});
        addQuad(mesh, {x[0], y[k], z[0]}, {x[1], y[k], z[0]}, {x[1], y[k], z[1]}, {x[0], y[k], z[1]}, {0, out, 0});
        addQuad(mesh, {x[0], y[0], z[k]}, {x[1], y[0], z[k]}, {x[1], y[1], z[k]}, {x[0], y[1], z[k]}, {0, 0, out});
    }
}

// Boxes whose walls stand at round coordinates, where the axis planes
// through the centres of the bounds fall: x = 0 at the root, x = -20 below
// it, with the default scale.
std::vector<Triangle> roundWalls()
{
    std::vector<Triangle> mesh;
    // The four boxes together span 80 in x, 5 in y and 20 in z, so x is the longest axis. Scale 25
    // gives an axis-split depth of 1 (80 / 25 = 3.2) and scale 10 a depth of 3 (80 / 10 = 8).
    addBox(mesh, {-40, 0, -10}, {0, 5, -2});
    addBox(mesh, {10, 0, -10}, {40, 5, 10});
    addBox(mesh, {-40, 0, 2}, {-20, 5, 10});
    addBox(mesh, {-15, 0, 0}, {-5, 5, 10});
    return mesh;
}

void addAll(moBspBuilder& builder, const std::vector<Triangle>& triangles)
{
    // The order matters: as long as no triangle is dropped as a sliver, a triangle's index in the
    // list is also its face id, and the comparisons of hits with meshes rest on that.
    for (const Triangle& t : triangles)
        builder.addTriangle(t.p[0], t.p[1], t.p[2]);
}

// The first crossing of the segment with any triangle: its parameter along
// the segment, or nothing.
std::optional<std::pair<double, int>> firstCrossing(const std::vector<Triangle>& mesh, const geF3v& p0,
                                                    const geF3v& p1)
{
    // Solves for the crossing with each triangle in turn: u and v are the weights of the two edges
    // from corner a, t the parameter from p0 to p1. The products are taken in double to keep the
    // reference finer than the float tree. The sign of det is not looked at, so a triangle counts
    // from either side, which is needed for segments that start inside the solid.
    std::optional<std::pair<double, int>> best;
    for (int i = 0; i < int(mesh.size()); ++i)
    {
        const geF3v& a = mesh[i].p[0];
        const double e1[3] = {mesh[i].p[1].x - a.x, mesh[i].p[1].y - a.y, mesh[i].p[1].z - a.z};
        const double e2[3] = {mesh[i].p[2].x - a.x, mesh[i].p[2].y - a.y, mesh[i].p[2].z - a.z};
        const double d[3] = {p1.x - p0.x, p1.y - p0.y, p1.z - p0.z};
        const double h[3] = {d[1] * e2[2] - d[2] * e2[1], d[2] * e2[0] - d[0] * e2[2], d[0] * e2[1] - d[1] * e2[0]};
        const double det = e1[0] * h[0] + e1[1] * h[1] + e1[2] * h[2];
        // A segment parallel to the triangle's plane, or a triangle without area, has no single
        // crossing, and dividing by det would blow up.
        if (std::fabs(det) < 1e-12)
            continue;
        const double s[3] = {p0.x - a.x, p0.y - a.y, p0.z - a.z};
        const double u = (s[0] * h[0] + s[1] * h[1] + s[2] * h[2]) / det;
        const double q[3] = {s[1] * e1[2] - s[2] * e1[1], s[2] * e1[0] - s[0] * e1[2], s[0] * e1[1] - s[1] * e1[0]};
        const double v = (d[0] * q[0] + d[1] * q[1] + d[2] * q[2]) / det;
        const double t = (e2[0] * q[0] + e2[1] * q[1] + e2[2] * q[2]) / det;
        // Crossings exactly on an edge or at an end of the segment count as hits.
        if (u < 0 || v < 0 || u + v > 1 || t < 0 || t > 1)
            continue;
        // The strict comparison keeps the lower index when two triangles are crossed at the same
        // parameter, as on a shared edge.
        if (!best || t < best->first)
            best = std::pair{t, i};
    }
    return best;
}

// The shortest distance between the segments p0-p1 and a-b, by sampling
// the closed form of the closest points.
double segmentDistance(const geF3v& p0, const geF3v& p1, const geF3v& a, const geF3v& b)
{
    // Solves for the closest points of the two infinite lines, then pulls the parameters s (on
    // p0-p1) and t (on a-b) back into 0 to 1. The edge a-b must have some length, since t is
    // divided by its squared length.
    const double d1[3] = {p1.x - p0.x, p1.y - p0.y, p1.z - p0.z};
    const double d2[3] = {b.x - a.x, b.y - a.y, b.z - a.z};
    const double r[3] = {p0.x - a.x, p0.y - a.y, p0.z - a.z};
    auto dotd = [](const double* x, const double* y) { return x[0] * y[0] + x[1] * y[1] + x[2] * y[2]; };
    const double aa = dotd(d1, d1), ee = dotd(d2, d2), f = dotd(d2, r), c = dotd(d1, r), bb = dotd(d1, d2);
    const double denom = aa * ee - bb * bb;
    // Parallel segments leave denom near 0. Any s then serves as a start, so 0 is taken and t
    // follows from it.
    double s = denom > 1e-12 ? std::clamp((bb * f - c * ee) / denom, 0.0, 1.0) : 0.0;
    double t = (bb * s + f) / ee;
    // Once t is clamped to an end of a-b, the old s no longer belongs to the closest point and is
    // worked out again for that end. For (0,0,0)-(1,0,0) against (2,1,0)-(2,3,0), s clamps to 1
    // and t = -0.5 becomes 0; s recomputes to 2, clamps to 1, and the distance is √2.
    if (t < 0)
    {
        t = 0;
        s = std::clamp(-c / aa, 0.0, 1.0);
    }
    else if (t > 1)
    {
        t = 1;
        s = std::clamp((bb - c) / aa, 0.0, 1.0);
    }
    double gap[3];
    for (int k = 0; k < 3; ++k)
        gap[k] = r[k] + d1[k] * s - d2[k] * t;
    return std::sqrt(dotd(gap, gap));
}
} // namespace

TEST_F(moBspBuilderTest, AxisSplitDepthFromTheExtent)
{
    // The depth is the base-2 logarithm of extent over scale, cut towards zero: 100 / 25 = 4 gives
    // 2, 49.99 / 25 stays just under 2 and gives 0, and 12 / 25 = 0.48 gives -1 where rounding
    // down would give -2. A zero extent or a scale of zero or less gives INT_MIN. The last row's
    // ratio, 1e60, is beyond a float, yet its depth of 199 must come out.
    struct Case
    {
        float extent;
        float scale;
        std::int32_t depth;
    } cases[] = {
        {25, 25, 0},   {49.99f, 25, 0}, {50, 25, 1},        {100, 25, 2},       {400, 25, 4},
        {12, 25, -1},  {6, 25, -2},     {0, 25, INT_MIN},   {10, 0, INT_MIN},   {10, -25, INT_MIN},
        {4, 1, 2},     {1e30f, 1e-30f, 199},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.extent << " over " << c.scale);
        EXPECT_EQ(moBspBuilder::axisSplitDepthFor(c.extent, c.scale), c.depth);
    }

    // With no triangles the build must still finish, leave the root without plane or children, and
    // overwrite the static depth that an earlier build may have set.
    moBspBuilder empty;
    empty.build(false, faces);
    EXPECT_EQ(moBspBuildNode::axisSplitDepth(), INT_MIN) << "an extent of 0 gives no axis planes";
    EXPECT_EQ(empty.plane(), nullptr);
    EXPECT_EQ(empty.backChild(), nullptr);
    EXPECT_EQ(empty.frontChild(), nullptr);
}

TEST_F(moBspBuilderTest, OneTriangleGivesOneSplitWithASolidBackAndAnEmptyFront)
{
    // These corners give the normal (0, 1, 0), so the back of the plane is the space below y = 0.
    moBspBuilder builder;
    builder.addTriangle({0, 0, 0}, {0, 0, 1}, {1, 0, 0});
    builder.build(false, faces);

    ASSERT_NE(builder.plane(), nullptr);
    EXPECT_EQ(builder.plane()->faceId, 0);
    expectNear(builder.plane()->normal, {0, 1, 0});
    ASSERT_NE(builder.backChild(), nullptr);
    ASSERT_NE(builder.frontChild(), nullptr);
    for (const moBspBuildNode* leaf : {builder.backChild(), builder.frontChild()})
    {
        EXPECT_EQ(leaf->plane(), nullptr);
        EXPECT_EQ(leaf->backChild(), nullptr);
        EXPECT_EQ(leaf->polygons(), nullptr) << "a leaf's empty set is deleted";
    }
    EXPECT_EQ(builder.backChild()->side(), -1);
    EXPECT_EQ(builder.frontChild()->depth(), 1);
    EXPECT_EQ(faces, moBspFaceTable(1));

    // The tree turns the two childless sides into different leaves: behind a face is solid, in
    // front of it is empty. Hence the point below the triangle is inside, and a segment coming
    // down from y = 1 hits at y = 0.
    moBspSplitNode tree(builder);
    EXPECT_EQ(tree.negativeChild()->leafKind(), moBspNode::kSolidLeaf);
    EXPECT_EQ(tree.positiveChild()->leafKind(), moBspNode::kEmptyLeaf);
    EXPECT_TRUE(tree.isInside(nullptr, {0.2f, -1, 0.2f}));
    const std::optional<Hit> hit = query(tree, {0.2f, 1, 0.2f}, {0.2f, -1, 0.2f});
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->faceId, 0);
    expectNear(hit->point, {0.2f, 0, 0.2f});
}

TEST_F(moBspBuilderTest, AFlatGroundBecomesOneNodeWithTheMergedFaces)
{
    moBspBuilder builder;
    addAll(builder, flatGround(10, 10.0f)); // 100 across: two levels of axis splits were it not flat
    builder.build(false, faces);

    ASSERT_NE(builder.plane(), nullptr);
    EXPECT_EQ(builder.plane()->faceId, 0);
    EXPECT_EQ(builder.backChild()->plane(), nullptr);
    EXPECT_EQ(builder.frontChild()->plane(), nullptr);
    ASSERT_EQ(faces.size(), 200u);
    // Coplanar faces with the same facing share the plane of the first, so entry 0 must list ids 1
    // to 199 in rising order while the other entries stay empty.
    std::vector<std::int32_t> merged(199);
    for (int i = 0; i < 199; ++i)
        merged[i] = i + 1;
    EXPECT_EQ(faces[0], merged);
    EXPECT_TRUE(std::all_of(faces.begin() + 1, faces.end(), [](const auto& list) { return list.empty(); }));
}

TEST_F(moBspBuilderTest, BackToBackTrianglesSplitByTheFirstWithoutMerging)
{
    // Same three corners, opposite winding: the planes coincide but their normals are (0, 1, 0)
    // and (0, -1, 0). Merging them would lose one facing, so the second must come out as a split
    // of its own and both face lists stay empty.
    moBspBuilder builder;
    builder.addTriangle({0, 0, 0}, {0, 0, 1}, {1, 0, 0});
    builder.addTriangle({0, 0, 0}, {1, 0, 0}, {0, 0, 1});
    builder.build(false, faces);

    ASSERT_NE(builder.plane(), nullptr);
    EXPECT_EQ(builder.plane()->faceId, 0);
    EXPECT_EQ(builder.backChild()->plane(), nullptr);
    const moBspBuildNode* front = builder.frontChild();
    ASSERT_NE(front->plane(), nullptr) << "the second goes to the front side";
    EXPECT_EQ(front->plane()->faceId, 1);
    EXPECT_EQ(faces, moBspFaceTable(2));
}

TEST_F(moBspBuilderTest, SliversAreDroppedAndTakeNoFaceId)
{
    // The cases are stated in thicknesses because the sliver limit follows the current plane
    // thickness. They show only that the limit lies between 5 and 20 of them.
    const float t = moPlaneThickness::get();
    struct Case
    {
        const char* what;
        geF3v apex;
        bool kept;
    } cases[] = {
        {"apex 5 thicknesses off its base", {0.5f, 0, 5 * t}, false},
        {"apex 20 thicknesses off its base", {0.5f, 0, 20 * t}, true},
        {"on the line", {0.5f, 0, 0}, false},
        // An edge of no length gives no plane, however far the third corner.
        {"doubling a corner", {1, 0, 0}, false},
        {"doubling the first corner", {0, 0, 0}, false},
        {"an edge of five thicknesses", {0, 0, 5 * t}, false},
        {"an edge of twenty thicknesses", {0, 0, 20 * t}, true},
        {"beyond the end of the base, on its line", {3, 0, 0}, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        moBspBuilder builder;
        builder.addTriangle({0, 0, 0}, {0, 0, 1}, {1, 0, 0});
        builder.addTriangle({0, 0, 0}, c.apex, {1, 0, 0});
        // A sound triangle added after the doubtful one shows the numbering: it gets id 2 when the
        // second was kept and id 1 when it was dropped, so a dropped sliver leaves no gap in the
        // ids.
        builder.addTriangle({5, 0, 5}, {5, 1, 5}, {6, 0, 5});
        ASSERT_EQ(builder.polygons()->count(), c.kept ? 3 : 2);
        EXPECT_EQ(builder.polygons()->polygons.back()->plane.faceId, c.kept ? 2 : 1);
    }
}

TEST_F(moBspBuilderTest, AvoidingTheBuildKeepsEveryTriangleInTheRoot)
{
    setBool("BSP/AvoidTheBuild", true);
    moBspBuilder builder;
    builder.addTriangle({0, 0, 0}, {0, 0, 1}, {1, 0, 0});
    // Its three corners lie on one line, so it must appear neither in the polygon count nor among
    // the stored corners.
    builder.addTriangle({0, 0, 0}, {0.5f, 0, 0}, {1, 0, 0}); // sliver
    builder.addTriangle({0, 1, 0}, {0, 1, 1}, {1, 1, 0});
    // Starts longer than needed, so the later size of 2 proves that the table is fitted to the
    // face count even when nothing is split.
    faces.assign(5, {});
    builder.build(true, faces);

    EXPECT_EQ(builder.plane(), nullptr);
    EXPECT_EQ(builder.backChild(), nullptr);
    EXPECT_EQ(builder.frontChild(), nullptr);
    ASSERT_NE(builder.polygons(), nullptr);
    EXPECT_EQ(builder.polygons()->count(), 2);
    EXPECT_EQ(faces.size(), 2u);
    EXPECT_EQ(enBroker::instance().getInt(enName("BSP/PolyCount")), 2);
    // Corners are written flat, polygon after polygon: polygon i takes Vert 3i to 3i + 2. Two kept
    // triangles end at Vert5, and an undefined Vert6 shows that the sliver was not written.
    const geF3v corners[] = {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}, {0, 1, 0}, {0, 1, 1}, {1, 1, 0}};
    for (int i = 0; i < 6; ++i)
    {
        char path[32];
        std::snprintf(path, sizeof(path), "BSP/Vert%d", i);
        EXPECT_EQ(enBroker::instance().getVector3(enName(path)), corners[i]) << path;
    }
    EXPECT_FALSE(isDefined("BSP/Vert6"));

    // A root without a plane has nothing to hit and no solid side, so a segment through the first
    // triangle finds nothing and the point below it is not inside.
    moBspSplitNode tree(builder);
    EXPECT_FALSE(query(tree, {0.2f, 1, 0.2f}, {0.2f, -1, 0.2f}).has_value());
    EXPECT_FALSE(tree.isInside(nullptr, {0.2f, -1, 0.2f}));
}

TEST_F(moBspBuilderTest, WithoutStoreNothingIsWrittenButTheBoundsAreSet)
{
    moBspBuilder builder;
    builder.addTriangle({-1, 2, 0}, {0, 0, 3}, {4, 0, 0});
    builder.build(false, faces);
    EXPECT_FALSE(isDefined("BSP/PolyCount"));
    EXPECT_FALSE(isDefined("BSP/Vert0"));
    ASSERT_NE(builder.plane(), nullptr) << "the build itself still runs";

    // Avoiding the build leaves the polygons in the root, where their bounds can still be read.
    // The corners (-1,2,0), (0,0,3) and (4,0,0) give the lowest and highest value per axis.
    setBool("BSP/AvoidTheBuild", true);
    moBspBuilder kept;
    kept.addTriangle({-1, 2, 0}, {0, 0, 3}, {4, 0, 0});
    kept.build(false, faces);
    EXPECT_EQ(kept.polygons()->min, geF3v(-1, 0, 0));
    EXPECT_EQ(kept.polygons()->max, geF3v(4, 2, 3));
}

TEST_F(moBspBuilderTest, TheFaceTableIsSizedToTheFaceCount)
{
    // Only the length of the table is adjusted: entries that still fit keep what they held, and
    // added ones are empty. A caller that reuses a table therefore has to clear it first.
    setBool("BSP/AvoidTheBuild", true);
    struct Case
    {
        const char* what;
        moBspFaceTable before;
        moBspFaceTable after;
    } cases[] = {
        {"longer is cut", {{7}, {8}, {9}, {10}}, {{7}, {8}}},
        {"shorter is lengthened", {{7}}, {{7}, {}}},
        {"empty", {}, {{}, {}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        moBspBuilder builder;
        builder.addTriangle({0, 0, 0}, {0, 0, 1}, {1, 0, 0});
        builder.addTriangle({0, 1, 0}, {0, 1, 1}, {1, 1, 0});
        // The cases are const and build changes the table, so it works on a copy.
        moBspFaceTable table = c.before;
        builder.build(false, table);
        EXPECT_EQ(table, c.after);
    }
}

TEST_F(moBspBuilderTest, SettingsComeFromTheBrokerWhereDefined)
{
    moBspBuilder builder;
    builder.readSettings();
    EXPECT_EQ(builder.subTreeScale, 25.0f);
    EXPECT_EQ(moPlaneThickness::get(), moPlaneThickness::kInitial);

    moPlaneThickness::set(0.003f);
    builder.readSettings();
    EXPECT_EQ(moPlaneThickness::get(), 0.003f) << "undefined: the thickness keeps its value";

    enBroker::instance().setFloat(enName("BSP/PlaneThickness"), 0.002f);
    enBroker::instance().setFloat(enName("BSP/SubTreeScale"), 8.0f);
    builder.readSettings();
    EXPECT_EQ(moPlaneThickness::get(), 0.002f);
    EXPECT_EQ(builder.subTreeScale, 8.0f);

    // Now defined, but as an integer: the float read answers 0 and not 3, and it replaces the 8
    // read before. A scale of 0 in turn means no axis splits.
    enBroker::instance().setInt(enName("BSP/SubTreeScale"), 3);
    builder.readSettings();
    EXPECT_EQ(builder.subTreeScale, 0.0f) << "another type reads as 0";
}

TEST_F(moBspBuilderTest, TheCallersFloatingPointStateIsKept)
{
    // Both are saved before anything is changed, so that the process can be put back before the
    // expectations run.
    const int rounding = std::fegetround();
    const std::uint16_t word = moPrecisionGuard::controlWord();
    // Double precision and rounding down, as a caller might have left them.
    std::fesetround(FE_DOWNWARD);
    // Bits 0x0300 of the x87 control word select the precision: 0x0200 is a 53-bit significand,
    // 0x0300 a 64-bit one. Only those two bits are replaced, which keeps the rounding direction
    // just set.
    moPrecisionGuard::setControlWord(
        static_cast<std::uint16_t>((moPrecisionGuard::controlWord() & ~0x0300) | 0x0200));
    const std::uint16_t callerWord = moPrecisionGuard::controlWord();

    std::uint16_t inside = 0;
    {
        moBspBuilder builder;
        builder.addTriangle({0, 0, 0}, {0, 0, 1}, {1, 0, 0});
        builder.addTriangle({0, 1, 0}, {0, 1, 1}, {1, 1, 0});
        // Adding triangles must already leave the caller's word as it was, before build is
        // reached.
        EXPECT_EQ(moPrecisionGuard::controlWord(), callerWord);
        builder.build(false, faces);
        // Made here only to observe the word a guard sets. It goes out of scope with the builder,
        // so the word read after the block shows what remains once both are gone.
        const moPrecisionGuard guard;
        inside = moPrecisionGuard::controlWord();
    }
    // Read first, then the original state is restored, and only then are the values compared.
    const std::uint16_t after = moPrecisionGuard::controlWord();
    const int roundingAfter = std::fegetround();
    std::fesetround(rounding);
    moPrecisionGuard::setControlWord(word);

    EXPECT_EQ(after, callerWord);
    EXPECT_EQ(roundingAfter, FE_DOWNWARD);
#if defined(__i386__) || defined(__x86_64__)
    EXPECT_EQ(inside & 0x0300, 0x0300) << "a 64-bit significand inside the guard";
    EXPECT_EQ(inside & ~0x0300, callerWord & ~0x0300) << "no other control bit touched";
#endif
}

// The tree of a closed mesh against a loop over its triangles: the first
// crossing along the segment is where it enters the solid, or where it
// leaves when it starts inside.
TEST_F(moBspBuilderTest, TheTreeOfAClosedMeshAnswersLikeItsTriangles)
{
    // Moves the L prism well away from the origin, so the comparison also covers coordinates that
    // are large next to the shape's size.
    const geF3v offset(100, 5, -40);
    struct Case
    {
        const char* what;
        std::vector<Triangle> mesh;
        float scale;
        geF3v lo, hi; // where the segments' ends are drawn
        // Lower bounds for the segments that survive the filter below and for the hits among them.
        // Without them a filter that skipped nearly everything would let the test pass.
        int compared, hits;
    } cases[] = {
        {"an L prism, scale 25", lPrism(offset), 25.0f, offset + geF3v(-0.6f, -0.3f, -0.6f),
         offset + geF3v(2.6f, 1.3f, 2.6f), 800, 300},
        {"an L prism, scale 1", lPrism(offset), 1.0f, offset + geF3v(-0.6f, -0.3f, -0.6f),
         offset + geF3v(2.6f, 1.3f, 2.6f), 800, 300},
        {"an L prism, scale 0.5", lPrism(offset), 0.5f, offset + geF3v(-0.6f, -0.3f, -0.6f),
         offset + geF3v(2.6f, 1.3f, 2.6f), 800, 300},
        {"walls on round coordinates, scale 25", roundWalls(), 25.0f, {-45, -1, -12}, {45, 6, 12}, 800, 300},
        {"walls on round coordinates, scale 10", roundWalls(), 10.0f, {-45, -1, -12}, {45, 6, 12}, 800, 300},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const std::vector<Triangle>& mesh = c.mesh;
        moBspBuilder builder;
        builder.subTreeScale = c.scale;
        addAll(builder, mesh);
        // The table outlasts one case, and build keeps the entries that fit, so merged ids of the
        // previous mesh would otherwise remain.
        faces.clear();
        builder.build(false, faces);
        ASSERT_EQ(faces.size(), mesh.size());
        if (c.scale == 0.5f)
        {
            // The prism spans 2 in x and z, and 2 / 0.5 = 4 gives a depth of 2. The z bounds run
            // from -40 to -38, so the plane through their centre z = -39 has the distance 39.
            EXPECT_EQ(moBspBuildNode::axisSplitDepth(), 2);
            ASSERT_NE(builder.plane(), nullptr);
            EXPECT_EQ(builder.plane()->faceId, moBspPlane::kNoFace) << "an axis plane at the root";
            EXPECT_EQ(builder.plane()->normal, geF3v(0, 0, 1));
            EXPECT_FLOAT_EQ(builder.plane()->distance, -(offset.z + 1.0f));
        }
        moBspSplitNode tree(builder);

        // Ten thicknesses: nearer than this to a plane or an edge, the tree and the exact search
        // may rightly differ, and such segments are left out.
        const double margin = 10.0 * moPlaneThickness::get();
        // A fixed seed repeats the same segments from run to run, so a failing index can be traced
        // again.
        std::mt19937 random(99);
        std::uniform_real_distribution<float> unit(0.0f, 1.0f);
        auto randomPoint = [&] {
            return geF3v(c.lo.x + (c.hi.x - c.lo.x) * unit(random), c.lo.y + (c.hi.y - c.lo.y) * unit(random),
                         c.lo.z + (c.hi.z - c.lo.z) * unit(random));
        };
        int compared = 0, hits = 0;
        for (int i = 0; i < 1500; ++i)
        {
            const geF3v p0 = randomPoint(), p1 = randomPoint();
            bool near = false;
            for (const Triangle& t : mesh)
            {
                // A plane holds the points where normal · p + distance = 0, hence the minus sign
                // on the distance taken from a corner. The planes are tested without limit, since
                // a face plane splits space beyond its own triangle.
                const moBspPlane p{normalOf(t), -dot(normalOf(t), t.p[0]), 0};
                near = near || std::fabs(signedDistance(p, p0)) < margin || std::fabs(signedDistance(p, p1)) < margin;
                for (int e = 0; e < 3; ++e)
                    near = near || segmentDistance(p0, p1, t.p[e], t.p[(e + 1) % 3]) < margin;
            }
            const std::optional<std::pair<double, int>> expected = firstCrossing(mesh, p0, p1);
            // Every face plane, extended, may split the tree: a crossing within
            // the planes' thickness of one belongs to either face.
            if (expected)
            {
                // With the segment's ends clear of the planes, the crossing itself is checked next
                // against the planes of the other faces. The plane of the crossed face has to be
                // left out, because the crossing lies in it and no hit would ever be compared.
                const geF3v crossing = lerp(p0, p1, expected->first);
                const Triangle& crossed = mesh[expected->second];
                for (const Triangle& t : mesh)
                {
                    const moBspPlane p{normalOf(t), -dot(normalOf(t), t.p[0]), 0};
                    // The two triangles of a face may round their normals apart.
                    const bool crossedPlane = dot(p.normal, normalOf(crossed)) > 1.0f - 1e-5f &&
                                              std::fabs(signedDistance(p, crossed.p[0])) < 1e-4;
                    near = near || (!crossedPlane && std::fabs(signedDistance(p, crossing)) < margin);
                }
            }
            if (near)
                continue;
            SCOPED_TRACE(i);
            ++compared;
            const std::optional<Hit> actual = query(tree, p0, p1);
            // Hit and miss must agree before either value is read; a mismatch ends the test.
            ASSERT_EQ(actual.has_value(), expected.has_value());
            if (!actual)
                continue;
            ++hits;
            const int triangle = expected->second;
            expectNear(actual->point, lerp(p0, p1, expected->first), 1e-3f);
            // The normal is the outward one of the triangle crossed, also when the segment starts
            // inside and the crossing is its way out.
            expectNear(actual->normal, normalOf(mesh[triangle]), 1e-5f);
            // A hit may carry the id of the face whose plane survived a merge. The triangle found
            // by the search must then be that face or be in its list.
            const std::vector<std::int32_t>& merged = faces[static_cast<std::size_t>(actual->faceId)];
            EXPECT_TRUE(actual->faceId == triangle || std::find(merged.begin(), merged.end(), triangle) != merged.end())
                << "face " << actual->faceId << " for triangle " << triangle;
        }
        EXPECT_GT(compared, c.compared);
        EXPECT_GT(hits, c.hits);
    }
}

// Two boxes with the root's axis plane x = 0 through the wall of the first:
// a segment entering through that wall reports it as it does the other's.
TEST_F(moBspBuilderTest, AWallInTheRootsAxisPlaneReportsItsHit)
{
    // The boxes span -30 to 30 in x, and 60 / 25 = 2.4 gives a depth of 1. The centre of the
    // bounds is x = 0, exactly where the first box has its wall.
    std::vector<Triangle> mesh;
    addBox(mesh, {-30, 0, 0}, {0, 1, 1});
    addBox(mesh, {10, 0, 0}, {30, 1, 1});
    moBspBuilder builder;
    addAll(builder, mesh);
    builder.build(false, faces);
    ASSERT_EQ(moBspBuildNode::axisSplitDepth(), 1) << "the root would be split by an axis plane";
    ASSERT_NE(builder.plane(), nullptr);
    EXPECT_FALSE(builder.plane()->normal == geF3v(1, 0, 0) && builder.plane()->distance == 0.0f)
        << "the node is split by another plane than x = 0";
    moBspSplitNode tree(builder);

    struct Case
    {
        const char* what;
        geF3v from, to, point, normal;
    } cases[] = {
        {"into the wall on the axis plane", {5, .5f, .5f}, {-5, .5f, .5f}, {0, .5f, .5f}, {1, 0, 0}},
        {"into the other box", {5, .5f, .5f}, {15, .5f, .5f}, {10, .5f, .5f}, {-1, 0, 0}},
        {"out through the wall from inside", {-1, .5f, .5f}, {5, .5f, .5f}, {0, .5f, .5f}, {1, 0, 0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const std::optional<Hit> hit = query(tree, c.from, c.to);
        ASSERT_TRUE(hit.has_value());
        expectNear(hit->point, c.point);
        EXPECT_EQ(hit->normal, c.normal);
        ASSERT_GE(hit->faceId, 0);
        // Looking the normal up through the id shows that the hit names a real face with the right
        // facing, and not merely a plane with the right normal. Exact comparison works because the
        // walls are axis-aligned.
        EXPECT_EQ(normalOf(mesh[static_cast<std::size_t>(hit->faceId)]), c.normal);
    }
    EXPECT_TRUE(tree.isInside(nullptr, {-1, .5f, .5f}));
}

// A triangle repeating a corner has no plane: kept, its zero plane would
// make open space solid and answer a zero normal.
TEST_F(moBspBuilderTest, ATriangleRepeatingACornerLeavesOpenSpaceEmpty)
{
    std::vector<Triangle> mesh;
    addBox(mesh, {0, 0, 0}, {1, 1, 1});
    mesh.push_back({{{5, 5, 5}, {5, 5, 5}, {6, 5, 5}}});
    moBspBuilder builder;
    addAll(builder, mesh);
    // The 12 triangles of the box remain; the one with the doubled corner is refused when added,
    // before any build.
    EXPECT_EQ(builder.polygons()->count(), 12);
    builder.build(false, faces);
    moBspSplitNode tree(builder);

    EXPECT_FALSE(tree.isInside(nullptr, {20, 20, 20}));
    // This point lies on the line to which the dropped triangle collapses, and it must still be
    // open space.
    EXPECT_FALSE(tree.isInside(nullptr, {5.5f, 5, 5}));
    EXPECT_TRUE(tree.isInside(nullptr, {0.5f, 0.2f, 0.5f}));
    // From (0.5, 0.2, 0.5) the floor is 0.2 away and the nearest other face 0.5, so the answer has
    // to be the floor's downward normal.
    moBspPlane nearest;
    tree.nearestPlane({0.5f, 0.2f, 0.5f}, nearest);
    EXPECT_EQ(nearest.normal, geF3v(0, -1, 0));
    EXPECT_FALSE(query(tree, {20, 20, 20}, {5.5f, 5, 5}).has_value());
}

TEST_F(moBspBuilderTest, TheFirstWellBalancedFacePlaneWinsOverABetterOneLater)
{
    // Ten floors facing up at heights 0 to 9, heights 3 and 4 added first:
    // height 3 splits 5 against 7 (ratio 1.4), height 4 evenly, 6 against 6.
    moBspBuilder builder;
    // The order decides the ids: height 3 is added first and gets id 0, so a root plane with face
    // id 0 and distance -3 shows that the choice stopped there.
    for (const int height : {3, 4, 0, 1, 2, 5, 6, 7, 8, 9})
    {
        const float y = static_cast<float>(height);
        builder.addTriangle({0, y, 0}, {0, y, 1}, {1, y, 0});
    }
    builder.build(false, faces);
    ASSERT_NE(builder.plane(), nullptr);
    EXPECT_EQ(builder.plane()->faceId, 0);
    EXPECT_FLOAT_EQ(builder.plane()->distance, -3.0f);
}

TEST_F(moBspBuilderTest, TheLevelBelowTheAxisSplitsIsRecentred)
{
    struct Case
    {
        float width;
        std::int32_t axisDepth;
        bool rootRecentred;
    } cases[] = {{12, -1, true}, {6, -2, false}};
    // The level recentred is one below the last axis split. A width of 12 gives depth -1, so that
    // level is 0, the root. A width of 6 gives -2, whose next level, -1, lies above the root and
    // is never met, so the offset stays zero.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.width);
        moBspBuilder builder;
        // Two floors facing up, far from the origin: not convex.
        builder.addTriangle({100, 0, 40}, {100, 0, 41}, {100 + c.width, 0, 40});
        builder.addTriangle({100, 1, 40}, {100, 1, 41}, {101, 1, 40});
        builder.build(false, faces);
        EXPECT_EQ(moBspBuildNode::axisSplitDepth(), c.axisDepth);
        // The middle of the bounds: x from 100 to 100 + width, y from 0 to 1, z from 40 to 41.
        const geF3v centre(100 + c.width / 2, 0.5f, 40.5f);
        EXPECT_EQ(builder.offset(), c.rootRecentred ? centre : geF3v::zero);
        ASSERT_NE(builder.plane(), nullptr);
        EXPECT_NEAR(builder.plane()->distance, -0.0f, 1e-5f) << "the plane is back in model coordinates";
        ASSERT_NE(builder.frontChild()->plane(), nullptr);
        EXPECT_EQ(builder.frontChild()->offset(), builder.offset()) << "children take the offset";
        // The upper floor at y = 1 keeps the distance -1 whether or not the nodes were recentred,
        // so the offset has been taken out of the child's plane too.
        EXPECT_NEAR(builder.frontChild()->plane()->distance, -1.0f, 1e-5f);
    }
}
