// Shader meshes drawn pass by pass from the draw list: the pass states once
// per shader, the per-draw depth, fog and addressing every time, textures by
// slot, and the text for a pass without vertices.
#include "render/shaders/wsDxShaderMeshNode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/broker/enBroker.h"
#include "platform/d3d8/headless/d3dHeadlessBuffer.h"
#include "platform/d3d8/headless/d3dHeadlessResource.h"
#include "render/tests/wsDxModelScene.h"
#include "render/shaders/wsDxBasePass.h"
#include "render/buffers/wsDxBufferPool.h"
#include "render/shaders/wsDxEnvPass.h"
#include "render/model/wsDxModelInstance.h"
#include "render/shaders/wsDxShader.h"
#include "render/shaders/wsDxShaderLibrary.h"

namespace
{
// An opaque base pass that counts how often its states are applied. It has to be the opaque kind,
// which the library accepts without a trial, because a trial at registration would add to the
// count.
class CountingPass final : public wsDxBasePass
{
public:
    CountingPass() : wsDxBasePass(false, false) {}
    void apply(wsDxStateCache& cache) const override
    {
        ++applied;
        wsDxBasePass::apply(cache);
    }
    // Mutable because apply is const.
    mutable int applied = 0;
};

class ShaderMeshDraw : public wsDxModelSceneFixture
{
protected:
    // Steps through the children of the model's draw tree. It gives null when there are fewer
    // children than asked for, or when the node is no mesh draw. The tests use the result
    // unchecked, so the index must exist in the model they built.
    wsDxShaderMeshNode* meshOf(wsDxModel& model, int index = 0)
    {
        wsDxNode* node = model.drawTree->get()->getFirstChild();
        for (int i = 0; i < index && node; ++i)
            node = node->getNextSibling();
        return node ? node->asMeshDraw() : nullptr;
    }

    // A shader of the given passes, registered under name.
    const wsDxShader* probeShader(const char* name, const std::vector<std::shared_ptr<CountingPass>>& passes)
    {
        wsDxShader shader;
        for (const auto& pass : passes)
            shader.passes.push_back(pass);
        // The library answers with its own entry, and that pointer is what render data refers to;
        // the local shader ends with this function.
        root().shaderLibrary()->registerShader(enName(name), shader);
        return root().shaderLibrary()->getShader(enName(name));
    }

    // Turns fog on for the whole view range. The fraction is the part of the range, counted back
    // from its far end, that is fogged. The setting stays in the renderer until it is set again or
    // reset.
    static void setFog(float fraction, float red, float green, float blue, int mode = 1)
    {
        enViewRange range;
        range.mode = mode;
        range.fog = true;
        range.fraction = fraction;
        range.fogColour[0] = red;
        range.fogColour[1] = green;
        range.fogColour[2] = blue;
        root().renderer()->setViewRange(range);
    }

    // The recorded calls after the first indexed draw and up to the second.
    std::vector<std::string> callsBetweenDraws() const
    {
        // The fixture's device() is not const, hence the cast; the calls are only read.
        const std::vector<std::string> calls = const_cast<ShaderMeshDraw*>(this)->device()->callTexts();
        std::vector<std::string> between;
        int draws = 0;
        for (const std::string& call : calls)
        {
            // The draws themselves are left out. If the frame holds a single draw, everything
            // recorded after it is returned.
            if (call.rfind("DrawIndexedPrimitive", 0) == 0)
                ++draws;
            else if (draws == 1)
                between.push_back(call);
        }
        return between;
    }

