#pragma once
// Vertex and index buffers: a range of bytes the program fills through a lock.
// Locking with Discard hands back a fresh range (the old contents are gone);
// NoOverwrite promises not to touch what earlier draws still read. Both are
// for dynamic buffers only. A size of 0 locks from the offset to the end.
#include <cstdint>

#include "platform/d3d8/d3dObject.h"
#include "platform/d3d8/d3dResult.h"
#include "platform/d3d8/d3dTypes.h"

class d3dBuffer : public d3dObject
{
public:
    virtual d3dResult lock(std::uint32_t offset, std::uint32_t size, std::uint8_t*& data,
                           std::uint32_t flags) = 0;
    virtual d3dResult unlock() = 0;
    virtual d3dResult describe(d3dBufferDesc& desc) const = 0;
};

class d3dVertexBuffer : public d3dBuffer
{
};

class d3dIndexBuffer : public d3dBuffer
{
};
