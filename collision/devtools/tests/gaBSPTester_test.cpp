// What the four BSP test behaviours share: made by name with their
// parameters, the forced load of the track with the export switches put
// back after it, the key list, the key delay, zoom and rotation, and the
// watch camera orbiting the selected face.

#include "collision/devtools/gaBSPNoDrawFaceTester.h"
#include "collision/devtools/tests/gaBSPTesterFixture.h"
#include "core/tests/enLogCapture.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace
{
using namespace bspTesterFixture;

// noDraw marks the tester that works on no-draw faces. It differs from the others in the switches
// of its load, the hit mask of its model and how near the camera can zoom.
struct Kind
{
    const char* name;
    bool noDraw;
};
// The key list test matches its expected texts to these entries by index, so the two orders must
// change together.
const Kind kKinds[] = {
    {"gaBoundaryFacePollutantTester", false},
    {"gaBSPIntersectionTester", false},
    {"gaBSPNoDrawFaceTester", true},
    {"gaBSPTopologyTester", false},
};

class gaBSPTesterTest : public BSPTesterTest
{
};

TEST_F(gaBSPTesterTest, EachIsMadeByNameAndWritesBackTheParametersItRead)
{
    for (const Kind& kind : kKinds)
    {
        SCOPED_TRACE(kind.name);
        gaBSPTester* tester = makeByName(kind.name, 12.5f, 0.5f, 0.125f);
        ASSERT_NE(tester, nullptr);
        // Reading the parameters turns the path in kTrack into the short name tracks\test, and
        // writeParams() gives back that short name, not the path.
        EXPECT_STREQ(tester->trackName.getText(), kTrackName);
        EXPECT_EQ(tester->cameraAngle, 0.0f);
        const auto element = tester->writeParams();
        ASSERT_NE(element, nullptr);
        EXPECT_EQ(element->getTag(), enName(kind.name));
        const enParamNode node(element.get());
        enName track;
        float distance = 0, translate = 0, rotate = 0;
        EXPECT_TRUE(node.getString("Track", track));
        EXPECT_TRUE(node.getFloat("Camera distance", distance));
        EXPECT_TRUE(node.getFloat("Camera translate speed", translate));
        EXPECT_TRUE(node.getFloat("Camera rotate speed", rotate));
        EXPECT_STREQ(track.getText(), kTrackName);
        // 12.5, 0.5 and 0.125 have exact binary forms, so they are compared without a tolerance.
        EXPECT_EQ(distance, 12.5f);
        EXPECT_EQ(translate, 0.5f);
        EXPECT_EQ(rotate, 0.125f);
    }
}

TEST_F(gaBSPTesterTest, TheFirstUpdateLoadsTheTrackOnceWithItsSwitchesAndPutsThemBack)
{
    for (const Kind& kind : kKinds)
    {
        SCOPED_TRACE(kind.name);
        // Entities and broker values of one kind would otherwise carry over to the next.
        // resetWorld() also restores the default collision services, so the query has to be
        // installed again after it.
        resetWorld();
        enCollisionServices::instance().installGeometryQuery(&query);
        query.calls = 0;
        query.switchesSeen.clear();
        enBroker& broker = enBroker::instance();
        // One switch set, one defined false, the rest never defined.
        broker.setBool(enName("BSP/StoreAllPolys"), true);
        broker.setBool(enName("BSP/AvoidTheBuild"), true);
        broker.setBool(enName("BSP/DiscardNoDrawPolys"), false);

        gaBSPTester* tester = makeByName(kind.name);
        ASSERT_NE(tester, nullptr);
        EXPECT_EQ(tester->getModelEntity(), nullptr);
        step();
        enEntity* model = tester->getModelEntity();
        ASSERT_NE(model, nullptr);
        EXPECT_EQ(query.calls, 1);
        EXPECT_EQ(query.entity, model);
        // The load is forced by a segment test that starts and ends at the origin. The query's
        // points begin as (1, 1, 1), so on the first pass zero can only have come from that call.
        EXPECT_EQ(query.from, geF3v::zero);
        EXPECT_EQ(query.to, geF3v::zero);
        EXPECT_STREQ(model->getName().getText(), kTrackName);
        EXPECT_EQ(model->get3d().getModelName(), enName(kTrackName));
        EXPECT_EQ(model->getHitMask(), kind.noDraw ? 0u : 0xFFFFFFFFu);
        ASSERT_NE(model->getAI(3), nullptr);
        EXPECT_EQ(model->getAI(3)->getClassName(), enName("aiWatchCam"));

        // These are the values noted inside the query call, before the switches were put back.
        // BSP/StoreAllPolys starts out true and BSP/DiscardNoDrawPolys false, so the opposite
        // values expected for the no-draw kind show that its tester changed both.
        const std::map<std::string, bool> expectedDuringLoad = kind.noDraw
            ? std::map<std::string, bool>{{"BSP/StoreAllPolys", false}, {"BSP/StoreNoDrawPolys", true},
                  {"BSP/DiscardNoDrawPolys", true}, {"BSP/AvoidTheBuild", true}, // left alone
                  {"ModelCaching/CachingDisabled", true}}
            : std::map<std::string, bool>{{"BSP/StoreAllPolys", true}, {"BSP/StoreNoDrawPolys", false},
                  {"BSP/DiscardNoDrawPolys", false}, {"BSP/AvoidTheBuild", true},
                  {"ModelCaching/CachingDisabled", true}};
        EXPECT_EQ(query.switchesSeen, expectedDuringLoad);

        // The three switches defined above have their old values again. The two that were never
        // defined read false, which does not tell whether they were removed or set to false.
        EXPECT_TRUE(broker.getBool(enName("BSP/StoreAllPolys")));
        EXPECT_TRUE(broker.getBool(enName("BSP/AvoidTheBuild")));
        EXPECT_FALSE(broker.getBool(enName("BSP/DiscardNoDrawPolys")));
        EXPECT_FALSE(broker.getBool(enName("BSP/StoreNoDrawPolys")));
        EXPECT_FALSE(broker.getBool(enName("ModelCaching/CachingDisabled")));

        step(3);
        EXPECT_EQ(query.calls, 1) << "the load is forced once";
    }
}

TEST_F(gaBSPTesterTest, TheFirstUpdateLogsTheKeyListExactly)
{
    const std::vector<std::string> pairKeys = {"keys are:\n", "a - cam zoom out\n", "s - cam zoom in\n",
        "q - rotate cam\n", "w - rotate cam\n", "z - increment intersecting pair group\n",
        "x - decrement intersecting pair\n", "1 - look at face 1 in current pair\n",
        "2 - look at face 2 in current pair\n"};
    const std::vector<std::string> noDrawKeys = {"keys are:\n", "a - cam zoom out\n", "s - cam zoom in\n",
        "q - rotate cam\n", "w - rotate cam\n", "z - increment intersecting face\n",
        "x - decrement intersecting face\n", "m - increment vertex lookat\n", "n - decrement vertex lookat\n"};
    const std::vector<std::string> topologyKeys = {"keys are:\n", "a - cam zoon out\n", "s - cam zoon in\n",
        "q - rotate cam\n", "w - rotate cam\n", "z - increment connectivity group\n",
        "x - decrement connectivity group\n", "n - increment face in current connectivity group\n",
        "m - decrement face in current connectivity group\n", "k - increment edge in current connectivity group\n",
        "l - decrement edge in current connectivity group\n",
        "p - toggle draw all polygons in current connectivity group\n",
        "o - toggle polygons/edges in current connectivity group\n"};
    // In the order of kKinds; the first two kinds share one list.
    const std::vector<std::string>* expected[] = {&pairKeys, &pairKeys, &noDrawKeys, &topologyKeys};
    for (std::size_t i = 0; i < std::size(kKinds); ++i)
    {
        SCOPED_TRACE(kKinds[i].name);
        makeByName(kKinds[i].name);
        enLogCapture log;
        step();
        std::string keys;
        for (const std::string& line : *expected[i])
            keys += line;
        // Only the start of the log is compared, because a tester can log its results in the same
        // update, after the keys.
        EXPECT_EQ(log.text().substr(0, keys.size()), keys);
        log.clear();
        step();
        EXPECT_EQ(log.text().find("keys are:"), std::string::npos) << "listed on the first update only";
    }
}

TEST_F(gaBSPTesterTest, ZoomWaitsForTheKeyDelayThenActsEveryUpdateAndStopsAtTheNearestDistance)
{
    for (const Kind& kind : kKinds)
    {
        SCOPED_TRACE(kind.name);
        gaBSPTester* tester = makeByName(kind.name, 3.0f, 1.0f);
        keys.held = {enTestKeyboard::charKey('a')};
        // The key is down for all kKeyDelay + 1 of these updates without effect. The two that
        // follow are the first to act: 3 + 1 + 1 = 5.
        stepToKeys();
        EXPECT_EQ(tester->cameraDistance, 3.0f) << "no key is read during the delay";
        step(2);
        EXPECT_EQ(tester->cameraDistance, 5.0f);
        keys.held = {enTestKeyboard::charKey('s')};
        // Thirty updates at speed 1 would take 5 far below zero, so the distance must have stopped
        // at the limit, 0.1 for the no-draw kind and 1 for the others.
        step(30);
        EXPECT_FLOAT_EQ(tester->cameraDistance, kind.noDraw ? 0.1f : 1.0f);
        keys.held.clear();
    }
}

TEST_F(gaBSPTesterTest, ZoomingInNeverPushesANearerCameraOut)
{
    // The camera starts nearer than this tester's limit of 1. A plain clamp to the limit would
    // move it out from 0.5 to 1, but the distance has to stay as it is.
    gaBSPTester* tester = makeByName("gaBSPTopologyTester", 0.5f, 1.0f);
    keys.held = {enTestKeyboard::charKey('s')};
    stepToKeys();
    step(3);
    EXPECT_EQ(tester->cameraDistance, 0.5f);
}

TEST_F(gaBSPTesterTest, TheWatchCameraOrbitsTheSelectedFace)
{
    // The no-draw tester aims already on its first update.
    const Triangle face{{0, 0, 0}, {2, 0, 0}, {0, -2, 2}};
    query.noDrawFaces = {face};
    // Matches the face's first corner at x = 0, so the face counts as reaching into solid space
    // and the camera has something to aim at.
    registry.answers = {{0.0f, 1.0f, 0.5f}};
    auto* tester = make<gaBSPNoDrawFaceTester>(20.0f, 1.0f);
    // Set directly so that each update with a rotation key down makes a quarter turn, which keeps
    // the expected positions easy to work out.
    tester->cameraRotateSpeed = std::numbers::pi_v<float> / 2;
    step();
    ASSERT_EQ(tester->getAreas().size(), 1u);
    // The corners add up to (2, -2, 2), and a third of that is the centroid.
    const geF3v centroid{2.0f / 3, -2.0f / 3, 2.0f / 3};
    EXPECT_NEAR(lookAt().x, centroid.x, 1e-5f);
    EXPECT_NEAR(lookAt().y, centroid.y, 1e-5f);
    EXPECT_NEAR(lookAt().z, centroid.z, 1e-5f);
    // Along the face normal tilted by (0.1, 0, 0.1).
    EXPECT_NEAR(lookFrom().x, 2.8003977f, 1e-4f);
    // The unit normal is (0, -0.7071, -0.7071). With the tilt it is (0.1, -0.7071, -0.6071), of
    // length 0.9373. Scaled to the camera distance of 20 this becomes (2.1337, -15.0878,
    // -12.9540), and the centroid is added to it: for x, 2.1337 + 0.6667 = 2.8004.
    EXPECT_NEAR(lookFrom().y, -15.754424f, 1e-4f);
    EXPECT_NEAR(lookFrom().z, -12.287359f, 1e-4f);

    // A quarter turn puts it along the edge from P2 to P0, the one rising.
    keys.held = {enTestKeyboard::charKey('q')};
    // Together with the first update this makes kKeyDelay + 2, and only the last of them reads
    // keys, so q turns the camera exactly once.
    step(gaBSPTester::kKeyDelay + 1);
    EXPECT_FLOAT_EQ(tester->cameraAngle, std::numbers::pi_v<float> / 2);
    EXPECT_NEAR(lookFrom().x, 0.6666667f, 1e-4f);
    // The edge is (0, 2, -2); as a unit vector times 20 it is (0, 14.142, -14.142). Adding the
    // centroid gives 14.142 - 0.667 = 13.475 for y and the opposite for z.
    EXPECT_NEAR(lookFrom().y, 13.475469f, 1e-4f);
    EXPECT_NEAR(lookFrom().z, -13.475469f, 1e-4f);
    keys.held = {enTestKeyboard::charKey('w')};
    // Rotation has no delay between updates, so w takes off two quarter turns: pi/2 - 2 * pi/2 =
    // -pi/2. The angle may go negative and is not brought back into the range 0 to 2 pi.
    step(2);
    EXPECT_FLOAT_EQ(tester->cameraAngle, -std::numbers::pi_v<float> / 2);
}
}
