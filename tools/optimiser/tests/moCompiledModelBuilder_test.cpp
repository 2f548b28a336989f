/*
 * Checks how a source tree and its triangle list become a compiled mesh. Assembly runs the builder
 * on a small model; the tests then read the node tree, each node's range of indices and vertices,
 * and the builder's side results: collision triangles, source points, switch numbers and
 * animation. Triangles are grouped by render state, equal corners share a vertex, and the source
 * points record which compiled vertices came from a position, which animation needs later. The
 * last test sends a tree through the whole optimiser instead.
 */
#include "tools/optimiser/moCompiledModelBuilder.h"

#include "render/model/wsDxGroupNode.h"
#include "render/model/wsDxNodeProcessor.h"
#include "render/model/wsDxObjectNode.h"
#include "render/model/wsDxSortPlaneNode.h"
#include "render/model/wsDxSwitchCaseNode.h"
#include "render/model/wsDxSwitchNode.h"
#include "resources/tests/moTestModels.h"
#include "resources/surfaces/wsDxTextureScroller.h"
#include "tools/optimiser/moOptimiser.h"
#include "core/tests/enLogCapture.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace
{
// Builds the tree as soon as it is made, so a test can read the results at once. The source must
// outlive it, because remapAnimation is called on the builder afterwards.
struct Assembly
{
    explicit Assembly(moModel& source, bool secondUv = false) : builder(source, model, secondUv)
    {
        // The root has to exist first: buildTree hangs the compiled nodes under it.
        model.mesh->root = std::make_unique<wsDxGroupNode>();
        builder.buildTree(*model.mesh->root);
    }

    std::vector<wsDxNodeProcessor*> meshNodes() const
    {
        std::vector<wsDxNodeProcessor*> found;
        collect(model.mesh->root.get(), found);
        return found;
    }

    // Lists a node before its children, so nodes[0] in the tests is the first mesh in tree order.
    static void collect(wsDxNode* node, std::vector<wsDxNodeProcessor*>& found)
    {
        if (wsDxNodeProcessor* mesh = node->asMesh())
            found.push_back(mesh);
        for (wsDxNode* child = node->getFirstChild(); child != nullptr; child = child->getNextSibling())
            collect(child, found);
    }

    // Keep model above builder: members are initialised in the order of declaration, and the
    // builder is constructed with a reference to model.
    wsDxModel model;
    moCompiledModelBuilder builder;
};

// One used layer, with both of its flags set for a blended material; such a material's triangles
// are expected in a transparent node.
moMaterial material(const std::string& name, bool blended)
{
    moMaterial m;
    m.name = name;
    m.layerUsed[0] = true;
    m.layers[0].flagA = blended;
    m.layers[0].flagB = blended;
    return m;
}

// Three positions, one triangle per entry of materials, all in one mesh.
std::unique_ptr<moModel> trianglesWith(const std::vector<int>& materials)
{
    auto root = std::make_unique<moModel>();
    for (const geF3v& p : {geF3v(0, 0, 0), geF3v(1, 0, 0), geF3v(0, 1, 0)})
        root->positions.append(p);
    // The corners get U values 0, 0.5 and 1. Since every triangle uses the same corners, only the
    // material can keep two of them from sharing vertices.
    for (int i = 0; i < 3; ++i)
        moTest::addPoint(root->textureCoordinates, 0.5f * static_cast<float>(i), 0.25f, 0);
    for (const int m : materials)
    {
        moTriangle t = moTest::triangle(0, 1, 2);
        t.M = m;
        t.Te[0] = 0;
        t.Te[1] = 1;
        t.Te[2] = 2;
        root->Triangles.push_back(t);
    }
    moTest::addMesh(*root, "mesh", 0, static_cast<int>(materials.size()));
    return root;
}
} // namespace

