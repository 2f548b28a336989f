/*
 * Checks the source-model tree through the text it dumps, its transparency rule, cloning and
 * deletion. Most tests start from one small tree that holds every kind of node, and compare the
 * captured log with the exact expected text. The log's indent is shared between dumps, so each
 * dump has to leave it as it found it. Cloning is checked by dumping original and copy and
 * comparing the two texts.
 */
#include "resources/source/moDumpOptions.h"
#include "resources/tests/moTestModels.h"

#include "core/tests/enLogCapture.h"

#include <gtest/gtest.h>

namespace
{
// A small tree of every kind, with two materials.
std::unique_ptr<moModel> dumpedTree()
{
    // The model owns the whole tree. The pointers that moTest::add returns below only refer to
    // nodes in it and serve to fill in their values.
    auto model = std::make_unique<moModel>();
    model->setName("Car");
    model->colours.push_back({1.0f, 0.5f, 0.0f, 1.0f});
    moTest::addPoint(model->positions, 1.0f, 2.0f, 3.0f);
    moMaterial paint;
    paint.name = "paint";
    paint.layerUsed[0] = true;
    paint.layers[0].textureName = "paint.tga";
    moMaterial glass;
    glass.name = "glass";
    // Layers 0 and 2 are used and layer 1 is not, so the dump has to skip a gap and still print
    // the true layer number 2.
    glass.layerUsed[0] = glass.layerUsed[2] = true;
    glass.layers[0].flagA = true;
    glass.layers[0].textureName = "glass.tga";
    glass.layers[2].flagB = true;
    glass.layers[2].textureName = "env.tga";
    glass.layers[1].textureName = "unused.tga"; // not used: not listed
    // The list copies both materials, so they must be complete before this line.
    model->materials = {paint, glass};

    moGroup* body = moTest::add<moGroup>(*model, "Body");
    moTest::addMesh(*body, "Shell", 0, 2);
    moObject* lamp = moTest::add<moObject>(*body, "Lamp");
    lamp->centre = {1.0f, 2.0f, 3.0f};
    // Only the radius is set here, not its square; the cloning test relies on that.
    lamp->radius = 0.5f;
    lamp->optimisable = false;
    moTest::add<moSortPlane>(*model, "Glass");
    moSwitch* lights = moTest::add<moSwitch>(*model, "");
    // A switch has a node name, empty here, and a separate switch name. The dump prints both.
    lights->switchName = "Lights";
    moTest::add<moSwitchCase>(*lights, "")->caseNumber = 2;
    moTest::add<moBoind>(*model, "Cell");
    moTest::add<moUnknown>(*model, "Dummy");
    return model;
}
} // namespace

