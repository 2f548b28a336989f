#pragma once

#include <cstdint>

#include "platform/d3d8/d3dFormat.h"
#include "render/buffers/wsDxBufferAllocator.h"

class wsDxDynamicIndexBuffer;

// A model's static indices: a block of a shared 16-bit or 32-bit index
// buffer and where in it the indices lie.
struct wsDxIndexSlot
{
    wsDxDynamicIndexBuffer* buffer = nullptr;
    wsDxBufferAllocator::Block* block = nullptr;
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
    d3dFormat format = d3dFormat::Index16;
};
