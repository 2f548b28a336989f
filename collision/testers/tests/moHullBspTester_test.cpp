// Hull against scenery: the bounding-box stage, vertex contacts with their
// plane cache, and edge contacts at a solid corner.

#include "collision/testers/moHullBspTester.h"
#include "collision/primitives/moNormalise.h"
#include "collision/testers/moWorkPools.h"
#include "collision/tests/moBspTestTools.h"
#include "collision/tests/moTestHulls.h"
#include "core/broker/enBroker.h"
#include "core/collision/enSurfaceTypeParser.h"
#include "core/collision/tests/enContactRecorder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <string>

namespace
{
constexpr float kStep = 1.0f / 60.0f;
constexpr float kEighthTurn = 0.78539816f;

class HullBspTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        sink.setStepTime(kStep);
        moPlaneThickness::set(0.00001f);
    }
    void TearDown() override
    {
        moWorkPools::instance().recycleAll();
        moPlaneThickness::set(moPlaneThickness::kInitial);
    }

    // Solid below y = 0.
    void makeFloor()
    {
        hand.setRoot(moBspTest::plane(0, 1, 0, 0, 0), hand.tree.takeSolidLeaf(), hand.tree.takeEmptyLeaf());
    }
    // A box sinking into the floor at 2 m/s, with its own bounce and grip.
    static void sinkIntoFloor(moTestHullInstance& box)
    {
        box.body.velocity = {0, -2, 0};
        box.body.restitution = 0.5f;
        box.body.friction = 0.2f;
    }
    // Solid where x < 0 and y < 0: a corner along z.
    void makeCorner()
    {
        hand.setRoot(moBspTest::plane(0, 1, 0, 0, 0), hand.convex({moBspTest::plane(1, 0, 0, 0, 1)}),
            hand.tree.takeEmptyLeaf());
    }

    moBspTest::HandTree hand;
    moHullBspTester tester;
    enContactRecorder sink;
};

TEST_F(HullBspTest, AHullInOpenSpaceIsLeftInItsModelPlace)
{
    makeFloor();
    moTestHullInstance box({-0.5f, 0.1f, -0.5f}, {0.5f, 1.1f, 0.5f}, 0);
    EXPECT_FALSE(tester.test(box.instance, hand.tree, sink));
    EXPECT_TRUE(sink.contacts.empty());
    EXPECT_FALSE(box.instance.boxHull->isDirty());
    EXPECT_TRUE(box.instance.hull->isDirty());
}

TEST_F(HullBspTest, ABoxSunkIntoTheFloorTouchesAtEachCornerBelowIt)
{
    makeFloor();
    moTestHullInstance box({-0.5f, -0.1f, -0.5f}, {0.5f, 0.9f, 0.5f}, 7);
    sinkIntoFloor(box);
    ASSERT_TRUE(tester.test(box.instance, hand.tree, sink));
    // Edges with a corner in the solid leave the contact to the corner.
    ASSERT_EQ(sink.contacts.size(), 4u);
    for (const enContactRecorder::Contact& c : sink.contacts)
    {
        EXPECT_EQ(c.kind, 0);
        EXPECT_EQ(c.bodyA, &box.body);
        EXPECT_EQ(c.bodyB, nullptr);
        EXPECT_FLOAT_EQ(c.point.y, -0.1f);
        EXPECT_EQ(c.normal, (geF3v{0, 1, 0}));
        EXPECT_FLOAT_EQ(c.depth, 0.1f);
        EXPECT_FLOAT_EQ(c.time, 0.05f);
        EXPECT_EQ(c.tagA, 7);
        // No scenery entity to ask for its surface.
        EXPECT_EQ(c.tagB, -1);
        EXPECT_EQ(c.restitution, 0.0f);
        EXPECT_EQ(c.friction, 0.2f);
    }
    // The work objects went back to their pools.
    EXPECT_EQ(moWorkPools::instance().clipPolygons.inUseCount(), 0u);

    // Next sub-step: a corner still behind its cached plane uses it without
    // a search, here a plane moved up a little.
    moHullVertex* corner = box.instance.hull->vertex(0);
    EXPECT_EQ(corner->work.id, 0);
    corner->work.value = 0.02f;
    box.instance.markDirty();
    sink.contacts.clear();
    ASSERT_TRUE(tester.test(box.instance, hand.tree, sink));
    ASSERT_EQ(sink.contacts.size(), 4u);
    EXPECT_FLOAT_EQ(sink.contacts[0].depth, 0.08f);
    EXPECT_FLOAT_EQ(sink.contacts[1].depth, 0.1f);
}

