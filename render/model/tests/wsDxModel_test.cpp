#include "render/model/wsDxModel.h"
#include "render/model/wsDxModelInfo.h"
#include "render/model/wsDxModelWalk.h"

#include "core/graphics/enCamera.h"
#include "core/graphics/enHardwareServices.h"
#include "core/services/enServiceSlot.h"
#include "core/tests/enLogCapture.h"
#include "framework/entities/en3d.h"
#include "render/tests/wsDxGraphicsFixture.h"
#include "render/model/wsDxBoindNode.h"
#include "render/frame/wsDxDrawList.h"
#include "render/model/wsDxGroupNode.h"
#include "render/frame/wsDxHardware.h"
#include "render/model/wsDxMeshBuilder.h"
#include "render/model/wsDxNodeProcessor.h"
#include "render/model/wsDxRenderItem.h"
#include "render/frame/wsDxResources.h"
#include "render/model/wsDxSwitchCaseNode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace
{
// Stands in for the renderer's mesh draw node: remembers the mesh node it
// replaced and records its draws.
class DrawNode : public wsDxNode
{
public:
    DrawNode(int firstIndex, std::vector<int>* draws) : firstIndex(firstIndex), m_draws(draws) {}
    // The new node shares the draws list but starts with built at 0 and without children.
    std::unique_ptr<wsDxNode> create() const override { return std::make_unique<DrawNode>(firstIndex, m_draws); }
    void draw(wsDxHardware& context) override
    {
        // The node notes itself before its children, so the list holds parents first.
        if (m_draws != nullptr)
            m_draws->push_back(firstIndex);
        drawChildren(context);
    }

    int firstIndex;
    int built = 0;

private:
    std::vector<int>* m_draws;
};

// Every node it makes writes to its one draws list, so the builder must outlive the trees that are
// drawn.
class FakeBuilder : public wsDxMeshBuilder
{
public:
    std::unique_ptr<wsDxNode> makeDrawNode(const wsDxNodeProcessor& mesh) override
    {
        return std::make_unique<DrawNode>(mesh.firstIndex, &draws);
    }
    void buildSurface(wsDxNode& drawNode, const wsDxNodeProcessor& source, wsDxModel&) override
    {
        // The cast holds because makeDrawNode gives nothing but DrawNode objects.
        auto& node = static_cast<DrawNode&>(drawNode);
        EXPECT_EQ(node.firstIndex, source.firstIndex); // the trees are walked in step
        ++node.built;
    }

    std::vector<int> draws;
};

// Models by name for the root's resource interface.
struct ModelShelf final : wsDxResources
{
    wsDxModel* getModel(enName name) override
    {
        const auto found = models.find(name);
        return found != models.end() ? found->second : nullptr;
    }
    const enImageBankData* getImageBank(enName) override { return nullptr; }
    wsDxTexture* getTexture(std::uint32_t handle) override
    {
        // Noting the handle and answering null lets a test see which textures were asked for
        // without loading one.
        touched.push_back(handle);
        return nullptr;
    }
    void preloadEntities() override {}
    void loadSceneHints(enName) override {}
    void flush() override {}

    // Static, because the maker creates the holder inside the root and the tests fill and read
    // these without having the object. They outlast a test, so the fixture clears them.
    static inline std::map<enName, wsDxModel*> models;
    static inline std::vector<std::uint32_t> touched;
};

// The parent owns the new node; the returned pointer is good only as long as the tree is.
wsDxNodeProcessor* addMesh(wsDxNode& parent, int firstIndex)
{
    auto mesh = std::make_unique<wsDxNodeProcessor>();
    mesh->firstIndex = firstIndex;
    return static_cast<wsDxNodeProcessor*>(parent.appendChild(std::move(mesh)));
}

// group -> [mesh 0 -> [case 7], mesh 3]
std::unique_ptr<wsDxModel> twoMeshModel()
{
    auto model = std::make_unique<wsDxModel>();
    model->mesh = std::make_unique<wsDxMesh>();
    model->mesh->root = std::make_unique<wsDxGroupNode>();
    // The first indices 0 and 3 tell the two meshes apart in the recorded draws.
    wsDxNodeProcessor* a = addMesh(*model->mesh->root, 0);
    a->appendChild(std::make_unique<wsDxSwitchCaseNode>(7));
    addMesh(*model->mesh->root, 3);
    return model;
}

// The model above with its draw tree, and bounds of the sphere when asked.
std::unique_ptr<wsDxModel> preparedModel(bool withBounds, const geF3v& centre, float radius)
{
    auto model = twoMeshModel();
    model->prepareDrawTree();
    if (withBounds)
    {
        model->bounds = std::make_unique<wsDxModelBounds>();
        model->bounds->centre = centre;
        model->bounds->radius = radius;
        // The squared radius is a field of its own, so it has to be set along with the radius.
        model->bounds->radiusSquared = radius * radius;
    }
    return model;
}

// Puts the fake builder and the model shelf in place of the real services for each test, and gives
// a camera at the origin. TearDown puts back the earlier maker.
class CompiledModel : public wsDxGraphicsFixture
{
protected:
    void SetUp() override
    {
        wsDxGraphicsFixture::SetUp();
        // The maker has to be installed before remakeResources, which is what makes the root take
        // its object from it.
        previousMaker = wsDxResources::installMaker([] { return std::make_unique<ModelShelf>(); });
        root().remakeResources();
        ModelShelf::models.clear();
        ModelShelf::touched.clear();
        enServiceSlot<wsDxMeshBuilder>::instance().install(&builder);
        camera.current = geF44m::identity; // at the origin, looking along -z
        // The frustum has to be recomputed after the camera matrix is set, or culling would use
        // the old one.
        camera.updateFrustum();
    }

    void TearDown() override
    {
        enServiceSlot<wsDxMeshBuilder>::instance().clear();
        ModelShelf::models.clear();
        // The models are locals of the tests and are gone by now, so the renderer must not keep a
        // pointer to one.
        hardware().setCurrentModel(nullptr, nullptr);
        // Restored before the root makes its resources again, so that the next fixture does not
        // get the shelf.
        wsDxResources::installMaker(previousMaker);
        root().remakeResources();
        wsDxGraphicsFixture::TearDown();
    }

    wsDxHardware& hardware() { return *root().renderer(); }

    // Draws the model once at the place given and tells whether a draw node was reached. The list
    // is emptied first, so an earlier draw cannot count.
    bool drawsAt(wsDxModel& model, const geF3v& place, int cullMode, float far = 100.0f)
    {
        builder.draws.clear();
        geF44m world = geF44m::identity;
        world.setPosition(place);
        wsDxRenderItem item;
        model.draw(item, world, &camera, cullMode, far, hardware());
        return !builder.draws.empty();
    }

    wsDxResources::Maker previousMaker;
    FakeBuilder builder;
    enCamera camera;
};
} // namespace

