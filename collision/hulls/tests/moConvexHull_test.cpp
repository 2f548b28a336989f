// Convex hulls on a hand-built unit cube: containment at the thickness,
// clones with their own points, the face a ray came through, plane
// classification, the saved topology coming back after a pair test's
// edits, and debug drawing.

#include "collision/hulls/moHullInstance.h"
#include "collision/primitives/moPlaneThickness.h"
#include "collision/primitives/moPointSet.h"
#include "collision/primitives/moSharedList.h"
#include "core/tests/enLogCapture.h"
#include "collision/testers/moWorkPools.h"
#include "collision/hulls/tests/moTestCube.h"
#include "core/collision/tests/enTestCollisionBody.h"
#include "framework/debug/enDebugPrimitives.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

namespace
{

// Gives the tests a unit cube whose vertex numbers spell their coordinates: bit 0 is x, bit 1 is y
// and bit 2 is z, so vertex 6 is (0, 1, 1). Some tests place clones of it through a test body and
// compare them with the untouched cube; others edit rings and bring them back. A hull that was
// already updated is marked dirty after its body moves, and only then updated or queried again.
class ConvexHullTest : public testing::Test
{
protected:
    void SetUp() override { reset(); }
    void TearDown() override { reset(); }
    // The thickness, the pools and the debug primitives are global, so a test that changes one
    // would alter the next; the vertex classification test sets the thickness to 2, for example.
    static void reset()
    {
        moPlaneThickness::set(moPlaneThickness::kInitial);
        moWorkPools::instance().recycleAll();
        enDebugPrimitives::instance().clear();
    }