TEST_F(HullBspTest, EveryTestTakesItsContactsValuesFromTheSurfaceTableOfItsTime)
{
    // A test looks the table up once, at its first contact: a table put in
    // or taken out between tests must show at the next one's every contact.
    makeFloor();
    moTestHullInstance box({-0.5f, -0.1f, -0.5f}, {0.5f, 0.9f, 0.5f}, 7);
    sinkIntoFloor(box);
    struct Case
    {
        const char* name;
        bool table;
        float surfaceFriction;
        float surfaceRestitution;
        float friction;
        float restitution;
    };
    const Case cases[] = {
        {"a grippy bouncy table", true, 0.6f, 0.3f, 0.6f, 0.3f},
        {"a slippery dead table", true, 0.1f, 0.05f, 0.2f, 0.05f},
        {"no table", false, 0.0f, 0.0f, 0.2f, 0.0f},
        {"a table again", true, 0.9f, 0.7f, 0.9f, 0.5f},
    };
    const enName path(enSurfaceTypeParser::kBrokerPath);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::unique_ptr<enSurfaceTypeParser> table;
        if (c.table)
        {
            table = std::make_unique<enSurfaceTypeParser>();
            // The scenery has no entity: its surface is -1, read as the first.
            table->setSurface(0, enName("$surfacetype(hullbsptest)"), 1, c.surfaceFriction, c.surfaceRestitution,
                enName(), true);
        }
        enBroker::instance().setXmlData(path, std::move(table));
        box.instance.markDirty();
        sink.contacts.clear();
        ASSERT_TRUE(tester.test(box.instance, hand.tree, sink));
        ASSERT_EQ(sink.contacts.size(), 4u);
        for (const enContactRecorder::Contact& contact : sink.contacts)
        {
            EXPECT_EQ(contact.friction, c.friction);
            EXPECT_EQ(contact.restitution, c.restitution);
        }
    }
    enBroker::instance().setXmlData(path, nullptr);
}

TEST_F(HullBspTest, WithoutRelativeMotionTheNearestPlaneServesAndTimesStayAsComputed)
{
    makeFloor();
    moTestHullInstance box({-0.5f, -0.1f, -0.5f}, {0.5f, 0.9f, 0.5f}, 0);
    ASSERT_TRUE(tester.test(box.instance, hand.tree, sink));
    ASSERT_EQ(sink.contacts.size(), 4u);
    for (const enContactRecorder::Contact& c : sink.contacts)
    {
        EXPECT_EQ(c.normal, (geF3v{0, 1, 0}));
        EXPECT_FLOAT_EQ(c.depth, 0.1f);
        // 0.1 / 0: left for the contact set's late filter.
        EXPECT_EQ(c.time, std::numeric_limits<float>::infinity());
    }

    // A corner lying on its cached plane: 0 / 0.
    moHullVertex* corner = box.instance.hull->vertex(0);
    corner->work.point = {1, 0, 0};
    corner->work.value = -corner->position->x;
    corner->work.id = 3;
    box.instance.markDirty();
    sink.contacts.clear();
    ASSERT_TRUE(tester.test(box.instance, hand.tree, sink));
    ASSERT_EQ(sink.contacts.size(), 4u);
    EXPECT_EQ(sink.contacts[0].depth, 0.0f);
    EXPECT_TRUE(std::isnan(sink.contacts[0].time));
}

