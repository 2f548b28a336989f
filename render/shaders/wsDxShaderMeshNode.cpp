/*
 * Draws one built surface in two steps. draw only queues the node with its number of passes;
 * drawPass later does the work for one pass, setting the world transform, binding indices,
 * vertices and textures, applying the pass's states when they are due and then the instance's own.
 * The node stores slot ids rather than slot pointers and asks the pool for the slot at each use,
 * with 0 standing for no slot. The record of the last applied pass is shared by the nodes of this
 * class, as is the state cache it describes.
 */
#include "render/shaders/wsDxShaderMeshNode.h"

#include "framework/entities/en3d.h"
#include "platform/d3d8/d3dDevice.h"
#include "render/buffers/wsDxBufferPool.h"
#include "render/device/wsDxConsole.h"
#include "render/frame/wsDxDebugPrimitiveDrawer.h"
#include "render/frame/wsDxDrawList.h"
#include "render/buffers/wsDxDynamicBuffer.h"
#include "render/buffers/wsDxDynamicIndexBuffer.h"
#include "render/frame/wsDxGraphics.h"
#include "render/frame/wsDxHardware.h"
#include "render/model/wsDxModelInstance.h"
#include "render/frame/wsDxResources.h"
#include "render/shaders/wsDxShader.h"
#include "render/shaders/wsDxSurfaceBuilder.h"
#include "render/state/wsDxStateCache.h"
#include "render/buffers/wsDxTexture.h"
#include "render/frame/wsDxView.h"

namespace
{
constexpr const char* kNoVertexBuffer = "Could not draw compiled model, no vertex buffer\n";
constexpr std::uint32_t kDxShaderMeshNodeTrianglesPerIndex = 3;
// Places in the part's renderWords that drawPass hands to the view; without a part both values are
// 0.
constexpr int kViewSettingWord = 2;
constexpr int kBillboardWord = 3;

// The pass whose states the cache holds now; compared, never followed.
const wsDxShaderPass* s_appliedPass = nullptr;
} // namespace

wsDxShaderMeshNode::wsDxShaderMeshNode(wsDxBufferPool* pool) : m_pool(pool)
{
}

wsDxShaderMeshNode::~wsDxShaderMeshNode()
{
    releaseRenderData();
}

// The copy shares the shader pointer and texture handles but clones the animator. Its slot list
// keeps the length with zeros in it, so releasing the copy gives nothing back to the pool. Until
// it is rebuilt it has no index slot, and drawPass stops there.
std::unique_ptr<wsDxNode> wsDxShaderMeshNode::create() const
{
    auto copy = std::make_unique<wsDxShaderMeshNode>(m_pool);
    wsDxSurfaceRenderData& to = copy->m_data;
    // The slots stay with this node; the copy gets its own when it is rebuilt.
    to.vertexSlots.assign(m_data.vertexSlots.size(), 0);
    to.indexSlot = 0;
    to.textures = m_data.textures;
    to.shader = m_data.shader;
    to.materialWords[0] = m_data.materialWords[0];
    to.materialWords[1] = m_data.materialWords[1];
    if (m_data.animator)
        to.animator = m_data.animator->clone();
    return copy;
}

void wsDxShaderMeshNode::touchTextures()
{
    wsDxResources* resources = wsDxGraphics::instance().resources();
    if (m_data.shader && resources)
    {
        for (const auto& pass : m_data.shader->passes)
        {
            // The pass's slot arrays hold two entries, hence the second bound whatever the pass
            // says its stage count is.
            for (int stage = 0; stage < pass->stages && stage < 2; ++stage)
            {
                const std::size_t slot = pass->textureSlot[stage];
                if (slot < m_data.textures.size() && m_data.textures[slot] != 0)
                    resources->getTexture(m_data.textures[slot]);
            }
        }
    }
    wsDxNode::touchTextures();
}

