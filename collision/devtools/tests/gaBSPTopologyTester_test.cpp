// The topology tester: closed shapes left out with their message, the
// summary, stepping through groups, faces and loops, loop mode and drawing.

#include "collision/devtools/gaBSPTopologyTester.h"
#include "collision/devtools/tests/gaBSPTesterFixture.h"
#include "core/tests/enLogCapture.h"

namespace
{
using namespace bspTesterFixture;

// An open square of two triangles, then two lone triangles far apart.
std::vector<Triangle> squareAndTwoTriangles()
{
    // The square lies in y = 0 and its two triangles share the diagonal from (0, 0, 0) to (1, 0,
    // 1). That gives three groups of 2, 1 and 1 faces, and twelve corners in the export, numbered
    // 0 to 11.
    return {{{0, 0, 0}, {1, 0, 0}, {1, 0, 1}}, {{0, 0, 0}, {1, 0, 1}, {0, 0, 1}},
        {{10, 0, 0}, {11, 0, 0}, {10, 0, 1}}, {{20, 0, 0}, {21, 0, 0}, {20, 0, 1}}};
}

class gaBSPTopologyTesterTest : public BSPTesterTest
{
protected:
    // Leaves the tester on group 0, the square, at face 0 and ready to read a key. The polygons
    // are set before the tester is made because it reads them in its first update.
    gaBSPTopologyTester* makeOnSquare()
    {
        query.polygons = squareAndTwoTriangles();
        auto* tester = make<gaBSPTopologyTester>();
        stepToKeys();
        return tester;
    }