TEST_F(HullBspTest, EdgesAcrossASolidCornerTouchOnTheCornersLine)
{
    makeCorner();
    // A box turned 45° about z whose face towards (-1, -1) cuts across the
    // corner; no corner of the box is in the solid. The two edges of that
    // face that run along (-1, 1) pass through it.
    moTestHullInstance box({-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, 2);
    box.body.orientation = turnAbout(2, kEighthTurn);
    box.body.position = {0.3f, 0.3f, 0};
    box.body.velocity = {-1, -1, 0};
    ASSERT_TRUE(tester.test(box.instance, hand.tree, sink));
    ASSERT_EQ(sink.contacts.size(), 2u);
    const geF3v outward = moNormalise(geF3v{1, 1, 0});
    const geF3v edge = moNormalise(geF3v{-1, 1, 0});
    const float gap = (0.70710678f - 0.6f) / 2.0f; // of the edge's nearest point, per axis
    const float zs[2] = {-0.5f, 0.5f};
    for (int i = 0; i < 2; ++i)
    {
        SCOPED_TRACE(i);
        const enContactRecorder::Contact& c = sink.contacts[static_cast<std::size_t>(i)];
        EXPECT_EQ(c.kind, 1);
        EXPECT_EQ(c.bodyA, &box.body);
        EXPECT_EQ(c.tagA, 2);
        EXPECT_EQ(c.tagB, -1);
        // On the edge's line, nearest to the corner's line.
        EXPECT_NEAR(c.point.x, -gap, 1e-5f);
        EXPECT_NEAR(c.point.y, -gap, 1e-5f);
        EXPECT_NEAR(c.point.z, zs[i], 1e-5f);
        EXPECT_NEAR(dot(c.normal, outward), 1.0f, 1e-5f);
        EXPECT_NEAR(std::fabs(c.direction2.z), 1.0f, 1e-5f);
        EXPECT_NEAR(std::fabs(dot(c.direction1, edge)), 1.0f, 1e-5f);
        // The edge direction turned with the normal: d × corner line agrees
        // with the normal.
        EXPECT_GT(dot(cross(c.direction1, c.direction2), c.normal), 0.99f);
        const float distance = gap * std::sqrt(2.0f);
        EXPECT_NEAR(c.time, distance / std::sqrt(2.0f), 1e-5f);
        EXPECT_NEAR(c.depth, std::min(distance, std::sqrt(2.0f) * kStep), 1e-5f);
    }
}
} // namespace

namespace
{
constexpr int kRidgeCells = 8;
constexpr float kRidgeStep = 0.05f; // m moved between tests

// A floor of cells one metre wide along x, each its own tilted plane at its
// own height, split by face-less planes x = 1, 2, ...; a box slides along
// it half a decimetre at a time, sunk a little.
class HullBspNearCacheTest : public HullBspTest
{
protected:
    moBspNode* ridge(int cell)
    {
        const float tilt = 0.04f * static_cast<float>(cell % 3 - 1);
        const float height = 0.01f * static_cast<float>(cell % 4);
        const float length = std::sqrt(1.0f + tilt * tilt);
        moBspNode* floor =
            hand.convex({moBspTest::plane(tilt / length, 1.0f / length, 0, -height / length, 10 + cell)});
        if (cell + 1 == kRidgeCells)
            return floor;
        return hand.split(moBspTest::plane(1, 0, 0, -static_cast<float>(cell + 1), -1), floor, ridge(cell + 1));
    }
    void makeRidge()
    {
        moBspNode* rest = ridge(1);
        hand.setRoot(moBspTest::plane(1, 0, 0, -1, -1), hand.convex({moBspTest::plane(0, 1, 0, 0, 10)}), rest);
    }
};

bool sameContact(const enContactRecorder::Contact& a, const enContactRecorder::Contact& b)
{
    auto same = [](float x, float y) { return std::memcmp(&x, &y, sizeof x) == 0; };
    auto sameV = [&](const geF3v& x, const geF3v& y) { return same(x.x, y.x) && same(x.y, y.y) && same(x.z, y.z); };
    return sameV(a.point, b.point) && sameV(a.normal, b.normal) && same(a.time, b.time) && same(a.depth, b.depth) &&
           a.kind == b.kind && sameV(a.direction1, b.direction1) && sameV(a.direction2, b.direction2) &&
           a.tagA == b.tagA && a.tagB == b.tagB;
}

TEST_F(HullBspNearCacheTest, AKeptNearTreeGivesTheContactsOfAFreshOneBitForBitAndIsCopiedRarely)
{
    makeRidge();
    moTestHullInstance kept({-0.5f, -0.03f, -0.4f}, {0.5f, 0.6f, 0.4f}, 1);
    moTestHullInstance fresh({-0.5f, -0.03f, -0.4f}, {0.5f, 0.6f, 0.4f}, 1);
    moHullBspTester freshTester;
    enContactRecorder freshSink;
    freshSink.setStepTime(kStep);
    int tests = 0;
    int touching = 0;
    for (float x = 0.2f; x < static_cast<float>(kRidgeCells) - 0.2f; x += kRidgeStep, ++tests)
    {
        SCOPED_TRACE(x);
        for (moTestHullInstance* box : {&kept, &fresh})
        {
            box->body.position = {x, 0.0f, 0.1f * std::sin(x)};
            box->body.orientation = turnAbout(1, 0.2f * x);
            box->body.velocity = {3.0f, -0.5f, 0.0f};
            box->instance.markDirty();
        }
        sink.contacts.clear();
        freshSink.contacts.clear();
        freshTester.forgetNearTrees();
        const bool keptTouches = tester.test(kept.instance, hand.tree, sink);
        ASSERT_EQ(keptTouches, freshTester.test(fresh.instance, hand.tree, freshSink));
        ASSERT_EQ(sink.contacts.size(), freshSink.contacts.size());
        for (std::size_t i = 0; i < sink.contacts.size(); ++i)
            EXPECT_TRUE(sameContact(sink.contacts[i], freshSink.contacts[i])) << i;
        touching += keptTouches ? 1 : 0;
    }
    EXPECT_GT(touching, tests / 2);
    EXPECT_EQ(freshTester.nearTreeBuilds(), static_cast<std::size_t>(tests));
    EXPECT_LT(tester.nearTreeBuilds(), static_cast<std::size_t>(tests / 3));
}
} // namespace

