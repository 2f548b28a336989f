// Hull against hull: the sphere pretest, vertex contacts on entry faces and
// edge contacts between crossing edges.

#include "collision/testers/moHullHullTester.h"
#include "collision/primitives/moPlaneThickness.h"
#include "collision/tests/moTestHulls.h"
#include "core/collision/tests/enContactRecorder.h"

#include <gtest/gtest.h>

namespace
{
constexpr float kRidgeTurn = 0.78539816f;
constexpr float kHullStep = 1.0f / 60.0f;

class HullHullTest : public ::testing::Test
{
protected:
    void SetUp() override { sink.setStepTime(kHullStep); }
    void TearDown() override { moPlaneThickness::set(moPlaneThickness::kInitial); }

    moHullHullTester tester;
    enContactRecorder sink;
};

TEST_F(HullHullTest, SpheresThatOnlyTouchAreApart)
{
    // Spheres of radius 1 (boxes of side 2/√3) whose centres lie 2 apart.
    const float h = 1.0f / std::sqrt(3.0f);
    moTestHullInstance a({-h, -h, -h}, {h, h, h}, 1);
    moTestHullInstance b({-h, -h, -h}, {h, h, h}, 2);
    b.body.position = {2, 0, 0};
    EXPECT_FALSE(tester.test(a.instance, b.instance, sink));
    EXPECT_TRUE(sink.contacts.empty());
}

TEST_F(HullHullTest, ABoxFaceDownOnALargerBoxTouchesAtItsFourLowerCorners)
{
    moTestHullInstance top({-0.5f, -0.1f, -0.5f}, {0.5f, 0.9f, 0.5f}, 3);
    moTestHullInstance floor({-2, -1, -2}, {2, 0, 2}, 4);
    top.body.velocity = {0, -2, 0};
    top.body.restitution = 0.5f;
    top.body.friction = 0.2f;
    floor.body.restitution = 0.3f;
    floor.body.friction = 0.8f;

    ASSERT_TRUE(tester.test(top.instance, floor.instance, sink));
    ASSERT_EQ(sink.contacts.size(), 4u);
    for (const enContactRecorder::Contact& c : sink.contacts)
    {
        EXPECT_EQ(c.bodyA, &top.body);
        EXPECT_EQ(c.bodyB, &floor.body);
        EXPECT_FLOAT_EQ(c.point.y, -0.1f);
        EXPECT_EQ(c.normal, (geF3v{0, 1, 0}));
        EXPECT_FLOAT_EQ(c.depth, 0.1f);
        EXPECT_FLOAT_EQ(c.time, 0.05f);
        EXPECT_EQ(c.kind, 0);
        EXPECT_EQ(c.restitution, 0.3f);
        EXPECT_EQ(c.friction, 0.8f);
        EXPECT_EQ(c.tagA, 3);
        EXPECT_EQ(c.tagB, 4);
    }

    // Still inside next time: the entry face comes from the vertices' cache,
    // even with the motion turned sideways.
    top.body.velocity = {1, 0, 0};
    top.instance.markDirty();
    floor.instance.markDirty();
    sink.contacts.clear();
    ASSERT_TRUE(tester.test(top.instance, floor.instance, sink));
    ASSERT_EQ(sink.contacts.size(), 4u);
    EXPECT_EQ(sink.contacts[0].normal, (geF3v{0, 1, 0}));
}

TEST_F(HullHullTest, AVertexWhoseEntryFaceHasItsHullsCentreWellBehindCountsWithoutAContact)
{
    // Sunk wholly into the floor: every corner traces back to the top face,
    // which the small box's centre lies 0.5 behind.
    moTestHullInstance sunk({-0.5f, -0.6f, -0.5f}, {0.5f, -0.4f, 0.5f}, 0);
    moTestHullInstance floor({-2, -1, -2}, {2, 0, 2}, 0);
    sunk.body.velocity = {0, -1, 0};
    EXPECT_TRUE(tester.test(sunk.instance, floor.instance, sink));
    EXPECT_TRUE(sink.contacts.empty());
}

TEST_F(HullHullTest, CrossedEdgesGiveEdgeContactsAndEachFlipTurnsTheFirstDirectionAgain)
{
    // A long box turned 45° about x lies on its lower edge X (along +x)
    // across a narrow box whose two top edges Y1 and Y2 run along +z: X
    // sinks 0.05 into it, and no corner of either lies in the other.
    moTestHullInstance ridge({-2, -0.5f, -0.5f}, {2, 0.5f, 0.5f}, 5);
    ridge.body.orientation = turnAbout(0, kRidgeTurn);
    ridge.body.position = {0, 0.70710678f - 0.05f, 1};
    ridge.body.velocity = {0, -3, 0};
    moTestHullInstance bar({-0.5f, -1, -2}, {0.5f, 0, 2}, 6);

    ASSERT_TRUE(tester.test(ridge.instance, bar.instance, sink));
    ASSERT_EQ(sink.contacts.size(), 2u);
    const float xs[2] = {-0.5f, 0.5f};
    for (int i = 0; i < 2; ++i)
    {
        SCOPED_TRACE(i);
        const enContactRecorder::Contact& c = sink.contacts[static_cast<std::size_t>(i)];
        EXPECT_EQ(c.kind, 1);
        EXPECT_NEAR(c.point.x, xs[i], 1e-5f);
        EXPECT_NEAR(c.point.y, -0.05f, 1e-5f);
        EXPECT_NEAR(c.point.z, 1.0f, 1e-5f);
        // X × Y points down, the way from X to Y up: the normal turns.
        EXPECT_NEAR(c.normal.y, 1.0f, 1e-5f);
        EXPECT_NEAR(c.direction2.z, 1.0f, 1e-5f);
        EXPECT_NEAR(c.time, 0.05f / 3.0f, 1e-5f);
        EXPECT_NEAR(c.depth, 0.05f, 1e-5f);
        EXPECT_EQ(c.tagA, 5);
        EXPECT_EQ(c.tagB, 6);
    }
    // Turned once for Y1, and once more for Y2.
    EXPECT_NEAR(sink.contacts[0].direction1.x, -1.0f, 1e-5f);
    EXPECT_NEAR(sink.contacts[1].direction1.x, 1.0f, 1e-5f);
}
} // namespace
