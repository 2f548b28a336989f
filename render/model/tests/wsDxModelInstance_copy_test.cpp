// An instance's private copy of its model: made once without the model's
// slots, swapped in for a rebuild and swapped out again, drawn in place of
// the model's own tree.
#include "render/model/wsDxModelInstance.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "render/tests/wsDxModelScene.h"
#include "render/buffers/wsDxBufferPool.h"
#include "render/shaders/wsDxShaderMeshNode.h"

namespace
{
// Holds one quad model, an instance of it, and the addresses and buffer slots the model had before
// a copy was made, so that the tests can tell the model's own data from the copy's.
class PrivateCopy : public wsDxModelSceneFixture
{
protected:
    void SetUp() override
    {
        wsDxModelSceneFixture::SetUp();
        model = &quadModel("model", {{}});
        ownMesh = model->mesh.get();
        ownTree = model->drawTree.get();
        ownNode = meshOf(ownTree->get());
        ASSERT_NE(ownNode, nullptr);
        ownVertexSlot = ownNode->renderData().vertexSlots.at(0);
        ownIndexSlot = ownNode->renderData().indexSlot;
        instance = std::make_unique<wsDxModelInstance>(true);
        instance->holdModel(enName("model"), model);
    }

    void TearDown() override
    {
        // The instance goes while the base fixture is still up; after a test that has already
        // reset it, this does nothing.
        instance.reset();
        wsDxModelSceneFixture::TearDown();
    }

    // Expects the mesh draw node as the root's first child; null when the root or that child is
    // missing.
    static wsDxShaderMeshNode* meshOf(wsDxNode* root)
    {
        wsDxNode* first = root ? root->getFirstChild() : nullptr;
        return first ? first->asMeshDraw() : nullptr;
    }

    bool modelSlotsLive() const
    {
        return root().bufferPool()->getVertexBuffer(ownVertexSlot) != nullptr &&
               root().bufferPool()->getIndexBuffer(ownIndexSlot) != nullptr;
    }

    wsDxModel* model = nullptr;
    wsDxMesh* ownMesh = nullptr;
    wsDxModelNodeRef* ownTree = nullptr;
    wsDxShaderMeshNode* ownNode = nullptr;
    int ownVertexSlot = 0;
    int ownIndexSlot = 0;
    std::unique_ptr<wsDxModelInstance> instance;
};

// The copy must have nodes of its own but no buffers yet, and the model must end up with its own
// mesh and tree again.
TEST_F(PrivateCopy, IsMadeOnceWithoutTheModelsSlots)
{
    instance->makePrivateCopy();
    ASSERT_TRUE(instance->hasPrivateCopy());
    const wsDxModelNodeRef* copyTree = instance->drawTree;
    ASSERT_NE(copyTree, nullptr);
    EXPECT_NE(copyTree, ownTree);
    wsDxShaderMeshNode* copied = meshOf(copyTree->get());
    ASSERT_NE(copied, nullptr);
    EXPECT_NE(copied, ownNode);
    // With no vertex slot and index slot 0 the copy names none of the model's buffers, so its
    // release has none of them to free.
    EXPECT_TRUE(copied->renderData().vertexSlots.empty());
    EXPECT_EQ(copied->renderData().indexSlot, 0);
    EXPECT_EQ(model->mesh.get(), ownMesh) << "the model has its own data back";
    EXPECT_EQ(model->drawTree.get(), ownTree);

    instance->makePrivateCopy();
    EXPECT_EQ(instance->drawTree, copyTree) << "made once";

    // Destroying the instance takes the copy along; the model's buffers must outlive both.
    instance.reset();
    EXPECT_TRUE(modelSlotsLive());
    EXPECT_EQ(ownNode->renderData().vertexSlots.at(0), ownVertexSlot);
}

TEST_F(PrivateCopy, UseAndRebuildLeaveTheModelsOwnDataInPlace)
{
    instance->makePrivateCopy();
    // From here until rebuildCopy the model's mesh pointer leads to the copy, so edits made
    // through the model land in the copy.
    instance->useCopy();
    wsDxMesh* copy = instance->copyInUse();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(model->mesh.get(), copy);
    EXPECT_NE(copy, ownMesh);
    EXPECT_EQ(copy->vertexSlot, 0);
    EXPECT_EQ(copy->indexSlot, 0);
    // Changes vertex 0 in the copy only; the model's own vertex 0 is compared with its first value
    // after the rebuild.
    copy->positions[0] = geF3v(7.0f, 7.0f, 7.0f); // as a dent would
    instance->rebuildCopy();

    EXPECT_EQ(instance->copyInUse(), nullptr);
    EXPECT_EQ(model->mesh.get(), ownMesh);
    EXPECT_EQ(model->drawTree.get(), ownTree);
    EXPECT_EQ(ownMesh->positions[0], geF3v(0.0f, 0.0f, -5.0f));
    const wsDxShaderMeshNode* copied = meshOf(instance->drawTree->get());
    ASSERT_NE(copied, nullptr);
    ASSERT_EQ(copied->renderData().vertexSlots.size(), 1u);
    // Kept in a local because the node it is read from is gone once the instance is reset.
    const int copySlot = copied->renderData().vertexSlots[0];
    EXPECT_NE(copySlot, 0);
    EXPECT_NE(copySlot, ownVertexSlot);
    EXPECT_NE(copied->renderData().indexSlot, 0);
    EXPECT_EQ(ownNode->renderData().vertexSlots.at(0), ownVertexSlot);

    instance.reset();
    EXPECT_EQ(root().bufferPool()->getVertexBuffer(copySlot), nullptr) << "the copy's slots go with it";
    EXPECT_TRUE(modelSlotsLive());
}

TEST_F(PrivateCopy, AnInstanceWithACopyDrawsTheCopy)
{
    enEntity* entity = entityShowing("model");
    // A first frame is drawn before the instance is looked up and given its copy.
    frame({entity});
    auto* drawn = dynamic_cast<wsDxModelInstance*>(entity->get3d().getModelInstance());
    ASSERT_NE(drawn, nullptr);
    drawn->makePrivateCopy();
    drawn->useCopy();
    drawn->rebuildCopy();
    const wsDxVertexSlot* slot =
        root().bufferPool()->getVertexBuffer(meshOf(drawn->drawTree->get())->renderData().vertexSlots.at(0));
    ASSERT_NE(slot, nullptr);

    // Recording starts after the first frame, so the one draw expected is the second frame's.
    device()->startRecording();
    frame({entity});
    const std::vector<std::string> draws = indexedDraws();
    ASSERT_EQ(draws.size(), 1u);
    // Searching backwards from position 0 can match only at the start, so this is a prefix check:
    // the draw must begin at the copy's first vertex, and the arguments after the 4 are left open.
    EXPECT_EQ(draws[0].rfind("DrawIndexedPrimitive(4, " + std::to_string(slot->firstVertex) + ", 4, ", 0), 0u)
        << draws[0];
}
} // namespace