TEST(CompiledModelAssembly, opaqueGroupsComeFirstAndOrderIsReversedForDrawing)
{
    auto root = trianglesWith({1, 0, 1});
    // The source order is glass, solid, glass. The solid triangle moves to the front and the two
    // glass ones join in a single node of 6 indices.
    root->materials = {material("solid", false), material("glass", true)};
    Assembly a(*root);
    const auto nodes = a.meshNodes();
    ASSERT_EQ(nodes.size(), 2u);
    EXPECT_FALSE(nodes[0]->transparent);
    EXPECT_TRUE(nodes[1]->transparent);
    EXPECT_EQ(nodes[0]->indexCount, 3);
    EXPECT_EQ(nodes[1]->indexCount, 6);
    // The solid node takes indices 0 to 2 and vertices 0 to 2, so the glass node starts at 3 in
    // both lists.
    EXPECT_EQ(nodes[1]->firstIndex, 3);
    EXPECT_EQ(nodes[1]->firstVertex, 3);
    // Drawn 1, 0, 2; the second glass triangle shares the first one's vertices.
    const std::vector<std::uint16_t>& indices = a.model.mesh->indices;
    // Indices count from the node's firstVertex, so the same three numbers repeat. In the glass
    // node, 1, 0, 2 means vertices 4, 3, 5.
    EXPECT_EQ(indices, (std::vector<std::uint16_t>{1, 0, 2, 1, 0, 2, 1, 0, 2}));
    EXPECT_EQ(a.model.mesh->vertexCount(), 6);
    EXPECT_EQ(nodes[1]->largestLocalIndex, 2);
    // Collides 0, 1, 2 in compiled vertices.
    const auto& collision = a.builder.collisionTriangles();
    ASSERT_EQ(collision.size(), 3u);
    // These numbers are absolute, not counted from a node's first vertex, and they keep the source
    // corner order that the draw indices turn round.
    EXPECT_EQ(collision[0], (std::array<std::int32_t, 3>{0, 1, 2}));
    EXPECT_EQ(collision[1], (std::array<std::int32_t, 3>{3, 4, 5}));
    EXPECT_EQ(collision[2], (std::array<std::int32_t, 3>{3, 4, 5}));
    // Each source position made two compiled vertices.
    EXPECT_EQ(a.builder.sourcePoints()[0], (std::vector<std::int32_t>{0, 3}));
    EXPECT_EQ(nodes[0]->flags, wsDxNodeProcessor::kFirstLayer);
    // Vertices are numbered in source corner order even though drawing starts with corner 1, so
    // vertex 1 carries corner 1's U of 0.5.
    EXPECT_EQ(a.model.mesh->textureSets[0][1].x, 0.5f);
}