namespace
{
// A scene of solid space, the stretch of x a box sweeps across it, and the
// contacts of each kind the sweep must meet for the comparison to mean
// something.
struct FaceStopScene
{
    const char* name;
    int shape; // 0 a floor, 1 a solid corner along z, 2 the tilted ridge
    float xFrom, xTo;
    int vertexContacts, edgeContacts;
};

// A tester that stops clipping faces once nothing more could be kept,
// against one that clips every touched face and walks every part of box and
// hull itself, each with its own box, posed alike.
class HullBspFaceStopTest : public HullBspNearCacheTest, public ::testing::WithParamInterface<FaceStopScene>
{
protected:
    void SetUp() override
    {
        HullBspNearCacheTest::SetUp();
        everyTester.clipEveryFace(true);
        everyTester.walkEveryBox(true);
        everyTester.takeBoxAnswers(false);
        everySink.setStepTime(kStep);
        const int shape = GetParam().shape;
        if (shape == 0)
            makeFloor();
        else if (shape == 1)
            makeCorner();
        else
            makeRidge();
    }

    // Both testers' contacts and the hull's vertex sides after the test,
    // compared bit for bit.
    void expectSameAsEveryFace(const geF3v& position, const geF33m& orientation)
    {
        for (moTestHullInstance* box : {&stopping, &every})
        {
            box->body.position = position;
            box->body.orientation = orientation;
            box->body.velocity = {-1.0f, -1.5f, 0.3f};
            box->instance.markDirty();
        }
        sink.contacts.clear();
        everySink.contacts.clear();
        const bool touches = tester.test(stopping.instance, hand.tree, sink);
        ASSERT_EQ(touches, everyTester.test(every.instance, hand.tree, everySink));
        ASSERT_EQ(sink.contacts.size(), everySink.contacts.size());
        for (std::size_t i = 0; i < sink.contacts.size(); ++i)
        {
            EXPECT_TRUE(sameContact(sink.contacts[i], everySink.contacts[i])) << i;
            ++kinds[sink.contacts[i].kind == 1 ? 1 : 0];
        }
        for (int i = 0; i < stopping.instance.hull->vertexCount(); ++i)
            EXPECT_EQ(stopping.instance.hull->vertex(i)->side, every.instance.hull->vertex(i)->side) << i;
        for (int i = 0; i < stopping.instance.boxHull->vertexCount(); ++i)
            EXPECT_EQ(stopping.instance.boxHull->vertex(i)->side, every.instance.boxHull->vertex(i)->side) << i;
    }

