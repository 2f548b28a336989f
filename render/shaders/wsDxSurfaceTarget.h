#pragma once
// What a surface processor may touch of the renderer's mesh draw node: its
// vertex-buffer slots, the vertex stream's layout and count, and the buffer
// pool's lock and unlock of all its vertices. The mesh draw node answers it;
// tests fake it.

#include "render/buffers/wsDxVertexFormat.h"

#include <cstdint>

class wsDxSurfaceTarget
{
public:
    virtual ~wsDxSurfaceTarget() = default;

    virtual int vertexSlotCount() const = 0;
    // Of the stream of the first slot.
    virtual int textureSetCount() const = 0;
    virtual int vertexCount() const = 0;
    // Offsets of each component and the vertex size (stride).
    virtual const wsDxVertexFormat& vertexFormat() const = 0;
    // Whether the pool holds the node's vertex buffer and index buffer.
    virtual bool hasBuffers() const = 0;
    // All vertices of the stream, vertexCount strides of bytes; null on failure.
    virtual std::uint8_t* lockVertices() = 0;
    virtual void unlockVertices() = 0;
};