// Ids are cleared after they are given back, so calling this again, as the destructor does after
// an explicit release, returns no slot twice. Without a pool the ids are simply dropped.
void wsDxShaderMeshNode::releaseRenderData()
{
    if (m_pool)
    {
        for (const int slot : m_data.vertexSlots)
        {
            if (slot != 0)
                m_pool->releaseVertexSlot(slot);
        }
        if (m_data.indexSlot != 0)
            m_pool->releaseIndexSlot(m_data.indexSlot);
    }
    m_data.vertexSlots.clear();
    m_data.indexSlot = 0;
    m_data.shader = nullptr;
    m_data.textures.clear();
    m_data.animator.reset();
}

namespace
{
// The slot of pass 0 stands for the whole node in the surface-target methods, so the count, format
// and lock they offer all describe that one buffer range.
const wsDxVertexSlot* firstSlot(const wsDxBufferPool* pool, const wsDxSurfaceRenderData& data)
{
    if (!pool || data.vertexSlots.empty() || data.vertexSlots[0] == 0)
        return nullptr;
    return pool->getVertexBuffer(data.vertexSlots[0]);
}
} // namespace

int wsDxShaderMeshNode::textureSetCount() const
{
    return vertexFormat().setCount;
}

int wsDxShaderMeshNode::vertexCount() const
{
    const wsDxVertexSlot* slot = firstSlot(m_pool, m_data);
    return slot ? static_cast<int>(slot->vertexCount) : 0;
}

// The format is worked out from the slot's flags and kept until those flags change. The reference
// points at the node's single cached format, so a later call after a rebuild can change what an
// earlier caller still holds.
const wsDxVertexFormat& wsDxShaderMeshNode::vertexFormat() const
{
    const wsDxVertexSlot* slot = firstSlot(m_pool, m_data);
    const std::uint32_t fvf = slot ? slot->fvf : 0;
    if (m_format.fvf != fvf || m_format.stride == wsDxVertexFormat::kAbsent)
    {
        m_format = wsDxVertexFormat();
        m_format.setFromFlags(fvf);
    }
    return m_format;
}

bool wsDxShaderMeshNode::hasBuffers() const
{
    // firstSlot returns null without a pool, so the order of these tests keeps m_pool from being
    // followed when it is null.
    return firstSlot(m_pool, m_data) != nullptr && m_data.indexSlot != 0 &&
           m_pool->getIndexBuffer(m_data.indexSlot) != nullptr;
}

// Gives the whole vertex range of the first slot, or null without a slot or buffer. A caller that
// gets a pointer must call unlockVertices before the buffer is drawn from.
std::uint8_t* wsDxShaderMeshNode::lockVertices()
{
    const wsDxVertexSlot* slot = firstSlot(m_pool, m_data);
    if (!slot || !slot->buffer)
        return nullptr;
    std::uint32_t first = slot->firstVertex;
    return slot->buffer->lock(slot->stride, slot->vertexCount, first);
}

void wsDxShaderMeshNode::unlockVertices()
{
    const wsDxVertexSlot* slot = firstSlot(m_pool, m_data);
    if (slot && slot->buffer)
        slot->buffer->unlock();
}

// Nothing reaches the device here. The children are visited even when this node has nothing to
// queue.
void wsDxShaderMeshNode::draw(wsDxHardware& context)
{
    wsDxModelInstance* instance = context.currentInstance();
    wsDxDrawList* list = wsDxGraphics::instance().drawList();
    if (m_data.shader && !m_data.shader->passes.empty() && instance && list)
        list->addMeshes(instance, this, static_cast<int>(m_data.shader->passes.size()));
    drawChildren(context);
}

bool wsDxShaderMeshNode::isBlended() const
{
    return m_data.shader != nullptr && m_data.shader->isTransparent();
}

enName wsDxShaderMeshNode::shaderName() const
{
    return m_data.shader != nullptr ? m_data.shader->name : enName();
}

