/*
 * Runs the BSP stage on small models and checks what it collects, what it deletes or moves in the
 * node tree, and what it publishes through the broker. StageModel gives every triangle its own
 * height, so a triangle can be recognised later by its stored corners or by a split plane.
 * Settings travel to the stage as broker values, which reset() clears, so a test must set them
 * after reset() and before build(). The last test builds generated terrains with more and more
 * walls and bounds the growth of the tree.
 */
#include "tools/optimiser/moBspStage.h"

#include "collision/primitives/moPlaneThickness.h"
#include "collision/testers/moWorkPools.h"
#include "core/broker/enBroker.h"
#include "core/tests/enLogCapture.h"
#include "resources/tests/moTestModels.h"
#include "tools/optimiser/tests/moTerrainModel.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace
{
// A ground of a few cells that walls and posts crowd, each crossing many others.
constexpr int kCrowdedGroundTriangles = 50;
constexpr std::uint32_t kCrowdedGroundSeed = 1;
// Each count must be twice the one before, because the growth limit below is meant for one
// doubling.
constexpr int kCrowdingWalls[] = {10, 20, 40};
// Must agree with what moTerrainModel::make puts into a wall. It turns 10, 20 and 40 walls into
// 120, 240 and 480 triangles.
constexpr int kTrianglesPerWall = 12;
// Nodes of the tree per squared wall triangle: about 0.1 measured.
constexpr double kMostNodesPerSquaredWallTriangle = 0.25;
// Nodes grow about 3 to 4 times as the walls double; as their cube, 8 times.
constexpr double kMostGrowthPerDoubling = 5.0;

// Walks the tree with a stack of its own, so a deep tree cannot exhaust the call stack. Missing
// children are pushed as null and skipped when popped, and a null root gives 0.
long bspNodeCount(const moBspNode* node)
{
    long count = 0;
    std::vector<const moBspNode*> left{node};
    while (!left.empty())
    {
        const moBspNode* next = left.back();
        left.pop_back();
        if (next == nullptr)
            continue;
        ++count;
        left.push_back(next->negativeChild());
        left.push_back(next->positiveChild());
    }
    return count;
}

// A model whose meshes each get new triangles, triangle k lying flat at
// height k over the corners (0, k, 0) (0, k, 1) (1, k, 0), facing up.
class StageModel
{
public:
    StageModel() { root->setName("Root"); }

    moMesh* mesh(moNode& parent, const std::string& name, int count)
    {
        // Numbering runs on through the whole model, not per mesh: after a mesh of one triangle,
        // the next mesh of two gets triangles 1 and 2, at heights 1 and 2.
        const int first = static_cast<int>(root->Triangles.size());
        for (int k = first; k < first + count; ++k)
        {
            for (const geF3v& p : corners(k))
                root->positions.append(p);
            // Triangle k owns positions 3k to 3k + 2. This holds as long as positions are added
            // nowhere but here, three for each triangle.
            root->Triangles.push_back(moTest::triangle(3 * k, 3 * k + 1, 3 * k + 2));
        }
        return moTest::addMesh(parent, name, first, count);
    }

    moGroup* group(moNode& parent, const std::string& name) { return moTest::add<moGroup>(parent, name); }

    // Static, so that tests can work out the expected corners from a triangle number without a
    // model.
    static std::vector<geF3v> corners(int k)
    {
        const float y = static_cast<float>(k);
        return {{0, y, 0}, {0, y, 1}, {1, y, 0}};
    }

    std::unique_ptr<moModel> root = std::make_unique<moModel>();
};

class moBspStageTest : public ::testing::Test
{
protected:
    // The broker, the plane thickness, the split depth and the pools are shared by the whole
    // process. They are reset before and after each test so that no test sees what another left
    // behind.
    moBspStageTest() { reset(); }
    ~moBspStageTest() override { reset(); }

    // Tests that loop over cases call this at the start of each case too. It wipes the broker, so
    // earlier settings are lost and must be made again.
    static void reset()
    {
        enBroker::instance().clear();
        moPlaneThickness::set(moPlaneThickness::kInitial);
        moBspBuildNode::setAxisSplitDepth(moBspBuildNode::kInitialAxisSplitDepth);
        moWorkPools::instance().segments.recycleAll();
        moWorkPools::instance().points.recycleAll();
    }

    static void setBool(const char* path, bool value) { enBroker::instance().setBool(enName(path), value); }
    static bool isDefined(const char* path) { return enBroker::instance().isDefined(enName(path)); }
    static std::int32_t getInt(const char* path) { return enBroker::instance().getInt(enName(path)); }
    static geF3v noDrawVert(int i)
    {
        char path[40];
        std::snprintf(path, sizeof(path), "BSP/NoDrawVert%d", i);
        return enBroker::instance().getVector3(enName(path));
    }

    static bool hasPlaneAtHeight(const moBspNode& node, float height)
    {
        const moBspPlane* plane = node.plane();
        if (!plane)
            return false;
        // A point p lies on the plane when normal · p + distance = 0, so the upward plane at
        // height 1 has distance -1. Exact comparison works because the heights are small whole
        // numbers.
        if (plane->normal == geF3v(0, 1, 0) && plane->distance == -height)
            return true;
        return (node.negativeChild() && hasPlaneAtHeight(*node.negativeChild(), height)) ||
               (node.positiveChild() && hasPlaneAtHeight(*node.positiveChild(), height));
    }

    // Lists a node before its children, so the result shows both the order and the nesting of the
    // tree.
    static std::vector<std::string> names(const moNode& node)
    {
        std::vector<std::string> found;
        moTest::collectNames(node, found);
        return found;
    }

    StageModel model;
    moBspStage stage;
    moBspFaceTable faces;
};
} // namespace

