/*
 * Checks how the compiled model nodes choose which children to draw and in what order: switches,
 * sort planes, culled objects and spheres, and the walk through boind cells. Recording leaves hang
 * under the node being tested, and each draw adds the leaf's label and the draw list's state at
 * that moment to one vector in the fixture. A test places the camera, sets the current entity,
 * draws the root and compares the labels. Cell records are made by hand and reach the boind node
 * through a service slot. The last test checks what a clone carries over.
 */
#include "render/model/wsDxBoindCells.h"
#include "render/model/wsDxBoindNode.h"
#include "render/model/wsDxGroupNode.h"
#include "render/model/wsDxNodeProcessor.h"
#include "render/model/wsDxObjectNode.h"
#include "render/model/wsDxSortPlaneNode.h"
#include "render/model/wsDxSphereNode.h"
#include "render/model/wsDxSwitchCaseNode.h"
#include "render/model/wsDxSwitchNode.h"

#include "core/graphics/enCamera.h"
#include "core/graphics/enHardwareServices.h"
#include "core/services/enServiceSlot.h"
#include "core/tests/enLogCapture.h"
#include "framework/entities/en3d.h"
#include "render/tests/wsDxGraphicsFixture.h"
#include "render/frame/wsDxDrawList.h"
#include "render/frame/wsDxDrawListNode.h"
#include "render/frame/wsDxHardware.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace
{
// What a leaf saw of the draw list when it was drawn.
struct Draw
{
    std::string label;
    bool counting;
    float depthKey;
    // Tells whose bounds were in force during the draw, the model's or the object's own.
    float itemRadius;
};

// A mesh draw stand-in: records its draws in order.
class RecordingLeaf : public wsDxNode, public wsDxDrawListNode
{
public:
    // The vector is held by reference and must outlive the leaf; the fixture owns it, while the
    // nodes are locals of the test.
    RecordingLeaf(std::string label, std::vector<Draw>& draws) : m_label(std::move(label)), m_draws(draws) {}

    // A copy shares the label and the vector, so its draws land in the same record.
    std::unique_ptr<wsDxNode> create() const override { return std::make_unique<RecordingLeaf>(m_label, m_draws); }
    void draw(wsDxHardware&) override
    {
        // Read during the draw, because a parent node may change the list's state just for its
        // children and put it back afterwards.
        const wsDxDrawList& list = *wsDxGraphics::instance().drawList();
        m_draws.push_back({m_label, list.counting(), list.depthKey(), list.bounds().radius});
    }

    bool isBlended() const override { return true; }
    enName shaderName() const override { return enName(); }
    std::uint32_t firstTexture() const override { return 0; }
    void drawPass(wsDxModelInstance*, int) override {}

private:
    std::string m_label;
    std::vector<Draw>& m_draws;
};

// Model information with one switch of three states.
class OneSwitch : public enModelInfo
{
public:
    // Answers the same for every model and switch name: one switch, at index 0.
    int switchCount(enName) override { return 1; }
    int switchStateCount(enName, int) override { return 3; }
    int switchIndex(enName, enName) override { return 0; }
};

// Hand-made boind records: cells of outline points with neighbours.
class Cells : public wsDxBoindCells, public wsDxBoindSource
{
public:
    struct Cell
    {
        std::vector<geF3v> outline;
        // Entry i is the cell across the edge from outline point i to the next point, or -1 where
        // nothing lies beyond.
        std::vector<int> neighbours;
        std::vector<std::int32_t> visible;
        geF3v minimum, maximum; // the cells are boxes, for the containment test
    };

    int cellCount() const override { return static_cast<int>(cells.size()); }
    // Height is ignored and the limits are inclusive, so a point on a shared edge, or in boxes
    // that overlap, belongs to the cell with the lowest index. Outside every box the answer is -1.
    int findContaining(const geF3v& p) const override
    {
        for (std::size_t i = 0; i < cells.size(); ++i)
        {
            const Cell& c = cells[i];
            if (p.x >= c.minimum.x && p.x <= c.maximum.x && p.z >= c.minimum.z && p.z <= c.maximum.z)
                return static_cast<int>(i);
        }
        return -1;
    }
    int outlineCount(int cell) const override { return static_cast<int>(cells[cell].outline.size()); }
    geF3v outlinePoint(int cell, int point) const override { return cells[cell].outline[point]; }
    int neighbour(int cell, int point) const override { return cells[cell].neighbours[point]; }
    const std::vector<std::int32_t>& visible(int cell) const override { return cells[cell].visible; }
    const wsDxBoindCells* cellsOf(const wsDxModel*) override { return this; }

    // A box from x0 to x1 along x and z0 to z1 along z, its edges in the
    // order -z side, +x side, +z side, -x side, each with its neighbour.
    void addBox(float x0, float x1, float z0, float z1, std::vector<int> neighbours)
    {
        cells.push_back({{{x0, 0, z0}, {x1, 0, z0}, {x1, 0, z1}, {x0, 0, z1}},
                         std::move(neighbours),
                         {},
                         {x0, 0, z0},
                         {x1, 0, z1}});
    }

    std::vector<Cell> cells;
};

class CompiledNodes : public wsDxGraphicsFixture
{
protected:
    void SetUp() override
    {
        wsDxGraphicsFixture::SetUp();
        placeCamera({0, 0, 0});
        hardware().setCamera(&camera);
    }

    void TearDown() override
    {
        // The slot holds a pointer to a Cells object local to the test, which is gone by now;
        // clearing it keeps the next test from reaching it.
        enServiceSlot<wsDxBoindSource>::instance().clear();
        // The renderer also lets go of the test's entity and the fixture's camera before the base
        // teardown.
        hardware().setCurrentModel(nullptr, nullptr);
        hardware().setCamera(nullptr);
        wsDxGraphicsFixture::TearDown();
    }

    wsDxHardware& hardware() { return *root().renderer(); }

    // The camera at eye, looking along -z unless turned.
    void placeCamera(const geF3v& eye, const geF3v& forward = {0, 0, -1})
    {
        camera.current = geF44m::identity;
        // The matrix rows are right, up and back, with up left as the identity's. Facing -z gives
        // back (0, 0, 1) and right (1, 0, 0), the identity again. Only x and z are written, so
        // forward must be level and of unit length. The frustum is updated last, once axes and
        // position are in place.
        const geF3v back = -forward;
        const geF3v right = cross(geF3v(0, 1, 0), back);
        camera.current.m[0][0] = right.x;
        camera.current.m[0][2] = right.z;
        camera.current.m[2][0] = back.x;
        camera.current.m[2][2] = back.z;
        camera.current.setPosition(eye);
        camera.updateFrustum();
    }

    RecordingLeaf* leaf(wsDxNode& parent, const std::string& label)
    {
        // The parent owns the leaf; the pointer returned is only for looking at it.
        return static_cast<RecordingLeaf*>(parent.appendChild(std::make_unique<RecordingLeaf>(label, draws)));
    }

    std::vector<std::string> drawn() const
    {
        std::vector<std::string> labels;
        for (const Draw& d : draws)
            labels.push_back(d.label);
        return labels;
    }

    // The records answer for every model; one leaf per cell.
    void useCells(Cells& cells, wsDxBoindNode& boinds)
    {
        // Only a pointer is installed, so the caller's cells must stay alive while nodes are
        // drawn. Leaves are added in index order, since child i is the drawing of cell i.
        enServiceSlot<wsDxBoindSource>::instance().install(&cells);
        for (int i = 0; i < cells.cellCount(); ++i)
            leaf(boinds, "cell " + std::to_string(i));
    }

    void drawRoot(wsDxNode& node)
    {
        // Clearing first means each comparison sees one draw only.
        draws.clear();
        node.draw(hardware());
    }

    enCamera camera;
    std::vector<Draw> draws;
};
} // namespace