// The draw tree must have the shape of the source tree with each mesh node exchanged for a draw
// node, and the source must keep its mesh nodes, since a later prepare reads them again.
TEST_F(CompiledModel, prepareReplacesMeshNodesInPlaceAndLeavesTheSourceTree)
{
    auto model = twoMeshModel();
    model->prepareDrawTree();
    ASSERT_TRUE(model->hasDrawTree());

    wsDxNode* drawRoot = model->drawTree->get();
    ASSERT_EQ(drawRoot->countChildren(), 2);
    auto* first = dynamic_cast<DrawNode*>(drawRoot->getFirstChild());
    auto* second = dynamic_cast<DrawNode*>(drawRoot->getLastChild());
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->firstIndex, 0);
    EXPECT_EQ(second->firstIndex, 3);
    // Exactly one build for each node: a skipped or repeated surface would show as 0 or 2.
    EXPECT_EQ(first->built, 1);
    EXPECT_EQ(second->built, 1);
    // The mesh node's child lives on under its draw node.
    ASSERT_EQ(first->countChildren(), 1);
    ASSERT_NE(first->getFirstChild()->asSwitchCase(), nullptr);
    EXPECT_EQ(first->getFirstChild()->asSwitchCase()->caseNumber, 7);

    const wsDxNode& source = *model->mesh->root;
    ASSERT_EQ(source.countChildren(), 2);
    ASSERT_NE(source.getFirstChild()->asMesh(), nullptr);
    EXPECT_EQ(source.getFirstChild()->countChildren(), 1);
    EXPECT_NE(source.getLastChild()->asMesh(), nullptr);

    // A second prepare starts again from the source tree.
    model->prepareDrawTree();
    // Two children again, not four: the new tree replaces the old one and is not added to it.
    EXPECT_EQ(model->drawTree->get()->countChildren(), 2);
}

