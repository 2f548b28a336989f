// A compiled model too big for one 16-bit index range, drawn: every
// triangle reaches the device, each node's draw spanning exactly the
// vertices its indices reach.
#include "tools/optimiser/moCompiledModelBuilder.h"

#include <gtest/gtest.h>

#include <vector>

#include "render/tests/wsDxModelScene.h"
#include "render/model/wsDxGroupNode.h"
#include "render/model/wsDxNodeProcessor.h"
#include "resources/tests/moTestModels.h"

namespace
{
using BigModelDraw = wsDxModelSceneFixture;

// Collects a node before its children and siblings in order, so the result can be compared with
// the order of the draws.
void collectMeshes(wsDxNode* node, std::vector<const wsDxNodeProcessor*>& found)
{
    if (const wsDxNodeProcessor* mesh = node->asMesh())
        found.push_back(mesh);
    for (wsDxNode* child = node->getFirstChild(); child != nullptr; child = child->getNextSibling())
        collectMeshes(child, found);
}

TEST_F(BigModelDraw, EveryTriangleOfASplitMeshIsDrawnWithItsNodesVertexCount)
{
    constexpr int kTriangles = 13334; // 40,002 distinct corners
    // 40,002 corners cannot be reached with indices up to 32,767, so the builder has to make more
    // than one node.
    moModel source;
    moTest::addSeparateTriangles(source, kTriangles);
    auto model = std::make_unique<wsDxModel>();
    moCompiledModelBuilder builder(source, *model, false);
    model->mesh->root = std::make_unique<wsDxGroupNode>();
    builder.buildTree(*model->mesh->root);

    std::vector<const wsDxNodeProcessor*> nodes;
    collectMeshes(model->mesh->root.get(), nodes);
    ASSERT_GE(nodes.size(), 2u) << "split";
    model->prepareDrawTree();
    // The pointer is registered before the move below, which leaves model null. The models list
    // then keeps the object alive while the frame draws it.
    resources->models[enName("big").getId()] = model.get();
    models.push_back(std::move(model));

    device()->startRecording();
    frame({entityShowing("big")});
    std::vector<std::uint32_t> vertexCounts;
    std::uint32_t primitives = 0;
    for (const d3dCall& call : device()->calls())
    {
        if (call.op != d3dCallOp::DrawIndexedPrimitive)
            continue;
        // Argument 2 of the recorded call is the vertex count and argument 4 the triangle count.
        vertexCounts.push_back(call.args[2]);
        primitives += call.args[4];
    }
    EXPECT_EQ(primitives, static_cast<std::uint32_t>(kTriangles));
    std::vector<std::uint32_t> expected;
    for (const wsDxNodeProcessor* node : nodes)
        expected.push_back(static_cast<std::uint32_t>(node->largestLocalIndex + 1));
    // One shader and texture: the list keeps the tree's order.
    EXPECT_EQ(vertexCounts, expected);
}
} // namespace
