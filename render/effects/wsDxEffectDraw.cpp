/*
 * Wraps the state changes and buffer handling of effect triangles around the graphics root's state
 * cache and shared dynamic vertex buffer. Vertices go from lock, which hands out room and the
 * index of its first vertex, through unlock, which binds the buffer as stream 0, to drawTriangles,
 * which needs that same index.
 */
#include "render/effects/wsDxEffectDraw.h"

#include "platform/d3d8/d3dDevice.h"
#include "render/buffers/wsDxBufferPool.h"
#include "render/frame/wsDxGraphics.h"
#include "render/shaders/wsDxShaderLibrary.h"
#include "render/state/wsDxStateCache.h"
#include "render/frame/wsDxView.h"

namespace
{
constexpr std::uint32_t kStride = sizeof(wsDxEffectVertex);
constexpr std::uint32_t kVerticesPerTriangle = 3;
} // namespace

void wsDxEffectDraw::begin(wsDxGraphics& root)
{
    wsDxStateCache& cache = *root.stateCache();
    cache.setShader(enName());
    root.view()->setTransforms(0);
    cache.streams().setVertexShader(wsDxEffectVertex::kFormat);
}

void wsDxEffectDraw::setBlendStates(wsDxGraphics& root, std::uint32_t addressV)
{
    wsDxStateCache& cache = *root.stateCache();
    const wsDxShader* shader = root.shaderLibrary()->getShader(enName(kShader));
    if (shader != nullptr && !shader->passes.empty())
        shader->passes.front()->apply(cache);
    // These come after the pass so that they win over its choices; wsDxParticlePass clamps v,
    // which would undo the addressV asked for.
    cache.renderStates().set(d3dRenderState::ZWriteEnable, d3dValue::False);
    cache.renderStates().set(d3dRenderState::ZEnable, d3dZBuffer::On);
    wsDxTextureStageCache& stages = cache.textureStages();
    stages.set(0, d3dStageState::AddressU, d3dAddress::Clamp);
    stages.set(0, d3dStageState::AddressV, addressV);
    stages.set(0, d3dStageState::MagFilter, d3dFilter::Linear);
    stages.set(0, d3dStageState::MinFilter, d3dFilter::Point);
    stages.set(0, d3dStageState::MipFilter, d3dFilter::None);
}

wsDxEffectVertex* wsDxEffectDraw::lock(wsDxGraphics& root, std::uint32_t count, std::uint32_t& first)
{
    wsDxDynamicBuffer* buffer = root.bufferPool()->getDynamicVertexBuffer(0);
    if (buffer == nullptr || count == 0)
        return nullptr;
    // 96 bytes are four vertices of 24, so the aligned start is also a whole vertex index.
    buffer->align(kBufferAlignment);
    first = 0;
    return reinterpret_cast<wsDxEffectVertex*>(buffer->lock(kStride, count, first));
}

void wsDxEffectDraw::unlock(wsDxGraphics& root)
{
    // The buffer is not tested here: call this only after lock returned room.
    wsDxDynamicBuffer* buffer = root.bufferPool()->getDynamicVertexBuffer(0);
    buffer->unlock();
    root.stateCache()->streams().setStreamSource(0, buffer->buffer(), kStride);
}

void wsDxEffectDraw::drawTriangles(wsDxGraphics& root, std::uint32_t first, std::uint32_t vertexCount)
{
    wsDxStateCache& cache = *root.stateCache();
    cache.restoreAll();
    // The device counts triangles: 12 vertices give 4, and a remainder of one or two is dropped.
    cache.device()->drawPrimitive(d3dPrimitive::TriangleList, first, vertexCount / kVerticesPerTriangle);
}