std::uint32_t wsDxShaderMeshNode::firstTexture() const
{
    return m_data.textures.empty() ? 0 : m_data.textures[0];
}

// The cache reports a change of shader name only. For passes A and B of one shader, B after A
// gives no change, so the name is cleared and set again to make the cache treat the shader as new.
// The pass is recorded only when its states are due, so the caller is expected to apply them on
// true.
bool wsDxShaderMeshNode::passStatesDue(wsDxStateCache& cache, enName shader, const wsDxShaderPass* pass)
{
    bool due = cache.setShader(shader);
    // Mended: the cache knows shaders, not passes, so the second pass of a
    // shader drawn right after its first would keep the first pass's states.
    if (!due && pass != s_appliedPass)
    {
        cache.setShader(enName());
        due = cache.setShader(shader);
    }
    if (due)
        s_appliedPass = pass;
    return due;
}

// A pass without a usable slot of its own falls back to the instance's vertices, which may be
// null; drawPass tests for that.
const wsDxVertexSlot* wsDxShaderMeshNode::vertexSlotOf(const wsDxModelInstance& instance, int pass) const
{
    const std::size_t index = static_cast<std::size_t>(pass);
    if (m_pool && index < m_data.vertexSlots.size() && m_data.vertexSlots[index] != 0)
    {
        if (const wsDxVertexSlot* slot = m_pool->getVertexBuffer(m_data.vertexSlots[index]))
            return slot;
    }
    return instance.ownVertices;
}

void wsDxShaderMeshNode::bindTextures(wsDxStateCache& cache, const wsDxShaderPass& pass) const
{
    wsDxResources* resources = wsDxGraphics::instance().resources();
    for (int stage = 0; stage < pass.stages && stage < 2; ++stage)
    {
        const std::size_t slot = pass.textureSlot[stage];
        const std::uint32_t handle = slot < m_data.textures.size() ? m_data.textures[slot] : 0;
        // A slot beyond the texture list, a zero handle or missing resources all end in a null
        // binding, so the stage does not keep the texture of the surface drawn before.
        const wsDxTexture* texture = handle != 0 && resources ? resources->getTexture(handle) : nullptr;
        cache.textures().set(static_cast<std::uint32_t>(stage), texture ? texture->deviceTexture() : nullptr);
    }
}

void wsDxShaderMeshNode::setDrawStates(wsDxStateCache& cache, const wsDxModelInstance& instance) const
{
    wsDxRenderStateCache& render = cache.renderStates();
    render.set(d3dRenderState::ZEnable, instance.depthTest ? d3dZBuffer::On : d3dZBuffer::Off);
    render.set(d3dRenderState::ZWriteEnable, instance.depthWrite ? d3dValue::True : d3dValue::False);

    const wsDxHardware* renderer = wsDxGraphics::instance().renderer();
    // Fog needs all of these at once: a renderer, closed editors, fog in the view range and an
    // instance that allows it. Otherwise no fog state is written here.
    if (renderer && !renderer->editorsOpen() && renderer->viewRange().fog && instance.fogAllowed)
    {
        const enViewRange& range = renderer->viewRange();
        render.set(d3dRenderState::FogEnable, d3dValue::True);
        const float* rgb = range.fogColour;
        render.set(d3dRenderState::FogColour, wsDxDebugPrimitiveDrawer::packColour(rgb[0], rgb[1], rgb[2], 1.0f));
        render.set(d3dRenderState::FogVertexMode, d3dFog::Linear);
        // Fog distances are floats, but render states take 32-bit integers, so the bits are passed
        // on unchanged. A numeric conversion would give the device a wrong distance.
        render.set(d3dRenderState::FogStart, d3dFloatBits(range.reducedFarDistance));
        render.set(d3dRenderState::FogEnd, d3dFloatBits(range.farDistance));
    }

    const std::uint32_t word = m_data.materialWords[0];
    wsDxTextureStageCache& stages = cache.textureStages();
    // Each axis is decided by its own bit of the material word, so a surface can clamp in U and
    // still wrap in V.
    const auto address = [word](std::uint32_t clampBit) {
        return (word & clampBit) != 0 ? d3dAddress::Clamp : d3dAddress::Wrap;
    };
    stages.set(0, d3dStageState::AddressU, address(wsDxSurfaceRenderData::kClampU));
    stages.set(0, d3dStageState::AddressV, address(wsDxSurfaceRenderData::kClampV));
}

