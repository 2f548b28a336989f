// Hull against a wheel: the sphere pretest, rim points inside the hull and
// hull corners inside the wheel.

#include "collision/hulls/moCylinderInstance.h"
#include "collision/testers/moHullCylinderTester.h"
#include "collision/primitives/moNormalise.h"
#include "collision/testers/moWorkPools.h"
#include "collision/tests/moTestHulls.h"
#include "core/collision/tests/enContactRecorder.h"

#include <gtest/gtest.h>

namespace
{
// A wheel of radius 0.4 and length 0.2 with a horizontal axis along x.
struct TestWheel
{
    explicit TestWheel(const geF3v& at) : instance(moCylinderTemplate())
    {
        instance.centre = at;
        instance.axis = {1, 0, 0};
        instance.body = &body;
        instance.tag = 9;
        instance.dirty = 1;
    }
    moCylinderInstance instance;
    enTestCollisionBody body;
};

class HullCylinderTest : public ::testing::Test
{
protected:
    void TearDown() override { moWorkPools::instance().recycleAll(); }

    moHullCylinderTester tester;
    enContactRecorder sink;
};

TEST_F(HullCylinderTest, APretestMissEndsTheTestAtOnce)
{
    moTestHullInstance box({-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, 1);
    // Sphere radius 0.866 + 0.1 + 0.4 short of the 1.4 between the centres.
    TestWheel wheel({0, 1.4f, 0});
    EXPECT_FALSE(moHullCylinderTester::spheresOverlap(*box.instance.sphere, wheel.instance));
    EXPECT_FALSE(tester.test(box.instance, wheel.instance, sink));
    EXPECT_TRUE(sink.contacts.empty());
    TestWheel near({0, 1.3f, 0});
    EXPECT_TRUE(moHullCylinderTester::spheresOverlap(*box.instance.sphere, near.instance));
}

TEST_F(HullCylinderTest, AWheelSinkingIntoABoxTopTouchesAtTheLowestPointOfEachRim)
{
    moTestHullInstance floor({-2, -1, -2}, {2, 0, 2}, 4);
    TestWheel wheel({0, 0.39f, 0});
    wheel.body.velocity = {0, -1, 0};
    ASSERT_TRUE(tester.test(floor.instance, wheel.instance, sink));
    ASSERT_EQ(sink.contacts.size(), 2u);
    const float capX[2] = {-0.1f, 0.1f};
    for (int i = 0; i < 2; ++i)
    {
        SCOPED_TRACE(i);
        const enContactRecorder::Contact& c = sink.contacts[static_cast<std::size_t>(i)];
        EXPECT_EQ(c.bodyA, &wheel.body);
        EXPECT_EQ(c.bodyB, &floor.body);
        EXPECT_NEAR(c.point.x, capX[i], 1e-6f);
        EXPECT_NEAR(c.point.y, -0.01f, 1e-6f);
        EXPECT_NEAR(c.point.z, 0.0f, 1e-6f);
        EXPECT_EQ(c.normal, (geF3v{0, 1, 0}));
        EXPECT_NEAR(c.depth, 0.01f, 1e-6f);
        EXPECT_NEAR(c.time, 0.01f, 1e-6f);
        EXPECT_EQ(c.tagA, 9);
        EXPECT_EQ(c.tagB, 4);
    }
    // The pooled rim points went back after each phase.
    EXPECT_EQ(moWorkPools::instance().vertices.inUseCount(), 0u);
}

TEST_F(HullCylinderTest, ABoxCornerInsideTheWheelTouchesOnTheWheelsSurface)
{
    // Only the corner (0.05, 0, 0) lies inside; no rim point is in the box.
    moTestHullInstance box({0.05f, -1, -1}, {1, 0, 0}, 2);
    TestWheel wheel({0, 0.3f, 0.05f});
    wheel.body.velocity = {0, -1, 0};
    ASSERT_TRUE(tester.test(box.instance, wheel.instance, sink));
    ASSERT_EQ(sink.contacts.size(), 1u);
    const enContactRecorder::Contact& c = sink.contacts[0];
    EXPECT_EQ(c.bodyA, &box.body);
    EXPECT_EQ(c.bodyB, &wheel.body);
    EXPECT_EQ(c.point, (geF3v{0.05f, 0, 0}));
    // Traced back along the relative motion (up) to the side: the corner
    // entered 0.0969 below, where the surface faces down and a little back.
    const float below = (std::sqrt(0.63f) - 0.6f) / 2.0f;
    const geF3v expected = moNormalise(geF3v{0, -below - 0.3f, -0.05f});
    EXPECT_NEAR(c.normal.y, expected.y, 1e-5f);
    EXPECT_NEAR(c.normal.z, expected.z, 1e-5f);
    EXPECT_NEAR(c.depth, below * -expected.y, 1e-5f);
    EXPECT_NEAR(c.time, c.depth / -expected.y, 1e-5f);
    EXPECT_EQ(c.tagA, 2);
    EXPECT_EQ(c.tagB, 9);
}

TEST_F(HullCylinderTest, ARimPointInsideTheBoxHullButOutsideTheHullTouchesOnlyTheFirstPhase)
{
    moTestHullInstance lowered({-2, -1, -2}, {2, 0, 2}, 0);
    // The hull proper stops half a unit below the bounding box's top.
    lowered.set->hull = makeBox({-2, -1, -2}, {2, -0.5f, 2});
    moHullInstance instance(*lowered.set);
    instance.setBody(&lowered.body);
    instance.markDirty();
    TestWheel wheel({0, 0.39f, 0});
    wheel.body.velocity = {0, -1, 0};
    EXPECT_FALSE(tester.test(instance, wheel.instance, sink));
    EXPECT_TRUE(sink.contacts.empty());
}
} // namespace
