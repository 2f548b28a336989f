/*
 * Runs the finders and enFlowBuilder::blockInvisibleObjects on small source models written to a
 * temporary folder. The finder tests compare point counts, positions and the lines on the standard
 * output, which also show how often a model was read. The blocking tests need an entity named
 * "landscape" as well, because the builder gets the model's name from it: they write the model,
 * call makeLandscape, block an open grid and compare the blocked cells.
 */
#include "tools/flowbuilder/flow/enFlowNoDrawFinder.h"

#include "core/tests/fileTestFolder.h"
#include "framework/entities/enEntity.h"
#include "framework/entities/enEntityManager.h"
#include "framework/flow/enFlowMap.h"
#include "tools/flowbuilder/flow/enFlowBuilder.h"
#include "tools/flowbuilder/tests/flowStageFixture.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

namespace
{
namespace fs = std::filesystem;
using flowTest::Quad;
using flowTest::StageModel;
using flowTest::StandardOutput;

// Source models in the graphics folder of a working folder of the test's own.
class NoDrawModels : public fileTest::TempFolder
{
protected:
    void SetUp() override
    {
        // This override replaces the base class's SetUp, so that one has to be called by hand; the
        // same holds for TearDown.
        TempFolder::SetUp();
        enName("NoDrawModels");
    }
    void TearDown() override
    {
        // Entities outlive the test, and a landscape left here would be found by the next one.
        enEntityManager::instance().clear();
        TempFolder::TearDown();
    }

    void write(const StageModel& model) { fileTest::writeAll(m_root / "datagx" / (model.name() + ".gxm"), model.bytes()); }

    // Names the same file as write does, as text to compare with the printed path.
    std::string gxPath(const std::string& name) const { return (m_root / "datagx" / (name + ".gxm")).string(); }

    static void makeLandscape(const char* model)
    {
        // The pointer is not kept; the tests remove the landscape again through the entity
        // manager's clear().
        auto* landscape = new enEntity;
        landscape->setName(enName("landscape"));
        landscape->get3d().setModelName(enName(model));
    }