    std::unique_ptr<moConvexHull> cube = makeUnitCube();
};

TEST_F(ConvexHullTest, TheHandBuiltCubeKeepsTheHullInvariants)
{
    EXPECT_TRUE(cube->isValid());
    EXPECT_TRUE(cube->isConvex());
    EXPECT_EQ(cube->centre(), (geF3v{0.5f, 0.5f, 0.5f}));
    // Faces come in pairs per axis, the negative side first: face 2 * axis looks down the axis and
    // face 2 * axis + 1 up it, so face 3 is y = 1. Later tests name faces by these numbers.
    const geF3v outward[6] = {{-1, 0, 0}, {1, 0, 0}, {0, -1, 0}, {0, 1, 0}, {0, 0, -1}, {0, 0, 1}};
    for (int f = 0; f < 6; ++f)
    {
        SCOPED_TRACE(f);
        EXPECT_EQ(cube->face(f)->normal, outward[f]);
        EXPECT_EQ(cube->face(f)->area, 1.0f);
    }
    // A vertex index that no longer matches its place breaks the invariants.
    cube->vertex(3)->index = 4;
    EXPECT_FALSE(cube->isValid());
}

// A point is inside when it lies less than the thickness beyond every face plane. The comparison
// is strict: at y = -eps the distance to the floor, whose normal is (0, -1, 0), is exactly eps,
// and the point is out.
TEST_F(ConvexHullTest, APointOnAFaceIsInsideAndOneAtTheThicknessOutsideIsNot)
{
    const float eps = moPlaneThickness::get();
    const struct
    {
        const char* name;
        geF3v point;
        bool inside;
    } cases[] = {
        {"centre", {0.5f, 0.5f, 0.5f}, true},
        {"on a face", {1.0f, 0.5f, 0.5f}, true},
        {"on a corner", {0.0f, 0.0f, 0.0f}, true},
        {"within the thickness", {1.00005f, 0.5f, 0.5f}, true},
        {"at the thickness", {1.0f + eps, 0.5f, 0.5f}, false},
        {"below the floor", {0.5f, -eps, 0.5f}, false},
        {"far away", {5.0f, 5.0f, 5.0f}, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(cube->containsPoint(c.point), c.inside);
    }
}

TEST_F(ConvexHullTest, ACloneMovedByItsBodyLeavesTheOriginalsPointsAlone)
{
    std::unique_ptr<moConvexHull> copy = moConvexHull::clone(*cube);
    EXPECT_TRUE(copy->isValid());
    EXPECT_EQ(copy->body(), nullptr);
    EXPECT_TRUE(copy->isDirty());

    enTestCollisionBody body;
    body.position = {10, 0, 0};
    copy->setBody(&body);
    copy->updateWorld();
    EXPECT_FALSE(copy->isDirty());

    EXPECT_EQ(*copy->vertex(7)->position, (geF3v{11, 1, 1}));
    EXPECT_EQ(copy->centre(), (geF3v{10.5f, 0.5f, 0.5f}));
    EXPECT_EQ(*cube->vertex(7)->position, (geF3v{1, 1, 1}));
    EXPECT_EQ(cube->centre(), (geF3v{0.5f, 0.5f, 0.5f}));
    for (int f = 0; f < 6; ++f)
    {
        SCOPED_TRACE(f);
        EXPECT_EQ(copy->face(f)->normal, cube->face(f)->normal);
        EXPECT_EQ(copy->face(f)->area, 1.0f);
    }
    // Planes satisfy normal dot point + distance = 0, so the face x = 1 moved by 10 lies at x = 11
    // with distance -11.
    EXPECT_EQ(copy->face(1)->distance, -11.0f);
    EXPECT_TRUE(copy->containsPoint({10.5f, 0.5f, 0.5f}));
    EXPECT_FALSE(copy->containsPoint({0.5f, 0.5f, 0.5f}));
    EXPECT_TRUE(cube->containsPoint({0.5f, 0.5f, 0.5f}));
    EXPECT_TRUE(copy->isConvex());
}

TEST_F(ConvexHullTest, AHullWithVerticesBeyondItsPointsIsNotCopied)
{
    // Eight vertices on a point set of one point: a copy would leave seven
    // vertices without a position.
    auto onePoint = std::make_shared<moSharedList>();
    auto set = std::make_shared<moPointSet>(1, 0);
    set->setPoint(0, {0, 0, 0});
    onePoint->pushBack(set);
    cube->setVertexPositions(onePoint);
    enLogCapture log;
    EXPECT_EQ(moConvexHull::clone(*cube), nullptr);
    EXPECT_EQ(log.text(), "moConvexHull: hull of 8 vertices on 1 points - not copied\n");

    cube->setVertexPositions(nullptr);
    EXPECT_EQ(moConvexHull::clone(*cube), nullptr);

    // An entity's copy of such a set has no hull rather than a broken one.
    moCollisionHulls hulls;
    // The fixture's cube is empty after this move, so this has to be the last use of it.
    hulls.hull = std::move(cube);
    const moHullInstance instance(hulls);
    EXPECT_EQ(instance.hull, nullptr);
}

TEST_F(ConvexHullTest, ABodyTurnsAndPlacesTheHullAroundItsCentreOfMass)
{
    std::unique_ptr<moConvexHull> copy = moConvexHull::clone(*cube);
    enTestCollisionBody body;
    // A quarter turn about y (x to −z), the centre of mass at the cube's
    // centre, placed at (0, 5, 0).
    body.orientation.set(0, 0, 1, 0, 1, 0, -1, 0, 0);
    body.centreOfMassOffset = {0.5f, 0.5f, 0.5f};
    body.position = {0, 5, 0};
    copy->setBody(&body);
    // No updateWorld is called: (0, 5, 0) is outside the cube where it was built, so this query
    // can only succeed on the placed hull.
    EXPECT_TRUE(copy->containsPoint({0.0f, 5.0f, 0.0f}));
    EXPECT_EQ(copy->centre(), (geF3v{0, 5, 0}));
    // Vertex 1 is (1, 0, 0), or (0.5, -0.5, -0.5) from the centre of mass. The turn makes that
    // (-0.5, -0.5, -0.5), and adding the position (0, 5, 0) gives (-0.5, 4.5, -0.5).
    EXPECT_EQ(*copy->vertex(1)->position, (geF3v{-0.5f, 4.5f, -0.5f}));
    EXPECT_EQ(copy->face(1)->normal, (geF3v{0, 0, -1}));
}

// rayFace follows the line back against its direction to where it meets the cube. From (2, 2, 0.5)
// along (1, 1, 0), one step back is (1, 1, 0.5), on faces 1 and 3 at once, and the lower number is
// returned. The line through (5, 5, 5) along x keeps y = 5 and misses, which gives null.
TEST_F(ConvexHullTest, RayFaceFindsWhereALineCameInAndTiesGoToTheEarlierFace)
{
    const struct
    {
        const char* name;
        geF3v point;
        geF3v direction;
        int face; // -1: none
    } cases[] = {
        {"from inside, moving +x: came through x = 0", {0.5f, 0.5f, 0.5f}, {1, 0, 0}, 0},
        {"from inside, moving -y: came through y = 1", {0.5f, 0.5f, 0.5f}, {0, -1, 0}, 3},
        {"beyond an edge: x = 1 and y = 1 tie", {2.0f, 2.0f, 0.5f}, {1, 1, 0}, 1},
        {"beyond an edge: y = 0 and z = 1 tie", {0.5f, -1.0f, 2.0f}, {0, -1, 1}, 2},
        {"passing by", {5.0f, 5.0f, 5.0f}, {1, 0, 0}, -1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        moHullFace* expected = c.face < 0 ? nullptr : cube->face(c.face);
        EXPECT_EQ(cube->rayFace(c.point, c.direction), expected);
    }
}

// A vertex gets -1, 0 or 1 for behind, on or ahead of the plane, and the call returns true only
// with vertices on both sides. For x = 0.5 the distances are -0.5 and 0.5; odd vertices have x = 1
// and so get 1.
TEST_F(ConvexHullTest, ClassifyVerticesStoresSidesAndTellsWhetherThePlaneCuts)
{
    EXPECT_TRUE(cube->classifyVertices({{1, 0, 0}, -0.5f, -1}));
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(cube->vertex(i)->side, (i & 1) ? 1 : -1);
    // The plane x = 1: the far face lies on it.
    EXPECT_FALSE(cube->classifyVertices({{1, 0, 0}, -1.0f, -1}));
    EXPECT_EQ(cube->vertex(1)->side, 0);
    EXPECT_EQ(cube->vertex(0)->side, -1);
    // A thickness larger than the cube puts every vertex on the plane.
    moPlaneThickness::set(2.0f);
    EXPECT_FALSE(cube->classifyVertices({{1, 0, 0}, -0.5f, -1}));
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(cube->vertex(i)->side, 0);
}

// What a pair test might do to a hull: split an edge, thread the new vertex
// and the halves into a face's rings, and note working values.
void editTopology(moConvexHull& hull)
{
    moWorkPools& pools = moWorkPools::instance();
    moHullEdge* edge = hull.edge(0); // 0 to 1
    EXPECT_TRUE(hull.classifyVertices({{1, 0, 0}, -0.5f, -1}));
    // Taken from the pools because the hull's rings go on pointing at them after this function
    // returns; they last until the pools are recycled.
    moHullVertex* middle = pools.vertices.acquire();
    moHullEdge* back = pools.edges.acquire();
    moHullEdge* front = pools.edges.acquire();
    edge->splitAtPlane({{1, 0, 0}, -0.5f, -1}, *middle, *back, *front);
    // Edge 0 borders faces 2 (y = 0) and 4 (z = 0), so these two rings grow from four corners to
    // five.
    for (moHullFace* face : {edge->face1, edge->face2})
    {
        face->insertVertexBetween(edge->a, edge->b, middle);
        face->replaceEdge(back, front, edge);
        face->backPiece = face;
    }
    // The edge itself changes last: the loop finds the place for the middle vertex by the edge's
    // old ends, and its list of faces needs face2.
    edge->b = middle;
    edge->face2 = nullptr;
    edge->crossing = middle;
}

// Compares by index, since the two hulls have separate vertices, edges and faces. Beyond the rings
// it wants the working fields crossing and backPiece back at null and the hull valid.
void expectSavedTopology(const moConvexHull& hull, const moConvexHull& reference)
{
    for (int e = 0; e < hull.edgeCount(); ++e)
    {
        SCOPED_TRACE("edge " + std::to_string(e));
        const moHullEdge* edge = hull.edge(e);
        EXPECT_EQ(hull.indexOfVertex(edge->a), reference.indexOfVertex(reference.edge(e)->a));
        EXPECT_EQ(hull.indexOfVertex(edge->b), reference.indexOfVertex(reference.edge(e)->b));
        EXPECT_EQ(hull.indexOfFace(edge->face2), reference.indexOfFace(reference.edge(e)->face2));
        EXPECT_EQ(edge->crossing, nullptr);
    }
    for (int f = 0; f < hull.faceCount(); ++f)
    {
        SCOPED_TRACE("face " + std::to_string(f));
        const moHullFace* face = hull.face(f);
        // The rings are indexed up to 3 below, so a wrong size must stop here; that leaves only
        // this helper, and the calling test goes on.
        ASSERT_EQ(face->vertices.size(), 4u);
        ASSERT_EQ(face->edges.size(), 4u);
        for (std::size_t k = 0; k < 4; ++k)
        {
            EXPECT_EQ(hull.indexOfVertex(face->vertices[k]), reference.indexOfVertex(reference.face(f)->vertices[k]));
            EXPECT_EQ(hull.indexOfEdge(face->edges[k]), reference.indexOfEdge(reference.face(f)->edges[k]));
        }
        EXPECT_EQ(face->backPiece, nullptr);
    }
    EXPECT_TRUE(hull.isValid());
}

TEST_F(ConvexHullTest, TheNextUpdateOfABoundDirtyHullGivesBackTheSavedTopology)
{
    std::unique_ptr<moConvexHull> copy = moConvexHull::clone(*cube);
    enTestCollisionBody body;
    body.position = {0, 2, 0};
    copy->setBody(&body);
    copy->updateWorld();

    editTopology(*copy);
    EXPECT_EQ(copy->face(2)->vertices.size(), 5u);
    EXPECT_FALSE(copy->isValid());
    // Without a pose change nothing is recomputed, edits included.
    copy->updateWorld();
    EXPECT_EQ(copy->face(2)->vertices.size(), 5u);

    // The mark makes the next update recompute. It must restore the rings before measuring edges,
    // or edge 0, still ending at the middle vertex, would come out 0.5 long.
    copy->markDirty();
    copy->updateWorld();
    expectSavedTopology(*copy, *cube);
    EXPECT_EQ(copy->edge(0)->length, 1.0f);
    EXPECT_EQ(copy->edge(0)->direction, (geF3v{1, 0, 0}));
    EXPECT_TRUE(copy->isConvex());
}

TEST_F(ConvexHullTest, RefreshOfAnUnboundHullGivesBackTheSavedTopology)
{
    // An unbound hull does not update itself, edits and all.
    editTopology(*cube);
    cube->updateWorld();
    EXPECT_EQ(cube->face(4)->vertices.size(), 5u);

    cube->refresh();
    std::unique_ptr<moConvexHull> reference = makeUnitCube();
    expectSavedTopology(*cube, *reference);
    EXPECT_EQ(*cube->vertex(1)->position, (geF3v{1, 0, 0}));
}

// A pose for the laziness cases: a turn about a slanted axis and a place,
// so that no coordinate of a plane or direction comes out round.
struct LazyPose
{
    // Radians, about the axis (1, 1, 1) / sqrt 3.
    float angle;
    geF3v place;
};

// Builds a rotation matrix with c + t on the diagonal and t - k or t + k beside it. At 120 degrees
// c = -0.5 and t = k = 0.5, which leaves only zeros and ones and sends x to y, y to z and z to x.
// A hull already updated has to be marked dirty by the caller.
void placeBody(enTestCollisionBody& body, const LazyPose& pose)
{
    const float c = std::cos(pose.angle);
    const float s = std::sin(pose.angle);
    // About (1, 1, 1) / sqrt 3: Rodrigues' form.
    const float t = (1.0f - c) / 3.0f;
    const float k = s / std::sqrt(3.0f);
    body.orientation.set(c + t, t - k, t + k, t + k, c + t, t - k, t - k, t + k, c + t);
    body.position = pose.place;
}

// Stricter than ==: 0.0 and -0.0 differ here, and a NaN equals itself when its bits match.
bool sameBits(float a, float b)
{
    return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

bool sameBits(const geF3v& a, const geF3v& b)
{
    return sameBits(a.x, b.x) && sameBits(a.y, b.y) && sameBits(a.z, b.z);
}

// What the hull shows at the level made so far is what a fresh clone at the
// same pose shows after an update of all, bit for bit.
void expectAsFresh(const moConvexHull& cube, moConvexHull& lazy, moConvexHull::World made, const LazyPose& pose)
{
    enTestCollisionBody body;
    placeBody(body, pose);
    std::unique_ptr<moConvexHull> fresh = moConvexHull::clone(cube);
    fresh->setBody(&body);
    fresh->updateWorld();
    for (int i = 0; i < fresh->vertexCount(); ++i)
        EXPECT_TRUE(sameBits(*lazy.vertex(i)->position, *fresh->vertex(i)->position)) << "vertex " << i;
    EXPECT_TRUE(sameBits(lazy.centre(), fresh->centre()));
    // Levels not made yet are left out of the comparison, since the lazy hull may still hold the
    // values of an earlier pose there. Normals and distances need at least kPlanes.
    if (made != moConvexHull::World::kPoints)
        for (int f = 0; f < fresh->faceCount(); ++f)
        {
            EXPECT_TRUE(sameBits(lazy.face(f)->normal, fresh->face(f)->normal)) << "face " << f;
            EXPECT_TRUE(sameBits(lazy.face(f)->distance, fresh->face(f)->distance)) << "face " << f;
        }
    if (made == moConvexHull::World::kAll)
        for (int e = 0; e < fresh->edgeCount(); ++e)
        {
            EXPECT_TRUE(sameBits(lazy.edge(e)->direction, fresh->edge(e)->direction)) << "edge " << e;
            EXPECT_TRUE(sameBits(lazy.edge(e)->length, fresh->edge(e)->length)) << "edge " << e;
        }
}

TEST_F(ConvexHullTest, PlanesAndDirectionsLeftForLaterComeOutAsAnUpdateOfAllWouldMakeThem)
{
    using World = moConvexHull::World;
    // Poses 0 and 1 share the place, 0 and 2 the turn. Going from 0 to 2 keeps the normals and
    // edge directions but moves points and plane distances, so a hull that took an unchanged turn
    // for an unchanged pose would fail.
    const LazyPose poses[] = {
        {0.7f, {3.25f, -1.5f, 12.0f}},
        {1.9f, {3.25f, -1.5f, 12.0f}},  // the turn alone changed
        {0.7f, {-40.1f, 2.3f, 7.77f}}, // the place alone changed
    };
    struct Step
    {
        int pose;
        World wanted;
    };
    const struct
    {
        const char* name;
        std::vector<Step> steps;
    } cases[] = {
        {"points, then all", {{0, World::kPoints}, {0, World::kAll}}},
        {"points, planes, then all", {{0, World::kPoints}, {0, World::kPlanes}, {0, World::kAll}}},
        {"planes, then all", {{0, World::kPlanes}, {0, World::kAll}}},
        {"points, a new turn, then all", {{0, World::kPoints}, {1, World::kAll}}},
        {"planes, a new turn, planes, then all", {{0, World::kPlanes}, {1, World::kPlanes}, {1, World::kAll}}},
        {"all, a new place, points, then planes", {{0, World::kAll}, {2, World::kPoints}, {2, World::kPlanes}}},
        {"planes, a new place, then all", {{0, World::kPlanes}, {2, World::kAll}}},
        {"all, a new turn, then points", {{0, World::kAll}, {1, World::kPoints}, {1, World::kAll}}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::unique_ptr<moConvexHull> lazy = moConvexHull::clone(*cube);
        enTestCollisionBody body;
        lazy->setBody(&body);
        World made = World::kPoints;
        // No pose yet, so the first step places the body and marks the hull.
        int pose = -1;
        for (const Step& step : c.steps)
        {
            if (step.pose != pose)
            {
                placeBody(body, poses[step.pose]);
                lazy->markDirty();
                // A new pose puts planes and directions out of date, so only points may be
                // compared until more is asked for.
                made = World::kPoints;
                pose = step.pose;
            }
            lazy->updateWorld(step.wanted);
            // Relies on the levels rising from kPoints over kPlanes to kAll. In "all, a new place,
            // points, then planes" made starts at kAll, drops to kPoints at pose 2 and ends at
            // kPlanes, so the edges are not compared there.
            made = std::max(made, step.wanted);
            expectAsFresh(*cube, *lazy, made, poses[pose]);
        }
    }
}

TEST_F(ConvexHullTest, AReaderOfPlanesMakesThemAfterAnUpdateOfThePointsAlone)
{
    std::unique_ptr<moConvexHull> copy = moConvexHull::clone(*cube);
    enTestCollisionBody body;
    body.position = {10, 0, 0};
    copy->setBody(&body);
    copy->updateWorld(moConvexHull::World::kPoints);
    // The containment and ray queries read the planes of this pose.
    EXPECT_TRUE(copy->containsPoint({10.5f, 0.5f, 0.5f}));
    EXPECT_FALSE(copy->containsPoint({0.5f, 0.5f, 0.5f}));
    // The stored distance is read only after a query has made the planes; the update before it
    // asked for points alone.
    EXPECT_EQ(copy->face(1)->distance, -11.0f);
    body.position = {20, 0, 0};
    copy->markDirty();
    copy->updateWorld(moConvexHull::World::kPoints);
    EXPECT_EQ(copy->rayFace({20.5f, 0.5f, 0.5f}, {1, 0, 0}), copy->face(0));
    EXPECT_EQ(copy->face(1)->distance, -21.0f);
}

TEST_F(ConvexHullTest, DebugDrawShowsPointsEdgesFansAndTheBodyAxes)
{
    const geF3v offset{0, 0, 10};
    cube->debugDraw(offset);
    // A reference to the live list, so the checks after the clear and the second draw see the new
    // primitives through it.
    const std::vector<enDebugPrimitive>& drawn = enDebugPrimitives::instance().getPrimitives();
    // Eight points, twelve edges, and two triangles for each of six square faces, in that order:
    // points from 0, lines from 8, triangles from 20.
    ASSERT_EQ(drawn.size(), 8u + 12u + 12u);
    EXPECT_EQ(drawn[7].kind, enDebugPrimitive::kPoint3d);
    EXPECT_EQ(drawn[7].points[0], (geF3v{1, 1, 11}));
    EXPECT_EQ(drawn[7].colour.x, 1.0f);
    EXPECT_EQ(drawn[8].kind, enDebugPrimitive::kLine3d);
    EXPECT_EQ(drawn[8].points[0], (geF3v{0, 0, 10}));
    EXPECT_EQ(drawn[8].points[1], (geF3v{1, 0, 10}));
    // Face x = 0 (ring 0, 2, 6, 4) as a fan at its last corner, vertex 4.
    EXPECT_EQ(drawn[20].kind, enDebugPrimitive::kTriangle3d);
    EXPECT_EQ(drawn[20].points[0], (geF3v{0, 0, 11}));
    EXPECT_EQ(drawn[20].points[1], (geF3v{0, 0, 10}));
    EXPECT_EQ(drawn[20].points[2], (geF3v{0, 1, 10}));
    EXPECT_EQ(drawn[21].points[2], (geF3v{0, 1, 11}));
    EXPECT_EQ(drawn[20].colour.w, 0.5f);

    enDebugPrimitives::instance().clear();
    enTestCollisionBody body;
    cube->setBody(&body);
    cube->debugDraw(geF3v::zero);
    // A bound hull adds three axis lines after the rest, each running 5 either way from the centre
    // at 0.5, so from 5.5 to -4.5.
    ASSERT_EQ(drawn.size(), 8u + 12u + 12u + 3u);
    // The up axis first, through the centre (here the origin of the body).
    EXPECT_EQ(drawn[32].points[0], (geF3v{0.5f, 5.5f, 0.5f}));
    EXPECT_EQ(drawn[32].points[1], (geF3v{0.5f, -4.5f, 0.5f}));
    EXPECT_EQ(drawn[33].points[0], (geF3v{5.5f, 0.5f, 0.5f}));
    EXPECT_EQ(drawn[34].points[0], (geF3v{0.5f, 0.5f, 5.5f}));
}

} // namespace
