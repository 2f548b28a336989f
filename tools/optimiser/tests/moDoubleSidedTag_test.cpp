/*
 * Checks that a double-sided tag gives each triangle under the tagged node a copy facing the other
 * way, and that nested tags apply one after the other.
 */
#include "tools/optimiser/moDoubleSidedTag.h"
#include "tools/optimiser/tests/moTagTestTools.h"

using namespace moTagTest;

TEST(moDoubleSidedTag, everyTriangleTwiceOncePerTag)
{
    std::unique_ptr<moModel> root = squareModel();
    root->Triangles[0].C[0] = 10;
    root->Triangles[0].C[1] = 11;
    root->Triangles[0].Te[1] = 21;
    moGroup* outer = moTest::add<moGroup>(*root, "Outer$doublesided");
    moMesh* once = moTest::addMesh(*outer, "Once", 0, 2);
    moMesh* twice = moTest::addMesh(*outer, "Twice$DoubleSided", 0, 2);

    enLogCapture log;
    moDoubleSidedTag().run(*root);
    EXPECT_EQ(log.text(), "Making node [Outer$doublesided] doublesided due to $doublesided tag\n"
                          "Making node [Twice$DoubleSided] doublesided due to $doublesided tag\n");
    // New triangles go to the end of the list and the mesh is pointed at them. Twice sits under
    // two tags, so it grows from 2 to 4 to 8, and the ranges it leaves behind stay in the list.
    EXPECT_EQ(once->Index, 2);
    EXPECT_EQ(once->Size, 4);
    EXPECT_EQ(twice->Size, 8);
    ASSERT_EQ(root->Triangles.size(), 2u + 4 + 4 + 8);

    const moTriangle& plain = root->Triangles[2];
    const moTriangle& back = root->Triangles[3];
    EXPECT_EQ(std::vector<int>(plain.V, plain.V + 3), (std::vector<int>{0, 1, 2}));
    // Swapping corners 0 and 1 turns the triangle round; colours and texture indices must swap
    // with them.
    EXPECT_EQ(std::vector<int>(back.V, back.V + 3), (std::vector<int>{1, 0, 2}));
    EXPECT_EQ(back.C[0], 11);
    EXPECT_EQ(back.C[1], 10);
    EXPECT_EQ(back.Te[0], 21);
    EXPECT_EQ(back.M, plain.M);
}
