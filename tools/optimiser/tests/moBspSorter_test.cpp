/*
 * Sorts the blended triangles of small hand-made models for drawing and checks the meshes and sort
 * planes that result. SortFixture collects triangles in a model, then sortAll() wraps them in one
 * mesh and runs the sorter on its object. Triangles that can be put in a back-to-front order
 * become one mesh, crossing ones are split by a plane node with two sides, and opaque or
 * alpha-tested ones go to a separate mesh under the root. Other tests call the side test, the
 * split and the order test directly on triangles made by sortTriangle().
 */
#include "tools/optimiser/moBspSorter.h"

#include "core/tests/enLogCapture.h"
#include "resources/tests/moTestModels.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace
{
using Corners = std::array<geF3v, 3>;

// A model whose triangles are listed by corner positions, each with its own
// vertex entries; blended ones carry a half-transparent colour.
struct SortFixture
{
    // Colour 0 is half transparent and colour 1 opaque; add() picks between them by index. The
    // group "after" is the root's last child to begin with, so a test can tell from getLastChild()
    // whether an opaque mesh was appended.
    SortFixture()
    {
        root.setName("Root");
        root.colours = {{1, 1, 1, 0.5f}, {1, 1, 1, 1.0f}};
        object = moTest::add<moObject>(root, "obj");
        object->intrasort = true;
        moTest::add<moGroup>(root, "after");
    }

    // Corners are never shared between triangles, so n triangles give 3n positions, and tests
    // count on that when they check the new vertex indices.
    void add(const Corners& corners, bool blended = true)
    {
        moTriangle t;
        for (int k = 0; k < 3; ++k)
        {
            t.V[k] = root.positions.size();
            root.positions.append(corners[static_cast<std::size_t>(k)]);
            t.C[k] = blended ? 0 : 1;
        }
        root.Triangles.push_back(t);
    }

    // Call it once, after the last add(): the mesh covers the triangles from 0 up to the number
    // present at this moment.
    void sortAll()
    {
        moTest::addMesh(*object, "mesh", 0, static_cast<int>(root.Triangles.size()));
        sorter.sortObject(*object, root);
    }

    // Triangles in the leaf meshes below the node.
    int leafTriangles(const moNode& node) const
    {
        // Adds the node's own triangles, if it is a mesh, to those of its whole subtree.
        int count = 0;
        if (const moMesh* mesh = node.asMesh())
            count += mesh->Size;
        for (const moNode* child = node.getFirstChild(); child != nullptr; child = child->getNextSibling())
            count += leafTriangles(*child);
        return count;
    }

    moModel root;
    moObject* object = nullptr;
    moBspSorter sorter;
};

moSortTriangle sortTriangle(const Corners& corners)
{
    moSortTriangle t;
    t.hasPosition = 1;
    for (int k = 0; k < 3; ++k)
        t.corners[k].position = corners[static_cast<std::size_t>(k)];
    // The plane comes from the corners, so this must follow the loop that fills them. Their order
    // decides which way the normal points.
    t.computePlane();
    return t;
}

// Two triangles that cut through each other's planes by 0.5.
const Corners kFlat = {geF3v(-1, 0, -1), geF3v(0, 0, 1), geF3v(1, 0, -1)}; // facing up
// Stands in the plane x = 0 and reaches from y = -0.5 to y = 1, so it passes through the plane of
// kFlat.
const Corners kUpright = {geF3v(0, -0.5f, 0), geF3v(0, 1, -0.5f), geF3v(0, 1, 0.5f)};
} // namespace

