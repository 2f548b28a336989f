#include "render/model/wsDxMesh.h"

#include "render/buffers/wsDxBufferPool.h"
#include "render/frame/wsDxGraphics.h"

wsDxMesh::~wsDxMesh()
{
    root.reset();
    if (vertexSlot == 0 && indexSlot == 0)
        return;
    // The pool goes with the device; slots of a dead pool are gone already.
    wsDxBufferPool* pool = wsDxGraphics::instance().bufferPool();
    if (pool == nullptr)
        return;
    if (vertexSlot != 0)
        pool->releaseVertexSlot(vertexSlot);
    if (indexSlot != 0)
        pool->releaseIndexSlot(indexSlot);
}
