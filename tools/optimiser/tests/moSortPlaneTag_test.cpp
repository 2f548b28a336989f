/*
 * Runs the stage on a model holding one square and checks both outcomes: a fitting mesh with two
 * tagged children turns into a sort plane, while an unfitting node is logged and left alone. The
 * first test inspects the resulting tree directly. The second gives expectRefused a table of tree
 * builders and expected log text.
 */
#include "tools/optimiser/moSortPlaneTag.h"
#include "tools/optimiser/tests/moTagTestTools.h"

using namespace moTagTest;

TEST(moSortPlaneTag, plusSideBecomesTheFirstChild)
{
    std::unique_ptr<moModel> root = squareModel();
    moTest::add<moGroup>(*root, "Before");
    moMesh* window = moTest::addMesh(*root, "Window$sortplane", 0, 2);
    // The minus child is added first, so finding the plus child in front afterwards proves that
    // the stage reordered them.
    moTest::add<moGroup>(*window, "In$side(minus)");
    moTest::add<moGroup>(*window, "Out$side(plus)");
    moTest::add<moGroup>(*root, "After");

    enLogCapture log;
    moSortPlaneTag().run(*root);
    EXPECT_EQ(log.text(), "Parsing node [Window$sortplane] on the basis of $sortplane tag\n");
    // The plane keeps the mesh's name but moves from between its siblings to the end of the root's
    // children.
    EXPECT_EQ(moTest::names(*root), (std::vector<std::string>{"Root", "Before", "After", "Window$sortplane",
                                                              "Out$side(plus)", "In$side(minus)"}));
    const moSortPlane* plane = root->getLastChild()->asSortPlane();
    ASSERT_NE(plane, nullptr);
    EXPECT_FALSE(plane->optimisable);
    EXPECT_FALSE(plane->getFirstChild()->optimisable);
    EXPECT_FALSE(plane->getLastChild()->optimisable);
    expectNear(plane->normal, {0, 0, 1});
    // Points on the plane satisfy dot(normal, p) + constant = 0; with normal (0, 0, 1) and z = 2
    // that is 2 - 2 = 0.
    EXPECT_NEAR(plane->constant, -2.0f, kTolerance);
    EXPECT_EQ(root->Triangles.size(), 2u); // the plane's triangles stay
}

TEST(moSortPlaneTag, nodesThatDoNotFitStayAsTheyAre)
{
    const auto plane = [](const char* first, const char* second, int size = 2) {
        // Captures by value because the builder runs after the outer call has returned.
        return [=](moModel& root) {
            moMesh* mesh = moTest::addMesh(root, "P$sortplane", 0, size);
            if (first != nullptr)
                moTest::add<moGroup>(*mesh, first);
            if (second != nullptr)
                moTest::add<moGroup>(*mesh, second);
        };
    };
    const std::string parsing = "Parsing node [P$sortplane] on the basis of $sortplane tag\n";
    // From the second row on, each tree breaks one condition only, so the logged reason is
    // unambiguous. In the last row both children pass on their own and only the pair fails.
    expectRefused<moSortPlaneTag>({
        {"not a mesh", [](moModel& root) { moTest::add<moGroup>(root, "G$SortPlane"); },
         "Parsing node [G$SortPlane] on the basis of $sortplane tag\n"
         "Node [G$SortPlane] is not a mesh containing a plane\n"},
        {"three triangles", plane("a$side(plus)", "b$side(minus)", 3),
         parsing + "Mesh [P$sortplane] is not a two triangle plane\n"},
        {"one child", plane("a$side(plus)", nullptr), parsing + "Mesh [P$sortplane] does not have exactly two children\n"},
        {"neither side", plane("a", "b$side(minus)"),
         parsing + "Node [a] has neither a $side(plus) nor a $side(minus) tag!\n"},
        {"both sides", plane("a$side(plus)", "b$side(minus)$side(plus)"),
         parsing + "Node [b$side(minus)$side(plus)] has both a $side(plus) and a $side(minus) tag!\n"},
        {"same side twice", plane("a$side(plus)", "b$side(plus)"),
         parsing + "Nodes [a$side(plus)] and [b$side(plus)] do not have one $side(plus) tag and one $side(minus)\n"},
    });
}