TEST(BspSorter, coplanarTrianglesGiveOneMeshAndNoPlane)
{
    SortFixture f;
    f.add({geF3v(0, 0, 0), geF3v(1, 0, 0), geF3v(0, 0, 1)});
    f.add({geF3v(2, 0, 0), geF3v(3, 0, 0), geF3v(2, 0, 1)});
    f.sortAll();
    EXPECT_EQ(f.sorter.planes, 0);
    EXPECT_EQ(f.sorter.transparentCount, 2);
    EXPECT_EQ(f.sorter.opaqueCount, 0);
    // The source mesh added by sortAll() is gone from the object; the sorted one has taken its
    // place.
    ASSERT_EQ(f.object->countChildren(), 1);
    const moMesh* mesh = f.object->getFirstChild()->asMesh();
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->getName(), "Intrasorted obj");
    EXPECT_FALSE(mesh->optimisable);
    EXPECT_EQ(mesh->Size, 2);
    EXPECT_EQ(f.root.getLastChild()->getName(), "after"); // no opaque mesh was added
}

TEST(BspSorter, crossingPairIsCutByOneOfTheirPlanes)
{
    SortFixture f;
    f.add(kFlat);
    f.add(kUpright);
    enLogCapture log;
    f.sortAll();
    EXPECT_EQ(log.text(), "");
    EXPECT_EQ(f.sorter.planes, 1);
    ASSERT_EQ(f.object->countChildren(), 1);
    const moNode* top = f.object->getFirstChild();
    ASSERT_NE(top->asSortPlane(), nullptr);
    // The plane node carries the name that a single sorted mesh would otherwise get.
    EXPECT_EQ(top->getName(), "Intrasorted obj");
    ASSERT_EQ(top->countChildren(), 2);
    const moNode* front = top->getFirstChild();
    const moNode* back = top->getLastChild();
    EXPECT_NE(front->asGroup(), nullptr);
    EXPECT_FALSE(front->optimisable);
    // The cutting triangle and three pieces of the other.
    EXPECT_EQ(f.leafTriangles(*top), 4);
    // The triangles are all held below the two sides; the cutting triangle itself also lies in one
    // of them.
    EXPECT_EQ(f.leafTriangles(*front) + f.leafTriangles(*back), 4);
    EXPECT_GE(f.leafTriangles(*front), 1);
    EXPECT_GE(f.leafTriangles(*back), 1);
    const geF3v n = top->asSortPlane()->normal;
    // Either triangle may supply the plane: kFlat gives a normal along y, kUpright one along x.
    EXPECT_TRUE(std::fabs(n.y) == 1.0f || std::fabs(n.x) == 1.0f);
}

