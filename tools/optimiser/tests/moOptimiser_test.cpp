/*
 * Runs whole models through moOptimiser and checks the compiled wsDxModel, the source tree it
 * leaves behind and the log of its stages. The first tests alter a flat square or a small tree and
 * call the optimiser directly. The OptimisedModelCache tests write a source file, install the
 * optimiser as the resource manager's compile callback and ask for the model by name, so the data
 * goes from the .gxm file through the compiler into a .dx cache and back. One of them holds the
 * loaded model against one compiled directly.
 */
#include "tools/optimiser/moOptimiser.h"

#include "collision/bsp/moBspSplitNode.h"
#include "collision/hulls/moHullKernel.h"
#include "core/tests/enLogCapture.h"
#include "render/model/wsDxNodeProcessor.h"
#include "resources/managers/enModelManager.h"
#include "resources/managers/enResourceManager.h"
#include "resources/source/moGxmReader.h"
#include "resources/source/moGxmWriter.h"
#include "resources/images/wsGxiWriter.h"
#include "render/buffers/wsDxTexture.h"
#include "core/graphics/enImage.h"
#include "resources/managers/tests/enResourceFixture.h"
#include "resources/tests/moTestModels.h"
#include "tools/optimiser/tests/moBoindPlan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace
{
bool has(const std::vector<std::string>& names, const std::string& name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

// A flat square of two triangles with upward normals, in one mesh kept
// from merging.
std::unique_ptr<moModel> squareModel(const std::string& name)
{
    auto root = std::make_unique<moModel>();
    root->setName(name);
    for (const geF3v& p : {geF3v(0, 0, 0), geF3v(0, 0, 1), geF3v(1, 0, 1), geF3v(1, 0, 0)})
        root->positions.append(p);
    moTest::addPoint(root->normals, 0, 1, 0);
    for (const moTriangle& shape : {moTest::triangle(0, 1, 2), moTest::triangle(0, 2, 3)})
    {
        moTriangle t = shape;
        // All corners share normal 0, the upward one added above.
        t.N[0] = t.N[1] = t.N[2] = 0;
        root->Triangles.push_back(t);
    }
    moTest::addMesh(*root, "square", 0, 2)->optimisable = false;
    return root;
}

// The name table logs each bucket it adds; when that happens depends on the
// names earlier tests made, not on the stages.
std::string withoutNameTableGrowth(std::string text)
{
    static const std::string kGrowth = "meBuckets::alloc(";
    // Erases from the marker to the end of its line, not the whole line. Text before the marker
    // joins the next line, so a progress line that was interrupted after "Vertex welder - " gets
    // its "done" back. The search goes on from the same place, since the text behind it has moved
    // up.
    for (std::size_t at = text.find(kGrowth); at != std::string::npos; at = text.find(kGrowth, at))
    {
        const std::size_t lineEnd = text.find('\n', at);
        // Without a newline the rest of the text goes. Adding 1 to npos would wrap to 0, and a
        // marker at position 0 would then erase nothing and be found again without end.
        text.erase(at, lineEnd == std::string::npos ? std::string::npos : lineEnd + 1 - at);
    }
    return text;
}

struct Compiled
{
    // The source tree after the run. The optimiser changes it in place, so the checks can read the
    // colours, names and nodes that the stages left.
    std::unique_ptr<moModel> root;
    std::unique_ptr<wsDxModel> model;
    std::string log;
};

Compiled optimise(std::unique_ptr<moModel> root)
{
    Compiled run;
    enLogCapture log;
    run.model = moOptimiser().optimise(*root);
    run.log = withoutNameTableGrowth(log.text());
    run.root = std::move(root);
    return run;
}

TEST(moOptimiserTest, APlainModelLogsEveryStageInOrder)
{
    const Compiled run = optimise(squareModel("plain"));
    // Compared as one string, so a stage that has nothing to do must still write its line, and in
    // this order.
    EXPECT_EQ(run.log, "Inserting moSortPlane nodes - done\n"
                       "Vertex welder - done\n"
                       "Building convex hull - not necessary\n"
                       "Building BSP tree - not necessary\n"
                       "Building cylinder -  not necessary\n"
                       "Parsing 2d geometry -  done\n"
                       "Inserting object nodes - done\n"
                       "Building land database for model: [plain]\n"
                       "Generating BSP draw planes -  done\n"
                       "Optimising model - done\n");
    ASSERT_NE(run.model, nullptr);
    EXPECT_EQ(run.model->landDatabase, nullptr);
    EXPECT_EQ(run.model->boinds, nullptr);
    ASSERT_NE(run.model->collision, nullptr);
    EXPECT_EQ(run.model->collision->bspTree, nullptr);
    ASSERT_NE(run.model->collision->triangles, nullptr);
    // Three entries for each of the square's two triangles.
    EXPECT_EQ(run.model->collision->triangles->getSize(), 6);
    ASSERT_NE(run.model->bounds, nullptr);
    EXPECT_EQ(run.model->bounds->boxMaximum, geF3v(1, 0, 1));
}

TEST(moOptimiserTest, EdgeCasesOfTheStages)
{
    struct Case
    {
        const char* what;
        // build alters the square before the run, and check looks at the outcome.
        std::function<void(moModel&)> build;
        std::function<void(const Compiled&)> check;
    };
    const Case cases[] = {
        {"no car tag: no pre-lighting", [](moModel& m) { m.setName("datagx\\track\\tree"); },
         [](const Compiled& r) { EXPECT_TRUE(r.root->colours.empty()); }},
        {"car tag: pre-lit", [](moModel& m) { m.setName("datagx\\cars\\car1"); },
         [](const Compiled& r) { EXPECT_EQ(r.root->colours.size(), 6u); }},
        {"both tags: pre-lit once", [](moModel& m) { m.setName("x\\car\\complete"); },
         [](const Compiled& r) {
             // Six colours are one for each corner of the two triangles, and the red value below
             // is that of a single pass.
             EXPECT_EQ(r.root->colours.size(), 6u);
             EXPECT_FLOAT_EQ(r.root->colours[0].red, 0.7f);
         }},
        {"a plan without a split node: no connection check",
         [](moModel& m) { moTest::add<moGroup>(m, "$boinds"); },
         [](const Compiled& r) { EXPECT_EQ(r.log.find("boind connection list"), std::string::npos) << r.log; }},
        {"a plan and a split node: the check runs",
         [](moModel& m) {
             // The empty group gives the plan and the _bsplit name gives the split node. The
             // connection check needs both, and as the plan holds no list, it logs that.
             moTest::add<moGroup>(m, "$boinds");
             moTest::add<moGroup>(m, "walls_bsplit");
         },
         [](const Compiled& r) { EXPECT_NE(r.log.find("No boind connection list found"), std::string::npos) << r.log; }},
        {"only the first _bsplit is renamed",
         [](moModel& m) {
             // Not optimisable, so that merging leaves both meshes in the tree under names that
             // can be looked for. The first in tree order becomes $boind_split and the second
             // keeps its name.
             moTest::addMesh(m, "a_bsplit", 0, 0)->optimisable = false;
             moTest::addMesh(m, "b_bsplit", 0, 0)->optimisable = false;
         },
         [](const Compiled& r) {
             const auto names = moTest::names(*r.root);
             EXPECT_TRUE(has(names, "$boind_split"));
             EXPECT_TRUE(has(names, "b_bsplit"));
             EXPECT_FALSE(has(names, "a_bsplit"));
         }},
        {"an object without triangles collapses",
         [](moModel& m) {
             moObject* object = moTest::add<moObject>(m, "empty_object");
             // The object starts out kept from folding. Its disappearance therefore shows that the
             // stage which logs "Collapsed" made it optimisable again, after which its child takes
             // its place.
             object->optimisable = false;
             moTest::addMesh(*object, "nothing", 0, 0);
         },
         [](const Compiled& r) {
             EXPECT_NE(r.log.find("Generating BSP draw planes -    Collapsed\n done\n"), std::string::npos) << r.log;
             EXPECT_FALSE(has(moTest::names(*r.root), "empty_object")); // optimisable: replaced by its child
         }},
        {"no land-database tag: no database, the line all the same", [](moModel&) {},
         [](const Compiled& r) {
             EXPECT_NE(r.log.find("Building land database for model: [m]\n"), std::string::npos);
             EXPECT_EQ(r.model->landDatabase, nullptr);
         }},
        {"a land-database tag gives a database", [](moModel& m) { m.getFirstChild()->setName("$landdb"); },
         [](const Compiled& r) { EXPECT_NE(r.model->landDatabase, nullptr); }},
        {"a root tagged _limits stays", [](moModel& m) { m.setName("m_limits"); },
         [](const Compiled& r) {
             // The next case shows that a part with this tag is removed. The root is spared, or
             // the whole model would go with it.
             EXPECT_EQ(r.root->getName(), "m_limits");
             EXPECT_NE(r.model->mesh, nullptr);
         }},
        // Each tagged part holds a triangle and is kept from being folded
        // away, so only the removal itself can make it go.
        {"tagged parts go", [](moModel& m) {
             for (const char* tagged : {"a_limits", "b_raceline", "startpoint1", "x$nodraw"})
             {
                 moGroup* part = moTest::add<moGroup>(m, tagged);
                 part->optimisable = false;
                 moTest::addMesh(*part, std::string(tagged) + "_mesh", 0, 1)->optimisable = false;
             }
         },
         [](const Compiled& r) {
             // Looks for the tags anywhere in the names, so meshes such as a_limits_mesh must go
             // along with their groups.
             for (const std::string& name : moTest::names(*r.root))
                 for (const char* gone : {"_limits", "_raceline", "startpoint", "$nodraw"})
                     EXPECT_EQ(name.find(gone), std::string::npos) << name;
             // Each part refers to triangle 0 of the square. Merging copies the triangles of a
             // kept mesh, so a part left behind would raise this count by 3.
             EXPECT_EQ(r.model->collision->triangles->getSize(), 6) << "the square's two triangles alone";
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        auto root = squareModel("m");
        c.build(*root);
        const Compiled run = optimise(std::move(root));
        ASSERT_NE(run.model, nullptr);
        c.check(run);
    }
}

TEST(moOptimiserTest, CleanUpRemovesEmptyNodesAndSingleChildWrappers)
{
    auto root = squareModel("m");
    // Nothing marks this group as kept and it has one child, so that child takes its place in the
    // order.
    moGroup* wrapper = moTest::add<moGroup>(*root, "wrapper");
    moTest::addMesh(*wrapper, "wrapped", 0, 0);
    moGroup* kept = moTest::add<moGroup>(*root, "kept");
    kept->optimisable = false;
    // A group without children goes even below a kept node, while the mesh "inner" stays although
    // it has no triangles.
    moTest::add<moGroup>(*kept, "empty");
    moTest::addMesh(*kept, "inner", 0, 0);
    // Below a boind node, groups without children stay: both cells survive where "empty" above
    // does not.
    moBoind* boind = moTest::add<moBoind>(*root, "cells");
    moTest::add<moGroup>(*boind, "cell0");
    moTest::add<moGroup>(*boind, "cell1");
    moTest::add<moGroup>(*root, "nested")->optimisable = true;
    // The last child is the group "nested", added just before. It holds nothing but another empty
    // group, and neither is among the expected names.
    moTest::add<moGroup>(*root->getLastChild(), "deeper");

    moOptimiser::cleanTree(*root);
    EXPECT_EQ(moTest::names(*root),
              (std::vector<std::string>{"m", "square", "wrapped", "kept", "inner", "cells", "cell0", "cell1"}));
}

// A track piece with every kind of compiled part: two boinds with walls to
// split, a ground that collides and is driven on, a collision hull and a
// switch of two cases.
std::unique_ptr<moModel> trackSource()
{
    std::unique_ptr<moModel> root = moBoindPlan::planModel({{0, 0, 0.0f}, {1, 0, 0.5f}});
    // Appends triangles, three corners at a time, and hangs a mesh over exactly those: first is
    // taken before any is added, and the size is the corner count divided by 3. The number of
    // corners must be a multiple of 3, since the inner loop reads three without checking.
    const auto addTriangles = [&root](moNode& parent, const char* name, const std::vector<geF3v>& corners) {
        const int first = static_cast<int>(root->Triangles.size());
        for (std::size_t c = 0; c < corners.size(); c += 3)
        {
            const int v = root->positions.size();
            for (std::size_t k = 0; k < 3; ++k)
                root->positions.append(corners[c + k]);
            // The second and third corners are swapped, so the triangles wind the opposite way to
            // the corner lists below.
            moTriangle t = moTest::triangle(v, v + 2, v + 1);
            t.N[0] = t.N[1] = t.N[2] = 0;
            root->Triangles.push_back(t);
        }
        moTest::addMesh(parent, name, first, static_cast<int>(corners.size() / 3))->optimisable = false;
    };
    // addTriangles gives its corners normal 0 without adding one, so the list must not be empty by
    // the time the model is compiled.
    moTest::addPoint(root->normals, 0, 1, 0);
    // One group with two tags feeds two parts: the same triangles go into the BSP tree and the
    // land database, so a later test can question both at the same points.
    moGroup* ground = moTest::add<moGroup>(*root, "ground$bsp$landdb");
    addTriangles(*ground, "road", {{-5, 0, -5}, {-5, 0, 5}, {5, 0, 5}, {-5, 0, -5}, {5, 0, 5}, {5, 0, -5}});
    moGroup* walls = moTest::add<moGroup>(*root, "walls$boind_split");
    addTriangles(*walls, "wall0", {{0.2f, 1, 0.2f}, {0.4f, 1, 0.2f}, {0.2f, 1, 0.4f}});
    // This is wall0 moved by 1 along x, just as the second plan entry is moved from (0, 0) to (1,
    // 0).
    addTriangles(*walls, "wall1", {{1.2f, 1, 0.2f}, {1.4f, 1, 0.2f}, {1.2f, 1, 0.4f}});
    moGroup* body = moTest::add<moGroup>(*root, "body$chull(body)");
    std::vector<geF3v> box;
    // The index spells out the corner in bits, with 1 for x, 2 for y and 4 for z: corner 5 is (1,
    // 0, 1).
    const geF3v c[8] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {0, 0, 1}, {1, 0, 1}, {0, 1, 1}, {1, 1, 1}};
    // Four indices go round a face, which is cut from its first to its third corner: {0, 1, 3, 2}
    // gives the triangles 0, 1, 3 and 0, 3, 2. Six faces make 36 corners. The shift by 20 puts the
    // box well clear of the road, which ends at x = 5.
    for (const auto& f : {std::array<int, 4>{0, 1, 3, 2}, {4, 6, 7, 5}, {0, 2, 6, 4}, {1, 5, 7, 3}, {0, 4, 5, 1},
                          {2, 3, 7, 6}})
        for (const int k : {f[0], f[1], f[2], f[0], f[2], f[3]})
            box.push_back(c[k] + geF3v(20, 0, 0));
    addTriangles(*body, "box", box);
    moGroup* lights = moTest::add<moGroup>(*root, "lights$switch(brake)");
    addTriangles(*moTest::add<moGroup>(*lights, "off$case(1)"), "lamp_off", {{3, 2, 3}, {4, 2, 3}, {3, 2, 4}});
    // Both lamps have the same corners, so it is the case nodes that keep them apart.
    addTriangles(*moTest::add<moGroup>(*lights, "on$case(2)"), "lamp_on", {{3, 2, 3}, {4, 2, 3}, {3, 2, 4}});
    return root;
}

// Gives each test a resource folder with track.gxm in it and a resource manager that compiles
// through moOptimiser. A test that remakes the resources must fetch the manager again before using
// the pointer held here.
class OptimisedModelCache : public resourceTest::ResourceFolder
{
protected:
    void SetUp() override
    {
        ResourceFolder::SetUp();
        // The maker in use before is kept, so that TearDown can put it back for later tests.
        m_previous = wsDxResources::installMaker(nullptr);
        enResourceManager::installInRoot();
        root().remakeResources();
        resources = enResourceManager::instance();
        ASSERT_NE(resources, nullptr);
        // The manager calls this when it finds no usable cache. The tree comes by reference and is
        // changed by the stages.
        resources->models().sources().compile = [](moModel& tree) { return moOptimiser().optimise(tree); };
        writeFile("datagx/track.gxm", toText(moGxmWriter::write(*trackSource(), 7)));
    }

    void TearDown() override
    {
        wsDxResources::installMaker(m_previous);
        root().remakeResources();
        // The thickness is static, so a value left by a compile would carry over into later tests.
        moHullKernel::setThickness(moHullKernel::kInitialThickness);
        ResourceFolder::TearDown();
    }

    static std::string toText(const std::vector<std::uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

    std::string cacheBytes() const
    {
        // A missing cache gives an empty string, so a caller has to rule that out before a
        // comparison means anything.
        const enByteFile file = enByteFile::readHostPath((m_root / "datagx" / "track.dx").string());
        return file.loaded() ? toText(file.data()) : std::string();
    }

    // The model compiled straight from the source file, as the manager would.
    std::unique_ptr<wsDxModel> compileDirectly()
    {
        std::unique_ptr<moModel> tree = moGxmReader().read("datagx\\track.gxm");
        EXPECT_NE(tree, nullptr);
        // The model is given the name under which the manager's log announces it, so that both
        // ways of compiling start from the same tree.
        tree->setName("track");
        enLogCapture quiet;
        return moOptimiser().optimise(*tree);
    }

    enResourceManager* resources = nullptr;

private:
    wsDxResources::Maker m_previous;
};

// The first mesh node's base texture handle, depth first; 0 for none.
std::uint32_t firstBaseTexture(wsDxNode& node)
{
    // A mesh without a base texture does not end the search; its children and then its later
    // siblings are tried.
    if (const wsDxNodeProcessor* mesh = node.asMesh(); mesh && mesh->textures[0] != 0)
        return mesh->textures[0];
    for (wsDxNode* child = node.getFirstChild(); child != nullptr; child = child->getNextSibling())
        if (const std::uint32_t found = firstBaseTexture(*child))
            return found;
    return 0;
}

TEST_F(OptimisedModelCache, TexturesFollowTheQualityOptionWhetherTheModelIsCompiledOrReadFromItsCache)
{
    enImage paint(256, 256);
    paint.fill(0xFF3060A0u);
    ASSERT_TRUE(wsGxiWriter().write("datagx/paint.gxi", paint));
    std::unique_ptr<moModel> source = squareModel("painted");
    moMaterial material;
    material.layerUsed[0] = true;
    material.layers[0].textureName = "paint.gxi";
    source->materials.push_back(material);
    for (moTriangle& triangle : source->Triangles)
        triangle.M = 0;
    writeFile("datagx/painted.gxm", toText(moGxmWriter::write(*source, 7)));
    // Stays in the broker for both rounds, so the run that compiles and the run that reads the
    // cache see the same quality.
    enBroker::instance().setInt(enName("DirectX/Options/TextureQuality"), 0);

    for (const char* how : {"compiled in this run", "read from its cache in a later run"})
    {
        SCOPED_TRACE(how);
        enLogCapture quiet;
        // The resources are remade at the end of a round, so the manager has to be fetched again.
        resources = enResourceManager::instance();
        wsDxModel* model = resources->getModel(enName("painted"));
        ASSERT_NE(model, nullptr);
        ASSERT_NE(model->mesh, nullptr);
        // The handle is looked up through the model in each round and not kept from the first,
        // since the names are new after a remake.
        const std::uint32_t handle = firstBaseTexture(*model->mesh->root);
        ASSERT_NE(handle, 0u);
        const wsDxTexture* texture = resources->getTexture(handle);
        ASSERT_NE(texture, nullptr);
        ASSERT_NE(texture->deviceTexture(), nullptr);
        d3dSurfaceDesc top{};
        ASSERT_FALSE(d3dFailed(texture->deviceTexture()->levelDesc(0, top)));
        EXPECT_EQ(top.width, 64u) << "a quarter of the 256 texels at quality 0";
        EXPECT_EQ(top.height, 64u);
        root().remakeResources(); // the next run: the cache is there, the names are new
    }
}

// Node kinds in draw order, depth first; the sphere that the cache puts
// around each cell of a boind node is left out.
void collectKinds(wsDxNode& node, std::string& kinds)
{
    // Only the sphere is left out, not what it holds: its children are written at its own level,
    // where the compiled tree has them.
    if (node.asSphere() && node.getParent() && node.getParent()->asBoind())
    {
        for (wsDxNode* child = node.getFirstChild(); child != nullptr; child = child->getNextSibling())
            collectKinds(*child, kinds);
        return;
    }
    // One letter for each node, from the first test that fits, with g for the rest. A mesh adds
    // its index range, so a childless mesh of six indices starting at 0 reads m0+6(). The brackets
    // enclose the children, so a different nesting gives a different text.
    kinds += node.asMesh() ? 'm' : node.asSwitch() ? 's' : node.asSwitchCase() ? 'c' : node.asBoind() ? 'b'
               : node.asSphere() ? 'o' : node.asObject() ? 'j' : node.asSortPlane() ? 'p' : 'g';
    if (const wsDxNodeProcessor* mesh = node.asMesh())
        kinds += std::to_string(mesh->firstIndex) + "+" + std::to_string(mesh->indexCount);
    kinds += '(';
    for (wsDxNode* child = node.getFirstChild(); child != nullptr; child = child->getNextSibling())
        collectKinds(*child, kinds);
    kinds += ')';
}

TEST_F(OptimisedModelCache, ASourceCompilesOnceToACacheThatLoadsLikeTheCompiledModel)
{
    enLogCapture log;
    wsDxModel* model = resources->getModel(enName("track"));
    ASSERT_NE(model, nullptr);
    const std::string firstRun = log.text();
    // The manager's lines and the stages' progress, in order.
    const std::vector<std::string> lines = {
        "Cached model out of date, missing or invalid format. Reading GXM: [",
        "Making dx model for moModel named : [track]\n",
        "Parsing switch node [lights$switch(brake)]\n",
        "Vertex welder - done\n",
        "Building convex hull - done\n",
        "Building BSP tree - done\n",
        "Building cylinder -  not necessary\n",
        "Parsing 2d geometry -  done\n",
        "Inserting object nodes - done\n",
        "Building land database for model: [track]\n",
        "Generating BSP draw planes -  done\n",
        "Optimising model - done\n",
        "Saved cached model: [",
        "BSP memory : ",
        "Loaded cached model: [",
    };
    // Each search starts behind the previous match, which checks the order and lets other lines
    // stand in between.
    std::size_t at = 0;
    for (const std::string& line : lines)
    {
        const std::size_t found = firstRun.find(line, at);
        ASSERT_NE(found, std::string::npos) << line << "\n" << firstRun;
        at = found + line.size();
    }
    const std::string cache = cacheBytes();
    ASSERT_FALSE(cache.empty());
    EXPECT_EQ(model->size, cache.size());

    // The loaded model answers as the compiled one does.
    std::unique_ptr<wsDxModel> compiled = compileDirectly();
    std::string loadedKinds;
    std::string compiledKinds;
    // The loaded tree has one more level at the top, so the first child of its root answers to the
    // compiled root. The last child there is the boind node.
    wsDxNode* cells = model->mesh->root->getFirstChild()->getLastChild();
    ASSERT_NE(cells->asBoind(), nullptr);
    for (wsDxNode* cell = cells->getFirstChild(); cell != nullptr; cell = cell->getNextSibling())
        EXPECT_NE(cell->asSphere(), nullptr); // each cell wrapped in a sphere
    collectKinds(*model->mesh->root->getFirstChild(), loadedKinds);
    collectKinds(*compiled->mesh->root, compiledKinds);
    EXPECT_EQ(loadedKinds, compiledKinds);
    EXPECT_NE(loadedKinds.find("b("), std::string::npos) << loadedKinds;
    EXPECT_NE(loadedKinds.find('s'), std::string::npos);
    // The mesh ranges in the kind strings point into this array, so equal strings mean equal
    // triangles only if the arrays agree too.
    EXPECT_EQ(model->mesh->indices, compiled->mesh->indices);
    ASSERT_NE(model->collision->bspTree, nullptr);
    ASSERT_NE(model->collision->hulls, nullptr);
    auto* loadedTree = dynamic_cast<moBspSplitNode*>(model->collision->bspTree.get());
    auto* compiledTree = dynamic_cast<moBspSplitNode*>(compiled->collision->bspTree.get());
    ASSERT_TRUE(loadedTree && compiledTree);
    for (const geF3v& x : {geF3v(0, 0, 0), geF3v(-4, 0, 3), geF3v(4.5f, 0, -4.5f), geF3v(7, 0, 0)})
    {
        SCOPED_TRACE(x.x);
        moBspHitRecord a;
        moBspHitRecord b;
        // The segment runs from 3 above to 3 below, so it crosses the plane y = 0. Points and
        // heights are compared exactly, so the cache must give the same floats back and not just
        // close ones.
        const bool hitLoaded = loadedTree->query(nullptr, true, x + geF3v(0, 3, 0), x - geF3v(0, 3, 0), a);
        EXPECT_EQ(hitLoaded, compiledTree->query(nullptr, true, x + geF3v(0, 3, 0), x - geF3v(0, 3, 0), b));
        EXPECT_TRUE(hitLoaded);
        EXPECT_EQ(a.point.y, 0.0f);
        EXPECT_EQ(a.point, b.point);
        EXPECT_EQ(a.faceId, b.faceId);
        const std::vector<moLandHit> landLoaded = model->landDatabase->queryPoint(x.x, x.z);
        const std::vector<moLandHit> landCompiled = compiled->landDatabase->queryPoint(x.x, x.z);
        ASSERT_EQ(landLoaded.size(), landCompiled.size());
        for (std::size_t i = 0; i < landLoaded.size(); ++i)
        {
            EXPECT_EQ(landLoaded[i].triangle, landCompiled[i].triangle);
            EXPECT_EQ(landLoaded[i].height, landCompiled[i].height);
        }
    }

    // Next time the cache is read without compiling.
    resources->models().unloadAll();
    // Cleared so that the searches below see only the second request and not the compile lines of
    // the first.
    log.clear();
    ASSERT_NE(resources->getModel(enName("track")), nullptr);
    EXPECT_EQ(log.text().find("Making dx model"), std::string::npos) << log.text();
    EXPECT_NE(log.text().find("Loaded cached model: ["), std::string::npos);

    // Compiling again gives the same file, byte for byte.
    resources->models().unloadAll();
    // With the loaded model dropped and the cache deleted, the request has to go back to the
    // source. Equal bytes then show that nothing from the earlier compiles leaks into the result.
    std::filesystem::remove(m_root / "datagx" / "track.dx");
    ASSERT_NE(resources->getModel(enName("track")), nullptr);
    EXPECT_EQ(cacheBytes(), cache);
}

TEST_F(OptimisedModelCache, ACorruptCacheFailsTheModelForTheRun)
{
    // Overwrites the good source from SetUp, so neither file can give a model.
    writeFile("datagx/track.gxm", "not a model", 100);
    moTest::Bytes cut;
    // The cache file ends after five integers, 20 bytes in all.
    cut.i32(0xD00D).i32(135).i32(1337).i32(2).i32(0);
    writeFile("datagx/track.dx", toText(cut.data));
    enLogCapture log;
    EXPECT_EQ(resources->getModel(enName("track")), nullptr);
    EXPECT_NE(log.text().find("Cannot load cached model: ["), std::string::npos) << log.text();
    // A cache that fails to load does not make the manager fall back to compiling the source.
    EXPECT_EQ(log.text().find("Making dx model"), std::string::npos);
    log.clear();
    EXPECT_EQ(resources->getModel(enName("track")), nullptr);
    EXPECT_EQ(log.text(), ""); // not tried again
}
} // namespace