TEST_F(moBspStageTest, NoDrawCornersAreStoredInCollectionOrder)
{
    struct Case
    {
        const char* what;
        std::function<void(StageModel&, moNode& bsp)> build;
        std::vector<int> triangles; // the no-draw triangles expected, in order
    } cases[] = {
        {"two no-draw triangles under the collision node",
         [](StageModel& m, moNode& bsp) {
             m.mesh(bsp, "ground", 1);
             m.mesh(bsp, "wall$nodraw", 2);
         },
         {1, 2}},
        {"a no-draw node inside another is collected once",
         [](StageModel& m, moNode& bsp) {
             // The inner node matches by its own name and also lies in a matching subtree, yet
             // triangle 1 must appear once.
             moGroup* outer = m.group(bsp, "outer$nodraw");
             m.mesh(*outer, "a", 1);
             m.mesh(*outer, "inner$nodraw", 1);
         },
         {0, 1}},
        {"a skirt mesh inside a no-draw subtree gives nothing, its children do",
         [](StageModel& m, moNode& bsp) {
             // Triangle 0 belongs to the skirt mesh and is left out, while triangle 1 in the mesh
             // below it is still collected.
             moGroup* outer = m.group(bsp, "rim$nodraw");
             moMesh* skirt = m.mesh(*outer, "x$skirt", 1);
             m.mesh(*skirt, "under", 1);
         },
         {1}},
        {"no-draw outside the collision node is not collected",
         [](StageModel& m, moNode& bsp) {
             // The parent of the collision node is the root, so triangle 0 lies outside the
             // collision subtree.
             m.mesh(*bsp.getParent(), "far$nodraw", 1);
             m.mesh(bsp, "near$nodraw", 1);
         },
         {1}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        reset();
        StageModel m;
        moGroup* bsp = m.group(*m.root, "track$bsp");
        c.build(m, *bsp);
        setBool("BSP/StoreNoDrawPolys", true);
        moBspStage s;
        moBspFaceTable table;
        ASSERT_TRUE(s.build(*m.root, table));

        // The size counts corners, not triangles: two triangles give 6.
        ASSERT_EQ(getInt("BSP/NoDrawVertSize"), static_cast<int>(3 * c.triangles.size()));
        int index = 0;
        for (int k : c.triangles)
        {
            // The message is evaluated after the comparison has advanced the index, so index - 1
            // names the corner that failed.
            for (const geF3v& corner : StageModel::corners(k))
                EXPECT_EQ(noDrawVert(index++), corner) << index - 1;
        }
        char beyond[40];
        std::snprintf(beyond, sizeof(beyond), "BSP/NoDrawVert%d", index);
        // The entry just past the last one must be absent: for two triangles that is NoDrawVert6.
        EXPECT_FALSE(isDefined(beyond));
    }
}

TEST_F(moBspStageTest, AModelWithoutCollisionNodeGetsNoTree)
{
    // Both stores are switched on, so the missing keys below come from the missing collision node
    // and not from the settings.
    setBool("BSP/StoreNoDrawPolys", true);
    setBool("BSP/StoreAllPolys", true);
    model.mesh(*model.root, "ground$nodraw", 2);
    model.mesh(*model.root, "track$BSP", 1); // the tag is matched as written
    EXPECT_FALSE(stage.build(*model.root, faces));
    EXPECT_EQ(stage.result(), nullptr);
    EXPECT_FALSE(isDefined("BSP/NoDrawVertSize"));
    EXPECT_FALSE(isDefined("BSP/PolyCount"));
    EXPECT_TRUE(faces.empty());
}

TEST_F(moBspStageTest, CollisionTrianglesComeFromEveryCollisionSubtreeOnce)
{
    struct Case
    {
        const char* what;
        std::function<void(StageModel&)> build;
        std::size_t faces;
    } cases[] = {
        {"two separate subtrees go into one tree",
         [](StageModel& m) {
             // Of 9 triangles the 4 drawn ones lie under no collision node, which leaves 2 + 3 =
             // 5.
             m.mesh(*m.group(*m.root, "a$bsp"), "m", 2);
             m.mesh(*m.root, "drawn", 4);
             m.mesh(*m.group(*m.group(*m.root, "g"), "b$bsp"), "m", 3);
         },
         5},
        {"a collision node below another is added once",
         [](StageModel& m) {
             // 1 + 2 = 3 faces; adding the inner node again for its own tag would give 5.
             moMesh* outer = m.mesh(*m.root, "outer$bsp", 1);
             m.mesh(*outer, "inner$bsp", 2);
         },
         3},
        {"children of a collision mesh collide whatever their names",
         [](StageModel& m) {
             moGroup* bsp = m.group(*m.root, "$bsp");
             m.mesh(*m.mesh(*bsp, "x$skirt", 1), "y$draw", 1);
         },
         2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        reset();
        StageModel m;
        c.build(m);
        moBspStage s;
        moBspFaceTable table;
        ASSERT_TRUE(s.build(*m.root, table));
        EXPECT_EQ(table.size(), c.faces);
        ASSERT_NE(s.result(), nullptr);
        // A tree built from at least one triangle has a child here, whereas a tree of no triangles
        // is a root without one.
        EXPECT_NE(s.result()->negativeChild(), nullptr);
    }
}

TEST_F(moBspStageTest, NoDrawMeshesCollideUnlessDiscarded)
{
    for (const bool discard : {false, true})
    {
        SCOPED_TRACE(discard ? "discarded" : "kept");
        reset();
        StageModel m;
        moGroup* bsp = m.group(*m.root, "track$bsp");
        m.mesh(*bsp, "ground", 1);       // triangle 0, at height 0
        m.mesh(*bsp, "fence$nodraw", 1); // triangle 1, at height 1
        // The skirt and draw tags are recognised in mixed or upper case, as the move checked below
        // shows, unlike the collision tag.
        moGroup* skirt = m.group(*bsp, "edge$Skirt");
        m.mesh(*skirt, "s", 1); // triangle 2
        moGroup* draw = m.group(*bsp, "Road$DRAW");
        m.mesh(*draw, "r", 1); // triangle 3
        setBool("BSP/DiscardNoDrawPolys", discard);
        setBool("BSP/StoreAllPolys", true);
        moBspStage s;
        moBspFaceTable table;
        ASSERT_TRUE(s.build(*m.root, table));
        // Hands the tree over to the caller, which is why result() is null afterwards.
        std::unique_ptr<moBspSplitNode> tree = s.takeResult();
        ASSERT_NE(tree, nullptr);
        EXPECT_EQ(s.result(), nullptr);

        // The fence lies alone at height 1: it collides when a split lies there.
        const bool fenceSplits = hasPlaneAtHeight(*tree, 1.0f);
        if (!discard)
        {
            EXPECT_EQ(table.size(), 4u);
            EXPECT_TRUE(fenceSplits) << "the no-draw fence collides";
            // Without discarding, the node tree stays as it was: the fence remains and the skirt
            // is not moved.
            EXPECT_EQ(names(*m.root), (std::vector<std::string>{"Root", "track$bsp", "ground", "fence$nodraw",
                                                                "edge$Skirt", "s", "Road$DRAW", "r"}));
            continue;
        }
        // Ground, road and skirt are left, one triangle each.
        EXPECT_EQ(table.size(), 3u);
        EXPECT_FALSE(fenceSplits) << "the fence is gone";
        EXPECT_EQ(getInt("BSP/PolyCount"), 3);
        EXPECT_EQ(names(*m.root),
                  (std::vector<std::string>{"Root", "track$bsp", "ground", "Road$DRAW", "r", "edge$Skirt", "s"}))
            << "the skirt moved to the end of the drawn part";
        // The same node object is moved, not copied, so the pointer taken before the build still
        // refers to it.
        EXPECT_EQ(skirt->getParent(), draw);
    }
}

// A skirt cannot move under a drawn part inside it, or under itself: the
// move is skipped with a log line and the build goes on.
TEST_F(moBspStageTest, ASkirtHoldingTheDrawnPartStaysWhereItIs)
{
    struct Case
    {
        const char* what;
        std::function<void(StageModel&, moNode& bsp)> build;
        std::vector<std::string> names; // the tree after the stage
        const char* logged;
    } cases[] = {
        {"the drawn part inside the skirt",
         [](StageModel& m, moNode& bsp) {
             // Moving this skirt below road$draw would make it a descendant of its own child.
             moGroup* skirt = m.group(bsp, "edge$skirt");
             m.mesh(*m.group(*skirt, "road$draw"), "r", 1);
             // The fence is still deleted although the move is skipped, so it is missing from the
             // names and one face remains.
             m.mesh(*skirt, "fence$nodraw", 1);
         },
         {"Root", "track$bsp", "edge$skirt", "road$draw", "r"},
         "moBspStage: the skirt [edge$skirt] holds the drawn part [road$draw] - not moved\n"},
        {"one node both skirt and drawn part",
         [](StageModel& m, moNode& bsp) { m.mesh(bsp, "both$skirt$draw", 1); },
         {"Root", "track$bsp", "both$skirt$draw"},
         "moBspStage: the skirt [both$skirt$draw] holds the drawn part [both$skirt$draw] - not moved\n"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        reset();
        setBool("BSP/DiscardNoDrawPolys", true);
        StageModel m;
        c.build(m, *m.group(*m.root, "track$bsp"));
        moBspStage s;
        moBspFaceTable table;
        // Opened just before the build, so the text compared below is what the stage itself logs.
        enLogCapture log;
        ASSERT_TRUE(s.build(*m.root, table));
        EXPECT_EQ(log.text(), c.logged);
        EXPECT_EQ(names(*m.root), c.names);
        EXPECT_EQ(table.size(), 1u);
    }
}

TEST_F(moBspStageTest, DiscardingDeletesANoDrawCollisionNodeButNeverTheRoot)
{
    setBool("BSP/DiscardNoDrawPolys", true);
    {
        SCOPED_TRACE("a collision node that is no-draw");
        moGroup* bsp = model.group(*model.root, "hidden$bsp$nodraw");
        model.mesh(*bsp, "m", 2);
        // The build succeeds even though discarding removes the collision node and with it every
        // triangle; the outcome is an empty tree, not a failure.
        ASSERT_TRUE(stage.build(*model.root, faces));
        EXPECT_EQ(names(*model.root), std::vector<std::string>{"Root"});
        EXPECT_TRUE(faces.empty());
        ASSERT_NE(stage.result(), nullptr);
        EXPECT_EQ(stage.result()->negativeChild(), nullptr) << "a tree of no triangles";
    }
    {
        SCOPED_TRACE("the root itself");
        reset();
        // The reset above cleared the setting made at the top of the test.
        setBool("BSP/DiscardNoDrawPolys", true);
        StageModel m;
        // The root carries both tags. It is kept all the same, and so is its untagged child, but
        // the no-draw child is deleted as usual.
        m.root->setName("All$bsp$nodraw");
        m.mesh(*m.root, "kept", 1);
        m.mesh(*m.root, "gone$nodraw", 1);
        moBspStage s;
        moBspFaceTable table;
        ASSERT_TRUE(s.build(*m.root, table));
        EXPECT_EQ(names(*m.root), (std::vector<std::string>{"All$bsp$nodraw", "kept"}));
        EXPECT_EQ(table.size(), 1u);
    }
}

// Each wall's planes cut the walls across it (the plane choice balances the
// sides and does not count cuts), so walls crowded on a small ground make a
// tree of about the square of their triangles: that, and no faster growth,
// is what makes such a ground slow to compile. Counted in nodes built, not
// in time.
TEST_F(moBspStageTest, WallsCrowdingASmallGroundGrowTheTreeAsTheirSquareAndNoFaster)
{
    // Zero means there is no earlier count yet, so the first round skips the growth check.
    long previous = 0;
    for (const int walls : kCrowdingWalls)
    {
        SCOPED_TRACE(std::to_string(walls) + " walls");
        reset();
        // Ground size and seed stay the same, so the rounds differ in the number of walls alone.
        const std::unique_ptr<moModel> terrain = moTerrainModel::make(kCrowdedGroundTriangles, kCrowdedGroundSeed, walls);
        moBspStage crowded;
        moBspFaceTable crowdedFaces;
        ASSERT_TRUE(crowded.build(*terrain, crowdedFaces));
        const long nodes = bspNodeCount(crowded.result());
        const double wallTriangles = static_cast<double>(walls) * kTrianglesPerWall;
        EXPECT_GT(nodes, static_cast<long>(wallTriangles)) << "every wall triangle is in the tree";
        // For 10 walls the limit is 0.25 × 120 × 120 = 3600 nodes, for 40 walls 0.25 × 480 × 480 =
        // 57600.
        EXPECT_LE(static_cast<double>(nodes), kMostNodesPerSquaredWallTriangle * wallTriangles * wallTriangles);
        if (previous > 0)
            EXPECT_LE(static_cast<double>(nodes), kMostGrowthPerDoubling * static_cast<double>(previous));
        previous = nodes;
    }
}
