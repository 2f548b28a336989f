/*
 * Exercises three stages that moMeshStages runs on a moModel: projecting second texture
 * coordinates, computing bounds and merging meshes. Projection and merging change the model in
 * place, so their tests build a tree and its arrays, run the stage and read the same model again.
 * The merge rebuilds the triangle list as well as the node tree, which is why mesh ranges and
 * triangle corners are checked together.
 */
#include "tools/optimiser/moMeshStages.h"

#include "core/tests/enLogCapture.h"
#include "resources/tests/moTestModels.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Triangle v with texture coordinates (and colours and normals when asked).
moTriangle corner3(int first, bool textured, bool coloured, bool lit)
{
    moTriangle t = moTest::triangle(first, first + 1, first + 2);
    for (int k = 0; k < 3; ++k)
    {
        t.Te[k] = textured ? first + k : moTriangle::kNone;
        t.C[k] = coloured ? first + k : moTriangle::kNone;
        t.N[k] = lit ? first + k : moTriangle::kNone;
    }
    return t;
}

// Mesh sizes depth first, a parent before its children. Nodes that are not meshes add no entry.
std::vector<int> sizes(const moNode& node)
{
    std::vector<int> result;
    if (const moMesh* mesh = node.asMesh())
        result.push_back(mesh->Size);
    for (const moNode* child = node.getFirstChild(); child != nullptr; child = child->getNextSibling())
    {
        const std::vector<int> more = sizes(*child);
        result.insert(result.end(), more.begin(), more.end());
    }
    return result;
}
} // namespace

TEST(MeshStages, projectedUvsGiveEveryCornerItsOwnEntriesAndTheCellsUv)
{
    moModel root;
    // Triangle 0: mean x 10, mean z 10; triangle 1: mean x 190; triangle 2 untextured and uncoloured.
    for (const geF3v& p : {geF3v(0, 0, 0), geF3v(0, 0, 30), geF3v(30, 0, 0), geF3v(200, 0, 0), geF3v(185, 0, 0),
                           geF3v(185, 0, 0), geF3v(1, 1, 1), geF3v(2, 2, 2), geF3v(3, 3, 3)})
        root.positions.append(p);
    for (int i = 0; i < 9; ++i)
    {
        // Entry i holds x = i, so a copied coordinate still shows which one it came from.
        moTest::addPoint(root.textureCoordinates, static_cast<float>(i), 0, 0);
        moTest::addPoint(root.normals, 0, 1, 0);
        root.colours.push_back({1, 0, 0, 1});
    }
    root.Triangles = {corner3(0, true, true, true), corner3(3, true, false, false), corner3(6, false, false, true)};

    enLogCapture log;
    moMeshStages::projectUvs(root);
    EXPECT_EQ(log.text(), "Generating projected texture UVs.....Tile Size = 37.000000\n");

    // Three triangles give nine positions even though positions 4 and 5 are equal. The other
    // arrays hold entries only for corners that had them: three colours from triangle 0, six
    // normals from triangles 0 and 2, six coordinates from triangles 0 and 1.
    ASSERT_EQ(root.positions.size(), 9);
    EXPECT_EQ(root.colours.size(), 3u);
    EXPECT_EQ(root.normals.size(), 6);
    EXPECT_EQ(root.textureCoordinates.size(), 6);
    ASSERT_EQ(root.secondTextureCoordinates.size(), 6);
    const moTriangle& second = root.Triangles[1];
    EXPECT_EQ(second.V[2], 5);
    EXPECT_EQ(root.positions[5], geF3v(185, 0, 0));
    EXPECT_EQ(second.C[0], moTriangle::kNone);
    EXPECT_EQ(second.N[2], moTriangle::kNone);
    EXPECT_EQ(second.Te[1], 4);
    EXPECT_EQ(root.textureCoordinates[4].x, 4.0f);
    const moTriangle& third = root.Triangles[2];
    EXPECT_EQ(third.Te[0], moTriangle::kNone);
    // Triangle 1 has no normals, so the third triangle's first normal moves from index 6 to 3.
    EXPECT_EQ(third.N[0], 3);

    // Corner x = 0 of a triangle whose mean x is 10: (0 + 92.5) / 37 = 2.5.
    EXPECT_FLOAT_EQ(root.secondTextureCoordinates[0].x, 2.5f);
    // The y coordinate follows the corner's z, which is 30 here: 122.5 / 37, about 3.31.
    EXPECT_FLOAT_EQ(root.secondTextureCoordinates[1].y, (30.0f + 92.5f) / 37.0f);
    // Corner x = 200 of a triangle whose mean x is 190: x0 = 92.5.
    EXPECT_FLOAT_EQ(root.secondTextureCoordinates[3].x, 107.5f / 37.0f);
}