    // Poses over the scene's stretch of x, at heights in steps, each turned
    // about z and then x by the turn's index.
    struct Sweep
    {
        int xSteps, ySteps, turns;
        float yFrom, yStep, zPerTurn, zTurnPerTurn, xTurnPerTurn, xTurnFrom;
    };
    void sweep(const Sweep& poses)
    {
        const FaceStopScene& scene = GetParam();
        for (int i = 0; i <= poses.xSteps; ++i)
            for (int j = 0; j <= poses.ySteps; ++j)
                for (int k = 0; k < poses.turns; ++k)
                {
                    const float x = scene.xFrom + (scene.xTo - scene.xFrom) * static_cast<float>(i) /
                                                      static_cast<float>(poses.xSteps);
                    const float y = poses.yFrom + poses.yStep * static_cast<float>(j);
                    geF33m turn;
                    turnAbout(2, poses.zTurnPerTurn * static_cast<float>(k))
                        .multiply(turnAbout(0, poses.xTurnPerTurn * static_cast<float>(k % 3) + poses.xTurnFrom), turn);
                    SCOPED_TRACE(testing::Message() << "x " << x << " y " << y << " turn " << k);
                    expectSameAsEveryFace({x, y, poses.zPerTurn * static_cast<float>(k)}, turn);
                }
    }

    // The hulls numbered unlike their boxes, as a car's are: the box's
    // answers reach each hull vertex at another corner, and only the hull
    // edges the box walked the same way.
    static constexpr int kHullTurn = 3;
    moTestHullInstance stopping{{-0.5f, -0.3f, -0.4f}, {0.5f, 0.3f, 0.4f}, 3, kHullTurn};
    moTestHullInstance every{{-0.5f, -0.3f, -0.4f}, {0.5f, 0.3f, 0.4f}, 3, kHullTurn};
    moHullBspTester everyTester;
    enContactRecorder everySink;
    int kinds[2] = {0, 0}; // vertex and edge contacts met
};

TEST_P(HullBspFaceStopTest, StoppingTheFaceClipsEarlyKeepsEveryContactAndVertexSide)
{
    // The box turned about two axes, at heights from clear to sunk, so that
    // faces list vertices inside and outside solid space, and edges that
    // cross the solid corner with both ends outside.
    const FaceStopScene& scene = GetParam();
    sweep({12, 6, 4, -0.25f, 0.12f, 0.05f, 0.4f, 0.3f, -0.2f});
    EXPECT_GE(kinds[0], scene.vertexContacts);
    EXPECT_GE(kinds[1], scene.edgeContacts);
    EXPECT_GT(tester.facesLeftUnclipped(), 500u);
    EXPECT_EQ(everyTester.facesLeftUnclipped(), 0u);
    // The hull's vertices and edges took the box's answers, or walked.
    EXPECT_GT(tester.boxAnswersTaken(), 100u);
    EXPECT_EQ(everyTester.boxAnswersTaken(), 0u);
}

TEST_P(HullBspFaceStopTest, PassingOverABoxClearOfSolidKeepsEveryContactAndSide)
{
    // Heights from sunk to a little above the scene, finely near the
    // rounding margin the pass-over keeps from solid space, so that boxes
    // clear of it lie beside boxes whose edges or corners just reach it.
    const Sweep poses{6, 30, 3, 0.1f, 0.02f, 0.0f, 0.3f, 0.25f, 0.0f};
    sweep(poses);
    // Both ways met often: boxes touching, and a fair share passed over.
    const std::size_t tests = static_cast<std::size_t>((poses.xSteps + 1) * (poses.ySteps + 1) * poses.turns);
    EXPECT_GT(kinds[0], 0);
    EXPECT_GT(tester.boxesClearOfSolid(), tests / 10);
    EXPECT_EQ(everyTester.boxesClearOfSolid(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Scenes, HullBspFaceStopTest,
    ::testing::Values(FaceStopScene{"floor", 0, -0.5f, 0.5f, 1000, 0}, FaceStopScene{"corner", 1, -0.2f, 0.9f, 300, 30},
        FaceStopScene{"ridge", 2, 0.5f, 3.5f, 1000, 0}),
    [](const ::testing::TestParamInfo<FaceStopScene>& info) { return std::string(info.param.name); });
} // namespace