    // A model whose tagged wall holds one triangle (0, 0, 0) (0, 0, 3) (3, 0, 3) and,
    // in a tagged child, one more moved up by 1.
    static StageModel nestedWalls()
    {
        StageModel model("walls");
        // The ground has no tag, so none of its triangles may appear in the results.
        model.ground({{0, 0, 10, 10, 0}});
        // The mixed case also checks that the tag is found whatever its case.
        moGroup* wall = model.group(model.root(), "Wall$NoDraw");
        model.quads(*wall, "outer", {{0, 0, 3, 3, 0}});
        moGroup* inner = model.group(*wall, "inner$nodraw");
        // The same square one unit higher, so the two mesh centres differ in y, 0 and 1.
        model.quads(*inner, "inner", {{0, 0, 3, 3, 1}});
        return model;
    }
};

TEST_F(NoDrawModels, AModelWithoutTagsLoadsAndGivesNoPoints)
{
    StageModel plain("plain");
    plain.ground({{0, 0, 10, 10, 0}});
    write(plain);
    // The list starts with an old point, so finding it empty shows that the finder cleared it.
    enFlowNoDrawFinder::Points points{{1, 2, 3}};
    StandardOutput out;
    enFlowNoDrawFinder::findTriangleCorners("plain", points);
    EXPECT_EQ(out.text(), "enFlowNoDrawFinder : loaded GXM [" + gxPath("plain") + "]\n");
    EXPECT_TRUE(points.empty());
}

TEST_F(NoDrawModels, ATaggedNodeBelowATaggedNodeCountsOnce)
{
    write(nestedWalls());
    enFlowNoDrawFinder::Points points;
    StandardOutput out;
    enFlowNoDrawFinder::findTriangleCorners("walls", points);
    // Each quad is two triangles, so outer and inner make 4 triangles with 12 corners. Counting
    // the inner group a second time for its own tag would make 6 triangles and 18 corners.
    EXPECT_EQ(points.size(), 4u * 3u) << "two quads of two triangles";
    enFlowNoDrawFinder::findTriangleCentres("walls", points);
    ASSERT_EQ(points.size(), 4u);
    enFlowNoDrawFinder::findMeshCentres("walls", points);
    ASSERT_EQ(points.size(), 2u);
    // The outer square runs from 0 to 3, so its centre lies at 1.5.
    EXPECT_NEAR(points[0].x, 1.5f, 1e-5f);
    EXPECT_NEAR(points[0].y, 0.0f, 1e-5f);
    EXPECT_NEAR(points[1].y, 1.0f, 1e-5f);
    enFlowNoDrawFinder::findEdgePoints("walls", points);
    EXPECT_EQ(points.size(), 4u * 6u);
    const std::string loaded = "enFlowNoDrawFinder : loaded GXM [" + gxPath("walls") + "]\n";
    EXPECT_EQ(out.text(), loaded + loaded + loaded + loaded) << "the model is read by each finder";
}

TEST_F(NoDrawModels, CornersAndCentresFromOneReadMatchTheSeparateFinders)
{
    write(nestedWalls());
    enFlowNoDrawFinder::Points corners;
    enFlowNoDrawFinder::Points centres;
    enFlowNoDrawFinder::Points expected;
    StandardOutput out;
    enFlowNoDrawFinder::findTriangleCornersAndCentres("walls", corners, centres);
    const std::string loaded = "enFlowNoDrawFinder : loaded GXM [" + gxPath("walls") + "]\n";
    EXPECT_EQ(out.text(), loaded) << "one read for both lists";
    enFlowNoDrawFinder::findTriangleCorners("walls", expected);
    // The lists must match exactly, in order as well as in value.
    EXPECT_EQ(corners, expected);
    enFlowNoDrawFinder::findTriangleCentres("walls", expected);
    EXPECT_EQ(centres, expected);
}

TEST_F(NoDrawModels, ANameLeavingTheGraphicsFolderOrAMissingFileGivesTheErrorLine)
{
    enFlowNoDrawFinder::Points points{{1, 2, 3}};
    StandardOutput out;
    // This name is refused before there is a path, so the error shows it as given. The missing
    // file below gets a path first, and its error shows that path.
    enFlowNoDrawFinder::findTriangleCorners("..\\x", points);
    EXPECT_TRUE(points.empty());
    enFlowNoDrawFinder::findTriangleCorners("missing", points);
    EXPECT_EQ(out.text(), "enFlowNoDrawFinder *** Error : Can't load GXM [..\\x]\n"
                          "enFlowNoDrawFinder *** Error : Can't load GXM [" +
                              gxPath("missing") + "]\n");
    EXPECT_FALSE(fs::exists(m_root / "x.gxm"));
}

// Blocked cells of a 10 x 10 grid of cell size 1 at the origin.
std::set<std::pair<int, int>> blockedCells(const enFlowMap& grid)
{
    std::set<std::pair<int, int>> cells;
    for (int i = 0; i < grid.nx(); ++i)
        for (int j = 0; j < grid.nz(); ++j)
            if (grid.value(i, j) == enFlowMap::kBlocked)
                cells.insert({i, j});
    return cells;
}

enFlowMap openGrid()
{
    enFlowMap grid;
    grid.allocate(1.0f, 10, 10);
    for (int i = 0; i < 10; ++i)
        for (int j = 0; j < 10; ++j)
            grid.setValue(i, j, enFlowMap::kOpen);
    return grid;
}

TEST_F(NoDrawModels, ATriangleBlocksItsCornersItsCentreAndTheCellsNearItsCentre)
{
    StageModel model("wall");
    model.ground({{0, 0, 10, 10, 0}});
    moGroup* wall = model.group(model.root(), "wall$nodraw");
    // One triangle: the model writes two per quad, so build it by hand.
    moModel& root = model.root();
    // The ground's positions come first in the list, so the new corners are numbered from here.
    const int v = root.positions.size();
    for (const geF3v& p : {geF3v(3, 0, 3), geF3v(3, 0, 5), geF3v(5, 0, 5)})
        root.positions.append(p);
    moTriangle t = moTest::triangle(v, v + 1, v + 2);
    t.N[0] = t.N[1] = t.N[2] = 0;
    root.Triangles.push_back(t);
    // The new triangle is the last in the list, so the mesh's range starts at size - 1 and holds
    // one triangle.
    moTest::addMesh(*wall, "triangle", static_cast<int>(root.Triangles.size()) - 1, 1)->optimisable = false;
    write(model);
    makeLandscape("wall");

    enFlowMap grid = openGrid();
    StandardOutput out;
    // The centre is x = (3 + 3 + 5) / 3 = 3.67 and z = (3 + 5 + 5) / 3 = 4.33. A cell's sample
    // point is its middle, so both fall to index 4.
    enFlowBuilder::blockInvisibleObjects(grid);
    // Corners (3, 3), (3, 5), (5, 5); the centre (3.67, 4.33) lies in (4, 4); the
    // probes walk to (4, 4) again and keep (4, 3) as the runner-up.
    EXPECT_EQ(blockedCells(grid), (std::set<std::pair<int, int>>{{3, 3}, {3, 5}, {5, 5}, {4, 4}, {4, 3}}));
}

TEST_F(NoDrawModels, NothingIsBlockedWithoutTagsALandscapeOrCellsOffTheFirstRow)
{
    StageModel plain("plain");
    plain.ground({{0, 0, 10, 10, 0}});
    write(plain);
    StageModel edge("edge");
    edge.ground({{0, 0, 10, 10, 0}});
    // The strip is only 0.2 deep, less than half a cell, so its points fall into row 0, which is
    // never blocked.
    edge.quads(*edge.group(edge.root(), "kerb$nodraw"), "kerb", {{0, 0, 10, 0.2f, 0}});
    write(edge);

    // One grid serves all three cases, so it must still be fully open after each of them.
    enFlowMap grid = openGrid();
    StandardOutput out;
    enFlowBuilder::blockInvisibleObjects(grid);
    EXPECT_TRUE(blockedCells(grid).empty()) << "no landscape";
    makeLandscape("plain");
    enFlowBuilder::blockInvisibleObjects(grid);
    EXPECT_TRUE(blockedCells(grid).empty()) << "no tag";
    // Takes the "plain" landscape away, so that the name leads to the "edge" model next.
    enEntityManager::instance().clear();
    makeLandscape("edge");
    enFlowBuilder::blockInvisibleObjects(grid);
    EXPECT_TRUE(blockedCells(grid).empty()) << "every point on the first row";
    // A model that failed to load would block nothing either, so this shows that the empty results
    // come from models that were read.
    EXPECT_EQ(out.text().find("Error"), std::string::npos) << out.text();
}
} // namespace