TEST(BspSorter, sideToleranceAndCutPieces)
{
    const moSortTriangle ground = sortTriangle(kFlat); // the plane y = 0, normal up
    ASSERT_EQ(ground.degenerate, 0);
    ASSERT_FLOAT_EQ(ground.normal.y, 1.0f);
    struct Case
    {
        const char* name;
        float lowest;
        bool above;
        bool below;
    };
    // The tolerance lies between 0.01 and 0.02. With its other corners at y = 1, the triangle that
    // dips to -0.02 is on neither side, which is what calls for a cut.
    const Case cases[] = {
        {"a corner 0.01 below still counts as above", -0.01f, true, false},
        {"a corner 0.02 below does not", -0.02f, false, false},
        {"lying in the plane is on both sides", 0.0f, true, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // For lowest = 0 the other two corners drop to 0 as well, which puts the whole triangle in
        // the plane.
        const float top = c.lowest == 0.0f ? 0.0f : 1.0f;
        const moSortTriangle t = sortTriangle({geF3v(0, c.lowest, 0), geF3v(1, top, 0), geF3v(0, top, 1)});
        EXPECT_EQ(moBspSorter::onSide(t, ground, +1), c.above);
        EXPECT_EQ(moBspSorter::onSide(t, ground, -1), c.below);
    }

    // One corner below: its piece goes back, the other two in front.
    moBspSorter sorter;
    moBspSorter::List back;
    moBspSorter::List front;
    moSortTriangle poking = sortTriangle({geF3v(0, -1, 0), geF3v(2, 1, 0), geF3v(0, 1, 2)});
    // A recognisable key, to see that the pieces inherit it from the triangle they were cut from.
    poking.orderKey = 7.0f;
    sorter.splitTriangle(poking, ground, back, front);
    ASSERT_EQ(back.size(), 1u);
    ASSERT_EQ(front.size(), 2u);
    // The edges from (0, -1, 0) to (2, 1, 0) and to (0, 1, 2) meet y = 0 at their midpoints, (1,
    // 0, 0) and (0, 0, 1). The original corner comes first, so the order round the triangle is
    // kept.
    EXPECT_EQ(back[0].corners[0].position, geF3v(0, -1, 0));
    EXPECT_EQ(back[0].corners[1].position, geF3v(1, 0, 0));
    EXPECT_EQ(back[0].corners[2].position, geF3v(0, 0, 1));
    EXPECT_EQ(front[0].orderKey, 7.0f);
    for (const moSortTriangle& piece : front)
        for (const moSortCorner& corner : piece.corners)
            EXPECT_GE(corner.position.y, 0.0f);

    // Two corners below: the lone piece goes in front.
    back.clear();
    // Emptied so that the sizes below count the second split alone.
    front.clear();
    sorter.splitTriangle(sortTriangle({geF3v(0, 1, 0), geF3v(2, -1, 0), geF3v(0, -1, 2)}), ground, back, front);
    EXPECT_EQ(front.size(), 1u);
    EXPECT_EQ(back.size(), 2u);
}

TEST(BspSorter, meshesHoldTheListReversedWithVertexEntriesOfTheirOwn)
{
    SortFixture f;
    for (int i = 0; i < 3; ++i)
        f.add({geF3v(static_cast<float>(i), 0, 0), geF3v(static_cast<float>(i) + 1, 0, 0), geF3v(0, 1, 0)});
    f.root.Triangles[1].M = 4; // the record is copied, material included
    moBspSorter::List list;
    // With intrasort off, the blended triangles go into a plain mesh under another name.
    f.object->intrasort = false;
    f.sortAll();
    const moMesh* mesh = f.object->getFirstChild()->asMesh();
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->getName(), "Transparent mesh from obj");
    // The new records are appended behind the three source triangles, which stay in the array, so
    // the mesh starts at 3.
    EXPECT_EQ(mesh->Index, 3);
    EXPECT_EQ(mesh->Size, 3);
    EXPECT_EQ(f.root.positions.size(), 9 + 9);
    const moTriangle& first = f.root.Triangles[3];
    EXPECT_EQ(f.root.positions[first.V[0]], geF3v(2, 0, 0)); // the last of the list
    EXPECT_EQ(first.V[0], 9);
    // Reversal maps records 3, 4 and 5 to sources 2, 1 and 0, so the middle one still carries the
    // material of source 1.
    EXPECT_EQ(f.root.Triangles[4].M, 4);
    EXPECT_EQ(first.Te[0], moTriangle::kNone);
    EXPECT_EQ(first.N[2], moTriangle::kNone);
    // New corner 0 gets colour 2 and corner 1 gets colour 3.
    EXPECT_EQ(first.C[1], 3); // two source colours, then one per new corner
}

TEST(BspSorter, opaqueAlphaTestedAndDegenerateTriangles)
{
    SortFixture f;
    f.root.materials.resize(1);
    f.root.materials[0].alphaTest = true;
    f.add(kFlat, false);
    f.add(kUpright, true);
    f.root.Triangles[1].M = 0; // blended but alpha-tested: drawn with the opaque
    f.add({geF3v(0, 0, 0), geF3v(1, 0, 0), geF3v(2, 0, 0)}, true); // degenerate and blended: dropped
    f.add({geF3v(0, 0, 0), geF3v(1, 0, 0), geF3v(2, 0, 0)}, false); // degenerate and opaque: kept
    enLogCapture log;
    f.sortAll();
    // The plain opaque triangle, the alpha-tested one and the opaque degenerate one make 3.
    EXPECT_EQ(f.sorter.opaqueCount, 3);
    EXPECT_EQ(f.sorter.transparentCount, 0);
    // The source mesh is removed, and no mesh takes its place when nothing transparent is left.
    EXPECT_EQ(f.object->countChildren(), 0);
    const moNode* opaque = f.root.getLastChild();
    EXPECT_EQ(opaque->getName(), "Opaque mesh from obj");
    EXPECT_TRUE(opaque->optimisable);
    EXPECT_EQ(opaque->asMesh()->Size, 3);
    EXPECT_EQ(log.text(), "");
}

