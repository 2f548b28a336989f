/*
 * Holds the render data of one surface: its buffer pool slots, textures, shader and animator. Slot
 * number 0 means no slot throughout. The vertex count, the format and the locking go by the first
 * vertex slot alone, and without it they fall back to zero, the format of flags 0, or null. Slots
 * go back to the pool on releaseRenderData, which the destructor also calls.
 */
#include "render/wsDxShaderMeshNode.h"

#include "render/wsDxBufferPool.h"
#include "render/wsDxDynamicBuffer.h"
#include "render/wsDxGraphics.h"
#include "render/wsDxResources.h"
#include "render/wsDxShader.h"

wsDxShaderMeshNode::wsDxShaderMeshNode(wsDxBufferPool* pool) : m_pool(pool)
{
}

wsDxShaderMeshNode::~wsDxShaderMeshNode()
{
    releaseRenderData();
}

std::unique_ptr<wsDxNode> wsDxShaderMeshNode::create() const
{
    auto copy = std::make_unique<wsDxShaderMeshNode>(m_pool);
    wsDxSurfaceRenderData& to = copy->m_data;
    // The slots stay with this node; the copy gets its own when it is rebuilt.
    to.vertexSlots.assign(m_data.vertexSlots.size(), 0);
    // Sharing slot numbers would make both nodes release the same slots. The vertex list keeps its
    // length, filled with zeros.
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
            // Only the first two stages of a pass are touched, even when it has more. A slot
            // beyond the texture list or a handle of 0 is passed over.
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

void wsDxShaderMeshNode::releaseRenderData()
{
    // Without a pool there is nowhere to return slots to, but the fields below are cleared all the
    // same.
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
    // Forgetting the numbers keeps a second call, such as the destructor's after an explicit
    // release, from giving a slot back twice.
    m_data.vertexSlots.clear();
    m_data.indexSlot = 0;
    m_data.shader = nullptr;
    m_data.textures.clear();
    m_data.animator.reset();
}

namespace
{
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

const wsDxVertexFormat& wsDxShaderMeshNode::vertexFormat() const
{
    const wsDxVertexSlot* slot = firstSlot(m_pool, m_data);
    const std::uint32_t fvf = slot ? slot->fvf : 0;
    // The format is worked out again only when the slot's flags differ from the cached ones or the
    // stride is still absent. Callers get a reference to this cache, so a later call can change
    // what they hold.
    if (m_format.fvf != fvf || m_format.stride == wsDxVertexFormat::kAbsent)
    {
        m_format = wsDxVertexFormat();
        m_format.setFromFlags(fvf);
    }
    return m_format;
}

bool wsDxShaderMeshNode::hasBuffers() const
{
    // firstSlot comes first because it returns null for a null pool, which makes the use of m_pool
    // in the last test valid.
    return firstSlot(m_pool, m_data) != nullptr && m_data.indexSlot != 0 &&
           m_pool->getIndexBuffer(m_data.indexSlot) != nullptr;
}

// Gives null when the first slot or its buffer is missing, so callers must check before writing. A
// successful lock covers that slot's vertexCount vertices and is ended by unlockVertices.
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
    // The slot is looked up anew, so the first slot must not change between lock and unlock.
    const wsDxVertexSlot* slot = firstSlot(m_pool, m_data);
    if (slot && slot->buffer)
        slot->buffer->unlock();
}