TEST_F(CompiledNodes, switchDrawsTheCasesOfTheEntityState)
{
    enModelInfo& previous = enHardwareServices::instance().getModelInfo();
    OneSwitch info;
    // The one-switch information is installed only while the entity gets its switch states, then
    // the previous one goes back, because info is a local that must not stay behind in the shared
    // services.
    enHardwareServices::instance().install(root().renderer(), &info);
    en3d part;
    part.setNodeStates(std::make_unique<enModelSwitches>(enName("switched")));
    enHardwareServices::instance().install(root().renderer(), &previous);

    wsDxSwitchNode node(0);
    // Number 2 appears twice to show that all matching cases are drawn, not just the first.
    for (int number : {1, 2, 2, 3})
        leaf(*node.appendChild(std::make_unique<wsDxSwitchCaseNode>(number)), "case " + std::to_string(number));
    // A direct child that is no switch case is missing from every expected list.
    leaf(node, "not a case");

    struct Case
    {
        const char* what;
        std::int32_t switchIndex;
        int state;
        en3d* entity;
        std::vector<std::string> drawn;
    };
    // Case 1 is the fallback. In the third row the entity's switch 0 is at state 2, but the node
    // asks for switch 5, which does not exist, so case 1 is drawn as it is with no entity at all.
    const Case cases[] = {
        {"state 2", 0, 2, &part, {"case 2", "case 2"}},
        {"state 3", 0, 3, &part, {"case 3"}},
        {"state -1 (no such switch)", 5, 2, &part, {"case 1"}},
        {"no entity", 0, 2, nullptr, {"case 1"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        node.switchIndex = c.switchIndex;
        part.getNodeStates()->setState(0, c.state);
        hardware().setCurrentModel(nullptr, c.entity);
        drawRoot(node);
        EXPECT_EQ(drawn(), c.drawn);
    }
    en3d bare; // no switch states
    hardware().setCurrentModel(nullptr, &bare);
    node.switchIndex = 0;
    drawRoot(node);
    EXPECT_EQ(drawn(), (std::vector<std::string>{"case 1"}));
}

TEST_F(CompiledNodes, sortPlaneDrawsTheCameraSideLast)
{
    // A point on the plane gives 1 * 2 - 2 = 0. The first child belongs to the side the normal
    // points to, the second to the other side.
    wsDxSortPlaneNode plane; // x = 2, normal +x
    plane.normal = {1, 0, 0};
    plane.constant = -2;
    leaf(plane, "plus");
    leaf(plane, "minus");
    en3d part;
    part.transform.setPosition({0, 0, 5}); // along the plane: no change to the side

    struct Case
    {
        const char* what;
        geF3v eye;
        en3d* entity;
        std::vector<std::string> drawn;
    };
    // The eye at x = 3 gives 3 - 2 = 1, above zero, so the plus child is nearer and comes last. An
    // eye exactly on the plane gives 0 and is treated like the minus side.
    const Case cases[] = {
        {"eye on the plus side", {3, 0, 0}, nullptr, {"minus", "plus"}},
        {"eye on the minus side", {1, 0, 0}, nullptr, {"plus", "minus"}},
        {"eye on the plane", {2, 0, 0}, nullptr, {"plus", "minus"}},
        {"entity moved along the plane", {3, 0, 0}, &part, {"minus", "plus"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        placeCamera(c.eye);
        hardware().setCurrentModel(nullptr, c.entity);
        drawRoot(plane);
        EXPECT_EQ(drawn(), c.drawn);
    }

    // A turned entity turns the plane: facing -x, the eye at x = 3 is behind it.
    en3d turned;
    // Negating x and z is a half turn about y. The eye at x = 3 is then at -3 in the entity's
    // space, and -3 - 2 = -5 puts it on the minus side, so minus is drawn last.
    turned.transform.m[0][0] = -1;
    turned.transform.m[2][2] = -1;
    hardware().setCurrentModel(nullptr, &turned);
    placeCamera({3, 0, 0});
    drawRoot(plane);
    EXPECT_EQ(drawn(), (std::vector<std::string>{"plus", "minus"}));

    // With no camera there is no side to choose, and neither child is drawn.
    hardware().setCamera(nullptr);
    drawRoot(plane);
    EXPECT_TRUE(draws.empty());
}

TEST_F(CompiledNodes, objectsOutsideTheViewDrawNothing)
{
    struct Case
    {
        const char* what;
        geF3v centre;
        float radius;
        bool drawn;
    };
    // The camera stands at the origin looking along -z. The last row has the same centre as the
    // first and differs only in its radius: a negative one means an empty sphere, which is culled
    // wherever it lies.
    const Case cases[] = {
        {"ahead", {0, 0, -20}, 1, true},
        {"behind", {0, 0, 20}, 1, false},
        {"far to the side", {500, 0, -20}, 1, false},
        {"covers nothing", {0, 0, -20}, -1, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        wsDxObjectNode object;
        object.centre = c.centre;
        object.radius = c.radius;
        leaf(object, "a");
        leaf(object, "b");
        drawRoot(object);
        // The sphere decides for the whole object, so both leaves are drawn or neither is.
        const std::vector<std::string> expected = c.drawn ? std::vector<std::string>{"a", "b"} : std::vector<std::string>{};
        EXPECT_EQ(drawn(), expected);
    }
}

TEST_F(CompiledNodes, objectDrawsItsChildrenAsOneSortedItem)
{
    wsDxDrawList& list = *root().drawList();
    wsDxModelBounds model;
    model.radius = 7;
    // Gives the list a record for the whole model, with radius 7, so the test can tell it from the
    // object's record and see it come back.
    list.setItemDepth(camera, model, 100);
    const float modelKey = list.depthKey();

    wsDxObjectNode object;
    object.centre = {0, 0, -50};
    object.radius = 2;
    // The square is a field of its own and is filled in by hand here: 2 * 2 = 4.
    object.radiusSquared = 4;
    leaf(object, "a");
    drawRoot(object);
    // Stops the test here if nothing was drawn, since the checks below read the first record.
    ASSERT_EQ(draws.size(), 1u);
    // While the child draws, the list is counting and holds the object's radius 2 and a depth key
    // of its own, not the model's.
    EXPECT_TRUE(draws[0].counting);
    EXPECT_EQ(draws[0].itemRadius, 2);
    EXPECT_GT(draws[0].depthKey, modelKey);
    // The model's record is back and counting stops.
    EXPECT_FALSE(list.counting());
    EXPECT_EQ(list.bounds().radius, 7);

    // The entity's transform places the sphere: moved behind the eye.
    en3d part;
    part.transform.setPosition({0, 0, 60});
    // The centre moves from z = -50 to -50 + 60 = 10, behind an eye at the origin looking along
    // -z, and a radius of 2 does not reach back into view.
    hardware().setCurrentModel(nullptr, &part);
    drawRoot(object);
    EXPECT_TRUE(draws.empty());
}

TEST_F(CompiledNodes, sphereNodeCullsItsChildren)
{
    wsDxSphereNode sphere;
    sphere.centre = {0, 0, -10};
    sphere.radius = 1;
    leaf(sphere, "a");
    drawRoot(sphere);
    EXPECT_EQ(drawn(), (std::vector<std::string>{"a"}));
    // The sphere stays where it is; turning the camera to +z is what puts it behind the eye.
    placeCamera({0, 0, 0}, {0, 0, 1});
    drawRoot(sphere);
    EXPECT_TRUE(draws.empty());

    std::unique_ptr<wsDxNode> copy = sphere.clone();
    // The as-methods return null for a node of another kind, so this also checks the type of the
    // copy.
    ASSERT_NE(copy->asSphere(), nullptr);
    EXPECT_EQ(copy->asSphere()->centre, sphere.centre);
    EXPECT_EQ(copy->asSphere()->radius, 1);
    EXPECT_EQ(copy->countChildren(), 1);
}

namespace
{
// Four cells in a row along z, each 10 deep and 10 wide (x -5 to 5): cell
// 3 from z 10 to 0, cell 0 to -10, cell 1 to -20, cell 2 to -30, joined
// through their shared edges.
void fourCells(Cells& cells)
{
    // Each link is written from both sides, 0 with 1, 1 with 2 and 0 with 3, so the walk can go
    // either way along the row.
    cells.addBox(-5, 5, -10, 0, {1, -1, 3, -1});    // 0: -z side leads to 1, +z side to 3
    cells.addBox(-5, 5, -20, -10, {2, -1, 0, -1});  // 1
    cells.addBox(-5, 5, -30, -20, {-1, -1, 1, -1}); // 2
    cells.addBox(-5, 5, 0, 10, {0, -1, -1, -1});    // 3
}
} // namespace

TEST_F(CompiledNodes, boindWalkDrawsReachableCellsFarthestFirst)
{
    Cells cells;
    fourCells(cells);
    wsDxBoindNode boinds;
    useCells(cells, boinds);

    struct Case
    {
        const char* what;
        geF3v eye;
        geF3v forward;
        std::vector<std::int32_t> visible; // of the eye's cell
        std::vector<std::string> drawn;
    };
    // A cell is drawn after the cells beyond it, so the eye's own comes last. Across the row, the
    // edge to cell 1 comes first in the outline and is followed to its end, giving 2 then 1,
    // before cell 3. Listed cells come after the walk: of 3, 1, 3 only one 3 is added, as 1 is
    // already drawn. The first row's height of 5 does not matter for finding the cell.
    const Case cases[] = {
        {"looking down the row", {0, 5, -5}, {0, 0, -1}, {}, {"cell 2", "cell 1", "cell 0"}},
        {"looking back", {0, 0, -5}, {0, 0, 1}, {}, {"cell 3", "cell 0"}},
        {"across the row: both portals half ahead", {0, 0, -5}, {1, 0, 0}, {}, {"cell 2", "cell 1", "cell 3", "cell 0"}},
        {"a listed cell after the walk, each once", {0, 0, -5}, {0, 0, -1}, {3, 1, 3},
         {"cell 2", "cell 1", "cell 0", "cell 3"}},
        {"straight up: only the listed cells", {0, 0, -5}, {0, 0, 0}, {2, 2}, {"cell 2"}},
        {"outside every outline", {100, 0, 100}, {0, 0, -1}, {1}, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // A zero forward marks the straight-up row. placeCamera needs a real direction, so it gets
        // the default one, and the level part of the back axis is then cleared by hand.
        placeCamera(c.eye, c.forward.lengthSquared() > 0 ? c.forward : geF3v(0, 0, -1));
        if (c.forward.lengthSquared() == 0)
        {
            camera.current.m[2][0] = 0; // looking straight up or down
            camera.current.m[2][2] = 0;
        }
        // In the rows where the eye is inside an outline it stands in cell 0, so this is the list
        // that counts. The last row sets it too, to show that it is not used from outside.
        cells.cells[0].visible = c.visible;
        const std::int32_t frame = boinds.frameCounter();
        drawRoot(boinds);
        EXPECT_EQ(drawn(), c.drawn);
        // The counter goes up by one for each draw, even when the eye is outside and nothing is
        // drawn.
        EXPECT_EQ(boinds.frameCounter(), frame + 1);
    }
}

TEST_F(CompiledNodes, boindCellReachedTwiceIsDrawnOnce)
{
    // A 2 by 2 block: from cell 0 both cell 1 (ahead) and cell 2 (beside)
    // lead into cell 3, diagonally ahead.
    Cells cells;
    cells.addBox(-10, 0, -10, 0, {1, 2, -1, -1});    // 0
    cells.addBox(-10, 0, -20, -10, {-1, 3, 0, -1});  // 1
    cells.addBox(0, 10, -10, 0, {3, -1, -1, 0});     // 2
    cells.addBox(0, 10, -20, -10, {-1, -1, 2, 1});   // 3
    wsDxBoindNode boinds;
    useCells(cells, boinds);

    // The direction is normalised because placeCamera copies its components straight into the
    // matrix.
    placeCamera({-5, 0, -1}, normalised(geF3v(1, 0, -1)));
    drawRoot(boinds);
    // Cell 0's edge to cell 1 comes first and leads on to cell 3, giving 3 then 1. The edge to
    // cell 2 reaches 3 again without a second draw, so 2 follows, and then the eye's cell.
    EXPECT_EQ(drawn(), (std::vector<std::string>{"cell 3", "cell 1", "cell 2", "cell 0"}));
}

TEST_F(CompiledNodes, aBoindWalkRoundRepeatedEdgesStopsAtItsBudget)
{
    // Nine cells on one spot in a row, each outline the portal edge four
    // times over, each leading to the next cell: 4^8 walks without a budget.
    class CountingCells : public Cells
    {
    public:
        int neighbour(int cell, int point) const override
        {
            // The walk asks for the neighbour of each edge it visits, so counting these calls
            // measures its work. The method is const, hence the mutable counter.
            ++visits;
            return Cells::neighbour(cell, point);
        }
        mutable int visits = 0;
    };
    CountingCells cells;
    constexpr int kCells = 9;
    const geF3v left{-5, 0, -10};
    const geF3v right{5, 0, -10};
    for (int c = 0; c < kCells; ++c)
    {
        const int next = c + 1 < kCells ? c + 1 : -1;
        // The points alternate, so the even edges run left to right and lead on, while the odd
        // ones run back and lead nowhere. All cells share one box, so the eye is found in the
        // lowest, cell 0.
        cells.cells.push_back({{left, right, left, right, left, right, left, right},
                               {next, -1, next, -1, next, -1, next, -1},
                               {},
                               {-5, 0, -10},
                               {5, 0, 0}});
    }
    wsDxBoindNode boinds;
    useCells(cells, boinds);
    placeCamera({0, 0, -5});
    enLogCapture log;
    // The second frame shows that the budget starts afresh for each draw, while the message is
    // logged only the first time.
    for (int frame = 0; frame < 2; ++frame)
    {
        SCOPED_TRACE(frame);
        cells.visits = 0;
        drawRoot(boinds);
        EXPECT_LE(cells.visits, wsDxBoindNode::kEdgeVisitsPerFrame);
        EXPECT_GT(cells.visits, wsDxBoindNode::kEdgeVisitsPerFrame / 2); // the budget, not the data, stopped it
        // Every cell at most once, the camera's own last.
        ASSERT_FALSE(draws.empty());
        EXPECT_EQ(drawn().back(), "cell 0");
        const std::vector<std::string> labels = drawn();
        // A set drops repeats, so equal sizes mean no label occurs twice.
        EXPECT_EQ(std::set<std::string>(labels.begin(), labels.end()).size(), labels.size());
    }
    EXPECT_EQ(log.text(), "wsDxBoindNode: the boind walk passed its edge visits for a frame - cells beyond are not "
                          "drawn\n");
}

TEST_F(CompiledNodes, boindNodeWithEditorsOpenDrawsEveryCellInOrder)
{
    Cells cells;
    fourCells(cells);
    wsDxBoindNode boinds;
    useCells(cells, boinds);

    enBroker::instance().setInt(enName("Editing/EditorsOpen"), 1);
    // The option is put in the broker first and a whole frame is run after it, so that the
    // renderer reports the editors as open before the node is drawn.
    hardware().beginFrame(1.0f);
    hardware().endFrame();
    ASSERT_TRUE(hardware().editorsOpen());
    placeCamera({100, 0, 100}); // outside every outline
    hardware().setCamera(&camera);
    drawRoot(boinds);
    // The order is that of the children, not of depth, and the eye does not need to be inside a
    // cell.
    EXPECT_EQ(drawn(), (std::vector<std::string>{"cell 0", "cell 1", "cell 2", "cell 3"}));
}

TEST_F(CompiledNodes, boindNodeWithoutRecordsDrawsNothingAndSaysSoOnce)
{
    wsDxBoindNode boinds;
    leaf(boinds, "cell 0");
    enLogCapture log;
    // No source is installed in this test. The first draw logs the message, the second stays
    // silent, and the table counts as built although there were no records to build it from.
    drawRoot(boinds);
    drawRoot(boinds);
    EXPECT_TRUE(draws.empty());
    EXPECT_EQ(log.text(), "wsDxBoindNode: no boind records\n");
    EXPECT_TRUE(boinds.tableBuilt());
}

TEST_F(CompiledNodes, cloneCopiesEachKindsValues)
{
    wsDxGroupNode group;
    auto* mesh = static_cast<wsDxNodeProcessor*>(group.appendChild(std::make_unique<wsDxNodeProcessor>()));
    mesh->firstIndex = 3;
    mesh->indexCount = 9;
    mesh->transparent = true;
    mesh->mipBias = 0.5f;
    mesh->textures[2] = 7;
    auto* object = static_cast<wsDxObjectNode*>(group.appendChild(std::make_unique<wsDxObjectNode>()));
    object->centre = {1, 2, 3};
    object->radius = 4;
    object->radiusSquared = 16;
    auto* plane = static_cast<wsDxSortPlaneNode*>(group.appendChild(std::make_unique<wsDxSortPlaneNode>()));
    plane->constant = 6;
    wsDxNode* sw = group.appendChild(std::make_unique<wsDxSwitchNode>(2));
    sw->appendChild(std::make_unique<wsDxSwitchCaseNode>(3));
    auto* boinds = static_cast<wsDxBoindNode*>(group.appendChild(std::make_unique<wsDxBoindNode>()));
    // Building the table on the original gives the later check on the copy its meaning: the copy
    // must start with its own table not built.
    boinds->buildTable();

    std::unique_ptr<wsDxNode> copy = group.clone();
    ASSERT_NE(copy->asGroup(), nullptr);
    wsDxNode* c = copy->getFirstChild();
    ASSERT_NE(c->asMesh(), nullptr);
    EXPECT_EQ(c->asMesh()->firstIndex, 3);
    EXPECT_EQ(c->asMesh()->indexCount, 9);
    EXPECT_TRUE(c->asMesh()->transparent);
    EXPECT_EQ(c->asMesh()->mipBias, 0.5f);
    EXPECT_EQ(c->asMesh()->textures[2], 7u);
    // No draw has taken place, so the largest index is still not computed in the copy.
    EXPECT_EQ(c->asMesh()->largestLocalIndex, -1);
    c = c->getNextSibling();
    ASSERT_NE(c->asObject(), nullptr);
    EXPECT_EQ(c->asObject()->centre, geF3v(1, 2, 3));
    EXPECT_EQ(c->asObject()->radiusSquared, 16);
    c = c->getNextSibling();
    ASSERT_NE(c->asSortPlane(), nullptr);
    EXPECT_EQ(c->asSortPlane()->constant, 6);
    // The test never sets the normal, so this is the default one, carried through the clone.
    EXPECT_EQ(c->asSortPlane()->normal, geF3v(1, 0, 0));
    c = c->getNextSibling();
    ASSERT_NE(c->asSwitch(), nullptr);
    EXPECT_EQ(c->asSwitch()->switchIndex, 2);
    EXPECT_EQ(c->getFirstChild()->asSwitchCase()->caseNumber, 3);
    c = c->getNextSibling();
    ASSERT_NE(c->asBoind(), nullptr);
    EXPECT_FALSE(c->asBoind()->tableBuilt()); // built again for its own children
    EXPECT_EQ(c->asMeshDraw(), nullptr);
    EXPECT_EQ(c->asSphere(), nullptr);

    // Deleting a child takes it out of its parent's list, so four of the five remain and the copy
    // does not delete it a second time.
    delete copy->getFirstChild();
    EXPECT_EQ(copy->countChildren(), 4);
}