// A corner shares a vertex only when position and colour both agree. The three triangles cover a
// position that differs by less than the tolerance, a different colour at the same position, and
// no colours at all.
TEST(CompiledModelAssembly, vertexColoursAndSharing)
{
    moModel root;
    for (const geF3v& p : {geF3v(0, 0, 0), geF3v(1, 0, 0), geF3v(0, 1, 0), geF3v(0.000001f, 0, 0)})
        root.positions.append(p);
    root.colours = {{1, 0, 0, 0.5f}, {0, 1, 0, 1}};
    moTriangle t = moTest::triangle(0, 1, 2);
    t.C[0] = 0;
    t.C[1] = 0;
    t.C[2] = 1;
    root.Triangles.push_back(t);
    moTriangle same = t;
    same.V[0] = 3; // within 0.00001 of zero: the same vertex
    same.C[1] = 1; // the same position as corner 1 of t, another colour
    root.Triangles.push_back(same);
    moTriangle white = moTest::triangle(0, 1, 2); // no colours: its own group
    root.Triangles.push_back(white);
    moTest::addMesh(root, "mesh", 0, 3);

    Assembly a(root);
    const auto nodes = a.meshNodes();
    ASSERT_EQ(nodes.size(), 2u); // by render state: plain, then coloured (half transparent, so last)
    EXPECT_FALSE(nodes[0]->vertexColours);
    EXPECT_EQ(nodes[0]->flags, 0u);
    wsDxNodeProcessor& coloured = *nodes[1];
    EXPECT_TRUE(coloured.vertexColours);
    EXPECT_TRUE(coloured.transparent);
    EXPECT_EQ(coloured.flags, wsDxNodeProcessor::kVertexColours);
    const wsDxMesh& mesh = *a.model.mesh;
    // The plain node comes first, so vertices 0 to 2 are the uncoloured triangle's and default to
    // opaque white.
    EXPECT_EQ(mesh.colours[0], 0xFFFFFFFFu); // no colour index
    // Alpha is the top byte, followed by red, green and blue. An alpha of 0.5 is 127.5 of 255 and
    // is rounded up to 0x80.
    EXPECT_EQ(mesh.colours[3], 0x80FF0000u);
    EXPECT_EQ(mesh.colours[5], 0xFF00FF00u);
    // Corner 0 of the second triangle shares vertex 3; its corner 1, green
    // where the first was red, is a new vertex.
    EXPECT_EQ(coloured.firstVertex, 3);
    EXPECT_EQ(coloured.indexCount, 6);
    // The second triangle's corners are vertices 3, 6 and 5, or 0, 3 and 2 counted from
    // firstVertex. Drawn in the order 1, 0, 2 they read 3, 0, 2.
    EXPECT_EQ(std::vector<std::uint16_t>(mesh.indices.begin() + 6, mesh.indices.end()),
              (std::vector<std::uint16_t>{3, 0, 2}));
    // Three vertices for the plain triangle, three for the first coloured one and a single new one
    // for the second.
    EXPECT_EQ(mesh.vertexCount(), 7);
    EXPECT_EQ(mesh.positions[6], geF3v(1, 0, 0));
    EXPECT_EQ(mesh.colours[6], 0xFF00FF00u);
    // A vertex shared by the second triangle adds no source-point entry.
    EXPECT_EQ(a.builder.sourcePoints()[3], std::vector<std::int32_t>{});
    // Position 1 was used by all three triangles and never shared: vertex 1 is the plain one, 4
    // the red one and 6 the green one.
    EXPECT_EQ(a.builder.sourcePoints()[1], (std::vector<std::int32_t>{1, 4, 6}));
}

