/*
 * Checks the node pools of moBspTree and the answers of its node kinds through the shared
 * moBspNode interface. Nodes of a kind have to be reserved before they can be taken, and a take
 * beyond the reserved number gives null. The second test runs one table over a plane node, both
 * leaves and the tree, which is a node itself.
 */
#include "collision/tests/moBspTestTools.h"

#include <set>

using namespace moBspTest;

TEST(moBspTreeTest, PoolsHandOutTheReservedNodesThenNull)
{
    moBspTree tree;
    EXPECT_EQ(tree.reservePlaneNodes(0), 0);
    EXPECT_EQ(tree.takePlaneNode(), nullptr) << "nothing reserved";

    // Six more than kBlockSize, so the loop below keeps taking nodes past that count.
    EXPECT_EQ(tree.reservePlaneNodes(moBspTree::kBlockSize + 6), moBspTree::kBlockSize + 6);
    EXPECT_EQ(tree.reserveSolidLeaves(3), 3);
    EXPECT_EQ(tree.reserveEmptyLeaves(1), 1);
    std::set<const moBspNode*> seen;
    for (int i = 0; i < moBspTree::kBlockSize + 6; ++i)
    {
        moBspPlaneNode* node = tree.takePlaneNode();
        ASSERT_NE(node, nullptr) << i;
        // insert reports false for an address already in the set, so a node handed out twice fails
        // here.
        EXPECT_TRUE(seen.insert(node).second) << i;
        EXPECT_EQ(node->plane()->faceId, moBspPlane::kNoFace) << "constructed with the default plane";
        EXPECT_EQ(node->negativeChild(), nullptr);
    }
    EXPECT_EQ(tree.takePlaneNode(), nullptr) << "used up: the reader must fail, not write past the pool";
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(tree.takeSolidLeaf()->leafKind(), moBspNode::kSolidLeaf);
    EXPECT_EQ(tree.takeSolidLeaf(), nullptr);
    EXPECT_EQ(tree.takeEmptyLeaf()->leafKind(), moBspNode::kEmptyLeaf);
    EXPECT_EQ(tree.takeEmptyLeaf(), nullptr);
}

TEST(moBspTreeTest, NodeKindsAnswerTheirSlots)
{
    moBspTree tree;
    tree.reservePlaneNodes(1);
    tree.reserveSolidLeaves(1);
    tree.reserveEmptyLeaves(1);
    moBspPlaneNode* split = tree.takePlaneNode();
    moBspSolidLeaf* solid = tree.takeSolidLeaf();
    moBspEmptyLeaf* empty = tree.takeEmptyLeaf();

    struct Case
    {
        const char* what;
        moBspNode* node;
        int kind;
        bool hasPlane;
    } cases[] = {{"plane node", split, 0, true}, {"solid leaf", solid, -1, false}, {"empty leaf", empty, 1, false},
                 {"tree root", &tree, 0, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.node->classTag(), 0x11111122u);
        EXPECT_EQ(c.node->leafKind(), c.kind);
        EXPECT_EQ(c.node->plane() != nullptr, c.hasPlane);
        EXPECT_EQ(c.node->planeList(), nullptr);
        EXPECT_EQ(c.node->spareQuery(), 0);
        EXPECT_EQ(c.node->reservedValue(), 0);
        // Leaves ignore the setters.
        c.node->setPlane(plane(0, 1, 0, 2, 5));
        // The solid leaf is offered itself as a child here and ignores it. The plane node and the
        // tree both take the same two leaves.
        c.node->setNegativeChild(solid);
        c.node->setPositiveChild(empty);
        EXPECT_EQ(c.node->negativeChild(), c.hasPlane ? solid : nullptr);
        EXPECT_EQ(c.node->positiveChild(), c.hasPlane ? empty : nullptr);
        if (c.hasPlane)
        {
            // Read only for nodes with a plane, since plane() is null on the leaves even after
            // setPlane.
            EXPECT_EQ(c.node->plane()->faceId, 5);
        }
    }
}
