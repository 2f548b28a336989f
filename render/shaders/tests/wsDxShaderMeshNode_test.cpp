/*
 * Tests the mesh draw node that a model's draw-tree build produces while a shader mesh builder
 * sits in the shared service slot. The fixture makes a one-quad model and installs its own
 * builder; a test may attach an animator to the source surface, then calls built() and inspects
 * the node's render data and the pool slots behind it. Slot numbers tie the two together: the node
 * holds them, the pool resolves them, and 0 stands for no slot.
 */
#include "render/shaders/wsDxShaderMeshNode.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "core/broker/enBroker.h"
#include "core/services/enServiceSlot.h"
#include "render/buffers/wsDxBufferPool.h"
#include "render/state/wsDxDeviceState.h"
#include "render/model/wsDxGroupNode.h"
#include "render/queries/moLandDatabase.h"
#include "render/model/wsDxModel.h"
#include "render/model/wsDxNodeProcessor.h"
#include "render/shaders/wsDxShader.h"
#include "render/shaders/wsDxShaderLibrary.h"
#include "render/shaders/wsDxShaderMeshBuilder.h"
#include "render/shaders/tests/wsDxShaderTestBed.h"

namespace
{
// Records what it was prepared with and reads the node's first vertex.
class ProbeAnimator final : public wsDxSurfaceProcessor
{
public:
    void animate(wsDxSurfaceTarget&) override {}
    void prepare(const wsDxLandQuery* land, wsDxSurfaceTarget& node) override
    {
        ++prepared;
        preparedWith = land;
        counted = node.vertexCount();
        // A node without buffers gives null here, and firstPosition then keeps its earlier value.
        if (std::uint8_t* bytes = node.lockVertices())
        {
            // Relies on the position being the first component of a vertex, at offset 0.
            std::memcpy(&firstPosition, bytes, sizeof firstPosition);
            node.unlockVertices();
        }
    }
    // A fresh probe is as good as a copy, because the results are all static and an instance has
    // no state of its own.
    std::unique_ptr<wsDxSurfaceProcessor> clone() const override { return std::make_unique<ProbeAnimator>(); }

    // Shared by every clone, so the built node's copy reports here.
    static inline int prepared = 0;
    static inline const wsDxLandQuery* preparedWith = nullptr;
    // SetUp does not reset this or firstPosition, so they mean something only once prepared is
    // above 0.
    static inline int counted = 0;
    static inline geF3v firstPosition;
};

// A model of one mesh node (a quad) under a group, built through the walk
// with the renderer's mesh builder installed.
class ShaderMeshNode : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The third service, the resources, is null. The quad has only its first layer, so there
        // is no water texture to look up.
        builder = std::make_unique<wsDxShaderMeshBuilder>(
            wsDxSurfaceBuilder::Services{library.get(), pool.get(), nullptr});
        // The slot outlives the test, so the earlier builder is kept for TearDown to put back.
        // Otherwise the slot would go on pointing at a builder the fixture has destroyed.
        previous = enServiceSlot<wsDxMeshBuilder>::instance().get();
        enServiceSlot<wsDxMeshBuilder>::instance().install(builder.get());

        model.mesh = std::make_unique<wsDxMesh>();
        wsDxMesh& mesh = *model.mesh;
        // The first vertex is (1, 2, 3) and not the origin, so a match in the animator test cannot
        // come from zeroed memory.
        for (int i = 0; i < 4; ++i)
            mesh.positions.push_back(geF3v(static_cast<float>(i) + 1.0f, 2.0f, 3.0f));
        // One coordinate set and no normals or colours, which is why the node's format is expected
        // to be position plus one texture set.
        mesh.textureSets.resize(1, std::vector<geF2v>(4, geF2v{0.0f, 0.0f}));
        mesh.indices = {0, 1, 2, 0, 2, 3};
        mesh.root = std::make_unique<wsDxGroupNode>();
        auto surface = std::make_unique<wsDxNodeProcessor>();
        surface->indexCount = 6;
        surface->flags = wsDxNodeProcessor::kFirstLayer;
        surface->textures[0] = 5;
        // The group owns the surface from here on. The plain pointer lets a test attach an effect
        // before the tree is built.
        source = static_cast<wsDxNodeProcessor*>(mesh.root->appendChild(std::move(surface)));
        ProbeAnimator::prepared = 0;
        ProbeAnimator::preparedWith = nullptr;
    }

    void TearDown() override
    {
        // The tree goes first, while the pool that takes back its slots still exists.
        model.releaseDrawTree();
        enServiceSlot<wsDxMeshBuilder>::instance().install(previous);
    }

    // Builds the draw tree and returns the mesh node, the first child under the root group's draw
    // node, or null if there is no tree or no child. The tree keeps ownership. Changes to source
    // or model must be made before the call; a later call runs the build again.
    wsDxShaderMeshNode* built()
    {
        model.prepareDrawTree();
        if (!model.drawTree || !model.drawTree->get()->getFirstChild())
            return nullptr;
        return model.drawTree->get()->getFirstChild()->asMeshDraw();
    }

    // Declared first so that it is destroyed last, after the builder and model that use its pool
    // and library. The references below bind to its members.
    wsDxShaderTestBed bed;
    std::unique_ptr<wsDxDeviceState>& state = bed.state;
    std::unique_ptr<wsDxBufferPool>& pool = bed.pool;
    std::unique_ptr<wsDxShaderLibrary>& library = bed.library;
    std::unique_ptr<wsDxShaderMeshBuilder> builder;
    wsDxMeshBuilder* previous = nullptr;
    wsDxModel model;
    wsDxNodeProcessor* source = nullptr;
};