    static bool has(const std::vector<std::string>& calls, const std::string& text)
    {
        return std::find(calls.begin(), calls.end(), text) != calls.end();
    }
};

// Two models share a shader but differ in depth, fog and addressing. The pass must be applied once
// for both, while the calls between the two draws must bring the second item's own states.
TEST_F(ShaderMeshDraw, OneShaderAppliesItsPassOnceYetEveryItemSetsItsOwnDrawStates)
{
    auto pass = std::make_shared<CountingPass>();
    const wsDxShader* probe = probeShader("shader/probe", {pass});
    ASSERT_NE(probe, nullptr);
    wsDxModel& plain = quadModel("plain", {{}});
    wsDxModel& clamped = quadModel("clamped", {{}});
    meshOf(plain)->renderData().shader = probe;
    meshOf(clamped)->renderData().shader = probe;
    meshOf(clamped)->renderData().materialWords[0] = wsDxSurfaceRenderData::kClampU | wsDxSurfaceRenderData::kClampV;
    setFog(0.5f, 1.0f, 1.0f, 1.0f);

    enEntity* first = entityShowing("plain");
    // The first item is drawn without fog and the second without depth test. Both states thus have
    // to change between the draws, which makes the calls visible there.
    first->get3d().flags &= ~en3d::kFogAllowed;
    enEntity* second = entityShowing("clamped");
    second->get3d().flags &= ~en3d::kZBuffered;

    device()->startRecording();
    frame({first, second});
    EXPECT_EQ(pass->applied, 1);
    EXPECT_EQ(indexedDraws().size(), 2u);
    const std::vector<std::string> between = callsBetweenDraws();
    EXPECT_TRUE(has(between, "SetRenderState(7, 0)")) << ::testing::PrintToString(between);  // no depth test
    EXPECT_TRUE(has(between, "SetRenderState(28, 1)")) << ::testing::PrintToString(between); // fog on
    // In Direct3D 8's numbering stage states 13 and 14 are the U and V addressing, and 3 is clamp.
    EXPECT_TRUE(has(between, "SetTextureStageState(0, 13, 3)")) << ::testing::PrintToString(between);
    EXPECT_TRUE(has(between, "SetTextureStageState(0, 14, 3)")) << ::testing::PrintToString(between);
}

TEST_F(ShaderMeshDraw, EachPassOfAShaderAppliesItsOwnStates)
{
    auto firstPass = std::make_shared<CountingPass>();
    auto secondPass = std::make_shared<CountingPass>();
    const wsDxShader* twoPass = probeShader("shader/twopass", {firstPass, secondPass});
    ASSERT_NE(twoPass, nullptr);
    wsDxModel& model = quadModel("model", {{}});
    wsDxShaderMeshNode* mesh = meshOf(model);
    mesh->renderData().shader = twoPass;
    const int slot = mesh->renderData().vertexSlots[0];
    // Slot 0 stands for no pool slot of the mesh's own. The instance must then supply the
    // vertices, or the pass is not drawn.
    mesh->renderData().vertexSlots = {slot, 0}; // the second pass draws the instance's own vertices
    enEntity* entity = entityShowing("model");
    auto instance = std::make_unique<wsDxModelInstance>(true);
    // The instance is given the very slot that the first pass reads, so both passes have a quad to
    // draw.
    instance->ownVertices = root().bufferPool()->getVertexBuffer(slot);
    entity->get3d().setModelInstance(std::move(instance));

    device()->startRecording();
    frame({entity});
    EXPECT_EQ(firstPass->applied, 1);
    EXPECT_EQ(secondPass->applied, 1);
    EXPECT_EQ(indexedDraws().size(), 2u);
}

TEST_F(ShaderMeshDraw, EveryPassReadsItsOwnSlotWhereverTheSlotsStart)
{
    // Water alone names "shader/water": here two passes of different vertex
    // formats. The pool places slots by bytes, so a wider second pass after
    // enough of the buffer is taken starts at a lower vertex than the first.
    struct Case
    {
        const char* name;
        bool environmentFirst;
        int quadsBefore;
        bool secondStartsLower;
    };
    const Case cases[] = {
        {"the second pass's slot starts further on", true, 1, false},
        {"the second pass's slot starts before the first's", false, 4, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Builds the scene afresh, so that the slot positions depend only on this case's quads.
        // Tearing down first keeps the pairs balanced, as the framework has already called SetUp
        // once and will call TearDown after the test.
        TearDown();
        SetUp();
        wsDxShader twoFormats;
        const auto environment = std::make_shared<wsDxEnvPass>(false, false);
        const auto base = std::make_shared<wsDxBasePass>(false, false);
        // Both branches need one common type, so one of them is converted to the base class
        // pointer.
        twoFormats.passes.push_back(c.environmentFirst ? std::shared_ptr<wsDxShaderPass>(environment) : base);
        twoFormats.passes.push_back(c.environmentFirst ? std::shared_ptr<wsDxShaderPass>(base) : environment);
        // Registered before the model is built, because the model gets one vertex slot for each
        // pass of the shader it finds then.
        root().shaderLibrary()->registerShader(enName("shader/water"), twoFormats);
        quadModel("before", std::vector<wsDxSurfaceMaterial>(static_cast<std::size_t>(c.quadsBefore)));
        wsDxModel& model = quadModel("model", {{wsDxNodeProcessor::kWater, 0, false}});
        const wsDxSurfaceRenderData& data = meshOf(model)->renderData();
        ASSERT_EQ(data.vertexSlots.size(), 2u);
        const wsDxVertexSlot* slots[2] = {root().bufferPool()->getVertexBuffer(data.vertexSlots[0]),
                                          root().bufferPool()->getVertexBuffer(data.vertexSlots[1])};
        ASSERT_TRUE(slots[0] && slots[1]);
        // The case is worthless if the pool places the slots otherwise, so the layout is checked
        // before anything is drawn.
        ASSERT_EQ(slots[1]->firstVertex < slots[0]->firstVertex, c.secondStartsLower) << "the layout the case needs";

        device()->startRecording();
        frame({entityShowing("model")});
        // The vertices each draw reads: base vertex index plus every index it draws.
        std::vector<std::pair<std::uint32_t, std::uint32_t>> read; // lowest, highest
        // Kept from call to call: a draw uses the base vertex of the last SetIndices, which need
        // not be repeated between two draws.
        std::uint32_t baseVertex = 0;
        for (const d3dCall& call : device()->calls())
        {
            if (call.op == d3dCallOp::SetIndices)
                baseVertex = call.args[0];
            if (call.op != d3dCallOp::DrawIndexedPrimitive)
                continue;
            // The buffer still bound after the frame is read for both draws, which supposes that
            // they share one index buffer.
            const auto& bytes = static_cast<const d3dHeadlessIndexBuffer*>(device()->indices())->bytes();
            std::uint32_t lowest = UINT32_MAX;
            std::uint32_t highest = 0;
            // The arguments after the primitive type are lowest index, vertex count, first index
            // and triangle count. A quad of two triangles therefore reads six indices from args[3]
            // on.
            for (std::uint32_t i = 0; i < call.args[4] * 3; ++i)
            {
                std::uint16_t index = 0;
                // The buffer is a run of bytes holding 16-bit indices, so the start is scaled by
                // the index size and the value copied out.
                std::memcpy(&index, bytes.data() + (call.args[3] + i) * sizeof index, sizeof index);
                EXPECT_GE(index, call.args[1]) << "no index below the draw's minimum";
                EXPECT_LT(index, call.args[1] + call.args[2]) << "no index past the draw's vertex count";
                lowest = std::min(lowest, baseVertex + index);
                highest = std::max(highest, baseVertex + index);
            }
            read.emplace_back(lowest, highest);
        }
        ASSERT_EQ(read.size(), 2u);
        for (int pass = 0; pass < 2; ++pass)
        {
            SCOPED_TRACE(pass);
            // A quad has four vertices. If a pass's slot starts at vertex 8, its draw must read 8
            // to 11; using the other pass's start would shift both ends.
            EXPECT_EQ(read[pass].first, slots[pass]->firstVertex);
            EXPECT_EQ(read[pass].second, slots[pass]->firstVertex + 3);
        }
    }
}

// Fog needs three things at once: a view range with fog, closed editors and an instance that
// allows it. After the fogged case, each further case takes away one of them.
TEST_F(ShaderMeshDraw, FogFollowsTheViewRangeTheEditorsAndTheInstance)
{
    struct Case
    {
        const char* name;
        bool rangeFog;
        bool editorsOpen;
        bool allowed;
        bool fogged;
    };
    const Case cases[] = {
        {"fog", true, false, true, true},
        {"editors open", true, true, true, false},
        {"range without fog", false, false, true, false},
        {"instance without fog", true, false, false, false},
    };
    quadModel("model", {{}});
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The view range and the editor setting outlive a case, so both are written each time,
        // also when they are off.
        if (c.rangeFog)
            setFog(0.25f, 1.0f, 0.5f, 0.25f);
        else
            root().renderer()->resetViewRange();
        enBroker::instance().setInt(enName("Editing/EditorsOpen"), c.editorsOpen ? 1 : 0);
        enEntity* entity = entityShowing("model");
        if (!c.allowed)
            entity->get3d().flags &= ~en3d::kFogAllowed;

        device()->startRecording();
        frame({entity});
        const std::vector<std::string> calls = device()->callTexts();
        ASSERT_EQ(indexedDraws().size(), 1u);
        EXPECT_EQ(has(calls, "SetRenderState(28, 1)"), c.fogged);
        // Colour channels are scaled by 255 and cut off, not rounded: 0.5 gives 127.5 and becomes
        // 7F, 0.25 gives 63.75 and becomes 3F. Alpha is full.
        if (c.fogged)
        {
            // Mode 1 ends at 400; a quarter of it is fogged from 300 on.
            EXPECT_EQ(device()->renderState(d3dRenderState::FogColour), 0xFFFF7F3Fu);
            EXPECT_EQ(device()->renderState(d3dRenderState::FogVertexMode), d3dFog::Linear);
            // Direct3D render states are 32-bit integers, so the distances are compared as the bit
            // patterns of floats.
            EXPECT_EQ(device()->renderState(d3dRenderState::FogStart), d3dFloatBits(300.0f));
            EXPECT_EQ(device()->renderState(d3dRenderState::FogEnd), d3dFloatBits(400.0f));
        }
        // Removed so that the next case's frame starts without this entity.
        entity->kill();
        enEntityManager::instance().clear();
    }
}

// Handle 0 has a texture registered too, so the null binding shows that the handle itself is
// treated as no texture, and not that a lookup failed.
TEST_F(ShaderMeshDraw, ATextureSlotOfHandleZeroBindsNoTexture)
{
    resources->addTexture(0); // as the manager's default texture
    resources->addTexture(7);
    // Without a device texture the expected text for handle 7 would name nothing real.
    ASSERT_NE(resources->getTexture(7)->deviceTexture(), nullptr);
    const std::string seven = "SetTexture(0, #" +
                              std::to_string(d3dHeadlessResource::serialOf(resources->getTexture(7)->deviceTexture())) +
                              ")";
    struct Case
    {
        const char* name;
        std::uint32_t handle;
        std::string bound; // stage 0 when the draw is made
    };
    const Case cases[] = {{"handle 7", 7, seven}, {"handle 0", 0, "SetTexture(0, null)"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A name of its own for each case, model7 and model0, so the second case cannot get the
        // first one's model.
        const std::string name = std::string("model") + std::to_string(c.handle);
        quadModel(name.c_str(), {{wsDxNodeProcessor::kFirstLayer, c.handle, false}});
        device()->startRecording();
        frame({entityShowing(name.c_str())});
        // The last binding of stage 0 before the draw, null when nothing bound one this frame.
        std::string bound = "SetTexture(0, null)";
        for (const std::string& call : device()->callTexts())
        {
            // Stops at the first draw, as later bindings have no bearing on what it used.
            if (call.rfind("DrawIndexedPrimitive", 0) == 0)
                break;
            if (call.rfind("SetTexture(0, ", 0) == 0)
                bound = call;
        }
        EXPECT_EQ(bound, c.bound);
        EXPECT_EQ(indexedDraws().size(), 1u);
        enEntityManager::instance().clear();
    }
}

TEST_F(ShaderMeshDraw, APassWithoutVerticesSaysSoOnStandardOutputAndDrawsNothing)
{
    wsDxModel& model = quadModel("model", {{}});
    // Released before the number is overwritten, since the mesh would otherwise lose the only
    // record of its slot here.
    root().bufferPool()->releaseVertexSlot(meshOf(model)->renderData().vertexSlots[0]);
    // No slot, and no instance with its own vertices as in the two-pass test, so the pass has
    // nothing to draw from.
    meshOf(model)->renderData().vertexSlots = {0};
    device()->startRecording();
    ::testing::internal::CaptureStdout();
    frame({entityShowing("model")});
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Could not draw compiled model, no vertex buffer\n");
    EXPECT_TRUE(indexedDraws().empty());
}

// A shader without passes is still found by name. It is put in after the model is built, so the
// mesh keeps its vertices and only the missing passes can explain the absence of draws.
TEST_F(ShaderMeshDraw, AShaderWithoutPassesQueuesNothing)
{
    const wsDxShader* empty = probeShader("shader/empty", {});
    ASSERT_NE(empty, nullptr);
    wsDxModel& model = quadModel("model", {{}});
    meshOf(model)->renderData().shader = empty;
    device()->startRecording();
    frame({entityShowing("model")});
    EXPECT_TRUE(indexedDraws().empty());
}
} // namespace
