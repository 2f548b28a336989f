// Cutting a hull by a plane: the two pieces, their caps, the refusals, and
// the hull's own topology coming back.

#include "collision/hulls/moConvexHull.h"
#include "collision/primitives/moPlaneThickness.h"
#include "collision/testers/moWorkPools.h"
#include "collision/hulls/tests/moTestCube.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace
{
// Holds a unit cube and the two pieces that a cut fills. The work pools are one shared instance,
// so they are emptied before and after each test; the cube is built before SetUp runs and stays
// usable after that recycling. Both tests classify the vertices against the plane first and then
// cut by that same plane.
class ConvexHullCutTest : public ::testing::Test
{
protected:
    void SetUp() override { moWorkPools::instance().recycleAll(); }
    void TearDown() override { moWorkPools::instance().recycleAll(); }

    std::unique_ptr<moConvexHull> cube = makeUnitCube();
    moHullPiece back;
    moHullPiece front;
};

const moBspPlane kMiddle{{0, 1, 0}, -0.5f, -1}; // y = 0.5

TEST_F(ConvexHullCutTest, ACubeCutThroughItsMiddleGivesTwoClosedBoxes)
{
    ASSERT_TRUE(cube->classifyVertices(kMiddle));
    ASSERT_TRUE(cube->cutByPlane(kMiddle, back, front));
    for (const moHullPiece* piece : {&back, &front})
    {
        SCOPED_TRACE(piece == &back ? "back" : "front");
        // Six faces: the uncut one, four halved sides and the cap. Twelve edges: four uncut, four
        // halves and four round the cap. Eight vertices: four of the cube's and four crossings.
        EXPECT_EQ(piece->faces.size(), 6u);
        EXPECT_EQ(piece->edges.size(), 12u);
        EXPECT_EQ(piece->vertices.size(), 8u);
        // Closed: every edge borders two faces of its own piece, each of
        // which holds it and its end points.
        for (const moHullEdge* edge : piece->edges)
            for (const moHullFace* face : {edge->face1, edge->face2})
            {
                // Fatal, because the next checks dereference the face.
                ASSERT_NE(face, nullptr);
                EXPECT_NE(std::find(piece->faces.begin(), piece->faces.end(), face), piece->faces.end());
                EXPECT_TRUE(face->hasEdge(edge));
                EXPECT_TRUE(face->hasVertex(edge->a) && face->hasVertex(edge->b));
            }
        for (const moHullFace* face : piece->faces)
            EXPECT_EQ(face->vertices.size(), 4u);
    }
    // The new corners are shared by both pieces.
    for (int k = 4; k < 8; ++k)
        EXPECT_EQ(back.vertices[static_cast<std::size_t>(k)], front.vertices[static_cast<std::size_t>(k)]);

    const moHullFace& backCap = *back.faces.back();
    const moHullFace& frontCap = *front.faces.back();
    // Each cap faces out of its own piece: the back piece lies below y = 0.5, so its cap looks up
    // along the plane's normal, and the front cap has normal and distance negated.
    EXPECT_EQ(backCap.normal, kMiddle.normal);
    EXPECT_EQ(backCap.distance, kMiddle.distance);
    EXPECT_EQ(backCap.index, -1);
    EXPECT_EQ(frontCap.normal, -kMiddle.normal);
    EXPECT_EQ(frontCap.distance, -kMiddle.distance);
    EXPECT_EQ(frontCap.index, -1);
    ASSERT_EQ(backCap.vertices.size(), 4u);
    for (std::size_t k = 0; k < 4; ++k)
    {
        const geF3v& p = *backCap.vertices[k]->position;
        const geF3v& q = *backCap.vertices[(k + 1) % 4]->position;
        EXPECT_FLOAT_EQ(p.y, 0.5f);
        EXPECT_TRUE(p.x == 0.0f || p.x == 1.0f);
        EXPECT_TRUE(p.z == 0.0f || p.z == 1.0f);
        // Ring neighbours are neighbouring corners of the square.
        EXPECT_FLOAT_EQ(std::fabs(p.x - q.x) + std::fabs(p.z - q.z), 1.0f);
    }

    // After the restore, four corners per face show that no crossing vertex is left in a ring.
    cube->restoreTopology();
    EXPECT_TRUE(cube->isValid());
    for (int f = 0; f < cube->faceCount(); ++f)
        EXPECT_EQ(cube->face(f)->vertices.size(), 4u);
}

TEST_F(ConvexHullCutTest, CutsThatCannotBeMadeAreRefusedWithEmptyPieces)
{
    struct Case
    {
        const char* name;
        moBspPlane plane;
        bool breakTopology;
    };
    // The first plane holds (1, 0, 0), (0, 1, 0) and (0, 0, 1), since 0.57735 - 0.57735 = 0. The
    // origin is behind it and the other four corners ahead, yet no edge has its ends on opposite
    // sides.
    const Case cases[] = {
        {"plane through a corner", {{0.57735f, 0.57735f, 0.57735f}, -0.57735f, -1}, false},
        {"crossing edge bordering no face", kMiddle, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto hull = makeUnitCube();
        if (c.breakTopology)
            for (int e = 0; e < hull->edgeCount(); ++e)
            {
                moHullEdge* edge = hull->edge(e);
                // An edge along y is one that y = 0.5 crosses; taking the faces from the first of
                // them is enough, hence the break.
                if (edge->direction.y != 0.0f)
                {
                    edge->face1 = nullptr;
                    edge->face2 = nullptr;
                    break;
                }
            }
        // The result is not checked here: the call is made for the sides it stores on the
        // vertices.
        hull->classifyVertices(c.plane);
        moHullPiece behind, ahead;
        EXPECT_FALSE(hull->cutByPlane(c.plane, behind, ahead));
        EXPECT_TRUE(behind.faces.empty() && behind.edges.empty() && behind.vertices.empty());
        EXPECT_TRUE(ahead.faces.empty() && ahead.edges.empty() && ahead.vertices.empty());
    }
}
} // namespace
