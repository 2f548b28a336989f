#pragma once

#include <cstdint>

#include "render/buffers/wsDxBufferAllocator.h"

class wsDxDynamicBuffer;

// A model's static vertices: a block of a shared device buffer and where in
// it the vertices lie, counted in vertices of the slot's stride.
struct wsDxVertexSlot
{
    wsDxDynamicBuffer* buffer = nullptr;
    wsDxBufferAllocator::Block* block = nullptr;
    std::uint32_t firstVertex = 0; // the block's aligned start / stride
    std::uint32_t vertexCount = 0;
    std::uint32_t fvf = 0;
    std::uint32_t stride = 0;
};