// Draws one pass for one instance. A pass number outside the shader's list is refused, since the
// number was stored when the item was queued. The index slot is looked up before the vertices
// because the base vertex index travels with the index buffer.
void wsDxShaderMeshNode::drawPass(wsDxModelInstance* instance, int pass)
{
    const wsDxShader* shader = m_data.shader;
    if (!instance || !shader || pass < 0 || static_cast<std::size_t>(pass) >= shader->passes.size())
        return;
    wsDxGraphics& root = wsDxGraphics::instance();
    wsDxStateCache* cache = root.stateCache();
    wsDxView* view = root.view();
    if (!cache || !view)
        return;
    const wsDxShaderPass& passStates = *shader->passes[static_cast<std::size_t>(pass)];

    // The animator runs for each pass drawn and before the streams are bound, since it can lock
    // and rewrite the vertices through this node.
    if (m_data.animator)
        m_data.animator->animate(*this);
    cache->restoreLevel(1);
    const en3d* part = instance->part;
    view->setWorld(instance->world, part ? part->draw2d : wsDxView::kDrawScene,
                   part ? part->renderWords[kViewSettingWord] : 0, part ? part->renderWords[kBillboardWord] : 0);
    const bool due = passStatesDue(*cache, shader->name, &passStates);

    // Every built node has its index slot; a node without one draws nothing.
    const wsDxIndexSlot* indices = m_pool && m_data.indexSlot != 0 ? m_pool->getIndexBuffer(m_data.indexSlot) : nullptr;
    if (!indices || !indices->buffer)
        return;
    const wsDxVertexSlot* vertices = vertexSlotOf(*instance, pass);
    // Mended: the indices count from the lowest first vertex of the passes'
    // slots, so a pass whose own slot starts further on is reached through
    // the base vertex index rather than reading another pass's vertices.
    const std::uint32_t lowest = m_pool ? wsDxSurfaceBuilder::indexBase(*m_pool, m_data) : 0;
    // With slots starting at 100 and 300 the lowest is 100, and local index 5 is stored as 105.
    // Pass 0 uses base 0 and reads vertex 105; the pass at 300 uses base 200 and reads 305, the
    // sixth vertex of its own slot.
    const std::uint32_t baseVertex = vertices && vertices->firstVertex > lowest ? vertices->firstVertex - lowest : 0;
    cache->streams().setIndices(indices->buffer->buffer(), baseVertex);
    if (!vertices || !vertices->buffer)
    {
        wsDxConsole::say(kNoVertexBuffer);
        return;
    }
    cache->streams().setVertexShader(vertices->fvf);
    cache->streams().setStreamSource(0, vertices->buffer->buffer(), vertices->stride);
    bindTextures(*cache, passStates);
    if (due)
        passStates.apply(*cache);
    // This must follow apply: a pass sets the depth test and depth writes too, and the instance's
    // settings have to win.
    setDrawStates(*cache, *instance);
    cache->restoreAll();
    // The lowest index is given relative to the base vertex: with a slot at 300 and base 200 it is
    // 100, matching the stored indices. The start index is where this surface begins in the shared
    // index buffer.
    cache->device()->drawIndexedPrimitive(d3dPrimitive::TriangleList, vertices->firstVertex - baseVertex,
                                          vertices->vertexCount, indices->firstIndex,
                                          indices->indexCount / kDxShaderMeshNodeTrianglesPerIndex);
}