TEST_F(CompiledModel, withoutABuilderTheMeshNodesStayAndTheAbsenceIsLoggedOnce)
{
    // Undoes the install done by SetUp, so that prepareDrawTree finds no builder.
    enServiceSlot<wsDxMeshBuilder>::instance().clear();
    auto model = twoMeshModel();
    enLogCapture log;
    model->prepareDrawTree();
    // The second call is there to show that the message does not come again.
    model->prepareDrawTree();
    EXPECT_NE(model->drawTree->get()->getFirstChild()->asMesh(), nullptr);
    // Said once per process, so perhaps already said by another test.
    EXPECT_TRUE(log.text().empty() || log.text() == "wsDxModelWalk: no mesh builder\n") << log.text();
}

// A draw tree alone is not enough: with no mesh, the model must not draw it, replace it or fetch
// its textures, even though the tree holds a draw node and a texture handle.
TEST_F(CompiledModel, modelWithoutAMeshDrawsAndPreparesNothing)
{
    wsDxModel model;
    model.bounds = std::make_unique<wsDxModelBounds>();
    model.drawTree = std::make_unique<wsDxModelNodeRef>(std::make_unique<wsDxGroupNode>());
    addMesh(*model.drawTree->get(), 0)->textures[0] = 5;
    wsDxNode* drawRoot = model.drawTree->get();
    drawRoot->appendChild(std::make_unique<DrawNode>(9, &builder.draws));

    // Culling is off, so the missing mesh is the only reason left for drawing nothing.
    EXPECT_FALSE(drawsAt(model, {0, 0, -5}, wsDxModel::kCullNever));
    model.prepareDrawTree();
    // The same address shows that prepareDrawTree left the existing tree alone.
    EXPECT_EQ(model.drawTree->get(), drawRoot);
    model.touchTextures();
    EXPECT_TRUE(ModelShelf::touched.empty());
}