TEST_F(ShaderMeshNode, TheWalkBuildsTheNodeAndDestroyingTheTreeReleasesItsSlots)
{
    wsDxShaderMeshNode* node = built();
    ASSERT_NE(node, nullptr);
    const wsDxSurfaceRenderData& data = node->renderData();
    ASSERT_NE(data.shader, nullptr);
    EXPECT_EQ(data.shader->name, enName("shader/base"));
    ASSERT_EQ(data.vertexSlots.size(), 1u);
    EXPECT_EQ(data.textures, (std::vector<std::uint32_t>{5, 0, 0, 0}));
    EXPECT_TRUE(node->hasBuffers());
    EXPECT_EQ(node->vertexSlotCount(), 1);
    EXPECT_EQ(node->vertexCount(), 4);
    EXPECT_EQ(node->textureSetCount(), 1);
    EXPECT_EQ(node->vertexFormat().fvf, d3dFvf::Xyz | d3dFvf::Tex1);

    // Copied out because data refers into the node, which the release destroys.
    const int vertexSlot = data.vertexSlots[0];
    const int indexSlot = data.indexSlot;
    model.releaseDrawTree();
    EXPECT_EQ(pool->getVertexBuffer(vertexSlot), nullptr);
    EXPECT_EQ(pool->getIndexBuffer(indexSlot), nullptr);
}

TEST_F(ShaderMeshNode, ACopyTakesNoSlotsSoDestroyingItKeepsTheOriginals)
{
    source->effect = std::make_unique<ProbeAnimator>();
    wsDxShaderMeshNode* node = built();
    ASSERT_NE(node, nullptr);
    const int vertexSlot = node->renderData().vertexSlots[0];
    const int indexSlot = node->renderData().indexSlot;
    {
        // The inner scope destroys the copy before the pool is asked whether the original's slots
        // are still there.
        std::unique_ptr<wsDxNode> copy = node->create();
        wsDxShaderMeshNode* mesh = copy->asMeshDraw();
        ASSERT_NE(mesh, nullptr);
        // The copy keeps one entry per vertex slot, but each is 0, so it has nothing to give back
        // to the pool.
        EXPECT_EQ(mesh->renderData().vertexSlots, std::vector<int>{0});
        EXPECT_EQ(mesh->renderData().indexSlot, 0);
        EXPECT_EQ(mesh->renderData().shader, node->renderData().shader);
        EXPECT_EQ(mesh->renderData().textures, node->renderData().textures);
        ASSERT_NE(mesh->renderData().animator, nullptr);
        // The shader is shared between the two nodes, while the animator is cloned.
        EXPECT_NE(mesh->renderData().animator.get(), node->renderData().animator.get());
        EXPECT_FALSE(mesh->hasBuffers());
        EXPECT_EQ(mesh->lockVertices(), nullptr);
    }
    EXPECT_NE(pool->getVertexBuffer(vertexSlot), nullptr);
    EXPECT_NE(pool->getIndexBuffer(indexSlot), nullptr);
}

TEST_F(ShaderMeshNode, TheAnimatorIsPreparedOnTheBuiltNodeOnlyWithALandDatabase)
{
    source->effect = std::make_unique<ProbeAnimator>();
    ASSERT_NE(built(), nullptr);
    EXPECT_EQ(ProbeAnimator::prepared, 0);

    // The same source is built a second time, now with a database, so the count going from 0 to 1
    // belongs to this build alone.
    model.landDatabase = std::make_unique<moLandDatabase>();
    ASSERT_NE(built(), nullptr);
    EXPECT_EQ(ProbeAnimator::prepared, 1);
    EXPECT_EQ(ProbeAnimator::preparedWith, model.landDatabase.get());
    EXPECT_EQ(ProbeAnimator::counted, 4);
    // The probe read this through lockVertices, so the vertices must be in the buffer before the
    // animator is prepared.
    EXPECT_EQ(ProbeAnimator::firstPosition, model.mesh->positions[0]);
    model.landDatabase.reset();
}

TEST_F(ShaderMeshNode, ReleasingTheRenderDataEmptiesIt)
{
    source->effect = std::make_unique<ProbeAnimator>();
    wsDxShaderMeshNode* node = built();
    ASSERT_NE(node, nullptr);
    const int vertexSlot = node->renderData().vertexSlots[0];
    node->releaseRenderData();
    const wsDxSurfaceRenderData& data = node->renderData();
    // The list is empty after a release, unlike in a copy, where it keeps an entry of 0.
    EXPECT_TRUE(data.vertexSlots.empty());
    EXPECT_EQ(data.indexSlot, 0);
    EXPECT_EQ(data.shader, nullptr);
    EXPECT_TRUE(data.textures.empty());
    EXPECT_EQ(data.animator, nullptr);
    EXPECT_EQ(pool->getVertexBuffer(vertexSlot), nullptr);
    EXPECT_FALSE(node->hasBuffers());
}
} // namespace
