// The pollutant tester: closed shapes have no open edge to pollute; a wall
// standing just beyond a floor's open edge does.

#include "collision/devtools/gaBoundaryFacePollutantTester.h"
#include "collision/devtools/tests/gaBSPTesterFixture.h"
#include "core/tests/enLogCapture.h"

#include <algorithm>

namespace
{
using namespace bspTesterFixture;

class gaBoundaryFacePollutantTesterTest : public BSPTesterTest
{
};

TEST_F(gaBoundaryFacePollutantTesterTest, ClosedShapesGiveNoBadPairs)
{
    query.polygons = tetrahedronAndTwoSidedTriangle();
    auto* tester = make<gaBoundaryFacePollutantTester>();
    enLogCapture log;
    step(2);
    EXPECT_TRUE(tester->getBadPairs().empty());
    EXPECT_EQ(tester->getTopology().groups.size(), 2u);
    const std::string text = log.text();
    EXPECT_NE(text.find("Isolating triangle groups ...compiling topology"), std::string::npos) << text;
    EXPECT_NE(text.find("Analysing edge faces ...There are 0 bad pairs \n"), std::string::npos) << text;
    EXPECT_EQ(enDebugPrimitives::instance().getCount(), 0);
}

TEST_F(gaBoundaryFacePollutantTesterTest, AWallJustBeyondAnOpenEdgeIsPairedWithIt)
{
    // The floor's edge along z = 0 is open; the wall x = 0.5 stands in the
    // strip beyond it (z < 0) and passes through the floor's plane there.
    const Triangle floor{{0, 0, 0}, {0, 0, 1}, {1, 0, 0}};
    const Triangle wall{{0.5f, -1, -0.5f}, {0.5f, 1, -0.5f}, {0.5f, 0.5f, -0.9f}};
    query.polygons = {floor, wall};
    auto* tester = make<gaBoundaryFacePollutantTester>();
    enLogCapture log;
    step(2);
    const std::vector<geF3v>& pairs = tester->getBadPairs();
    ASSERT_FALSE(pairs.empty());
    ASSERT_EQ(pairs.size() % 6, 0u);
    bool floorEdgePolluted = false;
    for (std::size_t p = 0; p < pairs.size(); p += 6)
    {
        // T's open edge P0 -> P1, then the polluter's corners as given.
        const bool floorOpenEdgeAlongX = pairs[p].z == 0 && pairs[p + 1].z == 0 && pairs[p].y == 0;
        if (floorOpenEdgeAlongX)
        {
            floorEdgePolluted = true;
            EXPECT_EQ(pairs[p + 3], wall.a);
            EXPECT_EQ(pairs[p + 4], wall.b);
            EXPECT_EQ(pairs[p + 5], wall.c);
        }
    }
    EXPECT_TRUE(floorEdgePolluted);
    EXPECT_NE(log.text().find("There are " + std::to_string(pairs.size() / 6) + " bad pairs \n"), std::string::npos);
    // The current pair is drawn: face 0 red, face 1 blue.
    const auto& drawn = enDebugPrimitives::instance().getPrimitives();
    ASSERT_EQ(drawn.size(), 8u);
    EXPECT_EQ(drawn[0].points[0], pairs[0]);
    EXPECT_EQ(drawn[4].points[0], pairs[3]);
    EXPECT_EQ(drawn[4].colour, (geF4v{0, 0, 1, 1}));
}

TEST_F(gaBoundaryFacePollutantTesterTest, AFloorWithAWallInsideItsOutlineIsNotPolluted)
{
    // The wall crosses the floor's plane inside the floor, not beyond an edge.
    const Triangle floor{{0, 0, 0}, {0, 0, 4}, {4, 0, 0}};
    const Triangle wall{{1, -1, 1}, {1, 1, 1}, {1, 1, 1.5f}};
    query.polygons = {floor, wall};
    auto* tester = make<gaBoundaryFacePollutantTester>();
    step();
    for (std::size_t p = 0; p < tester->getBadPairs().size(); p += 6)
        EXPECT_NE(tester->getBadPairs()[p + 3], wall.a) << "the floor's edges are not polluted by the wall";
}
}