    // Presses the keys for the one update in which they are read.
    void press(std::initializer_list<char> pressed)
    {
        // Keys left over from an earlier press would otherwise be read together with these.
        keys.pressed.clear();
        for (char c : pressed)
            keys.pressed.insert(enTestKeyboard::charKey(c));
        step();
        // The keys are released before the key delay is waited out, so the wait reads none of them
        // and the next press() is not swallowed by the delay.
        keys.pressed.clear();
        step(gaBSPTester::kKeyDelay);
    }
};

TEST_F(gaBSPTopologyTesterTest, RemovesTheClosedTetrahedronAndKeepsTheTwoSidedTriangle)
{
    // The two-sided triangle is two faces back to back: every edge is shared, so it has no
    // boundary loop either, yet it must survive the removal of closed shapes.
    query.polygons = tetrahedronAndTwoSidedTriangle();
    auto* tester = make<gaBSPTopologyTester>();
    enLogCapture log;
    step();
    ASSERT_EQ(tester->getTopology().groups.size(), 1u);
    EXPECT_EQ(tester->getTopology().groups[0].faces.size(), 2u);
    EXPECT_TRUE(tester->getTopology().groups[0].loops.empty());
    // Only the end of the log is compared, which leaves room for lines before it. The total of 6
    // still counts the four triangles removed: 4 + 2.
    EXPECT_TRUE(log.text().ends_with("* removed perfect closed shape with 4 triangles.\n"
                                     "model contains 1 isolated connectivity groups.\n"
                                     "groups contain a total of 6 valid triangles.\n"
                                     "group [0] contains 2 connected triangles.\n"
                                     "group [0] contains 0 boundary edge loops.\n"))
        << log.text();
}

TEST_F(gaBSPTopologyTesterTest, ReportsEachGroupAndItsLoops)
{
    query.polygons = squareAndTwoTriangles();
    make<gaBSPTopologyTester>();
    enLogCapture log;
    step();
    // The two triangles of the square have six edges between them; the diagonal is used twice and
    // drops out, which leaves a loop of 4. A lone triangle keeps all 3.
    EXPECT_TRUE(log.text().ends_with("model contains 3 isolated connectivity groups.\n"
                                     "groups contain a total of 4 valid triangles.\n"
                                     "group [0] contains 2 connected triangles.\n"
                                     "group [0] contains 1 boundary edge loops.\n"
                                     "group [0] boundary edge [0] consists of 4 edges.\n"
                                     "group [1] contains 1 connected triangles.\n"
                                     "group [1] contains 1 boundary edge loops.\n"
                                     "group [1] boundary edge [0] consists of 3 edges.\n"
                                     "group [2] contains 1 connected triangles.\n"
                                     "group [2] contains 1 boundary edge loops.\n"
                                     "group [2] boundary edge [0] consists of 3 edges.\n"))
        << log.text();
    EXPECT_EQ(log.text().find("removed perfect closed shape"), std::string::npos) << "open groups stay";
}

TEST_F(gaBSPTopologyTesterTest, AGroupChangeResetsTheFaceAndBringsTheCameraTo500)
{
    auto* tester = makeOnSquare();
    // Moves off face 0 first, since the reset by the group change would not show otherwise.
    press({'n'});
    EXPECT_EQ(tester->getCurrentFace(), 1);
    // Distance and angle get values that differ from those expected after the key, so the checks
    // prove that the group change wrote them.
    tester->cameraDistance = 20.0f;
    tester->cameraAngle = 1.0f;
    enLogCapture log;
    press({'z'});
    EXPECT_EQ(tester->getCurrentGroup(), 1);
    EXPECT_EQ(tester->getCurrentFace(), 0);
    EXPECT_EQ(tester->cameraDistance, gaBSPTopologyTester::kSelectionDistance);
    EXPECT_EQ(tester->cameraAngle, 0.0f);
    // One group change reports the group, the face and the loop, because all three selections
    // start afresh.
    EXPECT_EQ(log.text(), "You are looking at group 1\nYou are looking at face 0\n\nYou are looking at loop 0\n\n");
    // From group 1 the first x goes to group 0 and the second wraps to group 2, the last of three.
    press({'x'});
    press({'x'});
    EXPECT_EQ(tester->getCurrentGroup(), 2) << "x on group 0 wraps to the last";
}

TEST_F(gaBSPTopologyTesterTest, FaceKeysActOnlyWhenTheGroupStaysAndNotInAOneFaceGroup)
{
    auto* tester = makeOnSquare();
    tester->cameraDistance = 20.0f;
    enLogCapture log;
    press({'m'});
    // The square has two faces, so the step back from face 0 lands on face 1.
    EXPECT_EQ(tester->getCurrentFace(), 1) << "m on face 0 wraps to the last";
    EXPECT_EQ(tester->cameraDistance, gaBSPTopologyTester::kSelectionDistance);
    // A face step repeats the group line but writes no loop line.
    EXPECT_EQ(log.text(), "You are looking at group 0\nYou are looking at face 1\n\n");
    press({'z', 'n'});
    EXPECT_EQ(tester->getCurrentGroup(), 1);
    EXPECT_EQ(tester->getCurrentFace(), 0) << "n is not read after a group change";
    log.clear();
    // Group 1 is a lone triangle: there is no other face to go to, so the key neither moves the
    // selection nor logs anything.
    press({'n'});
    press({'k'}); // no loop mode
    EXPECT_EQ(log.text(), "");
    EXPECT_EQ(tester->getCurrentFace(), 0);
}

TEST_F(gaBSPTopologyTesterTest, LoopModeAimsAtTheLoopsCentre)
{
    auto* tester = makeOnSquare();
    press({'p'});
    ASSERT_TRUE(tester->isLoopMode());
    // The mean of the four corners (0, 0, 0), (1, 0, 0), (1, 0, 1) and (0, 0, 1) is (0.5, 0, 0.5).
    EXPECT_EQ(lookAt(), (geF3v{0.5f, 0.0f, 0.5f}));
    const geF3v offset = lookFrom() - lookAt();
    // Only the distance is checked, not the direction the tester picks to look from. The tolerance
    // allows for rounding in the length.
    EXPECT_NEAR(offset.length(), 20.0f, 1e-4f);
    enLogCapture log;
    press({'k'});
    press({'l'});
    EXPECT_EQ(log.text(), "") << "one loop: nothing to step to";
    EXPECT_EQ(tester->getCurrentLoop(), 0);
    press({'p'});
    EXPECT_FALSE(tester->isLoopMode());
    // Leaving loop mode aims at face 0 again, the first triangle of the square. The sum is
    // multiplied by 0.33333334f; a division by 3 can round differently in the last bit.
    const geF3v centroid = (geF3v{0, 0, 0} + geF3v{1, 0, 0} + geF3v{1, 0, 1}) * 0.33333334f;
    EXPECT_EQ(lookAt(), centroid);
}

TEST_F(gaBSPTopologyTesterTest, LoopModeOnAGroupWithoutLoopsAimsAtTheCurrentFace)
{
    query.polygons = tetrahedronAndTwoSidedTriangle();
    auto* tester = make<gaBSPTopologyTester>();
    stepToKeys();
    // The tetrahedron is gone by now, so the current group is the two-sided triangle, which has no
    // loop to aim at. Loop mode is switched on all the same.
    press({'p'});
    ASSERT_TRUE(tester->isLoopMode());
    const geF3v centroid = (geF3v{10, 0, 0} + geF3v{12, 0, 0} + geF3v{10, 0, 2}) * 0.33333334f;
    EXPECT_EQ(lookAt(), centroid);
}

TEST_F(gaBSPTopologyTesterTest, DrawsTheCurrentFaceTheOthersOnRequestAndEveryLoopClosed)
{
    query.polygons = squareAndTwoTriangles();
    auto* tester = make<gaBSPTopologyTester>();
    step();
    // The first update draws nothing; drawing starts with the second.
    EXPECT_EQ(enDebugPrimitives::instance().getCount(), 0);
    step();
    // Held by reference, so the checks after the later key press see the list as it is then.
    const auto& drawn = enDebugPrimitives::instance().getPrimitives();
    const geF4v red{1, 0, 0, 1};
    // One triangle for the current face and four lines for the loop of the square.
    ASSERT_EQ(drawn.size(), 5u);
    EXPECT_EQ(drawn[0].kind, enDebugPrimitive::kTriangle3d);
    EXPECT_EQ(drawn[0].colour, red);
    const auto& loop = tester->getTopology().groups[0].loops[0];
    for (std::size_t i = 0; i < 4; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(drawn[1 + i].kind, enDebugPrimitive::kLine3d);
        EXPECT_EQ(drawn[1 + i].colour, red);
        // Each line joins the start of the loop edge before it to the start of edge i. For i = 0
        // the index is (0 + 3) % 4 = 3, so the first line is the one that closes the loop.
        EXPECT_EQ(drawn[1 + i].points[0], loop[(i + 3) % 4].p0);
        EXPECT_EQ(drawn[1 + i].points[1], loop[i].p0);
    }
    step(gaBSPTester::kKeyDelay);
    press({'o'});
    EXPECT_TRUE(tester->isDrawingAllPolygons());
    // The square's other face is added to the five, while the two lone triangles stay undrawn:
    // they belong to other groups. The current face still comes first and stays red.
    ASSERT_EQ(drawn.size(), 6u);
    EXPECT_EQ(drawn[0].colour, red);
    EXPECT_EQ(drawn[1].kind, enDebugPrimitive::kTriangle3d);
    EXPECT_EQ(drawn[1].colour, (geF4v{0, 0, 1, 1}));
}

// "BSP/PolyCount" beyond the export, or a hole in it: the polygons end at the
// first corner that is not defined, with one line.
TEST_F(gaBSPTopologyTesterTest, PolygonsEndAtTheFirstCornerThatIsNotDefined)
{
    struct Case
    {
        const char* name;
        std::int32_t count;
        const char* missing; // cleared after the export, or none
        // Null means that no such line may appear in the log.
        const char* line;
        std::int32_t total;
    };
    // Four triangles fill BSP/Vert0 to BSP/Vert11, so a count that is too large stops at corner 12
    // with 12 / 3 = 4 faces. Corner 7 belongs to the third triangle (6, 7, 8), so without it only
    // the two whole faces before it are left.
    const Case cases[] = {
        {"two thousand million", 2000000000, nullptr, "gaBSPTester: BSP/Vert12 is not defined - 4 faces read\n", 4},
        {"a corner missing", 4, "BSP/Vert7", "gaBSPTester: BSP/Vert7 is not defined - 2 faces read\n", 2},
        {"as exported", 4, nullptr, nullptr, 4},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        resetWorld();
        // The test exports the triangles itself, so that the count and a corner can be altered
        // before the tester reads them.
        query.exports = false;
        exportTriangles(squareAndTwoTriangles(), "BSP/PolyCount", "BSP/Vert%d", false);
        // Written after the export, which sets the true count under the same name.
        enBroker::instance().setInt(enName("BSP/PolyCount"), c.count);
        if (c.missing)
            enBroker::instance().clearEntry(enName(c.missing));
        auto* tester = make<gaBSPTopologyTester>();
        enLogCapture log;
        step();
        EXPECT_EQ(tester->getTopology().total, c.total);
        // Checked both ways: the line must appear in the two damaged cases and must be absent when
        // the export is whole.
        EXPECT_EQ(log.text().find("gaBSPTester:") != std::string::npos, c.line != nullptr) << log.text();
        if (c.line)
            EXPECT_NE(log.text().find(c.line), std::string::npos) << log.text();
    }
}

// The loop's view is worked out once per loop selected, not every update;
// zooming still moves the camera along the kept view.
TEST_F(gaBSPTopologyTesterTest, TheLoopViewIsChosenOnceUntilAnotherLoopIsSelected)
{
    auto* tester = makeOnSquare();
    press({'p'});
    ASSERT_TRUE(tester->isLoopMode());
    // Entering loop mode costs one search; the counter is what tells a kept view from one worked
    // out again with the same result.
    EXPECT_EQ(tester->getLoopAimSearches(), 1);
    const geF3v before = lookFrom();
    step(5);
    EXPECT_EQ(tester->getLoopAimSearches(), 1);
    EXPECT_EQ(lookFrom(), before);

    // Zooming reads held keys, not pressed ones. One update with the key down moves the camera
    // from 20 to 21.
    keys.held = {enTestKeyboard::charKey('a')};
    step();
    keys.held.clear();
    EXPECT_EQ(tester->getLoopAimSearches(), 1);
    EXPECT_NEAR((lookFrom() - lookAt()).length(), 21.0f, 1e-4f);

    // Still in loop mode, so the change of group also selects another loop and its view has to be
    // searched for.
    press({'z'});
    EXPECT_EQ(tester->getCurrentGroup(), 1);
    EXPECT_EQ(tester->getLoopAimSearches(), 2);
    // The loop of group 1 has three corners, hence the division by 3.
    EXPECT_EQ(lookAt(), (geF3v{10.0f, 0.0f, 0.0f} + geF3v{11.0f, 0.0f, 0.0f} + geF3v{10.0f, 0.0f, 1.0f}) / 3.0f);
}
}

