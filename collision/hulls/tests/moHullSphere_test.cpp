// Bounding spheres: strict containment and overlap, segment crossing, and
// hull instances that share one body, tag and dirty mark across their parts.

#include "collision/hulls/moHullInstance.h"
#include "collision/hulls/tests/moTestCube.h"
#include "core/collision/tests/enTestCollisionBody.h"

#include <gtest/gtest.h>

namespace
{

// The centre is a list holding one point. The identity transform fills its world point, so
// centre() has a value to give even while the sphere has no body.
std::unique_ptr<moHullSphere> makeSphere(const geF3v& centre, float radius)
{
    auto sphere = std::make_unique<moHullSphere>();
    auto points = std::make_shared<moPointSet>(1, 0);
    points->setPoint(0, centre);
    points->transform(geF33m::identity, geF3v::zero);
    sphere->centreList = std::make_shared<moSharedList>();
    sphere->centreList->pushBack(points);
    sphere->radius = radius;
    return sphere;
}

TEST(moHullSphereTest, ContainmentAndOverlapAreStrict)
{
    // The centres are 2 apart and the radii add up to 2, so the spheres only touch. Raising one
    // radius to 1.001 makes the sum exceed the distance.
    auto a = makeSphere({0, 0, 0}, 1.0f);
    auto b = makeSphere({2, 0, 0}, 1.0f);
    EXPECT_FALSE(a->overlaps(*b));
    b->radius = 1.001f;
    EXPECT_TRUE(a->overlaps(*b));
    EXPECT_TRUE(a->containsPoint({0.999f, 0, 0}));
    EXPECT_FALSE(a->containsPoint({1, 0, 0}));
}

TEST(moHullSphereTest, ASegmentCrossesOnlyWhenItMeetsTheSurfaceWithinItsLength)
{
    auto sphere = makeSphere({0, 0, 0}, 1.0f);
    // What counts is a surface crossing at a distance within the length. From x = -3 the surface
    // is met after 2 units: a length of 6 reaches it, 1.5 does not. The segment from -0.5 to 0.5
    // stays inside and never meets it.
    const struct
    {
        const char* name;
        geF3v start;
        geF3v direction;
        float length;
        bool crosses;
    } cases[] = {
        {"starts and ends inside", {-0.5f, 0, 0}, {1, 0, 0}, 1.0f, false},
        {"starts inside and leaves", {0.5f, 0, 0}, {1, 0, 0}, 1.0f, true},
        {"passes through", {-3, 0, 0}, {1, 0, 0}, 6.0f, true},
        {"stops short", {-3, 0, 0}, {1, 0, 0}, 1.5f, false},
        {"points away", {3, 0, 0}, {1, 0, 0}, 6.0f, false},
        {"passes beside", {-3, 2, 0}, {1, 0, 0}, 6.0f, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(sphere->crossesSegment(c.start, c.direction, c.length), c.crosses);
    }
}

TEST(moHullSphereTest, ACopyMovesWithItsBodyAndLeavesTheSourceAlone)
{
    auto source = makeSphere({1, 0, 0}, 0.5f);
    source->tag = 4;
    moHullSphere copy(*source);
    // The copy keeps the radius but not the tag, and starts dirty so that its first centre() reads
    // the pose of its own body.
    EXPECT_EQ(copy.radius, 0.5f);
    EXPECT_EQ(copy.tag, -1);
    EXPECT_EQ(copy.dirty, 1);
    enTestCollisionBody body;
    body.position = {0, 3, 0};
    copy.body = &body;
    // centre() does the pending move itself: the local point (1, 0, 0) plus the position (0, 3,
    // 0), after which the mark is cleared.
    EXPECT_EQ(copy.centre(), (geF3v{1, 3, 0}));
    EXPECT_EQ(copy.dirty, 0);
    EXPECT_EQ(source->centre(), (geF3v{1, 0, 0}));
    // Without a new dirty mark the pose is not read again.
    body.position = {0, 9, 0};
    EXPECT_EQ(copy.centre(), (geF3v{1, 3, 0}));
}

TEST(moHullSphereTest, ADirtySphereKeepsItsCentreOnlyWhileThePoseIsTheSameToTheBit)
{
    // Each case changes one input of the move after a first one; the centre
    // must follow every change, as a fresh move from that pose would give.
    const geF33m turned = {{{0, 0, 1}, {0, 1, 0}, {-1, 0, 0}}};
    // The change is a plain function pointer, so the lambdas cannot capture; the turned matrix is
    // passed in as an argument instead. It takes (1, 0, 0) to (0, 0, -1), which with the position
    // gives (0, 3, -1). The centre of mass offset is subtracted, hence z = -2.
    const struct
    {
        const char* name;
        void (*change)(enTestCollisionBody&, const geF33m&);
        geF3v centre;
    } cases[] = {
        {"same pose", [](enTestCollisionBody&, const geF33m&) {}, {1, 3, 0}},
        {"position", [](enTestCollisionBody& b, const geF33m&) { b.position.y = 4; }, {1, 4, 0}},
        {"orientation", [](enTestCollisionBody& b, const geF33m& m) { b.orientation = m; }, {0, 3, -1}},
        {"centre of mass offset", [](enTestCollisionBody& b, const geF33m&) { b.centreOfMassOffset = {0, 0, 2}; },
            {1, 3, -2}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The source is a temporary that ends with this statement, so the sphere lives on what it
        // copied.
        moHullSphere sphere(*makeSphere({1, 0, 0}, 0.5f));
        enTestCollisionBody body;
        body.position = {0, 3, 0};
        sphere.body = &body;
        EXPECT_EQ(sphere.centre(), (geF3v{1, 3, 0}));
        c.change(body, turned);
        sphere.dirty = 1;
        EXPECT_EQ(sphere.centre(), c.centre);
        EXPECT_EQ(sphere.dirty, 0);
    }
}

TEST(moHullSphereTest, ASphereMovesAgainForAnotherListOrAListHeldElsewhere)
{
    moHullSphere sphere(*makeSphere({1, 0, 0}, 0.5f));
    enTestCollisionBody body;
    sphere.body = &body;
    EXPECT_EQ(sphere.centre(), (geF3v{1, 0, 0}));

    // A new list at the same pose is moved, not taken as already placed.
    std::shared_ptr<moSharedList> other = makeSphere({2, 0, 0}, 0.5f)->centreList->clone();
    // This leaves the world point at (2, 9, 0), so a sphere that skipped the move would report y =
    // 9.
    other->transformAll(geF33m::identity, {0, 9, 0});
    sphere.centreList = other;
    // Dropping this reference leaves the sphere as the only holder, so the move below is due to
    // the list being new and not to its being shared.
    other.reset();
    sphere.dirty = 1;
    EXPECT_EQ(sphere.centre(), (geF3v{2, 0, 0}));

    // A list shared with another holder is moved at every dirty mark: the
    // other may have moved it meanwhile.
    std::shared_ptr<moSharedList> shared = sphere.centreList;
    // The local point stays (2, 0, 0) while the world point goes to (2, 5, 0). The body's pose has
    // not changed, so only the second holder gives a reason to move again.
    shared->transformAll(geF33m::identity, {0, 5, 0});
    sphere.dirty = 1;
    EXPECT_EQ(sphere.centre(), (geF3v{2, 0, 0}));
}

TEST(moHullInstanceTest, AnInstanceCopiesTheSetAndSharesBodyTagAndDirtyMarks)
{
    moCollisionHulls set;
    set.hull = makeUnitCube();
    set.boxHull = makeUnitCube();
    set.sphere = makeSphere({0.5f, 0.5f, 0.5f}, 0.9f);
    moHullInstance instance(set);
    ASSERT_TRUE(instance.hull && instance.boxHull && instance.sphere);
    EXPECT_NE(instance.hull.get(), set.hull.get());
    EXPECT_EQ(instance.entity, nullptr);

    enTestCollisionBody body;
    body.position = {5, 0, 0};
    instance.setBody(&body);
    instance.setTag(12);
    for (const moConvexHull* hull : {instance.hull.get(), instance.boxHull.get()})
    {
        EXPECT_EQ(hull->body(), &body);
        EXPECT_EQ(hull->tag(), 12);
    }
    EXPECT_EQ(instance.sphere->body, &body);
    EXPECT_EQ(instance.sphere->tag, 12);
    EXPECT_EQ(instance.tag, 12);

    // The body stands at x = 5, so the unit cube covers x from 5 to 6. No markDirty() is needed
    // for this first query after binding.
    EXPECT_TRUE(instance.hull->containsPoint({5.5f, 0.5f, 0.5f}));
    EXPECT_EQ(instance.sphere->centre(), (geF3v{5.5f, 0.5f, 0.5f}));
    body.position = {0, 0, 0};
    // Changing the body does not reach the parts by itself; one call marks them all. The box hull
    // is checked for the mark because nothing has queried it, and a query would clear it.
    instance.markDirty();
    EXPECT_TRUE(instance.boxHull->isDirty());
    EXPECT_TRUE(instance.hull->containsPoint({0.5f, 0.5f, 0.5f}));
    EXPECT_EQ(instance.sphere->centre(), (geF3v{0.5f, 0.5f, 0.5f}));
    EXPECT_EQ(set.sphere->centre(), (geF3v{0.5f, 0.5f, 0.5f}));
}

} // namespace