TEST(BspSorter, givingUpAtTheObjectLeavesAPlainTransparentMesh)
{
    SortFixture f;
    f.add({geF3v(1, 3, -2), geF3v(0, 1, 0), geF3v(-2, -3, -3)});
    f.add({geF3v(0, 1, 0), geF3v(2, 3, 0), geF3v(-3, -2, 3)});
    f.add({geF3v(-1, 3, -3), geF3v(-3, -2, -3), geF3v(-3, 2, 1)});
    enLogCapture log;
    f.sortAll();
    EXPECT_NE(log.text().find("AHHHHHH - bad BSP plane choice - giving up\n"), std::string::npos) << log.text();
    // Giving up at the top leaves no plane behind, and the mesh below holds the three triangles
    // uncut, although intrasort is on.
    EXPECT_EQ(f.sorter.planes, 0);
    ASSERT_EQ(f.object->countChildren(), 1);
    const moMesh* mesh = f.object->getFirstChild()->asMesh();
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->getName(), "Transparent mesh from obj");
    EXPECT_EQ(mesh->Size, 3);
}

TEST(BspSorter, orderTestRelaxesKeysSoTheNearestDrawsLast)
{
    // Two parallel triangles facing +z, the one at z = 1 in front of the
    // one at z = 0: whichever order they come in, the one behind gets the
    // larger key, so the mesh (made last key first) draws it first.
    for (const bool reversed : {false, true})
    {
        SCOPED_TRACE(reversed);
        moBspSorter::List list = {sortTriangle({geF3v(0, 0, 0), geF3v(1, 0, 0), geF3v(0, 1, 0)}),
                                  sortTriangle({geF3v(0, 0, 1), geF3v(1, 0, 1), geF3v(0, 1, 1)})};
        if (reversed)
            std::swap(list[0], list[1]);
        // The call also writes the order keys into the list, so they can be compared only after
        // it.
        ASSERT_TRUE(moBspSorter::isOrderable(list));
        // The triangle at z = 1 is second in the list as written and first after the swap.
        const int nearer = reversed ? 0 : 1;
        EXPECT_LT(list[static_cast<std::size_t>(nearer)].orderKey, list[static_cast<std::size_t>(1 - nearer)].orderKey);
    }
    // Each of the pair has corners on both sides of the other's plane, so neither can be said to
    // lie behind.
    moBspSorter::List crossing = {sortTriangle(kFlat), sortTriangle(kUpright)};
    EXPECT_FALSE(moBspSorter::isOrderable(crossing));
    moBspSorter::List none;
    EXPECT_TRUE(moBspSorter::isOrderable(none));
}

TEST(BspSorter, anOrderableListIsMeshedBackToFront)
{
    SortFixture f;
    f.add({geF3v(0, 0, 1), geF3v(1, 0, 1), geF3v(0, 1, 1)}); // in front
    f.add({geF3v(0, 0, 0), geF3v(1, 0, 0), geF3v(0, 1, 0)}); // behind it
    f.sortAll();
    const moMesh* mesh = f.object->getFirstChild()->asMesh();
    ASSERT_NE(mesh, nullptr);
    ASSERT_EQ(mesh->Size, 2);
    // The mesh's range points at the records the sorter wrote, so its first entry is the triangle
    // drawn first.
    const moTriangle& first = f.root.Triangles[static_cast<std::size_t>(mesh->Index)];
    EXPECT_EQ(f.root.positions[first.V[0]].z, 0.0f); // the one behind is drawn first
}
