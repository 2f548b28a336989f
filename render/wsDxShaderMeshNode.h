#pragma once
// The draw node that stands for a compiled mesh node on the shader path:
// it owns the surface's device data (a vertex slot per pass, the index
// slot, the texture list, the animator) and gives the slots back to the
// buffer pool when it goes. Surface animators reach its vertices through
// wsDxSurfaceTarget. A copy made with create() takes no slot ids, so
// destroying a copy never releases the slots of the node it came from.
#include <cstdint>
#include <memory>

#include "render/wsDxNode.h"
#include "render/wsDxSurfaceRenderData.h"
#include "render/wsDxSurfaceTarget.h"
#include "render/wsDxVertexFormat.h"

class wsDxBufferPool;

class wsDxShaderMeshNode : public wsDxNode, public wsDxSurfaceTarget
{
public:
    explicit wsDxShaderMeshNode(wsDxBufferPool* pool);
    ~wsDxShaderMeshNode() override;

    std::unique_ptr<wsDxNode> create() const override;
    wsDxShaderMeshNode* asMeshDraw() override { return this; }
    // Loads the texture of every slot a pass of the shader uses, then passes the call on.
    void touchTextures() override;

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
    wsDxBufferPool* m_pool; // not owned
    wsDxSurfaceRenderData m_data;
    mutable wsDxVertexFormat m_format; // of the first slot, made on request
};
