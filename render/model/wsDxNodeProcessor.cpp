/*
 * Draws one range of a model's index list with Direct3D 8 fixed-function texture stages. draw
 * takes the mesh from the context's current model, sets the stages chosen by the layer flags,
 * binds vertex and index buffers and issues one indexed triangle list before going on to the
 * children. Device state goes through the shared state cache and is left as set, so later drawing
 * inherits whatever it does not overwrite. touchTextures requests the node's textures without
 * drawing, shaderName builds a name from the same flags, and create copies the node's values for
 * clone.
 */
#include "render/model/wsDxNodeProcessor.h"

#include <algorithm>

#include "core/broker/enBroker.h"
#include "platform/d3d8/d3dDevice.h"
#include "render/buffers/wsDxBufferPool.h"
#include "render/device/wsDxConsole.h"
#include "render/buffers/wsDxDynamicBuffer.h"
#include "render/buffers/wsDxDynamicIndexBuffer.h"
#include "render/shaders/wsDxEnvPass.h"
#include "render/frame/wsDxGraphics.h"
#include "render/frame/wsDxHardware.h"
#include "render/model/wsDxMesh.h"
#include "render/model/wsDxModel.h"
#include "render/model/wsDxModelInstance.h"
#include "render/frame/wsDxResources.h"
#include "render/state/wsDxStateCache.h"
#include "render/buffers/wsDxTexture.h"

// Copies the cached largestLocalIndex too, so the clone of a node already drawn need not scan the
// index list again. The effect is cloned, not shared, since each node owns its own.
std::unique_ptr<wsDxNode> wsDxNodeProcessor::create() const
{
    auto copy = std::make_unique<wsDxNodeProcessor>();
    copy->firstIndex = firstIndex;
    copy->firstVertex = firstVertex;
    copy->indexCount = indexCount;
    copy->vertexColours = vertexColours;
    copy->hasMaterial = hasMaterial;
    copy->transparent = transparent;
    copy->alphaTest = alphaTest;
    copy->clampMode = clampMode;
    copy->mipBias = mipBias;
    copy->largestLocalIndex = largestLocalIndex;
    copy->flags = flags;
    for (int i = 0; i < kTextureCount; ++i)
        copy->textures[i] = textures[i];
    if (effect != nullptr)
        copy->effect = effect->clone();
    return copy;
}

void wsDxNodeProcessor::touchTextures()
{
    wsDxResources* resources = wsDxGraphics::instance().resources();
    for (const std::uint32_t handle : textures)
    {
        if (handle != 0 && resources != nullptr)
            resources->getTexture(handle);
    }
    wsDxNode::touchTextures();
}

namespace
{
constexpr const char* kReflectionsOption = "DirectX/Options/Reflections";
constexpr const char* kDetailOption = "DirectX/Options/DetailPasses";

// Undefined, 0 and below are off.
bool optionOn(const char* path)
{
    enBroker& broker = enBroker::instance();
    const enName name(path);
    return broker.isDefined(name) && broker.getInt(name) > 0;
}
} // namespace

bool wsDxNodeProcessor::reflectionsOn()
{
    return optionOn(kReflectionsOption);
}

bool wsDxNodeProcessor::detailPassesOn()
{
    return optionOn(kDetailOption);
}

// Flags 1 and 4 with reflections on and a transparent surface without alpha test give
// "shader/base_env_alpha". alphaTest has no effect on an opaque surface, and when no word applies
// the result is just "shader/".
std::string wsDxNodeProcessor::shaderName() const
{
    std::string words;
    auto add = [&words](const char* word) {
        if (!words.empty())
            words += '_';
        words += word;
    };
    if ((flags & (kFirstLayer | kVertexColours)) != 0)
        add("base");
    if ((flags & kSecondLayer) != 0 && reflectionsOn())
        add("env");
    if ((flags & kThirdLayer) != 0 && detailPassesOn())
        add("noise");
    if ((flags & kWater) != 0)
        add("water");
    if (transparent)
        add(alphaTest ? "alphatest" : "alpha");
    return "shader/" + words;
}