// Water turns on the vertex colour flag although the source triangles have no colours, and both
// spellings of the tag work. Blanks around the scroll axis are ignored, and a speed of 0 makes no
// scroller. With both tags the node keeps the water flag, but its one effect is the scroller.
TEST(CompiledModelAssembly, materialTagsGiveEffects)
{
    struct Case
    {
        const char* name;
        std::uint32_t flags;
        bool water;
        float scrollU;
        float scrollV;
    };
    const Case cases[] = {
        {"plain", wsDxNodeProcessor::kFirstLayer, false, 0, 0},
        {"lake $surfacetype(water)", wsDxNodeProcessor::kFirstLayer | wsDxNodeProcessor::kVertexColours |
                                         wsDxNodeProcessor::kWater,
         true, 0, 0},
        {"sea $surfacetypes(water)", wsDxNodeProcessor::kFirstLayer | wsDxNodeProcessor::kVertexColours |
                                         wsDxNodeProcessor::kWater,
         true, 0, 0},
        {"belt $scroll( v ,0.25)", wsDxNodeProcessor::kFirstLayer, false, 0, 0.25f},
        {"belt $scroll(u, 0)", wsDxNodeProcessor::kFirstLayer, false, 0, 0},
        {"belt $scroll(u,-2.5) $surfacetype(water)", wsDxNodeProcessor::kFirstLayer |
                                                         wsDxNodeProcessor::kVertexColours | wsDxNodeProcessor::kWater,
         false, -2.5f, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto root = trianglesWith({0});
        root->materials = {material(c.name, false)};
        root->materials[0].alphaTest = true;
        root->materials[0].mipValue = 0.5f;
        Assembly a(*root);
        const auto nodes = a.meshNodes();
        ASSERT_EQ(nodes.size(), 1u);
        EXPECT_EQ(nodes[0]->flags, c.flags);
        EXPECT_TRUE(nodes[0]->alphaTest);
        EXPECT_EQ(nodes[0]->mipBias, 0.5f);
        wsDxSurfaceProcessor* effect = nodes[0]->effect.get();
        EXPECT_EQ(effect != nullptr && effect->asWaterAnimator() != nullptr, c.water);
        const bool scrolls = c.scrollU != 0.0f || c.scrollV != 0.0f;
        // Must stop the test on a mismatch, because the lines below use the scroller without a
        // null check.
        ASSERT_EQ(effect != nullptr && effect->asTextureScroller() != nullptr, scrolls);
        if (scrolls)
        {
            EXPECT_EQ(effect->asTextureScroller()->speedU, c.scrollU);
            EXPECT_EQ(effect->asTextureScroller()->speedV, c.scrollV);
        }
    }
}

// Each switch node gets its own number, 0 and then 1, even when the names are equal. The table is
// looked up by name and holds one entry for "lights", that of the second switch: index 1 with 5
// states.
TEST(CompiledModelAssembly, switchesOfOneNameKeepTheLaterEntry)
{
    moModel root;
    moSwitch* first = moTest::add<moSwitch>(root, "");
    first->switchName = "lights";
    first->caseCount = 2;
    moTest::add<moSwitchCase>(*first, "")->caseNumber = 1;
    moSwitch* second = moTest::add<moSwitch>(root, "");
    second->switchName = "lights";
    second->caseCount = 5;

    Assembly a(root);
    wsDxNode* compiledRoot = a.model.mesh->root.get();
    ASSERT_EQ(compiledRoot->countChildren(), 2);
    EXPECT_EQ(compiledRoot->getFirstChild()->asSwitch()->switchIndex, 0);
    EXPECT_EQ(compiledRoot->getLastChild()->asSwitch()->switchIndex, 1);
    EXPECT_EQ(compiledRoot->getFirstChild()->getFirstChild()->asSwitchCase()->caseNumber, 1);
    ASSERT_NE(a.model.switches, nullptr);
    const wsDxSwitchTable::Entry* entry = a.model.switches->get(enName("lights"));
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->index, 1);
    EXPECT_EQ(entry->stateCount, 5);
    EXPECT_EQ(a.builder.nextSwitchIndex, 2);
}

// Indices count from the node's firstVertex, so a node can stay within 32,767 while the mesh as a
// whole holds 40,002 vertices.
TEST(CompiledModelAssembly, bigMeshesSplitBeforeTheirIndicesPassSignedSixteenBits)
{
    constexpr int kTriangles = 13334; // 40,002 distinct corners
    moModel root;
    moTest::addSeparateTriangles(root, kTriangles);

    Assembly a(root);
    const auto nodes = a.meshNodes();
    ASSERT_GE(nodes.size(), 2u);
    std::int32_t nextIndex = 0;
    for (const wsDxNodeProcessor* node : nodes)
    {
        EXPECT_EQ(node->firstIndex, nextIndex); // the ranges follow each other without gaps
        nextIndex += node->indexCount;
        EXPECT_LE(node->largestLocalIndex, 32767);
        EXPECT_GE(node->largestLocalIndex, 0);
        for (std::int32_t i = 0; i < node->indexCount; ++i)
        {
            // Adding firstVertex gives the place in the whole mesh, which must lie inside the
            // vertex list for each index.
            const std::int32_t vertex = node->firstVertex + a.model.mesh->indices[node->firstIndex + i];
            EXPECT_LT(vertex, a.model.mesh->vertexCount());
        }
    }
    EXPECT_EQ(nextIndex, 3 * kTriangles); // every triangle once
    // No two triangles share a corner, so the count shows that splitting neither copied a vertex
    // nor lost one.
    EXPECT_EQ(a.model.mesh->vertexCount(), 3 * kTriangles);
}

