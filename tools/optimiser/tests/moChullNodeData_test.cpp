// The "$chull" stage: which node it takes, the hull's name, the corners it
// collects and in what order, the thickness keys it selects, and the marked
// part leaving the tree.

#include "tools/optimiser/moChullNodeData.h"

#include "core/broker/enBroker.h"
#include "core/tests/enLogCapture.h"
#include "resources/tests/moTestModels.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// The broker and the hull thickness outlive a test, so both are reset on the way in and on the way
// out. Positions and triangles belong to root, and a mesh only names a range of its triangle list.
class moChullNodeDataTest : public ::testing::Test
{
protected:
    moChullNodeDataTest() { reset(); }
    ~moChullNodeDataTest() override { reset(); }
    static void reset()
    {
        enBroker::instance().clear();
        moHullKernel::setThickness(moHullKernel::kInitialThickness);
    }

    // A mesh of the 12 triangles of the unit cube moved by offset.
    moMesh* cubeMesh(moNode& parent, const std::string& name, const geF3v& offset)
    {
        // Taken before the corners are added, so each cube's triangles point at its own eight: the
        // second cube gets base 8 and first triangle 12.
        const int base = root->positions.size();
        // The three low bits of i are the x, y and z of a corner: i = 5 gives (1, 0, 1).
        for (int i = 0; i < 8; ++i)
            root->positions.append(offset + geF3v(float(i & 1), float(i >> 1 & 1), float(i >> 2 & 1)));
        const int first = static_cast<int>(root->Triangles.size());
        // Each side is cut along the diagonal from its first to its third corner, and 6 sides of 2
        // triangles make the 12 passed to addMesh.
        const int quads[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
        for (const auto& q : quads)
        {
            root->Triangles.push_back(moTest::triangle(base + q[0], base + q[1], base + q[2]));
            root->Triangles.push_back(moTest::triangle(base + q[0], base + q[2], base + q[3]));
        }
        return moTest::addMesh(parent, name, first, 12);
    }

    std::unique_ptr<moModel> root = []() {
        auto model = std::make_unique<moModel>();
        model->setName("Root");
        return model;
    }();
};

// Blanks after the opening bracket are dropped and text after the closing one is ignored. A
// missing bracket gives the name "null" and a warning, while a tag that does not start the node's
// name gives an empty name and no warning.
TEST_F(moChullNodeDataTest, HullNamesComeFromTheBrackets)
{
    struct Case
    {
        const char* node;
        const char* name;
        const char* log;
    } cases[] = {
        {"$chull(body)", "body", ""},
        {"$chull( body)", "body", ""},
        {"$chull(body)extra", "body", ""},
        {"$chull", "null", "Warning : missing $chull extension $chull \n"},
        {"$chull(body", "null", "Warning : missing $chull extension $chull(body \n"},
        {"car$chull(body)", "", ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.node);
        moGroup node;
        node.setName(c.node);
        enLogCapture log;
        EXPECT_EQ(moChullNodeData::parseName(node), c.name);
        EXPECT_EQ(log.text(), c.log);
    }
}

// Unlike parseName, the search accepts the tag in the middle of a name. The node's own child b and
// the later sibling c both lose to it.
TEST_F(moChullNodeDataTest, TheFirstMarkedNodeInPreOrderIsTaken)
{
    moGroup* car = moTest::add<moGroup>(*root, "car");
    moGroup* first = moTest::add<moGroup>(*car, "a$chull(a)");
    moTest::add<moGroup>(*first, "b$chull(b)");
    moTest::add<moGroup>(*root, "c$chull(c)");
    moTest::add<moGroup>(*root, "d$CHULL(d)");
    EXPECT_EQ(moChullNodeData::findNode(*root), first);
    // The capital spelling is tried alone, because in the tree above an earlier match would hide
    // it.
    moGroup plain;
    plain.setName("x$CHULL(d)");
    EXPECT_EQ(moChullNodeData::findNode(plain), nullptr);
}

TEST_F(moChullNodeDataTest, AGroupGivesItsChildrensCornersInOrder)
{
    moGroup* marked = moTest::add<moGroup>(*root, "$chull(body)");
    cubeMesh(*marked, "front", {0, 0, 0});
    cubeMesh(*marked, "back", {10, 0, 0});
    cubeMesh(*root, "outside", {20, 0, 0});
    moChullNodeData data;
    data.gather(*root, *marked);
    // Corners are counted per triangle and not shared: 24 triangles give 72 points, though the two
    // cubes have only 16 positions. The cube outside the marked group adds none.
    EXPECT_EQ(data.countPoints(*marked), 3 * (12 + 12));
    const moPointSet& points = *data.builder()->input()->front();
    ASSERT_EQ(points.pointCount(), 72);
    for (int i = 0; i < 72; ++i)
    {
        SCOPED_TRACE(i);
        // Point i is corner i % 3 of triangle i / 3, so point 40 is corner 1 of triangle 13. This
        // holds because the marked cubes were added first and own triangles 0 to 23.
        const moTriangle& t = root->Triangles[static_cast<std::size_t>(i / 3)];
        EXPECT_EQ(points.localPoint(i), root->positions[t.V[i % 3]]);
    }
}

TEST_F(moChullNodeDataTest, TrianglesWithoutCornersGiveNoPoints)
{
    moGroup* marked = moTest::add<moGroup>(*root, "$chull(body)");
    moMesh* shell = cubeMesh(*marked, "shell", {0, 0, 0});
    // Only positions 0 to 7 exist, so corner 99 has none. The whole triangle is skipped, its two
    // good corners included.
    root->Triangles.push_back(moTest::triangle(0, 1, 99));
    shell->Size = 13;
    // The list holds 13 triangles and this range runs to 60. The mesh is dropped whole: had it
    // been cut to fit, triangles 10 and 11 would raise the count above 36.
    moTest::addMesh(*marked, "past the list", 10, 50);
    moChullNodeData data;
    data.gather(*root, *marked);
    EXPECT_EQ(data.countPoints(*marked), 36);
    EXPECT_EQ(data.builder()->input()->front()->pointCount(), 36);
}

TEST_F(moChullNodeDataTest, TheMarkedPartBecomesTheHullSetAndLeavesTheTree)
{
    moGroup* marked = moTest::add<moGroup>(*root, "$chull(body)");
    cubeMesh(*marked, "shell", {2, 0, 0});
    cubeMesh(*root, "visible", {20, 0, 0});
    moChullNodeData data;
    data.run(*root);
    ASSERT_TRUE(data.result());
    // The builder is gone once run has finished; the hull set stays with the stage until
    // takeResult hands it over and leaves null behind.
    EXPECT_EQ(data.builder(), nullptr);
    EXPECT_EQ(moTest::names(*root), (std::vector<std::string>{"Root", "visible"}));
    const moCollisionHulls& hulls = *data.result();
    // The 12 triangles end as 6 faces, since the two halves of a side lie in one plane. The cube
    // spans 2 to 3 in x, hence the centre at 2.5.
    EXPECT_EQ(hulls.hull->faceCount(), 6);
    EXPECT_EQ(hulls.hull->centre(), (geF3v{2.5f, 0.5f, 0.5f}));
    EXPECT_EQ(hulls.boxHull->vertexCount(), 8);
    EXPECT_EQ(hulls.sphere->centre(), (geF3v{2.5f, 0.5f, 0.5f}));
    std::unique_ptr<moCollisionHulls> taken = data.takeResult();
    EXPECT_TRUE(taken);
    EXPECT_EQ(data.result(), nullptr);
}

// The root is the top of the tree and cannot be cut out of it, so its hull set is made and the
// nodes remain.
TEST_F(moChullNodeDataTest, AMarkedRootStaysInPlace)
{
    root->setName("$chull(all)");
    cubeMesh(*root, "shell", {0, 0, 0});
    moChullNodeData data;
    data.run(*root);
    ASSERT_TRUE(data.result());
    EXPECT_EQ(moTest::names(*root), (std::vector<std::string>{"$chull(all)", "shell"}));
}

TEST_F(moChullNodeDataTest, ThePerNameKeyOverridesTheGeneralKey)
{
    enBroker::instance().setFloat(enName("ConvexHull/PlaneThickness"), 0.01f);
    enBroker::instance().setFloat(enName("ConvexHull/PlaneThickness/body"), 0.002f);
    // The key is looked up with the parsed name, without the blank, so " body" still finds the
    // entry for "body" and 0.002 wins over 0.01. The thickness stays set after run, which is why
    // the fixture resets it.
    cubeMesh(*moTest::add<moGroup>(*root, "$chull( body)"), "shell", {0, 0, 0});
    moChullNodeData data;
    data.run(*root);
    ASSERT_TRUE(data.result());
    EXPECT_FLOAT_EQ(moHullKernel::thickness(), 0.002f);
}

TEST_F(moChullNodeDataTest, NoMarkedNodeOrNoTrianglesGiveNoHullSet)
{
    cubeMesh(*root, "plain", {0, 0, 0});
    {
        moChullNodeData data;
        data.run(*root);
        EXPECT_EQ(data.result(), nullptr);
        EXPECT_EQ(moTest::names(*root), (std::vector<std::string>{"Root", "plain"}));
    }
    // A marked part that yields no points still leaves the tree, together with its children, even
    // though no hull set comes of it. The mesh's range starts at 100 in a list of 12 triangles.
    moGroup* marked = moTest::add<moGroup>(*root, "$chull(empty)");
    moTest::add<moGroup>(*marked, "nothing");
    moTest::addMesh(*marked, "out of range", 100, 3);
    moChullNodeData data;
    data.run(*root);
    EXPECT_EQ(data.result(), nullptr);
    EXPECT_EQ(moTest::names(*root), (std::vector<std::string>{"Root", "plain"}));
}
} // namespace