TEST(moNode, fullDumpOfASmallTree)
{
    std::unique_ptr<moModel> model = dumpedTree();
    enLogCapture log;
    model->dump(moDumpOptions::full());
    // HasAlpha follows flag A and UsesAlpha follows flag B: glass has A on layer 0 and B on layer
    // 2, which gives Yes in the first column and then in the second. The model's parts come before
    // the brace that opens its children.
    EXPECT_EQ(log.text(),
              "moModel(Name [Car]) is optimisable(TRUE)\n"
              "  Colors(Size 1 Capacity 1)\n"
              "  {\n"
              "     0 [1.00 0.50 0.00 1.00]\n"
              "  }\n"
              "  Normals(Size 0 Capacity 0)\n"
              "  {\n"
              "  }\n"
              "  Texture Coordinates(Size 0 Capacity 0)\n"
              "  {\n"
              "  }\n"
              "  Vertices(Size 1 Capacity 1)\n"
              "  {\n"
              "     0 [1.00 2.00 3.00]\n"
              "  }\n"
              "  Materials(Size 2)\n"
              "  {\n"
              "    Material number [ 0] has name [paint]\n"
              "      Texture [ 0] HasAlpha [No] UsesAlpha [No] IsNoise [No] Name[paint.tga]\n"
              "    Material number [ 1] has name [glass]\n"
              "      Texture [ 0] HasAlpha [Yes] UsesAlpha [No] IsNoise [No] Name[glass.tga]\n"
              "      Texture [ 2] HasAlpha [No] UsesAlpha [Yes] IsNoise [No] Name[env.tga]\n"
              "  }\n"
              "{\n"
              "  moGroup(Name [Body]) is optimisable(TRUE)\n"
              "  {\n"
              "    moMesh(Name [Shell] Index 0 Size 2) is optimisable(TRUE)\n"
              "    moObject(Name [Lamp]) with centre (1.000000, 2.000000, 3.000000) and radius 0.500000 is "
              "optimisable(FALSE)\n"
              "  }\n"
              "  moSortPlane(Name [Glass]) with normal (1.000000, 0.000000, 0.000000) and constant 0.000000 is "
              "optimisable(FALSE)\n"
              "  moSwitch(Node Name []) has switch name [Lights] and is optimisable(FALSE)\n"
              "  {\n"
              "    moSwitchCase(Name []) has case number 2 and is optimisable(FALSE)\n"
              "  }\n"
              "  moBoind(Name [Cell]) is optimisable(TRUE)\n"
              "  moUnknown(Name [Dummy]) is optimisable(TRUE)\n"
              "}\n");
    // The indent is shared state. If a dump left it above 0, every later line in the log would be
    // shifted.
    EXPECT_EQ(enLog::indent, 0);
}

TEST(moNode, briefDumpWritesNoModelParts)
{
    std::unique_ptr<moModel> model = dumpedTree();
    enLogCapture log;
    // The group is dumped before the model, so the text up to the first "moModel" is the group's
    // dump alone.
    model->getFirstChild()->dump(moDumpOptions::brief());
    model->dump(moDumpOptions::brief());
    const std::string text = log.text();
    EXPECT_EQ(text.substr(0, text.find("moModel")),
              "moGroup(Name [Body]) is optimisable(TRUE)\n"
              "{\n"
              "  moMesh(Name [Shell] Index 0 Size 2) is optimisable(TRUE)\n"
              "  moObject(Name [Lamp]) with centre (1.000000, 2.000000, 3.000000) and radius 0.500000 is "
              "optimisable(FALSE)\n"
              "}\n");
    EXPECT_EQ(text.find("Materials"), std::string::npos);
    // The opening brace follows the model's own line directly, so no colours, points or materials
    // come between them.
    EXPECT_NE(text.find("moModel(Name [Car]) is optimisable(TRUE)\n{\n"), std::string::npos);
}

TEST(moNode, triangleAndAnimationDumps)
{
    moModel model;
    // Colour 0 is half transparent and colour 1 is opaque.
    model.colours = {{1, 1, 1, 0.5f}, {1, 1, 1, 1}};
    moTriangle faded = moTest::triangle(0, 1, 2);
    // The corners are 1, -1 and 0: opaque, no colour, faded. The fade is found only if the check
    // goes on past the middle corner to the third.
    faded.C[0] = 1;
    faded.C[2] = 0; // one corner half transparent
    moTriangle solid = moTest::triangle(2, 1, 0);
    // All three corners use the opaque colour and there is no material, so nothing can make this
    // triangle transparent.
    solid.C[0] = solid.C[1] = solid.C[2] = 1;
    model.Triangles = {faded, solid};
    geF3vArray frame;
    moTest::addPoint(frame, 0.5f, 0, 0);
    model.Animation.push_back(frame);

    enLogCapture log;
    model.dumpTriangles();
    model.dumpAnimation();
    EXPECT_EQ(log.text(),
              "Triangles(Size 2)\n"
              "{\n"
              "  [   0] C [   1   -1    0] M [  -1] Te [  -1   -1   -1] V [   0    1    2] N [  -1   -1   -1] "
              "Transparent\n"
              "  [   1] C [   1    1    1] M [  -1] Te [  -1   -1   -1] V [   2    1    0] N [  -1   -1   -1] "
              "Not Transparent\n"
              "}\n"
              "Animation(Size 1 Capacity 1)\n"
              "{\n"
              "  [0]\n"
              "    geF3v(Size 1 Capacity 1)\n"
              "    {\n"
              "       0 [0.50 0.00 0.00]\n"
              "    }\n"
              "}\n");
}