namespace
{
constexpr const char* kNoVertexData = "Could not draw mesh - no vertex data\n";
// Masks kFirstLayer, kVertexColours and kSecondLayer (1 + 2 + 4); the third layer and water bits
// play no part in choosing stages.
constexpr std::uint32_t kLayerBits = 7;
constexpr std::uint32_t kNoArgument = ~0u;
constexpr std::uint32_t kTrianglesPerIndex = 3;

// Stage 0's colour (and, for a transparent surface, alpha) operation by the
// low three layer bits; a reflection adds the second texture in stage 1.
struct StageSetup
{
    std::uint32_t layers;
    std::uint32_t op;
    std::uint32_t arg1;
    std::uint32_t arg2; // kNoArgument: not set
    bool reflection;
    bool baseTexture;
};

constexpr StageSetup kStageSetups[] = {
    {1, d3dTextureOp::SelectArg1, d3dTextureArg::Texture, kNoArgument, false, true},
    {2, d3dTextureOp::SelectArg1, d3dTextureArg::Diffuse, kNoArgument, false, false},
    {3, d3dTextureOp::Modulate, d3dTextureArg::Texture, d3dTextureArg::Diffuse, false, true},
    {5, d3dTextureOp::SelectArg1, d3dTextureArg::Texture, kNoArgument, true, true},
    {7, d3dTextureOp::Modulate, d3dTextureArg::Diffuse, d3dTextureArg::Texture, true, true},
};

// Needs an exact match: flags 13 mask to 5 and find the row for texture with reflection, while 0,
// 4 and 6 have no row and give null.
const StageSetup* stageSetupFor(std::uint32_t layers)
{
    for (const StageSetup& setup : kStageSetups)
        if (setup.layers == layers)
            return &setup;
    return nullptr;
}

// A texture the manager cannot give leaves the stage as it was.
void bindTexture(wsDxStateCache& cache, std::uint32_t stage, std::uint32_t handle)
{
    wsDxResources* resources = wsDxGraphics::instance().resources();
    const wsDxTexture* texture = resources ? resources->getTexture(handle) : nullptr;
    if (texture)
        cache.textures().set(stage, texture->deviceTexture());
}
} // namespace

void wsDxNodeProcessor::setStages() const
{
    // With no matching row nothing is set, not even blending, and the range draws with the state
    // left by earlier drawing.
    const StageSetup* setup = stageSetupFor(flags & kLayerBits);
    wsDxStateCache* cache = wsDxGraphics::instance().stateCache();
    if (!setup || !cache)
        return;
    wsDxTextureStageCache& stages = cache->textureStages();
    stages.set(0, d3dStageState::ColourOp, setup->op);
    stages.set(0, d3dStageState::ColourArg1, setup->arg1);
    if (setup->arg2 != kNoArgument)
        stages.set(0, d3dStageState::ColourArg2, setup->arg2);
    if (transparent)
    {
        stages.set(0, d3dStageState::AlphaOp, setup->op);
        stages.set(0, d3dStageState::AlphaArg1, setup->arg1);
        if (setup->arg2 != kNoArgument)
            stages.set(0, d3dStageState::AlphaArg2, setup->arg2);
    }
    else
    {
        stages.set(0, d3dStageState::AlphaOp, d3dTextureOp::Disable);
    }
    if (setup->reflection)
    {
        // Stage 1 adds the reflection texture to Current, the result of stage 0.
        stages.set(1, d3dStageState::ColourOp, d3dTextureOp::Add);
        stages.set(1, d3dStageState::ColourArg1, d3dTextureArg::Texture);
        stages.set(1, d3dStageState::ColourArg2, d3dTextureArg::Current);
    }
    else
    {
        stages.set(1, d3dStageState::ColourOp, d3dTextureOp::Disable);
    }
    stages.set(1, d3dStageState::AlphaOp, d3dTextureOp::Disable);
    cache->renderStates().set(d3dRenderState::AlphaBlendEnable, transparent ? d3dValue::True : d3dValue::False);
    if (setup->reflection)
    {
        // Coordinates for the reflection are generated from the vertex normal in camera space, not
        // read from a stored coordinate set; the matrix turns that normal into map coordinates, of
        // which two are used.
        stages.set(1, d3dStageState::TextureTransformFlags, d3dTextureTransform::Count2);
        stages.set(1, d3dStageState::TexCoordIndex, d3dTexCoord::CameraSpaceNormal);
        cache->transforms().set(d3dTransform::Texture1, wsDxEnvPass::kNormalToMap);
    }
    // A surface with vertex colours alone does not sample stage 0, so the texture bound there is
    // left in place.
    if (setup->baseTexture)
        bindTexture(*cache, 0, textures[0]);
    if (setup->reflection)
        bindTexture(*cache, 1, textures[1]);
}