TEST(MeshStages, boundsOfThePositions)
{
    moModel empty;
    const wsDxModelBounds none = moMeshStages::computeBounds(empty);
    EXPECT_EQ(none.radius, 0.0f);
    EXPECT_EQ(none.boxMaximum, geF3v::zero);

    moModel one;
    one.positions.append({1, 2, 3});
    const wsDxModelBounds point = moMeshStages::computeBounds(one);
    EXPECT_EQ(point.centre, geF3v(1, 2, 3));
    EXPECT_EQ(point.radius, 0.0f);
    EXPECT_EQ(point.boxMinimum, geF3v(1, 2, 3));
    EXPECT_EQ(point.boxMaximum, geF3v(1, 2, 3));

    moModel box;
    box.positions.append({-2, 0, 0});
    box.positions.append({4, 0, 0});
    box.positions.append({0, 8, 0});
    const wsDxModelBounds b = moMeshStages::computeBounds(box);
    // The centre is the middle of the box, x (-2 + 4) / 2 = 1 and y (0 + 8) / 2 = 4, not the mean
    // of the points. From there to (-2, 0, 0) is 3 across and 4 down, hence radius 5.
    EXPECT_EQ(b.centre, geF3v(1, 4, 0));
    EXPECT_FLOAT_EQ(b.radius, 5.0f);
    EXPECT_FLOAT_EQ(b.radiusSquared, 25.0f);
}

TEST(MeshStages, mergeFoldsOptimisableMeshesIntoOneInWalkOrder)
{
    moModel root;
    root.setName("Root");
    // Triangle i has i at all its corners, so V[0] names the source triangle after the merge.
    for (int i = 0; i < 4; ++i)
        root.Triangles.push_back(moTest::triangle(i, i, i));
    moGroup* group = moTest::add<moGroup>(root, "g");
    moTest::addMesh(*group, "b", 2, 2);
    moTest::addMesh(root, "a", 0, 1);
    moTest::addMesh(root, "unused", 3, 0);

    moMeshStages::mergeMeshes(root);
    EXPECT_EQ(moTest::names(root), (std::vector<std::string>{"Root", "Optimised mesh"}));
    const moMesh* mesh = root.getFirstChild()->asMesh();
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->Index, 0);
    EXPECT_EQ(mesh->Size, 3);
    // The group comes first in the walk, so b's triangles 2 and 3 precede a's triangle 0. Triangle
    // 1 belongs to no mesh and is dropped.
    ASSERT_EQ(root.Triangles.size(), 3u);
    EXPECT_EQ(root.Triangles[0].V[0], 2);
    EXPECT_EQ(root.Triangles[1].V[0], 3);
    EXPECT_EQ(root.Triangles[2].V[0], 0);
}

TEST(MeshStages, mergeKeepsSwitchCasesAndMeshesThatMustStay)
{
    moModel root;
    root.setName("Root");
    for (int i = 0; i < 8; ++i)
        root.Triangles.push_back(moTest::triangle(i, i, i));
    moSwitch* lights = moTest::add<moSwitch>(root, "");
    for (int c = 0; c < 2; ++c)
    {
        moSwitchCase* option = moTest::add<moSwitchCase>(*lights, "");
        option->caseNumber = c + 1;
        moGroup* g = moTest::add<moGroup>(*option, "g");
        // Case c owns triangles 4c to 4c + 3, split over two meshes that merge into one of four.
        moTest::addMesh(*g, "m1", 4 * c, 2);
        moTest::addMesh(*g, "m2", 4 * c + 2, 2);
    }
    moMesh* kept = moTest::addMesh(root, "kept", 0, 1);
    kept->optimisable = false;
    moTest::addMesh(*kept, "inner", 7, 1);

    moMeshStages::mergeMeshes(root);
    // Optimised mesh (empty), the switch with its own empty mesh and its cases, the kept mesh.
    EXPECT_EQ(sizes(root), (std::vector<int>{0, 0, 4, 4, 2}));
    const moNode* sw = root.getFirstChild()->getNextSibling();
    ASSERT_NE(sw->asSwitch(), nullptr);
    // The switch's own empty mesh is its first child, so the cases start at the second.
    const moNode* firstCase = sw->getFirstChild()->getNextSibling();
    ASSERT_NE(firstCase->asSwitchCase(), nullptr);
    EXPECT_EQ(firstCase->asSwitchCase()->caseNumber, 1);
    EXPECT_EQ(firstCase->getNextSibling()->asSwitchCase()->caseNumber, 2);
    const moMesh* caseMesh = firstCase->getFirstChild()->asMesh();
    ASSERT_NE(caseMesh, nullptr);
    EXPECT_EQ(caseMesh->Index, 0);
    const moMesh* keptCopy = root.getLastChild()->asMesh();
    ASSERT_NE(keptCopy, nullptr);
    EXPECT_EQ(keptCopy->getName(), "kept");
    EXPECT_EQ(keptCopy->Index, 8);
    // Its own triangle, then its optimisable child's.
    EXPECT_EQ(root.Triangles[8].V[0], 0);
    EXPECT_EQ(root.Triangles[9].V[0], 7);
    // Eight triangles become ten because the kept mesh repeats 0 and 7, which the cases use as
    // well.
    EXPECT_EQ(root.Triangles.size(), 10u);
}
