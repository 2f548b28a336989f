// The no-draw tester: which faces reach into solid space, their order by
// area, the re-test, the plane thickness around the load, stepping and
// drawing.

#include "collision/devtools/gaBSPNoDrawFaceTester.h"
#include "collision/devtools/tests/gaBSPTesterFixture.h"
#include "core/tests/enLogCapture.h"

namespace
{
using namespace bspTesterFixture;

// Faces told apart by their first corner's x: 1 stays out of solid space,
// 2 reaches in a little, 3 a lot.
const std::vector<Triangle> kFaces = {
    {{1, 0, 0}, {1, 1, 0}, {1, 0, 1}},
    {{2, 0, 0}, {2, 1, 0}, {2, 0, 1}},
    {{3, 0, 0}, {3, 1, 0}, {3, 0, 1}},
};

class gaBSPNoDrawFaceTesterTest : public BSPTesterTest
{
protected:
    void SetUp() override
    {
        BSPTesterTest::SetUp();
        query.noDrawFaces = kFaces;
        query.polygons = tetrahedronAndTwoSidedTriangle(); // not asked for
        // The table is looked up by the first corner's x, so the face at x = 1 has no entry and
        // counts as outside solid space. The larger area goes with the smaller depth, so a list
        // sorted by depth, largest first, would fail the test.
        registry.answers = {{2.0f, 0.25f, 0.5f}, {3.0f, 1.5f, 0.125f}};
    }
};

TEST_F(gaBSPNoDrawFaceTesterTest, ListsTheFacesInSolidSpaceLargestAreaFirst)
{
    auto* tester = make<gaBSPNoDrawFaceTester>();
    enLogCapture log;
    step();
    EXPECT_EQ(registry.entity, tester->getModelEntity());
    EXPECT_EQ(tester->getAreas(), (std::vector<float>{1.5f, 0.25f}));
    EXPECT_EQ(tester->getDepths(), (std::vector<float>{0.125f, 0.5f}));
    // Three corners to a face, in the order of the areas and depths, so the three lists have to be
    // sorted together.
    const std::vector<geF3v> corners = {kFaces[2].a, kFaces[2].b, kFaces[2].c, kFaces[1].a, kFaces[1].b, kFaces[1].c};
    EXPECT_EQ(tester->getBadFaces(), corners);
    // The fixture filled query.polygons too, so BSP/PolyCount would be defined if the load had run
    // with BSP/StoreAllPolys set.
    EXPECT_FALSE(enBroker::instance().isDefined(enName("BSP/PolyCount"))) << "only no-draw faces are exported";

    // The log gives faces in export order under their export index, while the lists above are
    // sorted by area. Face 1 here is therefore the second entry there.
    const std::string analysis = "No draw face 1 penetrates bsp :\n"
                                 "Vertex 0 : 2.000000 0.000000 0.000000 \n"
                                 "Vertex 1 : 2.000000 1.000000 0.000000 \n"
                                 "Vertex 2 : 2.000000 0.000000 1.000000 \n"
                                 "No draw face 2 penetrates bsp :\n"
                                 "Vertex 0 : 3.000000 0.000000 0.000000 \n"
                                 "Vertex 1 : 3.000000 1.000000 0.000000 \n"
                                 "Vertex 2 : 3.000000 0.000000 1.000000 \n"
                                 "Finished pushing no draw faces through bsp \n"
                                 "There are 2 bad faces \n";
    // The key list comes earlier in the same log, so only the end is compared.
    EXPECT_TRUE(log.text().ends_with(analysis)) << log.text();
}

TEST_F(gaBSPNoDrawFaceTesterTest, ARetestThatDisagreesIsLoggedAndTheFaceStays)
{
    // The flag leaves the first test of a face alone and turns only the later ones to false, so
    // the face still gets into the list. The 0 in the log is its place after sorting, where its
    // area of 1.5 puts it first.
    registry.answers[1].solidAgain = false; // face 3, first after sorting
    auto* tester = make<gaBSPNoDrawFaceTester>();
    enLogCapture log;
    step();
    EXPECT_EQ(tester->getAreas().size(), 2u);
    EXPECT_TRUE(log.text().ends_with(
        "Fault with triangle 0 \nFinished pushing no draw faces through bsp \nThere are 2 bad faces \n"))
        << log.text();
}

TEST_F(gaBSPNoDrawFaceTesterTest, LoadsWithTheBuildThicknessAndKeepsThePhysicsOne)
{
    enBroker::instance().setFloat(enName("BSP/PlaneThickness"), 0.002f);
    enBroker::instance().setFloat(enName("Physics/Plane/Thickness"), 0.03f);
    make<gaBSPNoDrawFaceTester>();
    step();
    // thicknessSeen was noted inside the load, so the two checks show the build value in force
    // during the load and the physics value once the update is over.
    EXPECT_EQ(query.thicknessSeen, 0.002f);
    EXPECT_EQ(moPlaneThickness::get(), 0.03f);
}

TEST_F(gaBSPNoDrawFaceTesterTest, DrawsTheCurrentFaceFromTheFirstUpdateAndStepsWithWrap)
{
    auto* tester = make<gaBSPNoDrawFaceTester>();
    step();
    const auto& drawn = enDebugPrimitives::instance().getPrimitives();
    // One triangle, its three edges and three points, all for the current face.
    ASSERT_EQ(drawn.size(), 7u);
    EXPECT_EQ(drawn[0].kind, enDebugPrimitive::kTriangle3d);
    EXPECT_EQ(drawn[0].colour, (geF4v{1, 0, 0, 1}));
    EXPECT_EQ(drawn[0].points[0], kFaces[2].a);
    for (std::size_t i = 1; i < 4; ++i)
    {
        EXPECT_EQ(drawn[i].kind, enDebugPrimitive::kLine3d);
        EXPECT_EQ(drawn[i].colour, (geF4v{0, 0, 1, 1}));
    }
    // The third edge closes the outline, from the last corner back to the first.
    EXPECT_EQ(drawn[3].points[0], kFaces[2].c);
    EXPECT_EQ(drawn[3].points[1], kFaces[2].a);
    for (std::size_t i = 4; i < 7; ++i)
    {
        EXPECT_EQ(drawn[i].kind, enDebugPrimitive::kPoint3d);
        EXPECT_EQ(drawn[i].colour, (geF4v{0, 1, 0, 1}));
    }

    // With the update above this makes kKeyDelay + 1, so the next step() is the first to read
    // keys. There x steps back from face 0 and wraps to the last one, index 1.
    step(gaBSPTester::kKeyDelay);
    keys.pressed = {enTestKeyboard::charKey('x')};
    enLogCapture log;
    step();
    EXPECT_EQ(tester->getCurrentFace(), 1);
    EXPECT_EQ(log.text(), "You are looking at face 1 \nIntersection surface area : 0.250000 \n"
                          "Intersection depth : 0.500000 \n\n");
    keys.pressed = {enTestKeyboard::charKey('z')};
    step(gaBSPTester::kKeyDelay + 1);
    EXPECT_EQ(tester->getCurrentFace(), 0);
    EXPECT_EQ(enDebugPrimitives::instance().getPrimitives()[0].points[0], kFaces[2].a);
}

TEST_F(gaBSPNoDrawFaceTesterTest, AnOddCornerCountLeavesThePartFaceOut)
{
    // With exports off the query leaves the broker alone, so the tester meets only the corners
    // written here.
    query.exports = false;
    enBroker& broker = enBroker::instance();
    // One whole face, then two corners of a face that was never exported whole.
    broker.setInt(enName("BSP/NoDrawVertSize"), 5);
    const geF3v corners[] = {kFaces[2].a, kFaces[2].b, kFaces[2].c, kFaces[2].a, kFaces[2].b};
    for (int i = 0; i < 5; ++i)
        broker.setVector3(enName(("BSP/NoDrawVert" + std::to_string(i)).c_str()), corners[i]);
    auto* tester = make<gaBSPNoDrawFaceTester>();
    enLogCapture log;
    step();
    // Five corners hold one whole face; corners 3 and 4 are left over and are not tested as a
    // face.
    EXPECT_EQ(tester->getAreas().size(), 1u);
    EXPECT_TRUE(log.text().ends_with("There are 1 bad faces \n"));
}

// A corner count far beyond the export ends at the first corner that is not
// defined: the faces before it are tested, with one line, and no more.
TEST_F(gaBSPNoDrawFaceTesterTest, ACountBeyondTheExportStopsAtTheFirstMissingCorner)
{
    query.exports = false;
    exportTriangles(kFaces, "BSP/NoDrawVertSize", "BSP/NoDrawVert%d", true);
    // This has to follow exportTriangles(), which writes the true count of 9 under the same name.
    // Corners 0 to 8 are defined, so reading ends at corner 9 with three faces, two of which the
    // table puts in solid space.
    enBroker::instance().setInt(enName("BSP/NoDrawVertSize"), 2000000000);
    auto* tester = make<gaBSPNoDrawFaceTester>();
    enLogCapture log;
    step();
    EXPECT_EQ(tester->getAreas().size(), 2u);
    EXPECT_NE(log.text().find("gaBSPTester: BSP/NoDrawVert9 is not defined - 3 faces read\n"), std::string::npos)
        << log.text();
}
}
