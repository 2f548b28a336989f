// Entities' compiled models in a frame: found by name, given an instance on
// their first draw, and drawn through the draw list pass by pass.
#include "render/frame/wsDxHardware.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "framework/entities/en3d.h"
#include "platform/d3d8/headless/d3dHeadlessResource.h"
#include "render/tests/wsDxCallOrder.h"
#include "render/tests/wsDxModelScene.h"
#include "render/buffers/wsDxBufferPool.h"
#include "render/buffers/wsDxDynamicBuffer.h"
#include "render/buffers/wsDxDynamicIndexBuffer.h"
#include "render/model/wsDxModelInstance.h"
#include "render/shaders/wsDxShader.h"
#include "render/shaders/wsDxShaderMeshNode.h"

namespace
{
using ModelFrame = wsDxModelSceneFixture;

// Null when the part has no instance yet, and also when its instance is of another type.
wsDxModelInstance* instanceOf(enEntity& entity)
{
    return dynamic_cast<wsDxModelInstance*>(entity.get3d().getModelInstance());
}

// Builds the "#number" form in which recorded calls name a device object, so expected texts can be
// compared with them directly.
std::string serial(const d3dObject* object)
{
    return "#" + std::to_string(d3dHeadlessResource::serialOf(object));
}

// Each case breaks one condition for drawing. In all of them the part must end the frame without
// an instance, without an indexed draw and without a pin on the model.
TEST_F(ModelFrame, NothingIsDrawnForAHiddenPartOrAModelNotFound)
{
    quadModel("known", {{}});
    struct Case
    {
        const char* name;
        const char* model;
        bool visible;
    };
    const Case cases[] = {{"hidden", "known", false}, {"unknown model", "unknown", true}, {"no model", "", true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        enEntity* entity = new enEntity();
        // The last case leaves the name unset, so a part that was never given a model is covered
        // too.
        if (c.model[0] != '\0')
            entity->get3d().setModelName(enName(c.model));
        if (!c.visible)
            entity->get3d().flags &= ~en3d::kVisible;
        device()->startRecording();
        frame({entity});
        EXPECT_EQ(entity->get3d().getModelInstance(), nullptr);
        EXPECT_TRUE(indexedDraws().empty());
        EXPECT_EQ(resources->pins[enName(c.model).getId()], 0);
        // Clears this round's entity so that the next case starts with none.
        enEntityManager::instance().clear();
    }
}

// The instance copies its start pose and flags from the part on the first draw, so the part is
// fully set up before the first frame. The second frame shows which values stay and which follow
// the part.
TEST_F(ModelFrame, TheFirstDrawMakesOneInstanceFromThePart)
{
    wsDxModel& model = quadModel("model", {{}});
    for (const bool fog : {true, false})
    {
        SCOPED_TRACE(fog);
        enEntity* entity = entityShowing("model");
        en3d& part = entity->get3d();
        part.transform.setPosition(geF3v(1.0f, 2.0f, 3.0f));
        if (!fog)
            part.flags &= ~en3d::kFogAllowed;
        part.flags &= ~en3d::kZBuffered;

        frame({entity});
        wsDxModelInstance* instance = instanceOf(*entity);
        ASSERT_NE(instance, nullptr);
        // Compares the whole transform byte for byte, so rotation and any other contents must have
        // been copied as well as the position.
        EXPECT_EQ(std::memcmp(&instance->previousPose, &part.transform, sizeof part.transform), 0);
        EXPECT_EQ(instance->fogAllowed, fog ? 1 : 0);
        EXPECT_EQ(instance->depthTest, 0);
        EXPECT_EQ(instance->model, &model);
        EXPECT_EQ(instance->part, &part);
        EXPECT_EQ(instance->camera, &camera);
        // One instance holds one pin on its model; the check after clear() sees it released.
        EXPECT_EQ(resources->pins[enName("model").getId()], 1);

        // Moving the part must not touch the pose kept from the first draw. The blended world pose
        // follows, because fraction 1 takes the current pose entirely.
        part.transform.setPosition(geF3v(5.0f, 5.0f, 5.0f));
        frame({entity});
        EXPECT_EQ(instanceOf(*entity), instance) << "made once";
        EXPECT_EQ(instance->previousPose.position(), geF3v(1.0f, 2.0f, 3.0f));
        EXPECT_EQ(instance->world.position(), geF3v(5.0f, 5.0f, 5.0f)) << "blended at fraction 1";

        enEntityManager::instance().clear();
        EXPECT_EQ(resources->pins[enName("model").getId()], 0) << "the instance's pin goes with it";
    }
}

// The expected call texts are built from the buffer pool's slots, not written out, because
// buffers, first vertex and first index depend on where the pool placed the surfaces.
TEST_F(ModelFrame, ARecordedFrameDrawsTheModelPassByPassInTheListsOrder)
{
    // The blended surface comes first in the model and is drawn last.
    wsDxModel& model = quadModel("model", {{wsDxNodeProcessor::kFirstLayer, 0, true}, {}});
    std::vector<std::vector<std::string>> expected; // per surface: indices, format, stream, draw
    for (wsDxNode* node = model.drawTree->get()->getFirstChild(); node; node = node->getNextSibling())
    {
        const wsDxSurfaceRenderData& data = node->asMeshDraw()->renderData();
        ASSERT_EQ(data.vertexSlots.size(), 1u);
        const wsDxVertexSlot* vertices = root().bufferPool()->getVertexBuffer(data.vertexSlots[0]);
        const wsDxIndexSlot* indices = root().bufferPool()->getIndexBuffer(data.indexSlot);
        // Both slots are dereferenced just below, so a missing one ends the test here.
        ASSERT_TRUE(vertices && indices);
        char format[16];
        std::snprintf(format, sizeof format, "0x%x", vertices->fvf);
        // Base vertex 0 goes with the indices. The draw is a triangle list of 4 vertices and 2
        // triangles, one quad, starting at the slot's own first index.
        expected.push_back({"SetIndices(" + serial(indices->buffer->buffer()) + ", 0)",
                            std::string("SetVertexShader(") + format + ")",
                            "SetStreamSource(0, " + serial(vertices->buffer->buffer()) + ", " +
                                std::to_string(vertices->stride) + ")",
                            "DrawIndexedPrimitive(4, " + std::to_string(vertices->firstVertex) + ", 4, " +
                                std::to_string(indices->firstIndex) + ", 2)"});
    }
    ASSERT_EQ(expected.size(), 2u);
    // Confirms the setup: the blended surface really is first in the tree, so drawing in tree
    // order would fail the test.
    EXPECT_TRUE(model.drawTree->get()->getFirstChild()->asMeshDraw()->isBlended());

    device()->startRecording();
    frame({entityShowing("model")});
    const std::vector<std::string> calls = device()->callTexts();
    // The expected texts are in tree order, so index 1 is the opaque surface and index 0 the
    // blended one.
    const std::vector<std::string>& opaque = expected[1];
    const std::vector<std::string>& blended = expected[0];
    // Full equality also rules out extra indexed draws and a surface drawn twice.
    EXPECT_EQ(indexedDraws(), (std::vector<std::string>{opaque[3], blended[3]}));
    EXPECT_TRUE(callsInOrder(calls, {"BeginScene()", opaque[3].c_str(), blended[3].c_str(), "EndScene()"}));
    for (const auto& surface : expected)
    {
        // Each draw's own buffers are set before it; the cache filters repeats.
        const auto draw = std::find(calls.begin(), calls.end(), surface[3]);
        ASSERT_NE(draw, calls.end());
        // Only calls before the draw are searched, and at any distance: a buffer shared with the
        // earlier draw is not set again, so its call may lie further back.
        const std::vector<std::string> upToDraw(calls.begin(), draw);
        for (int i = 0; i < 3; ++i)
            EXPECT_NE(std::find(upToDraw.begin(), upToDraw.end(), surface[i]), upToDraw.end()) << surface[i];
    }
}
} // namespace