// A remapped frame has one point per compiled vertex, taken from the source position the vertex
// was made from. Here three positions make three vertices in the same order. A source without
// frames gives null rather than an empty animation.
TEST(CompiledModelAssembly, animationFollowsTheSourcePoints)
{
    auto root = trianglesWith({-1});
    geF3vArray frame;
    for (const geF3v& p : {geF3v(5, 0, 0), geF3v(6, 0, 0), geF3v(7, 0, 0)})
        frame.append(p);
    root->Animation.push_back(frame);
    Assembly a(*root);
    const auto animation = a.builder.remapAnimation();
    ASSERT_NE(animation, nullptr);
    ASSERT_EQ(animation->size(), 1);
    const geF3vArray& out = *animation->frame(0);
    ASSERT_EQ(out.size(), 3);
    EXPECT_EQ(out[0], geF3v(5, 0, 0));
    EXPECT_EQ(out[2], geF3v(7, 0, 0));

    auto still = trianglesWith({-1});
    Assembly b(*still);
    EXPECT_EQ(b.builder.remapAnimation(), nullptr);
}

TEST(CompiledModelAssembly, anAnimationBeyondItsCapIsLeftOutWithALogLine)
{
    // Frames of one point each cost a file 12 bytes, yet each becomes as
    // large as the compiled mesh: 3,000 compiled vertices and 1,400 frames
    // would be 4.2 million points.
    moModel root;
    moTest::addSeparateTriangles(root, 1000);
    geF3vArray frame;
    frame.append(geF3v(1, 2, 3));
    Assembly a(root);
    ASSERT_EQ(a.model.mesh->vertexCount(), 3000);
    // The three counts give 4,194,000, 4,197,000 and 4,200,000 points. Which of them fit is worked
    // out from the builder's own limit, so the test follows that limit if it changes.
    for (const int frames : {1398, 1399, 1400})
    {
        SCOPED_TRACE(frames);
        // Changed after the Assembly was built: the builder reads the source's frames when
        // remapAnimation is called, so one compiled mesh serves every turn.
        root.Animation.assign(static_cast<std::size_t>(frames), frame);
        // The product is taken in 64 bits, so the comparison cannot overflow whatever counts are
        // tried.
        const bool fits = std::int64_t{frames} * 3000 <= moCompiledModelBuilder::kMostAnimationPoints;
        enLogCapture log;
        const auto animation = a.builder.remapAnimation();
        EXPECT_EQ(animation != nullptr, fits);
        EXPECT_EQ(log.text(), fits ? "" : "moCompiledModelBuilder: animation of " + std::to_string(frames) +
                                              " frames of 3000 vertices is too large - left out\n");
    }
}

TEST(CompiledModelAssembly, treeKeepsKindsAndMeshChildrenGoUnderTheLastEmittedNode)
{
    auto root = trianglesWith({-1});
    moObject* object = moTest::add<moObject>(*root, "obj");
    object->centre = {1, 2, 3};
    object->radius = 2.0f;
    moSortPlane* plane = moTest::add<moSortPlane>(*object, "plane");
    plane->normal = {0, 1, 0};
    plane->constant = -4.0f;
    // The root's first child is the mesh made by trianglesWith, so this one becomes a mesh inside
    // a mesh and must end under the node compiled from its parent.
    moMesh* inner = moTest::addMesh(*root->getFirstChild(), "child", 0, 1); // under the first mesh
    (void)inner;
    // A mesh without triangles makes no node; that is why the object is the last compiled child,
    // although this mesh follows it in the source.
    moTest::addMesh(*root, "empty", 0, 0);

    Assembly a(*root);
    wsDxNode* compiledRoot = a.model.mesh->root.get();
    ASSERT_EQ(compiledRoot->countChildren(), 2); // the mesh node, the object; the empty mesh emits nothing
    wsDxNodeProcessor* mesh = compiledRoot->getFirstChild()->asMesh();
    ASSERT_NE(mesh, nullptr);
    ASSERT_EQ(mesh->countChildren(), 1);
    EXPECT_NE(mesh->getFirstChild()->asMesh(), nullptr);
    wsDxObjectNode* compiledObject = compiledRoot->getLastChild()->asObject();
    ASSERT_NE(compiledObject, nullptr);
    EXPECT_EQ(compiledObject->centre, geF3v(1, 2, 3));
    // The compiled node stores the radius squared: 2 becomes 4.
    EXPECT_EQ(compiledObject->radiusSquared, 4.0f);
    wsDxSortPlaneNode* compiledPlane = compiledObject->getFirstChild()->asSortPlane();
    ASSERT_NE(compiledPlane, nullptr);
    EXPECT_EQ(compiledPlane->normal, geF3v(0, 1, 0));
    EXPECT_EQ(compiledPlane->constant, -4.0f);
}

