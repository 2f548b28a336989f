/*
 * Tests how a surface's flags, blend settings and broker options become a shader, texture handles
 * and filled pool slots. Each test adjusts one quad surface, runs a new builder over it through
 * build() and checks the render data it filled, in places locking the pool's buffers to compare
 * what was written. Options are read from the shared broker, so a value set for one case stays for
 * the next unless it is cleared or overwritten.
 */
#include "render/shaders/wsDxSurfaceBuilder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "core/broker/enBroker.h"
#include "render/shaders/wsDxBasePass.h"
#include "render/buffers/wsDxBufferPool.h"
#include "render/state/wsDxDeviceState.h"
#include "render/buffers/wsDxDynamicBuffer.h"
#include "render/shaders/wsDxEnvPass.h"
#include "render/model/wsDxModel.h"
#include "render/model/wsDxNodeProcessor.h"
#include "render/frame/wsDxResources.h"
#include "render/shaders/wsDxShaderLibrary.h"
#include "render/shaders/wsDxSurfaceRenderData.h"
#include "render/shaders/tests/wsDxShaderTestBed.h"

namespace
{
using P = wsDxNodeProcessor;

// Differs from the surface's own handles 11, 12 and 13, so finding it in the texture list shows
// that it came from the lookup by name.
constexpr std::uint32_t kWaterHandle = 77;

// Answers only the water texture's handle.
class WaterResources final : public wsDxResources
{
public:
    wsDxModel* getModel(enName) override { return nullptr; }
    const enImageBankData* getImageBank(enName) override { return nullptr; }
    wsDxTexture* getTexture(std::uint32_t) override { return nullptr; }
    std::uint32_t getPlainTextureHandle(enName name) override
    {
        asked.push_back(name);
        // Any other name gives 0, so asking for the wrong texture shows up as an empty fourth
        // entry.
        return name == enName(wsDxSurfaceBuilder::kWaterTexture) ? kWaterHandle : 0;
    }
    void preloadEntities() override {}
    void loadSceneHints(enName) override {}
    void flush() override {}

    std::vector<enName> asked;
};

// A quad of four corners with colours, normals and two coordinate sets, on a
// pool and a library of built-ins.
class SurfaceBuilder : public ::testing::Test
{
protected:
    void SetUp() override
    {
        model.mesh = std::make_unique<wsDxMesh>();
        wsDxMesh& mesh = *model.mesh;
        for (int i = 0; i < 4; ++i)
        {
            // Each corner differs in position, colour and coordinates, so a misplaced vertex is
            // noticed. Corner 2 is at (2, 12, 22) with colour 0xFF000002.
            const float f = static_cast<float>(i);
            mesh.positions.push_back(geF3v(f, f + 10.0f, f + 20.0f));
            mesh.normals.push_back(geF3v(0.0f, 1.0f, 0.0f));
            mesh.colours.push_back(0xFF000000u | static_cast<std::uint32_t>(i));
        }
        mesh.textureSets.resize(2);
        for (int i = 0; i < 4; ++i)
        {
            // The varying value is in the first component of set 0 and the second of set 1, so the
            // sets cannot be confused: corner 3 has (3, 0.5) and (0.25, 3).
            mesh.textureSets[0].push_back(geF2v{static_cast<float>(i), 0.5f});
            mesh.textureSets[1].push_back(geF2v{0.25f, static_cast<float>(i)});
        }
        // Two triangles sharing the edge from 0 to 2. The values count from the mesh's first
        // vertex, not from a place in the pool's buffer.
        mesh.indices = {0, 1, 2, 0, 2, 3};

        surface.firstIndex = 0;
        surface.indexCount = 6;
        surface.vertexColours = true;
        surface.flags = P::kFirstLayer;
        // One handle per layer: 11 for the base, 12 for the reflection and 13 for the detail
        // texture. A layer that is dropped leaves 0 in its place.
        surface.textures[0] = 11;
        surface.textures[1] = 12;
        surface.textures[2] = 13;
    }

    // The pool takes back every slot when it goes.

    bool build(wsDxSurfaceRenderData& data, wsDxShaderLibrary* from = nullptr)
    {
        // The builder lives for this call only, so whatever a rebuild reuses has to come from
        // data. A null library means the fixture's built-ins.
        wsDxSurfaceBuilder builder(model, surface, {from ? from : library.get(), pool.get(), &resources});
        return builder.build(data);
    }

