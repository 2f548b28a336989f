#include "render/wsDxMesh.h"

#include "render/wsDxBufferPool.h"
#include "render/wsDxGraphics.h"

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
