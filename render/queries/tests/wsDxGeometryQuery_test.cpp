// The line hit test against entity models: one-sided triangles, the nearest
// of several entities, the segment's end, the broad test on the bounds, the
// collision tree's face and surface (looked up only when read, at the
// tree's hit), and a probe through the entity manager over a ground model
// with a triangle grid.

#include "render/queries/wsDxGeometryQuery.h"

#include "collision/bsp/moCellGrid.h"
#include "collision/tests/moBspTestTools.h"
#include "core/collision/enCollisionServices.h"
#include "core/collision/enGroundSource.h"
#include "core/collision/enSurfaceCache.h"
#include "framework/entities/enEntityManager.h"
#include "framework/tests/enEntityTestTools.h"
#include "render/model/enIntArray.h"
#include "render/model/wsDxModelBounds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace
{
// Absolute slack, used for one coordinate or one squared distance at a time.
constexpr float kTolerance = 1e-4f;

// Collision views by model name, standing in for the compiled models.
class FakeModels : public wsDxHitModelSource
{
public:
    // The first view with the name wins. On a miss out is left as the caller made it, and
    // testSegment takes the false as nothing to hit.
    bool find(enName model, wsDxHitModel& out) override
    {
        for (const auto& [name, view] : views)
            if (name == model)
            {
                out = view;
                return true;
            }
        return false;
    }
    std::vector<std::pair<enName, wsDxHitModel>> views;
};

// A triangle list and the positions it indexes.
struct TriangleModel
{
    TriangleModel(std::vector<geF3v> corners, const std::vector<int>& indices) : positions(std::move(corners))
    {
        list.init(static_cast<int>(indices.size()));
        for (std::size_t i = 0; i < indices.size(); ++i)
            list.setAt(static_cast<int>(i), indices[i]);
    }
    // The view holds raw pointers into this object, so the object must stay in place and outlive
    // the view. Passing false leaves the list out, for a model without data or one to be tested
    // through its grid.
    wsDxHitModel view(bool withList = true) const
    {
        wsDxHitModel model;
        model.triangles = withList ? &list : nullptr;
        model.positions = positions.data();
        model.positionCount = static_cast<int>(positions.size());
        return model;
    }
    std::vector<geF3v> positions;
    enIntArray list;
};

// The square |x|, |z| <= 10 at y = 0, facing up.
TriangleModel floorModel()
{
    // Both triangles turn so that cross(b - a, c - a) points up: for 0, 1, 2 the edges are (0, 0,
    // 20) and (20, 0, 0), which gives (0, 400, 0). They share the edge x + z = 0.
    return TriangleModel({{-10, 0, -10}, {-10, 0, 10}, {10, 0, -10}, {10, 0, 10}}, {0, 1, 2, 2, 1, 3});
}

// A plane through the origin facing (0, 1, 1).
TriangleModel slopeModel()
{
    // The edges (0, -20, 20) and (40, 0, 0) give the normal (0, 800, 800). The origin lies inside
    // the triangle, half way along the first edge and a quarter along the second.
    return TriangleModel({{-10, 10, -10}, {-10, -10, 10}, {30, 10, -10}}, {0, 1, 2});
}

void expectNear(const geF3v& actual, const geF3v& expected)
{
    EXPECT_NEAR(actual.x, expected.x, kTolerance);
    EXPECT_NEAR(actual.y, expected.y, kTolerance);
    EXPECT_NEAR(actual.z, expected.z, kTolerance);
}

class wsDxGeometryQueryTest : public EntityTest
{
protected:
    void SetUp() override
    {
        EntityTest::SetUp();
        query.setModelSource(&models);
        models.views = {{enName("floor"), floor.view()}, {enName("slope"), slope.view()}};
    }

    // Only the translation row differs from identity, so a world point is the model point plus
    // position. Nothing here deletes the entity; the probe test even drops the pointer and counts
    // on the manager to know the entity.
    enEntity* place(const char* model, const geF3v& position)
    {
        enEntity* entity = new enEntity;
        entity->get3d().setModelName(enName(model));
        entity->get3d().transform = geF44m::identity;
        entity->get3d().transform.setRow(3, position);
        return entity;
    }

    // The order of these members matters: models holds pointers into floor and slope, and query
    // holds one to models, so each user is destroyed before what it uses.
    TriangleModel floor = floorModel();
    TriangleModel slope = slopeModel();
    FakeModels models;
    wsDxGeometryQuery query;
};

TEST_F(wsDxGeometryQueryTest, ASegmentHitsTheFrontOfATriangleWithinItsLength)
{
    // The first case falls in triangle 2, 1, 3 with det = 400, u = 180 and v = 60, and its
    // distance is 2000 / 400 = 5. Coming from below turns det into -400, and a segment without
    // length has a zero direction and so det = 0; both are refused. The segment that ends at y =
    // 0.5 is 4.5 long, but the floor is 5 away.
    struct Case
    {
        const char* what;
        geF3v start, end, offset;
        bool hit;
        geF3v point;
    } cases[] = {
        {"down through the front", {1, 5, 2}, {1, -5, 2}, {0, 0, 0}, true, {1, 0, 2}},
        {"up through the back", {1, -5, 2}, {1, 5, 2}, {0, 0, 0}, false, {}},
        {"ends above the floor", {1, 5, 2}, {1, 0.5f, 2}, {0, 0, 0}, false, {}},
        {"zero length on the floor", {1, 0, 2}, {1, 0, 2}, {0, 0, 0}, false, {}},
        {"beside the floor", {11, 5, 2}, {11, -5, 2}, {0, 0, 0}, false, {}},
        {"a moved entity", {1, 5, 2}, {1, -5, 2}, {0, 2, 3}, true, {1, 2, 2}},
        {"a slanted segment", {0, 4, 0}, {8, -4, 0}, {0, 0, 0}, true, {4, 0, 0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        enEntity* entity = place("floor", c.offset);
        query.reset();
        query.testSegment(c.start, c.end, entity);
        // This has to be an ASSERT, because the lines below dereference the position and the
        // normal of a hit.
        ASSERT_EQ(query.hasHit(), c.hit);
        if (!c.hit)
            continue;
        expectNear(*query.hitPosition(), c.point);
        // An exact comparison holds here: the normal is (0, 400, 0) divided by its length of 400.
        EXPECT_EQ(*query.hitNormal(), geF3v(0, 1, 0));
        EXPECT_NEAR(query.hitDistanceSquared(), (c.point - c.start).lengthSquared(), kTolerance);
        // The triangle path writes neither the tag nor the surface, so both keep the -1 that reset
        // gave them.
        EXPECT_EQ(query.hitTag(), -1);
        EXPECT_EQ(query.hitSurface(), -1);
    }
}

TEST_F(wsDxGeometryQueryTest, TheNearerEntityIsKeptWhateverTheOrder)
{
    enEntity* low = place("floor", {0, 1, 0});
    enEntity* high = place("floor", {0, 2, 0});
    for (const auto& order : {std::vector<enEntity*>{low, high}, std::vector<enEntity*>{high, low}})
    {
        query.reset();
        for (enEntity* entity : order)
            query.testSegment({0, 5, 0}, {0, -5, 0}, entity);
        ASSERT_TRUE(query.hasHit());
        expectNear(*query.hitPosition(), {0, 2, 0});
        // The upper floor is 5 - 2 = 3 below the start, the lower one 4, so 9 is kept over 16 in
        // both orders.
        EXPECT_NEAR(query.hitDistanceSquared(), 9.0f, kTolerance);
    }
}

TEST_F(wsDxGeometryQueryTest, AtEqualDistanceTheFirstOfferedStays)
{
    enEntity* flat = place("floor", {0, 0, 0});
    enEntity* slanted = place("slope", {0, 0, 0});
    const float half = std::sqrt(0.5f);
    // Both surfaces pass through the origin, 5 below the start, so the squared distance is 25 for
    // each and only the normal tells which entity was kept.
    const std::pair<std::vector<enEntity*>, geF3v> orders[] = {{{flat, slanted}, {0, 1, 0}},
                                                                {{slanted, flat}, {0, half, half}}};
    for (const auto& [order, normal] : orders)
    {
        query.reset();
        for (enEntity* entity : order)
            query.testSegment({0, 5, 0}, {0, -5, 0}, entity);
        ASSERT_TRUE(query.hasHit());
        expectNear(*query.hitPosition(), {0, 0, 0});
        expectNear(*query.hitNormal(), normal);
    }
}

TEST_F(wsDxGeometryQueryTest, NothingIsTestedOutsideTheBoundsOrWithoutData)
{
    wsDxModelBounds far;
    far.centre = {100, 0, 0};
    far.radiusSquared = 1.0f;
    wsDxModelBounds near;
    // A radius of 1 is much smaller than the floor, but the segment passes through the sphere, and
    // that is enough for the triangles to be tested. The other sphere lies 100 to the side.
    near.radiusSquared = 1.0f;
    wsDxHitModel outside = floor.view();
    outside.bounds = &far;
    wsDxHitModel inside = floor.view();
    inside.bounds = &near;
    models.views = {{enName("outside"), outside}, {enName("inside"), inside}, {enName("empty"), floor.view(false)}};
    // The model "empty" has neither list nor grid and "unknown" has no view, so testSegment gives
    // up on both before it reads a triangle.
    struct Case
    {
        const char* model;
        bool hit;
    } cases[] = {{"outside", false}, {"inside", true}, {"empty", false}, {"unknown", false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.model);
        query.reset();
        query.testSegment({0, 5, 0}, {0, -5, 0}, place(c.model, {0, 0, 0}));
        EXPECT_EQ(query.hasHit(), c.hit);
    }
    query.reset();
    query.testSegment({0, 5, 0}, {0, -5, 0}, nullptr);
    EXPECT_FALSE(query.hasHit());
}

TEST_F(wsDxGeometryQueryTest, CorruptIndicesNameNoTriangle)
{
    // With three positions, 7 is past the end and -1 before the start, so each full triple names a
    // missing corner. The last two indices make no triple: with eight entries the loop stops after
    // k = 3.
    TriangleModel broken({{-10, 0, -10}, {-10, 0, 10}, {10, 0, -10}}, {0, 1, 7, 0, -1, 2, 0, 1});
    models.views = {{enName("broken"), broken.view()}};
    // The segment crosses the triangle of corners 0, 1, 2, so a bad index replaced by a valid one
    // could show up as a hit.
    query.testSegment({-5, 5, -5}, {-5, -5, -5}, place("broken", {0, 0, 0}));
    EXPECT_FALSE(query.hasHit());
}

TEST_F(wsDxGeometryQueryTest, ATreeReportsItsFaceAndTheSurfaceUnderTheHit)
{
    moBspTest::StateGuard state;
    moBspTest::HandTree hand;
    constexpr std::int32_t kFace = 5;
    // Solid below y = 0 and empty above, so a segment coming down enters the solid at the plane
    // itself.
    hand.setRoot(moBspTest::plane(0, 1, 0, 0, kFace), hand.tree.takeSolidLeaf(), hand.tree.takeEmptyLeaf());
    wsDxHitModel scenery;
    scenery.bspTree = &hand.tree;
    models.views.push_back({enName("scenery"), scenery});
    enEntity* ground = place("scenery", {50, 0, 0}); // the tree is in world coordinates
    enEntity* above = place("floor", {0, 1, 0});

    query.testSegment({1, 5, 2}, {1, -5, 2}, ground);
    ASSERT_TRUE(query.hasHit());
    // The entity stands 50 along x, yet the hit is at x = 1, because testTree hands the segment to
    // the tree without using the entity's matrix.
    expectNear(*query.hitPosition(), {1, 0, 2});
    EXPECT_EQ(*query.hitNormal(), geF3v(0, 1, 0));
    EXPECT_EQ(query.hitTag(), kFace);
    EXPECT_EQ(query.hitSurface(), enSurfaceCache::instance().resolve(ground, {1, 0, 2}));
    EXPECT_NE(query.hitSurface(), -1);

    // A nearer hit by the triangle path leaves the tree's face and surface.
    query.testSegment({1, 5, 2}, {1, -5, 2}, above);
    // The floor at y = 1 has a squared distance of 16 against the tree's 25, so the position moves
    // while the tag stays.
    expectNear(*query.hitPosition(), {1, 1, 2});
    EXPECT_EQ(query.hitTag(), kFace);
    query.reset();
    EXPECT_EQ(query.hitTag(), -1);
    EXPECT_EQ(query.hitSurface(), -1);
    EXPECT_FALSE(query.hasHit());
}

// Records where the surface cache asks for the ground, and answers nothing.
class CountingGround : public enGroundSource
{
public:
    // With the list left empty the cache resolves to surface 0, which differs from the -1 of a
    // query that has no tree hit to look up.
    void trianglesUnder(enEntity* entity, const geF3v& point, std::vector<enGroundTriangle>&) override
    {
        asked.push_back({entity, point});
    }
    std::vector<std::pair<enEntity*, geF3v>> asked;
};

TEST_F(wsDxGeometryQueryTest, ATreesSurfaceIsLookedUpOnceWhenReadAndAtTheTreesHit)
{
    moBspTest::StateGuard state;
    moBspTest::HandTree low;
    moBspTest::HandTree high;
    low.setRoot(moBspTest::plane(0, 1, 0, 0, 1), low.tree.takeSolidLeaf(), low.tree.takeEmptyLeaf());
    // The offset -0.5 puts this plane at y = 0.5. From y = 5 the squared distances are 25 for low,
    // 20.25 for high and 16 for the floor at y = 1.
    high.setRoot(moBspTest::plane(0, 1, 0, -0.5f, 2), high.tree.takeSolidLeaf(), high.tree.takeEmptyLeaf());
    wsDxHitModel lowView;
    lowView.bspTree = &low.tree;
    wsDxHitModel highView;
    highView.bspTree = &high.tree;
    models.views.push_back({enName("low"), lowView});
    models.views.push_back({enName("high"), highView});
    enEntity* lowGround = place("low", {0, 0, 0});
    enEntity* highGround = place("high", {0, 0, 0});
    enEntity* floorAbove = place("floor", {0, 1, 0});
    const geF3v top{1, 5, 2};
    const geF3v bottom{1, -5, 2};
    CountingGround ground;
    // The cache is shared by the whole process and ground is a local, so the former source must go
    // back in before the test ends. The checks in between are EXPECTs, which do not leave the
    // function early.
    enGroundSource* previous = enSurfaceCache::instance().installGroundSource(&ground);

    struct Case
    {
        const char* what;
        std::vector<enEntity*> tested; // in this order, the same segment down
        bool resetAfter;
        int reads;
        std::vector<std::pair<enEntity*, geF3v>> asked; // the look-ups expected
    } cases[] = {
        {"never read", {lowGround}, false, 0, {}},
        {"read twice", {lowGround}, false, 2, {{lowGround, {1, 0, 2}}}},
        {"a nearer tree", {lowGround, highGround}, false, 1, {{highGround, {1, 0.5f, 2}}}},
        {"a farther tree", {highGround, lowGround}, false, 1, {{highGround, {1, 0.5f, 2}}}},
        {"a nearer triangle keeps the tree's", {lowGround, floorAbove}, false, 1, {{lowGround, {1, 0, 2}}}},
        {"reset", {lowGround}, true, 1, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ground.asked.clear();
        query.reset();
        for (enEntity* entity : c.tested)
            query.testSegment(top, bottom, entity);
        if (c.resetAfter)
            query.reset();
        // The first read does the look-up and clears the pending entity; the second returns the
        // stored number, so two reads still make one question.
        for (int read = 0; read < c.reads; ++read)
            EXPECT_EQ(query.hitSurface(), c.asked.empty() ? -1 : 0); // no triangle under: surface 0
        EXPECT_EQ(ground.asked.size(), c.asked.size());
        // A difference in size is already reported above; the smaller size only keeps the loop
        // from reading past either list.
        for (std::size_t i = 0; i < std::min(ground.asked.size(), c.asked.size()); ++i)
        {
            EXPECT_EQ(ground.asked[i].first, c.asked[i].first);
            expectNear(ground.asked[i].second, c.asked[i].second);
        }
    }
    enSurfaceCache::instance().installGroundSource(previous);
}

TEST_F(wsDxGeometryQueryTest, AProbeThroughTheEntityManagerFindsTheGroundOfAGridModel)
{
    moCellGrid grid;
    grid.build({-10, 0, -10}, {10, 0, 10}, 5.0f);
    const std::vector<geF3v>& p = floor.positions;
    // The grid items carry indices that testTriangle reads from the model's positions, so they
    // must name the same corners as the points passed here.
    grid.insert({0, 1, 2}, p[0], p[1], p[2]);
    grid.insert({2, 1, 3}, p[2], p[1], p[3]);
    wsDxModelBounds bounds;
    // A floor corner is 10 * 10 + 10 * 10 = 200 from the centre, squared, so the sphere just holds
    // the whole floor.
    bounds.radiusSquared = 200.0f;
    // The list is left out because testTriangles turns to the grid only when there is no list.
    wsDxHitModel ground = floor.view(false);
    ground.grid = &grid;
    ground.bounds = &bounds;
    models.views = {{enName("ground"), ground}};
    enEntity* entity = place("ground", {0, -1, 0});
    entity->setHitMask(2);
    // It would be met first, 7 below the start against 11 for the ground, so the expected y = -1
    // shows that the mask kept it out.
    place("floor", {0, 3, 0}); // not selected by the mask
    manager.tick();
    enCollisionServices::instance().installGeometryQuery(&query);

    enGeometryQuery& result = manager.hitTest({3, 10, 4}, {3, -10, 4}, 2);
    // Taken out before the ASSERT below, which may leave the test early; the services would
    // otherwise keep a pointer to a query that dies with the fixture.
    enCollisionServices::instance().installGeometryQuery(nullptr);
    EXPECT_EQ(&result, &query);
    ASSERT_TRUE(result.hasHit());
    expectNear(*result.hitPosition(), {3, -1, 4});
    EXPECT_EQ(*result.hitNormal(), geF3v(0, 1, 0));
}
} // namespace