TEST(moNode, transparencyFromMaterialsAndColours)
{
    moModel model = {};
    moMaterial both;
    both.layerUsed[0] = both.layerUsed[1] = true;
    both.layers[0].flagA = true;
    both.layers[1].flagB = true;
    moMaterial unusedLayer = both;
    // Flag B stays set on layer 1, but the layer no longer counts as used, so the flag must be
    // ignored.
    unusedLayer.layerUsed[1] = false;
    model.materials = {both, unusedLayer};
    model.colours = {{0, 0, 0, 0.25f}};
    struct Case
    {
        const char* what;
        std::int32_t material;
        std::int32_t firstColour;
        std::int32_t thirdColour;
        bool transparent;
    };
    // The two flags may sit on different layers, as long as both layers are used. A material index
    // past the array gives false instead of a read outside it. In the last row the third corner
    // names the colour with alpha 0.25, but with no first colour the corners are not looked at.
    const Case cases[] = {
        {"both flags on used layers", 0, -1, -1, true},
        {"second flag on an unused layer", 1, -1, -1, false},
        {"material outside the array", 5, -1, -1, false},
        {"faded colour", -1, 0, -1, true},
        {"faded colour but no first colour", -1, -1, 0, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        moTriangle t;
        t.M = c.material;
        t.C[0] = c.firstColour;
        t.C[2] = c.thirdColour;
        EXPECT_EQ(model.isTransparent(t), c.transparent);
    }
}

TEST(moNode, cloneTreeCopiesKindsAndValues)
{
    std::unique_ptr<moModel> model = dumpedTree();
    std::unique_ptr<moNode> copy = model->cloneTree();
    ASSERT_NE(copy->asModel(), nullptr);
    EXPECT_EQ(copy->asModel()->materials.size(), 2u);
    EXPECT_EQ(moTest::names(*copy), moTest::names(*model));

    enLogCapture original;
    model->dump(moDumpOptions::full());
    const std::string expected = original.text();
    // The same capture is emptied and used again, so the second text holds the copy's dump alone.
    original.clear();
    copy->dump(moDumpOptions::full());
    // The dump prints sizes, capacities and indentation as well, so the copy has to agree in those
    // too.
    EXPECT_EQ(original.text(), expected);

    // The clone of an object squares its radius.
    const moObject* lamp = copy->getFirstChild()->getLastChild()->asObject();
    ASSERT_NE(lamp, nullptr);
    // 0.5 times 0.5. The original was given only its radius, so the square was worked out during
    // cloning.
    EXPECT_EQ(lamp->radiusSquared, 0.25f);
    // The parent must be the group in the copy; a pointer carried over from the original would tie
    // the two trees together.
    EXPECT_EQ(lamp->getParent(), copy->getFirstChild());
}

TEST(moNode, deletingANodeUnlinksItAndItsSubtree)
{
    std::unique_ptr<moModel> model = dumpedTree();
    // The model still owns this node, so its destructor has to take it out of the parent's list.
    // Otherwise the model would delete it a second time at the end of the test.
    delete model->getFirstChild(); // "Body" with its two children
    // The two empty names are the switch and the case below it.
    EXPECT_EQ(moTest::names(*model), (std::vector<std::string>{"Car", "Glass", "", "", "Cell", "Dummy"}));
    // Glass, the switch, Cell and Dummy. The switch case is a grandchild and is not counted.
    EXPECT_EQ(model->countChildren(), 4);
}