TEST_F(CompiledModel, cullModesAndBounds)
{
    struct Case
    {
        const char* name;
        bool withBounds;
        geF3v place;
        int cullMode;
        bool drawn;
    };
    // The bounds' centre lies 2 in front of the model's place. Placed at z = -10 it is at -12, in
    // view; at z = 10 it is at 8, behind the camera; at z = -500 it is at -502, past the far
    // distance of 100. Mode 2 keeps the model at x = 900 but drops it once its height is 500.
    const Case cases[] = {
        {"in view", true, {0, 0, -10}, wsDxModel::kCullSphere, true},
        {"behind the camera", true, {0, 0, 10}, wsDxModel::kCullSphere, false},
        {"beyond the far distance", true, {0, 0, -500}, wsDxModel::kCullSphere, false},
        {"mode 1 never culls", true, {0, 0, 10}, wsDxModel::kCullNever, true},
        {"mode 1 never culls far away", true, {0, 0, -500}, wsDxModel::kCullNever, true},
        {"mode 2 keeps a model far away horizontally", true, {900, 0, -900}, wsDxModel::kCullAroundCamera, true},
        {"mode 2 still culls by height", true, {900, 500, -900}, wsDxModel::kCullAroundCamera, false},
        {"without bounds never culled", false, {0, 0, 10}, wsDxModel::kCullSphere, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // In front of the camera when placed at it.
        auto model = preparedModel(c.withBounds, {0, 0, -2}, 1.0f);
        EXPECT_EQ(drawsAt(*model, c.place, c.cullMode), c.drawn);
    }
}

TEST_F(CompiledModel, eachDrawKeysTheDrawListWithItsOwnDepth)
{
    // The camera at the origin looks along -z; the far distance is 100.
    struct Case
    {
        const char* name;
        bool withBounds;
        geF3v place;
        float key;
    };
    // The key is the distance in front of the camera divided by the far distance: 80 / 100 = 0.8
    // and 20 / 100 = 0.2, and 0 for a model behind. With bounds the place is not added, so the
    // third case gives 0.8 although the model is placed at -500.
    const Case cases[] = {
        {"bounds 80 in front", true, {0, 0, 0}, 0.8f},
        {"no bounds, placed 20 in front", false, {0, 0, -20}, 0.2f},
        {"bounds again", true, {0, 0, -500}, 0.8f}, // the bounds' own centre, as the list keys them
        {"no bounds, placed behind", false, {0, 0, 30}, 0.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto model = preparedModel(c.withBounds, {0, 0, -80}, 0.0f);
        // Culling is off so that the far and the hidden cases still reach the draw list; the
        // answer itself is not needed.
        drawsAt(*model, c.place, wsDxModel::kCullNever);
        EXPECT_NEAR(root().drawList()->depthKey(), c.key, 1e-6f);
    }
}

// An item's own tree takes the place of the model's for that draw only. The item and the renderer
// still name the model it came from.
TEST_F(CompiledModel, drawsTheItemsOwnTreeWhenItHasOne)
{
    auto model = twoMeshModel();
    model->prepareDrawTree();
    wsDxModelNodeRef own(std::make_unique<wsDxGroupNode>());
    // 42 is a first index that the model's own meshes do not have, so the list shows which tree
    // was walked.
    own.get()->appendChild(std::make_unique<DrawNode>(42, &builder.draws));
    wsDxRenderItem item;
    item.drawTree = &own;
    model->draw(item, geF44m::identity, &camera, wsDxModel::kCullNever, 100.0f, hardware());
    EXPECT_EQ(builder.draws, std::vector<int>{42});
    EXPECT_EQ(item.model, model.get());
    EXPECT_EQ(hardware().currentModel(), model.get());

    builder.draws.clear();
    // An item without a tree falls back to the model's, which draws its meshes 0 and 3 in child
    // order.
    wsDxRenderItem plain;
    model->draw(plain, geF44m::identity, &camera, wsDxModel::kCullNever, 100.0f, hardware());
    EXPECT_EQ(builder.draws, (std::vector<int>{0, 3}));
}

TEST_F(CompiledModel, touchTexturesFetchesTheSetHandlesOfBothTrees)
{
    auto model = twoMeshModel();
    // The handles sit in different texture slots of the two mesh nodes, so each node has to be
    // searched past its first slot. No draw tree is prepared here, so both come from the source
    // tree, each fetched once.
    static_cast<wsDxNodeProcessor*>(model->mesh->root->getFirstChild())->textures[1] = 11;
    static_cast<wsDxNodeProcessor*>(model->mesh->root->getLastChild())->textures[2] = 12;
    model->touchTextures();
    EXPECT_EQ(ModelShelf::touched, (std::vector<std::uint32_t>{11, 12}));
}

// Follows a model name from the entity part and from the model info service to the switch table of
// the model on the shelf. An unknown model, switch name or switch index must answer -1, which
// cannot be mistaken for a count or an index.
TEST_F(CompiledModel, switchesAnswerFromTheTableOfTheNamedModel)
{
    wsDxModel model;
    model.switches = std::make_unique<wsDxSwitchTable>();
    // The arguments are the name, the switch's index and its number of states: lights is switch 0
    // with 2 states, screen is switch 1 with 3.
    model.switches->set(enName("lights"), 0, 2);
    model.switches->set(enName("screen"), 1, 3);
    model.bounds = std::make_unique<wsDxModelBounds>();
    model.bounds->radius = 4.0f;
    // The shelf keeps just the address, so the model must stay alive through the lookups below.
    ModelShelf::models[enName("car")] = &model;

    en3d part;
    part.setModelName(enName("car"));
    part.setNodeStates(std::make_unique<enModelSwitches>(enName("car")));
    ASSERT_NE(part.getNodeStates(), nullptr);
    EXPECT_EQ(part.getNodeStates()->getSwitchCount(), 2);
    EXPECT_EQ(part.getNodeStates()->getStateCount(1), 3);

    enModelInfo& info = enHardwareServices::instance().getModelInfo();
    EXPECT_EQ(info.switchCount(enName("car")), 2);
    EXPECT_EQ(info.switchIndex(enName("car"), enName("screen")), 1);
    EXPECT_EQ(info.switchStateCount(enName("car"), 0), 2);
    // The model has switches 0 and 1 only, so index 5 is out of range.
    EXPECT_EQ(info.switchStateCount(enName("car"), 5), -1);
    EXPECT_EQ(info.switchIndex(enName("car"), enName("horn")), -1);
    EXPECT_EQ(hardware().getModelBounds(&part), model.bounds.get());

    // A name that is not on the shelf and a part with no name at all must both give null bounds.
    en3d missing;
    missing.setModelName(enName("nowhere"));
    EXPECT_EQ(info.switchCount(enName("nowhere")), -1);
    EXPECT_EQ(info.switchStateCount(enName("nowhere"), 0), -1);
    EXPECT_EQ(info.switchIndex(enName("nowhere"), enName("lights")), -1);
    EXPECT_EQ(hardware().getModelBounds(&missing), nullptr);
    en3d unnamed;
    EXPECT_EQ(hardware().getModelBounds(&unnamed), nullptr);
}

// The child of the boind node that is drawn has the number of the cell the camera stands in: child
// 0 draws 100 and child 1 draws 101.
TEST_F(CompiledModel, boindNodesReadTheModelsOwnRecords)
{
    auto model = twoMeshModel();
    model->drawTree = std::make_unique<wsDxModelNodeRef>(std::make_unique<wsDxGroupNode>());
    wsDxNode* boinds = model->drawTree->get()->appendChild(std::make_unique<wsDxBoindNode>());
    boinds->appendChild(std::make_unique<DrawNode>(100, &builder.draws));
    boinds->appendChild(std::make_unique<DrawNode>(101, &builder.draws));
    model->boinds = std::make_unique<wsDxBoindList>();
    // The cells reach from x = -5 to 5 and from x = 15 to 25, both from z = -5 to 5, so the camera
    // at the origin is in the first alone.
    for (const float x : {0.0f, 20.0f}) // the camera stands in the first cell
    {
        wsDxBoind cell;
        for (const geF3v& p : {geF3v(x - 5, 0, -5), geF3v(x - 5, 0, 5), geF3v(x + 5, 0, 5), geF3v(x + 5, 0, -5)})
            cell.outline.push_back({p, geF3v::zero, -1});
        model->boinds->boinds.push_back(cell);
    }
    // Only one winding counts as inside. The origin must be found in cell 0; if it is not, both
    // outlines are turned round.
    if (model->boinds->findContaining(geF3v::zero) != 0)
        for (wsDxBoind& b : model->boinds->boinds)
            std::reverse(b.outline.begin(), b.outline.end());
    // Set on the renderer as well as passed to draw, and taken off afterwards because the camera
    // belongs to the fixture.
    hardware().setCamera(&camera);
    wsDxRenderItem item;
    enLogCapture log;
    model->draw(item, geF44m::identity, &camera, wsDxModel::kCullNever, 100.0f, hardware());
    hardware().setCamera(nullptr);
    EXPECT_EQ(builder.draws, std::vector<int>{100});
    EXPECT_EQ(log.text(), "");
}

// A BSP root that notes, when it goes, which other parts of its model are
// still there.
class WatchingTree : public moBspNode
{
public:
    WatchingTree(const wsDxModel& model, std::string& seen) : m_model(model), m_seen(seen) {}
    ~WatchingTree() override
    {
        const wsDxModelCollision& collision = *m_collisionAtDeath;
        // Adds one word for each part still present, so a word that is missing names a part freed
        // before the tree.
        m_seen = std::string(collision.triangles ? "list " : "") + (collision.triangleGrid ? "grid " : "") +
                 (collision.hulls ? "hulls " : "") + (collision.cylinder ? "cylinder " : "") +
                 (m_model.bounds ? "bounds " : "") + (m_model.mesh ? "mesh " : "") +
                 (m_model.landDatabase ? "land" : "");
    }
    bool isInside(const geF3v&) const override { return false; }
    int leafKind() const override { return kEmptyLeaf; }
    // Set by the test beforehand, because the model's own pointer to its collision data may
    // already be null while the parts are being freed.
    const wsDxModelCollision* m_collisionAtDeath = nullptr;

private:
    const wsDxModel& m_model;
    std::string& m_seen;
};

// Fills in the model's parts, with a watching tree among them, and reads from its note what was
// still there when it was freed.
TEST(CompiledModelParts, destroyFreesTheCollisionPartsInOrderBeforeTheMesh)
{
    std::string seen = "alive";
    {
        wsDxModel model;
        model.collision = std::make_unique<wsDxModelCollision>();
        model.collision->triangles = std::make_unique<enIntArray>();
        model.collision->triangleGrid = std::make_unique<moCellGrid>();
        model.collision->triangleGrid->build({0, 0, 0}, {4, 4, 4}, 1.0f);
        auto tree = std::make_unique<WatchingTree>(model, seen);
        // Has to be set before the tree is moved into the model and freed, since its destructor
        // follows this pointer.
        tree->m_collisionAtDeath = model.collision.get();
        model.collision->bspTree = std::move(tree);
        model.collision->hulls = std::make_unique<moCollisionHulls>();
        model.collision->cylinder = std::make_unique<moCylinderTemplate>();
        model.bounds = std::make_unique<wsDxModelBounds>();
        model.mesh = std::make_unique<wsDxMesh>();
        model.landDatabase = std::make_unique<moLandDatabase>();
        model.destroy();
        // No "list" and no "grid": the triangles and their grid go before the tree, while the
        // hulls, the cylinder, the bounds, the mesh and the land go after it.
        EXPECT_EQ(seen, "hulls cylinder bounds mesh land");
        EXPECT_EQ(model.collision, nullptr);
        EXPECT_EQ(model.mesh, nullptr);
        EXPECT_EQ(model.landDatabase, nullptr);
        // Overwrites the note, so that a second run of the tree's destructor at the end of the
        // block would show.
        seen = "destroyed";
    }
    EXPECT_EQ(seen, "destroyed"); // freed once, by destroy
}

// Setting a name again replaces its entry, and the old index goes with it: after door moves from 0
// to 1, a search for index 0 finds nothing.
TEST(CompiledModelParts, switchTableKeepsTheLaterEntryOfOneName)
{
    wsDxSwitchTable table;
    table.set(enName("door"), 0, 2);
    table.set(enName("door"), 1, 4);
    ASSERT_NE(table.get(enName("door")), nullptr);
    EXPECT_EQ(table.get(enName("door"))->index, 1);
    EXPECT_EQ(table.get(enName("door"))->stateCount, 4);
    enName name;
    // Starts at 9 to show that a failed find writes 0 and does not leave the caller's value.
    std::int32_t states = 9;
    EXPECT_FALSE(table.find(0, name, states));
    EXPECT_EQ(states, 0);
    EXPECT_TRUE(table.find(1, name, states));
    EXPECT_EQ(name, enName("door"));
}

TEST(CompiledModelParts, findContainingCountsEdgesAndPrefersTheLowerNumber)
{
    auto square = [](float x0, float z0, float x1, float z1) {
        wsDxBoind boind;
        for (const geF3v& p : {geF3v(x0, 0, z0), geF3v(x0, 0, z1), geF3v(x1, 0, z1), geF3v(x1, 0, z0)})
        {
            wsDxBoindPoint point;
            point.position = p;
            boind.outline.push_back(point);
        }
        return boind;
    };
    // The first two squares overlap from 5 to 10 on both axes; the third lies apart at negative
    // coordinates.
    wsDxBoindList list;
    list.boinds.push_back(square(0, 0, 10, 10));
    list.boinds.push_back(square(5, 5, 20, 20));
    list.boinds.push_back(square(-10, -10, -5, -5));
    // Whichever winding holds the inside, one of the two does.
    if (list.findContaining({2, 0, 2}) != 0)
        for (wsDxBoind& b : list.boinds)
            std::reverse(b.outline.begin(), b.outline.end());

    struct Case
    {
        const char* name;
        geF3v point;
        int expected;
    };
    // Height plays no part, as the point at y = 7 shows. The point (10, 3) is on the first
    // square's edge and outside the second, whose z starts at 5; (7, 7) is in both, and the lower
    // number wins.
    const Case cases[] = {
        {"inside the first", {2, 7, 2}, 0},
        {"on an edge", {10, 0, 3}, 0},
        {"on a corner", {0, 0, 0}, 0},
        {"in the overlap", {7, 0, 7}, 0},
        {"only in the second", {15, 0, 15}, 1},
        {"in the third", {-7, 0, -7}, 2},
        {"in none", {50, 0, 50}, -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(list.findContaining(c.point), c.expected);
    }
}

TEST(CompiledModelParts, animationDumpsEachFrameOneLevelDeeper)
{
    wsDxAnimation animation;
    auto frame = std::make_unique<geF3vArray>();
    frame->append({1, 2, 3});
    animation.append(std::move(frame));
    // A missing frame is allowed: it keeps its number in the dump but prints nothing under it.
    animation.append(nullptr);
    enLogCapture log;
    animation.dump();
    // The animation's capacity is read from the object, so the test does not depend on how it
    // grows.
    const std::string expected = "wsDxAnimation(Size 2 Capacity " + std::to_string(animation.capacity()) +
                                 ")\n"
                                 "[0]\n"
                                 "  geF3v(Size 1 Capacity 1)\n"
                                 "  {\n"
                                 "     0 [1.00 2.00 3.00]\n"
                                 "  }\n"
                                 "[1]\n";
    EXPECT_EQ(log.text(), expected);
    EXPECT_EQ(animation.frame(1), nullptr);
    // Past the end gives null just as the empty frame 1 does, so null alone does not tell a caller
    // which it was.
    EXPECT_EQ(animation.frame(2), nullptr);
    animation.clear();
    EXPECT_EQ(animation.size(), 0);
}

TEST(CompiledModelParts, subtreeSumsReadTheVerticesOfTheMeshNodes)
{
    wsDxMesh mesh;
    mesh.positions = {{0, 0, 0}, {2, 0, 0}, {0, 4, 0}, {9, 9, 9}};
    // The fourth index lies past the node's count of 3 and must not be read.
    mesh.indices = {0, 1, 0, 1};
    wsDxGroupNode group;
    wsDxNodeProcessor* node = addMesh(group, 0);
    node->firstVertex = 1;
    // The indices 0, 1, 0 plus the first vertex 1 give the vertices 1, 2, 1.
    node->indexCount = 3; // vertices 1, 2, 1
    int count = 0;
    const geF3v sum = wsDxModelWalk::subtreeVertexSum(mesh, group, count);
    // Vertex 1 is used twice and counts twice: (2, 0, 0) + (0, 4, 0) + (2, 0, 0) = (4, 4, 0).
    EXPECT_EQ(count, 3);
    EXPECT_EQ(sum, geF3v(4, 4, 0));
    // The farthest is vertex 2 at distance 4, squared 16. The unused vertex (9, 9, 9) would give
    // 243 if the whole mesh were read.
    EXPECT_FLOAT_EQ(wsDxModelWalk::subtreeMaxDistanceSq(mesh, group, {0, 0, 0}), 16.0f);
}
