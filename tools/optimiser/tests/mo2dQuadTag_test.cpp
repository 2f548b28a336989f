/*
 * Runs the "$2d" tag over small models built from a square and checks the geometry it writes and
 * the exact log text. The first test follows two good quads through the conversion, the second
 * feeds in meshes that must be refused.
 */
#include "tools/optimiser/mo2dQuadTag.h"
#include "tools/optimiser/tests/moTagTestTools.h"

using namespace moTagTest;

TEST(mo2dQuadTag, aQuadBecomesEightTrianglesInTwoCrossedPlanes)
{
    std::unique_ptr<moModel> root = squareModel();
    // The mesh needs an even number of triangles; four of them make two quads to convert.
    root->Triangles.push_back(root->Triangles[0]); // a second pair, the same quad
    root->Triangles.push_back(root->Triangles[1]);
    moGroup* tagged = moTest::add<moGroup>(*root, "Bush$2d");
    moMesh* mesh = moTest::addMesh(*tagged, "Leaves", 0, 4);

    enLogCapture log;
    mo2dQuadTag().run(*root);
    EXPECT_EQ(log.text(), "Parsing node [Bush$2d] on the basis of $2d tag\n");
    // The results are appended behind the four source triangles and the mesh is pointed at them.
    // Each of the 16 new triangles has three positions and three normals of its own.
    EXPECT_EQ(mesh->Index, 4);
    EXPECT_EQ(mesh->Size, 2 * mo2dQuadTag::kQuadTriangles);
    ASSERT_EQ(root->Triangles.size(), 20u);
    EXPECT_EQ(root->positions.size(), 4 + 16 * 3);
    EXPECT_EQ(root->normals.size(), 1 + 16 * 3);

    // Turn 0 repeats the quad; turn 1 stands it across, about its centre (0.5, 0.5, 2).
    const moTriangle& straight = root->Triangles[4];
    // Each turn writes two triangles, so turn 1 starts at 4 + 2 = 6 and turn 2 at 8.
    const moTriangle& across = root->Triangles[6];
    expectNear(root->positions[straight.V[1]], {1, 0, 2});
    expectNear(root->positions[across.V[0]], {0.5f, 0, 1.5f});
    expectNear(root->positions[across.V[1]], {0.5f, 0, 2.5f});
    expectNear(root->normals[across.N[0]], {-1, 0, 0});
    EXPECT_EQ(across.M, 5);
    expectNear(root->normals[root->Triangles[8].N[2]], {0, 0, -1}); // turn 2 faces back
}

TEST(mo2dQuadTag, pairsThatAreNoQuad)
{
    // Wraps a change to the square so that the tagged mesh over its two triangles is added
    // afterwards.
    const auto spoil = [](std::function<void(moModel&)> change) {
        return [=](moModel& root) {
            change(root);
            moTest::addMesh(root, "Q$2d", 0, 2);
        };
    };
    const std::string parsing = "Parsing node [Q$2d] on the basis of $2d tag\n";
    const std::string problem = "Problem was with node [Q$2d] in the GXM file\n";
    expectRefused<mo2dQuadTag>({
        {"three triangles",
         [](moModel& root) {
             // An odd count is reported by a message of its own, without the closing problem line.
             root.Triangles.push_back(root.Triangles[0]);
             moTest::addMesh(root, "Q$2d", 0, 3);
         },
         parsing + "Number of triangles in mesh [Q$2d] under $2D was not a multiple of two\n"},
        {"six distinct corners", spoil([](moModel& root) {
             // The new positions get indices 4 and 5, so the pair now names more than four
             // corners.
             root.positions.append({5, 0, 2});
             root.positions.append({5, 1, 2});
             root.Triangles[1].V[1] = 4;
             root.Triangles[1].V[2] = 5;
         }),
         parsing + "Warning - 2d quad does not have four distinct vertices - ignoring geometry\n" + problem},
        {"lying flat", spoil([](moModel& root) {
             // Swapping y and z lays the upright square into a plane of constant height.
             for (int i = 0; i < 4; ++i)
                 std::swap(root.positions[i].y, root.positions[i].z);
         }),
         parsing + "Warning - triangles which make up a 2d quad are not vertical - ignoring geometry\n" + problem},
        {"folded", spoil([](moModel& root) { root.positions[3].z = 3; }),
         parsing + "Warning - triangles which make up a 2d quad are not coplanar - ignoring geometry\n" + problem},
    });

    std::unique_ptr<moModel> root = squareModel();
    std::vector<moTriangle> out;
    enLogCapture log;
    // Called directly with a count of one, which must be refused without writing to the output.
    EXPECT_FALSE(mo2dQuadTag().buildQuadFromTriangles(root->Triangles.data(), 1, out));
    EXPECT_EQ(log.text(), "Warning - exactly two triangles must be sent to buildQuadFromTriangles\n");
    EXPECT_TRUE(out.empty());
}