// Takes the path of a real compile, in which the optimiser rearranges the tree before it is built.
// One solid and one glass triangle start in a mesh under the object and end in different places.
TEST(CompiledModelAssembly, compilerMakesADrawableModelFromASourceTree)
{
    auto root = trianglesWith({0, 1});
    root->materials = {material("solid", false), material("glass", true)};
    root->materials[1].layerUsed[2] = true; // a third layer: the projected second set
    moObject* object = moTest::add<moObject>(*root, "obj");
    object->radius = 3.0f;
    object->optimisable = false; // as the draw-order classification leaves it
    root->getFirstChild()->asMesh()->setName("mesh");
    // Moves the mesh from the root to the object, leaving the object as the root's child.
    object->insertChild(root->getFirstChild()); // the object holds the mesh

    enLogCapture log;
    const std::unique_ptr<wsDxModel> model = moOptimiser().optimise(*root);
    ASSERT_NE(model, nullptr);
    EXPECT_NE(log.text().find("Generated BSP for object node [obj] Opaque[1] Transparent[1] Planes[0]\n"),
              std::string::npos)
        << log.text();
    ASSERT_NE(model->bounds, nullptr);
    // The corners run from 0 to 1 in x, so the middle is 0.5.
    EXPECT_FLOAT_EQ(model->bounds->centre.x, 0.5f);
    ASSERT_NE(model->collision, nullptr);
    // Two triangles with three corners each; the collision data keeps the solid and the glass one
    // alike.
    EXPECT_EQ(model->collision->triangles->getSize(), 6);
    EXPECT_EQ(model->mesh->textureSets.size(), 2u);
    // The triangles use the same three corners but differ in material, so they share no vertices:
    // 3 + 3.
    EXPECT_EQ(model->mesh->vertexCount(), 6);
    // Without frames or switches in the source, both parts stay null, so code that reads a model
    // has to allow for that.
    EXPECT_EQ(model->animation, nullptr);
    EXPECT_EQ(model->switches, nullptr);
    // The compiled tree: the opaque triangle merged into the first mesh, the
    // object holding its transparent mesh.
    const wsDxNode& compiledRoot = *model->mesh->root;
    ASSERT_EQ(compiledRoot.countChildren(), 2);
    const wsDxNodeProcessor* opaque = compiledRoot.getFirstChild()->asMesh();
    ASSERT_NE(opaque, nullptr);
    EXPECT_FALSE(opaque->transparent);
    wsDxNode* compiledObject = compiledRoot.getLastChild()->asObject();
    ASSERT_NE(compiledObject, nullptr);
    ASSERT_EQ(compiledObject->countChildren(), 1);
    ASSERT_NE(compiledObject->getFirstChild()->asMesh(), nullptr);
    EXPECT_TRUE(compiledObject->getFirstChild()->asMesh()->transparent);
    // Layers count from 0, so using layers[2] is what sets the third-layer flag.
    EXPECT_EQ(compiledObject->getFirstChild()->asMesh()->flags & wsDxNodeProcessor::kThirdLayer, wsDxNodeProcessor::kThirdLayer);
}