std::int32_t wsDxNodeProcessor::largestOfIndices(const std::vector<std::uint16_t>& indices) const
{
    std::int32_t largest = -1;
    // Negative starts and counts become 0 and the end is held to the list: start 6 and count 3 in
    // a list of 8 read entries 6 and 7.
    const std::size_t first = static_cast<std::size_t>(std::max(firstIndex, 0));
    const std::size_t end =
        std::min(indices.size(), first + static_cast<std::size_t>(std::max(indexCount, 0)));
    for (std::size_t i = first; i < end; ++i)
        largest = std::max<std::int32_t>(largest, static_cast<std::int16_t>(indices[i]));
    return largest;
}

// Here -1 means not yet worked out as well as none, so a node without usable indices scans again
// at each call. Code that changes the range after a draw must put largestLocalIndex back to -1, or
// the old value is reused.
std::int32_t wsDxNodeProcessor::largestIndex(const std::vector<std::uint16_t>& indices)
{
    if (largestLocalIndex == -1)
        largestLocalIndex = largestOfIndices(indices);
    return largestLocalIndex;
}

void wsDxNodeProcessor::draw(wsDxHardware& context)
{
    wsDxGraphics& root = wsDxGraphics::instance();
    wsDxStateCache* cache = root.stateCache();
    wsDxBufferPool* pool = root.bufferPool();
    const wsDxModel* model = context.currentModel();
    const wsDxMesh* mesh = model ? model->mesh.get() : nullptr;
    if (!cache || !pool || !mesh)
        return;
    const std::int32_t largest = largestIndex(mesh->indices);
    setStages();
    cache->streams().setVertexShader(mesh->format.fvf);

    // The model's shared vertex slot comes first; slot 0 or a failed lookup falls back to the
    // vertices held by the current instance.
    const wsDxVertexSlot* vertices = mesh->vertexSlot != 0 ? pool->getVertexBuffer(mesh->vertexSlot) : nullptr;
    if (!vertices)
    {
        const wsDxModelInstance* instance = context.currentInstance();
        vertices = instance ? instance->ownVertices : nullptr;
    }
    if (!vertices || !vertices->buffer)
    {
        wsDxConsole::say(kNoVertexData);
        return;
    }
    const wsDxIndexSlot* indices = mesh->indexSlot != 0 ? pool->getIndexBuffer(mesh->indexSlot) : nullptr;
    if (!indices || !indices->buffer)
        return;
    // A model whose format was never decoded draws with its slot's stride.
    const std::uint32_t stride =
        mesh->format.stride != wsDxVertexFormat::kAbsent ? mesh->format.stride : vertices->stride;
    cache->streams().setStreamSource(0, vertices->buffer->buffer(), stride);
    // Direct3D 8 adds this base to each index: a slot starting at vertex 1000 and a node at 40
    // turn index 3 into vertex 1043.
    cache->streams().setIndices(indices->buffer->buffer(),
                                vertices->firstVertex + static_cast<std::uint32_t>(std::max(firstVertex, 0)));
    // The vertex count spans 0 to the largest index, so 23 gives 24. Eight indices make two
    // triangles and the leftover two are ignored; fewer than three draw nothing.
    if (largest >= 0 && indexCount >= static_cast<std::int32_t>(kTrianglesPerIndex))
        cache->device()->drawIndexedPrimitive(d3dPrimitive::TriangleList, 0, static_cast<std::uint32_t>(largest + 1),
                                              indices->firstIndex + static_cast<std::uint32_t>(std::max(firstIndex, 0)),
                                              static_cast<std::uint32_t>(indexCount) / kTrianglesPerIndex);
    // Reached even when the range is empty, but the early returns for missing buffers skip the
    // children as well.
    drawChildren(context);
}
