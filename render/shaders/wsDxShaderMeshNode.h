#pragma once
// The draw node that stands for a compiled mesh node on the shader path:
// it owns the surface's device data (a vertex slot per pass, the index
// slot, the texture list, the animator) and gives the slots back to the
// buffer pool when it goes. Drawn, it queues one draw-list item per pass of
// its shader; the list, sorted, draws each pass through the state cache.
// Surface animators reach its vertices through wsDxSurfaceTarget. A copy
// made with create() takes no slot ids, so destroying a copy never releases
// the slots of the node it came from.
#include <cstdint>
#include <memory>

#include "render/frame/wsDxDrawListNode.h"
#include "render/model/wsDxNode.h"
#include "render/shaders/wsDxSurfaceRenderData.h"
#include "render/shaders/wsDxSurfaceTarget.h"
#include "render/buffers/wsDxVertexFormat.h"

class wsDxBufferPool;
class wsDxShaderPass;
class wsDxStateCache;
struct wsDxVertexSlot;

class wsDxShaderMeshNode : public wsDxNode, public wsDxSurfaceTarget, public wsDxDrawListNode
{
public:
    explicit wsDxShaderMeshNode(wsDxBufferPool* pool);
    ~wsDxShaderMeshNode() override;

    std::unique_ptr<wsDxNode> create() const override;
    wsDxShaderMeshNode* asMeshDraw() override { return this; }
    // Loads the texture of every slot a pass of the shader uses, then passes the call on.
    void touchTextures() override;
    // Queues a draw-list item per pass for the renderer's current model
    // instance (nothing without a shader or an instance), then draws the children.
    void draw(wsDxHardware& context) override;

    // wsDxDrawListNode
    bool isBlended() const override;
    enName shaderName() const override;
    std::uint32_t firstTexture() const override;
    void drawPass(wsDxModelInstance* instance, int pass) override;

    // Every slot back to the pool; the shader, textures and animator go.
    void releaseRenderData();

    wsDxSurfaceRenderData& renderData() { return m_data; }
    const wsDxSurfaceRenderData& renderData() const { return m_data; }
    wsDxBufferPool* pool() const { return m_pool; }

    // wsDxSurfaceTarget
    int vertexSlotCount() const override { return static_cast<int>(m_data.vertexSlots.size()); }
    int textureSetCount() const override;
    int vertexCount() const override;
    const wsDxVertexFormat& vertexFormat() const override;
    bool hasBuffers() const override;
    std::uint8_t* lockVertices() override;
    void unlockVertices() override;

private:
    // The pass's states are due when the shader changed, or when another
    // pass of the same shader was the last applied.
    static bool passStatesDue(wsDxStateCache& cache, enName shader, const wsDxShaderPass* pass);
    const wsDxVertexSlot* vertexSlotOf(const wsDxModelInstance& instance, int pass) const;
    void bindTextures(wsDxStateCache& cache, const wsDxShaderPass& pass) const;
    // Depth, fog and stage 0's addressing, every draw.
    void setDrawStates(wsDxStateCache& cache, const wsDxModelInstance& instance) const;

    wsDxBufferPool* m_pool; // not owned
    wsDxSurfaceRenderData m_data;
    mutable wsDxVertexFormat m_format; // of the first slot, made on request
};
