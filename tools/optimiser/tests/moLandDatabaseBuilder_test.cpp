/*
 * Builds small models in memory, hands them to moLandDatabaseBuilder::build and questions the land
 * database that comes back. groundModel supplies the shared geometry, and the tests hang meshes,
 * which are ranges of its triangle list, below tagged or untagged nodes. The result is null
 * without a tag or with too large an extent, empty for a tag without triangles, and otherwise a
 * grid that answers point and area queries.
 */
#include "tools/optimiser/moLandDatabaseBuilder.h"

#include "core/tests/enLogCapture.h"
#include "render/queries/moLandDatabase.h"
#include "resources/tests/moTestModels.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// Four triangles over positions 0-3 (a 30 by 50 rectangle at y = 1) and 4-6
// (a small triangle near x = 100); materials 0 "tarmac" and 1 "grass".
std::unique_ptr<moModel> groundModel()
{
    auto root = std::make_unique<moModel>();
    root->setName("Track");
    for (const geF3v& p : {geF3v(0, 1, 0), geF3v(30, 1, 0), geF3v(30, 1, 50), geF3v(0, 1, 50), geF3v(100, 4, 0),
                           geF3v(101, 4, 0), geF3v(100, 4, 1)})
        root->positions.append(p);
    root->materials.resize(2);
    root->materials[0].name = "tarmac";
    root->materials[1].name = "grass";
    // The fourth number is the material, -1 for none. The last two triangles use the same three
    // corners in opposite winding, so they cover the same spot.
    for (const auto& [v0, v1, v2, m] : {std::array<int, 4>{0, 1, 2, 0}, std::array<int, 4>{0, 2, 3, 1},
                                        std::array<int, 4>{4, 5, 6, -1}, std::array<int, 4>{4, 6, 5, 0}})
    {
        moTriangle t = moTest::triangle(v0, v1, v2);
        t.M = m;
        root->Triangles.push_back(t);
    }
    return root;
}
} // namespace

TEST(moLandDatabaseBuilder, aModelWithoutTheTagHasNoGround)
{
    std::unique_ptr<moModel> root = groundModel();
    // The mesh holds two triangles, so only the missing tag can explain the null result.
    moTest::addMesh(*root, "road", 0, 2);
    EXPECT_EQ(moLandDatabaseBuilder::build(*root), nullptr);
}

TEST(moLandDatabaseBuilder, takesTaggedSubtreesInAnyCaseWithTheirMaterials)
{
    std::unique_ptr<moModel> root = groundModel();
    moNode* group = moTest::add<moGroup>(*root, "Ground_$LandDB");
    moTest::addMesh(*group, "road", 0, 2);
    moTest::addMesh(*root, "scenery", 2, 2); // untagged: not ground

    const std::unique_ptr<moLandDatabase> db = moLandDatabaseBuilder::build(*root);
    ASSERT_NE(db, nullptr);
    ASSERT_EQ(db->triangles().size(), 2u);
    // The grid spans the road alone, 30 along x and 50 along z; the scenery lies outside it, near
    // x = 100.
    EXPECT_EQ(db->columns(), 2);
    EXPECT_EQ(db->rows(), 3);
    EXPECT_EQ(db->lower().y, 1.0f);
    // The road's diagonal is at z = 41.7 where x = 25, so z = 5 falls on the side of triangle 0,
    // which is tarmac.
    const auto& hits = db->queryPoint(25.0f, 5.0f);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_FLOAT_EQ(hits[0].height, 1.0f);
    EXPECT_STREQ(enName::fromId(db->triangles()[static_cast<std::size_t>(hits[0].triangle)].name).getText(),
                 "tarmac");
}

TEST(moLandDatabaseBuilder, nestedTagsCountTwiceAndMissingMaterialsAreNull)
{
    std::unique_ptr<moModel> root = groundModel();
    moNode* outer = moTest::add<moGroup>(*root, "$landdb outer");
    moNode* inner = moTest::add<moGroup>(*outer, "$landdb inner");
    // The mesh lies below both tagged groups and is collected once for each, so its one triangle
    // appears twice.
    moTest::addMesh(*inner, "bump", 2, 1);

    const std::unique_ptr<moLandDatabase> db = moLandDatabaseBuilder::build(*root);
    ASSERT_NE(db, nullptr);
    ASSERT_EQ(db->triangles().size(), 2u);
    EXPECT_EQ(db->triangles()[0].name, 0);
    // The point is inside the triangle (0.5 + 0.25 is below 1), and both copies are reported.
    EXPECT_EQ(db->queryArea(100.5f, 0.25f, 0.3f).size(), 2u);
}

TEST(moLandDatabaseBuilder, aTaggedNodeWithoutTrianglesGivesAnEmptyGround)
{
    std::unique_ptr<moModel> root = groundModel();
    moTest::add<moGroup>(*root, "$landdb");
    const std::unique_ptr<moLandDatabase> db = moLandDatabaseBuilder::build(*root);
    ASSERT_NE(db, nullptr);
    EXPECT_TRUE(db->triangles().empty());
    EXPECT_TRUE(db->queryPoint(0.0f, 0.0f).empty());
    EXPECT_TRUE(db->queryArea(0.0f, 0.0f, 1e6f).empty());
}

TEST(moLandDatabaseBuilder, aStrayFarVertexLogsAndGivesNoGround)
{
    // One vertex of the tagged ground a million units away (or beyond the
    // floats) would ask for a grid of billions of cells.
    for (const float far : {1e6f, 1e30f, INFINITY})
    {
        SCOPED_TRACE(far);
        std::unique_ptr<moModel> root = groundModel();
        // Position 6 is a corner of triangle 2, the last of the three in the mesh, so a single
        // corner stretches the ground.
        root->positions[6] = geF3v(far, 4, far);
        moTest::addMesh(*moTest::add<moGroup>(*root, "$landdb"), "ground", 0, 3);
        enLogCapture log;
        EXPECT_EQ(moLandDatabaseBuilder::build(*root), nullptr);
        // The near corner stays at (0, 0). The far one prints differently for each value, so its
        // text is not checked.
        EXPECT_NE(log.text().find("moLandDatabaseBuilder: ground from (0, 0) to ("), std::string::npos) << log.text();
        EXPECT_NE(log.text().find(") is too large for a land database\n"), std::string::npos) << log.text();
    }
}