    // The bytes of a slot's vertices.
    std::vector<std::uint8_t> vertexBytes(int id)
    {
        const wsDxVertexSlot* slot = pool->getVertexBuffer(id);
        std::vector<std::uint8_t> bytes;
        if (!slot)
            return bytes;
        std::uint8_t* data = nullptr;
        // A slot is a range inside a larger buffer, so the lock takes byte offsets. With a 24-byte
        // stride, a slot of 4 vertices starting at vertex 5 locks 96 bytes from byte 120.
        EXPECT_EQ(slot->buffer->buffer()->lock(slot->firstVertex * slot->stride, slot->vertexCount * slot->stride, data, 0),
                  d3dError::Ok);
        // The bytes are copied before the unlock, since the pointer holds only while the buffer is
        // locked. An unknown slot or a failed lock gives an empty result.
        if (data)
            bytes.assign(data, data + slot->vertexCount * slot->stride);
        slot->buffer->buffer()->unlock();
        return bytes;
    }

    wsDxShaderTestBed bed;
    std::unique_ptr<wsDxDeviceState>& state = bed.state;
    std::unique_ptr<wsDxBufferPool>& pool = bed.pool;
    std::unique_ptr<wsDxShaderLibrary>& library = bed.library;
    WaterResources resources;
    wsDxModel model;
    wsDxNodeProcessor surface;
};

TEST_F(SurfaceBuilder, ShaderAndTexturesFollowTheMaterialAndTheOptions)
{
    struct Case
    {
        const char* edge;
        std::uint32_t flags;
        bool transparent;
        bool alphaTest;
        // An empty value leaves the option undefined in the broker, which is a different case from
        // setting it to 0.
        std::optional<int> reflections;
        std::optional<int> detail;
        const char* shader;
        std::vector<std::uint32_t> textures;
    };
    // The second layer counts only with reflections on and the third only with a detail option
    // above 0, while water ignores both options. Alpha test wins over transparency in the name's
    // ending. Reflection and detail together have no shader of their own, so the default is used,
    // yet all three handles stay in the list.
    const Case cases[] = {
        {"base only", P::kFirstLayer, false, false, 1, 1, "shader/base", {11, 0, 0, 0}},
        {"reflections off with bits 0 and 2", P::kFirstLayer | P::kSecondLayer, false, false, 0, 1, "shader/base",
         {11, 0, 0, 0}},
        {"reflections undefined", P::kFirstLayer | P::kSecondLayer, false, false, {}, {}, "shader/base",
         {11, 0, 0, 0}},
        {"reflections on", P::kFirstLayer | P::kSecondLayer, true, false, 1, 0, "shader/base_env_alpha",
         {11, 12, 0, 0}},
        {"transparent cut-out ends in alphatest", P::kFirstLayer | P::kThirdLayer, true, true, 0, 2,
         "shader/base_noise_alphatest", {11, 0, 13, 0}},
        {"detail option negative", P::kFirstLayer | P::kThirdLayer, false, false, 0, -1, "shader/base", {11, 0, 0, 0}},
        {"water, options off", P::kFirstLayer | P::kWater, false, false, 0, 0, "shader/base_water",
         {11, 0, 0, kWaterHandle}},
        {"water, alpha", P::kFirstLayer | P::kWater, true, false, {}, {}, "shader/base_water_alpha",
         {11, 0, 0, kWaterHandle}},
        {"reflection and detail together fall back", P::kFirstLayer | P::kSecondLayer | P::kThirdLayer, false, false,
         1, 1, "shader/default", {11, 12, 13, 0}},
        {"no layers falls back", 0, false, false, 1, 1, "shader/default", {0, 0, 0, 0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.edge);
        enBroker& broker = enBroker::instance();
        // Cleared for every case, or an option left undefined would still hold the previous case's
        // value.
        broker.clear();
        if (c.reflections)
            broker.setInt(enName("DirectX/Options/Reflections"), *c.reflections);
        if (c.detail)
            broker.setInt(enName("DirectX/Options/DetailPasses"), *c.detail);
        surface.flags = c.flags;
        surface.transparent = c.transparent;
        surface.alphaTest = c.alphaTest;
        // New data for each case, so no slot or texture list carries over from the one before.
        auto data = std::make_unique<wsDxSurfaceRenderData>();
        ASSERT_TRUE(build(*data));
        ASSERT_NE(data->shader, nullptr);
        EXPECT_EQ(data->shader->name, enName(c.shader));
        EXPECT_EQ(data->textures, c.textures);
        // One vertex slot for each pass of the shader, the fallback shader included.
        EXPECT_EQ(data->vertexSlots.size(), data->shader->passes.size());
        EXPECT_NE(data->vertexSlots[0], 0);
        EXPECT_NE(data->indexSlot, 0);
    }
}

TEST_F(SurfaceBuilder, MissingShaderFallsBackToDefaultOrBasicAlpha)
{
    struct Case
    {
        const char* edge;
        bool basicAlpha;
        bool transparent;
        bool alphaTest;
        const char* shader;
    };
    // The basic_alpha fallback needs three things: it is registered, the surface is transparent,
    // and there is no alpha test. Every other row ends at the default shader.
    const Case cases[] = {
        {"alpha without basic_alpha", false, true, false, "shader/default"},
        {"alpha with basic_alpha", true, true, false, "basic_alpha"},
        {"alpha test ignores basic_alpha", true, true, true, "shader/default"},
        {"opaque ignores basic_alpha", true, false, false, "shader/default"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.edge);
        // A library without the noise shaders.
        wsDxShaderLibrary small(state->stateCache(), nullptr);
        // Both names are registered from this one shader, yet each entry reports its own name,
        // which is what the final check compares.
        wsDxShader plain;
        plain.passes.push_back(std::make_shared<wsDxBasePass>(false, false));
        small.registerShader(enName("shader/default"), plain);
        if (c.basicAlpha)
            small.registerShader(enName("basic_alpha"), plain);
        // Detail has to be on, or the third layer would be dropped and the surface would ask for
        // shader/base instead of a noise shader.
        enBroker::instance().setInt(enName("DirectX/Options/DetailPasses"), 1);
        surface.flags = P::kFirstLayer | P::kThirdLayer;
        surface.transparent = c.transparent;
        surface.alphaTest = c.alphaTest;
        // Makes sure that the name asked for is one the small library lacks, so the result can
        // only come from the fallback.
        ASSERT_EQ(surface.shaderName(), c.alphaTest     ? "shader/base_noise_alphatest"
                                        : c.transparent ? "shader/base_noise_alpha"
                                                        : "shader/base_noise");
        wsDxSurfaceRenderData data;
        ASSERT_TRUE(build(data, &small));
        EXPECT_EQ(data.shader->name, enName(c.shader));
    }
}

TEST_F(SurfaceBuilder, NoShaderAtAllLeavesTheDataUntouched)
{
    // Without even shader/default there is nothing to fall back to, so the build returns false and
    // hands out no slots.
    wsDxShaderLibrary empty(state->stateCache(), nullptr);
    wsDxSurfaceRenderData data;
    EXPECT_FALSE(build(data, &empty));
    EXPECT_EQ(data.shader, nullptr);
    EXPECT_TRUE(data.vertexSlots.empty());
    EXPECT_TRUE(data.textures.empty());
    EXPECT_EQ(data.indexSlot, 0);
}

TEST_F(SurfaceBuilder, TwoPassShaderGivesTwoSlotsOfTheSameVertices)
{
    wsDxShader twoPass;
    // The environment pass needs normals and the base pass does not, so the two slots get
    // different vertex formats.
    twoPass.passes.push_back(std::make_shared<wsDxEnvPass>(false, false));
    twoPass.passes.push_back(std::make_shared<wsDxBasePass>(false, false));
    // Under the name the material gives, in a library of its own.
    wsDxShaderLibrary own(state->stateCache(), nullptr);
    // With only the first layer set, the fixture's surface asks for shader/base and so picks up
    // the two-pass shader.
    own.registerShader(enName("shader/base"), twoPass);

    wsDxSurfaceRenderData data;
    ASSERT_TRUE(build(data, &own));
    ASSERT_EQ(data.vertexSlots.size(), 2u);
    const wsDxVertexSlot* first = pool->getVertexBuffer(data.vertexSlots[0]);
    const wsDxVertexSlot* second = pool->getVertexBuffer(data.vertexSlots[1]);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(data.vertexSlots[0], data.vertexSlots[1]);
    // Position 12, normal 12, colour 4 and one coordinate pair 8 make 36 bytes a vertex; the
    // second format has no normal and takes 24. Only one of the mesh's two coordinate sets is
    // stored.
    EXPECT_EQ(first->fvf, d3dFvf::Xyz | d3dFvf::Normal | d3dFvf::Diffuse | d3dFvf::Tex1);
    EXPECT_EQ(second->fvf, d3dFvf::Xyz | d3dFvf::Diffuse | d3dFvf::Tex1);
    EXPECT_EQ(first->vertexCount, 4u);
    EXPECT_EQ(second->vertexCount, 4u);

    const std::vector<std::uint8_t> a = vertexBytes(data.vertexSlots[0]);
    const std::vector<std::uint8_t> b = vertexBytes(data.vertexSlots[1]);
    ASSERT_EQ(a.size(), 4u * first->stride);
    ASSERT_EQ(b.size(), 4u * second->stride);
    // Offsets have to be worked out for each format: the colour lies at byte 24 behind a normal,
    // but at byte 12 without one.
    wsDxVertexFormat withNormals;
    withNormals.setFromFlags(first->fvf);
    wsDxVertexFormat plain;
    plain.setFromFlags(second->fvf);
    for (std::uint32_t v = 0; v < 4; ++v)
    {
        SCOPED_TRACE(v);
        const std::uint8_t* va = a.data() + v * first->stride;
        const std::uint8_t* vb = b.data() + v * second->stride;
        EXPECT_EQ(std::memcmp(va, vb, sizeof(geF3v)), 0); // positions
        EXPECT_EQ(std::memcmp(va, &model.mesh->positions[v], sizeof(geF3v)), 0);
        EXPECT_EQ(std::memcmp(va + withNormals.diffuse, vb + plain.diffuse, 4), 0);
        EXPECT_EQ(std::memcmp(va + withNormals.textureSets[0], vb + plain.textureSets[0], sizeof(geF2v)), 0);
        // Only the first slot has normals, so they are compared with the mesh and not with the
        // other slot.
        EXPECT_EQ(std::memcmp(va + withNormals.normal, &model.mesh->normals[v], sizeof(geF3v)), 0);
    }
}

TEST_F(SurfaceBuilder, IndicesAreShiftedToTheFirstVertexOfTheFirstPass)
{
    // Take the start of the buffer so the surface's slot lies further in.
    wsDxVertexFormat filler;
    // The same format as the surface's base pass, so that both allocations can share a buffer.
    filler.setFromFlags(d3dFvf::Xyz | d3dFvf::Diffuse | d3dFvf::Tex1);
    const int taken = pool->allocVertexSlot(filler, 5, false, 0);
    wsDxSurfaceRenderData data;
    ASSERT_TRUE(build(data));
    const wsDxVertexSlot* vertices = pool->getVertexBuffer(data.vertexSlots[0]);
    const wsDxIndexSlot* indices = pool->getIndexBuffer(data.indexSlot);
    ASSERT_NE(vertices, nullptr);
    ASSERT_NE(indices, nullptr);
    // With a first vertex of 0 shifted and unshifted indices would be equal, and the test would
    // prove nothing.
    ASSERT_NE(vertices->firstVertex, 0u);
    ASSERT_EQ(indices->indexCount, 6u);
    std::uint8_t* raw = nullptr;
    // Indices are 16 bits wide, so the offset is doubled and six of them take 12 bytes.
    ASSERT_EQ(indices->buffer->buffer()->lock(indices->firstIndex * 2, 12, raw, 0), d3dError::Ok);
    std::uint16_t written[6];
    std::memcpy(written, raw, sizeof written);
    indices->buffer->buffer()->unlock();
    // For a slot starting at vertex 5, the mesh indices 0, 1, 2, 0, 2, 3 are stored as 5, 6, 7, 5,
    // 7, 8.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(written[i], model.mesh->indices[i] + vertices->firstVertex) << i;
    // The filler slot belongs to the test and not to the render data, so it is given back by hand.
    pool->releaseVertexSlot(taken);
}

TEST_F(SurfaceBuilder, RebuildRefillsFittingSlotsInPlace)
{
    wsDxSurfaceRenderData data;
    ASSERT_TRUE(build(data));
    const int vertexSlot = data.vertexSlots[0];
    const int indexSlot = data.indexSlot;
    // Only a value changes. The vertex count, index count and format stay the same, so the
    // existing slots still fit.
    model.mesh->positions[2] = geF3v(7.0f, 8.0f, 9.0f);
    // The same data goes in again, and its slot numbers tell the builder what it can refill.
    ASSERT_TRUE(build(data));
    EXPECT_EQ(data.vertexSlots[0], vertexSlot);
    EXPECT_EQ(data.indexSlot, indexSlot);
    // Still four entries and not eight: a rebuild replaces the texture list and does not append to
    // it.
    EXPECT_EQ(data.textures.size(), 4u);
    const std::vector<std::uint8_t> bytes = vertexBytes(vertexSlot);
    const std::uint32_t stride = pool->getVertexBuffer(vertexSlot)->stride;
    ASSERT_GE(bytes.size(), 3u * stride);
    // Vertex 2 starts two strides in, so this shows that the new position reached the old slot.
    EXPECT_EQ(std::memcmp(bytes.data() + 2 * stride, &model.mesh->positions[2], sizeof(geF3v)), 0);
}
} // namespace
