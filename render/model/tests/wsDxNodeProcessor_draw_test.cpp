// Fixed-function surfaces drawn at once from the model's vertex data: the
// stage set-up by layers, the indexed draw of the node's range, the text
// when the model has no vertex data.
#include "render/model/wsDxNodeProcessor.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/d3d8/headless/d3dHeadlessResource.h"
#include "render/tests/wsDxCallOrder.h"
#include "render/tests/wsDxModelScene.h"
#include "render/buffers/wsDxDynamicIndexBuffer.h"
#include "render/buffers/wsDxBufferPool.h"
#include "render/buffers/wsDxIndexSlot.h"

namespace
{
// SetUp leaves the mesh without buffer slots, so a test that wants a real draw calls giveSlots
// first and the test of missing vertex data leaves it out.
class FixedFunctionDraw : public wsDxModelSceneFixture
{
protected:
    void SetUp() override
    {
        wsDxModelSceneFixture::SetUp();
        model.mesh = std::make_unique<wsDxMesh>();
        model.mesh->positions.assign(6, geF3v(0.0f, 0.0f, -5.0f));
        model.mesh->indices = {9, 9, 9, 0, 1, 2, 2, 3, 1}; // the node's range starts at 3
        // In Direct3D 8 the flags for position and diffuse colour are 0x02 and 0x40, which
        // together give the 0x42 expected of SetVertexShader in the draw test.
        model.mesh->format.setFromFlags(d3dFvf::Xyz | d3dFvf::Diffuse);
        node.firstIndex = 3;
        node.indexCount = 6;
        node.firstVertex = 2;
        node.textures[0] = 3;
        node.textures[1] = 4;
        resources->addTexture(3);
        resources->addTexture(4);
    }

    void TearDown() override
    {
        // The mesh is released before the base fixture tears down; as a member it would otherwise
        // live on past that.
        model.mesh.reset();
        wsDxModelSceneFixture::TearDown();
    }

    void giveSlots()
    {
        // The counts 6 and 9 match the lengths of the position and index lists made in SetUp.
        wsDxBufferPool& pool = *root().bufferPool();
        model.mesh->vertexSlot = pool.allocVertexSlot(model.mesh->format, 6, false, 0);
        model.mesh->indexSlot = pool.allocIndexSlot(d3dFormat::Index16, 9, false, 0);
    }

    // The node drawn alone in a recorded frame.
    void drawNode()
    {
        // Recording begins only after the frame, view and camera are set and ends before the view
        // closes, so the calls counted come from setting the model, drawing the node and unsetting
        // the model.
        renderer().beginFrame(1.0f);
        renderer().beginView();
        renderer().setCamera(&camera);
        device()->startRecording();
        renderer().setCurrentModel(&model, nullptr);
        node.draw(renderer());
        renderer().setCurrentModel(nullptr, nullptr);
        device()->stopRecording();
        renderer().endView();
        renderer().endFrame();
    }

    std::size_t countBeforeDraw(const char* prefix)
    {
        // Matches by the start of the call text and stops at the first indexed draw, so state
        // restored after the draw is not counted. With no draw recorded it counts over the whole
        // list.
        std::size_t count = 0;
        for (const std::string& call : device()->callTexts())
        {
            if (call.rfind("DrawIndexedPrimitive", 0) == 0)
                break;
            if (call.rfind(prefix, 0) == 0)
                ++count;
        }
        return count;
    }

    wsDxModel model;
    wsDxNodeProcessor node;
};

TEST_F(FixedFunctionDraw, LayersChooseTheStagesAndOnlyKnownLayersSetAny)
{
    giveSlots();
    struct Case
    {
        std::uint32_t layers;
        std::size_t textures; // bound before the draw
        bool stages;
    };
    // Bits 1 and 2 decide whether stages are set at all: 4 alone, like 0, sets none. Value 6 also
    // sets none although 2 does, and 3 binds one texture where 5 and 7 bind two. Every row still
    // draws once.
    const Case cases[] = {{1, 1, true}, {2, 0, true}, {3, 1, true}, {5, 2, true},
                          {7, 2, true}, {0, 0, false}, {4, 0, false}, {6, 0, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.layers);
        node.flags = c.layers;
        drawNode();
        EXPECT_EQ(countBeforeDraw("SetTexture("), c.textures);
        EXPECT_EQ(countBeforeDraw("SetTextureStageState(") != 0, c.stages);
        EXPECT_EQ(device()->countCalls(d3dCallOp::DrawIndexedPrimitive), 1u);
    }
}

TEST_F(FixedFunctionDraw, DrawsItsRangeFromTheModelsSlotsWithTheLargestIndexComputedOnce)
{
    giveSlots();
    node.flags = 3;
    // The value -1 stands for not yet computed; the first draw fills it in.
    ASSERT_EQ(node.largestLocalIndex, -1);
    drawNode();
    // The range holds 0, 1, 2, 2, 3, 1, so the largest is 3; the 9s before the range do not count.
    EXPECT_EQ(node.largestLocalIndex, 3);
    const wsDxVertexSlot* vertices = root().bufferPool()->getVertexBuffer(model.mesh->vertexSlot);
    const wsDxIndexSlot* indices = root().bufferPool()->getIndexBuffer(model.mesh->indexSlot);
    ASSERT_TRUE(vertices && indices);
    // The base vertex is the slot's first vertex plus the node's own offset of 2.
    const std::string setIndices = "SetIndices(#" +
                                   std::to_string(d3dHeadlessResource::serialOf(indices->buffer->buffer())) + ", " +
                                   std::to_string(vertices->firstVertex + 2) + ")";
    // Four vertices are the largest index 3 plus one, the start is the slot's first index plus the
    // node's 3, and six indices make 2 triangles.
    const std::string draw = "DrawIndexedPrimitive(4, 0, 4, " + std::to_string(indices->firstIndex + 3) + ", 2)";
    EXPECT_TRUE(callsInOrder(device()->callTexts(), {"SetVertexShader(0x42)", setIndices.c_str(), draw.c_str()}));

    // Kept: a changed index list does not change the count drawn.
    model.mesh->indices[4] = 5;
    // Entry 4 lies inside the range, so computing again would give 5 instead of 3.
    drawNode();
    EXPECT_EQ(node.largestLocalIndex, 3);
}

TEST_F(FixedFunctionDraw, WithoutVertexDataItSaysSoAndDrawsNeitherItNorItsChildren)
{
    auto child = std::make_unique<wsDxNodeProcessor>();
    child->indexCount = 3;
    // The child has a range of its own, so a walk that went on to the children would show up as a
    // second message or a draw.
    node.appendChild(std::move(child));
    ::testing::internal::CaptureStdout();
    drawNode();
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Could not draw mesh - no vertex data\n");
    EXPECT_EQ(device()->countCalls(d3dCallOp::DrawIndexedPrimitive), 0u);
}
} // namespace
