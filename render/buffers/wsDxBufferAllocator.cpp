#include "render/buffers/wsDxBufferAllocator.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <iterator>

#include "render/buffers/wsDxBufferUsage.h"
#include "render/buffers/wsDxDynamicBuffer.h"
#include "render/buffers/wsDxDynamicIndexBuffer.h"

namespace
{
constexpr std::uint64_t kLargestClassBytes = 0x10000;

template <class Buffer>
void removeBuffer(std::vector<std::unique_ptr<Buffer>>& buffers, const Buffer* buffer)
{
    buffers.erase(std::remove_if(buffers.begin(), buffers.end(),
                                 [buffer](const std::unique_ptr<Buffer>& owned) { return owned.get() == buffer; }),
                  buffers.end());
}
} // namespace

wsDxBufferAllocator::wsDxBufferAllocator(Kind kind, d3dDevice* device) : m_kind(kind), m_device(device)
{
}

wsDxBufferAllocator::~wsDxBufferAllocator()
{
    s_blocks -= static_cast<int>(ownBufferCount());
    s_buffers -= static_cast<int>(ownBufferCount());
}

int wsDxBufferAllocator::sizeClass(std::uint64_t bytes)
{
    const std::uint64_t power = bytes >= kLargestClassBytes ? kLargestClassBytes : std::bit_ceil(bytes);
    if (power <= 2)
        return 0;
    return std::countr_zero(power) - 1;
}

wsDxBufferAllocator::Block& wsDxBufferAllocator::insert(std::list<Block>& list, const Block& block)
{
    Block& placed = list.emplace_back(block);
    placed.list = &list;
    placed.self = std::prev(list.end());
    return placed;
}

void wsDxBufferAllocator::move(Block& block, std::list<Block>& to)
{
    // Splicing keeps the node, so every pointer to the block stays valid.
    to.splice(to.end(), *block.list, block.self);
    block.list = &to;
}

void wsDxBufferAllocator::erase(Block& block)
{
    block.list->erase(block.self);
}

wsDxBufferAllocator::Block* wsDxBufferAllocator::alloc(std::uint32_t elementSize, std::uint32_t count,
                                                       std::uint32_t usage, bool exclusive)
{
    const std::uint32_t bytes = elementSize * count;
    if (!exclusive)
    {
        if (Block* taken = takeFree(elementSize, bytes, usage))
            return taken;
    }
    return newBuffer(elementSize, bytes, usage, exclusive);
}

wsDxBufferAllocator::Block* wsDxBufferAllocator::takeFree(std::uint32_t elementSize, std::uint32_t bytes,
                                                          std::uint32_t usage)
{
    const int wanted = sizeClass(bytes);
    for (int cls = wanted; cls < kSizeClasses; ++cls)
    {
        for (Block& block : m_free[cls])
        {
            // A block of a buffer made for other usage (readable, software) would not serve.
            if (block.usage != usage)
                continue;
            const std::uint32_t aligned = wsDxBufferUsage::roundUp(block.start, elementSize);
            const std::uint32_t needed = aligned + bytes - block.start;
            if (block.size < needed)
                continue;
            if (block.size == needed)
            {
                block.free = false;
                block.alignedStart = aligned;
                block.sizeClass = wanted;
                move(block, m_used[wanted]);
                return &block;
            }
            Block front = block;
            front.size = needed;
            front.alignedStart = aligned;
            front.free = false;
            front.sizeClass = wanted;
            front.above = &block;
            Block& used = insert(m_used[wanted], front);
            if (block.below)
                block.below->above = &used;
            block.below = &used;
            block.start += needed;
            block.alignedStart = block.start;
            block.size -= needed;
            block.sizeClass = sizeClass(block.size);
            move(block, m_free[block.sizeClass]);
            return &used;
        }
    }
    return nullptr;
}

wsDxBufferAllocator::Block* wsDxBufferAllocator::newBuffer(std::uint32_t elementSize, std::uint32_t bytes,
                                                           std::uint32_t usage, bool exclusive)
{
    const std::uint32_t minimum = m_kind == Kind::Vertex ? kMinVertexBufferBytes : kMinIndexBufferBytes;
    const std::uint32_t size = exclusive ? bytes : std::max(bytes, minimum);

    Block front;
    front.usage = usage;
    if (m_kind == Kind::Vertex)
    {
        front.vertexBuffer =
            m_vertexBuffers.emplace_back(std::make_unique<wsDxDynamicBuffer>(m_device, size, usage)).get();
    }
    else
    {
        front.indexBuffer = m_indexBuffers
                                .emplace_back(std::make_unique<wsDxDynamicIndexBuffer>(m_device, size / elementSize,
                                                                                       elementSize, usage))
                                .get();
    }
    front.size = bytes;
    front.free = false;
    front.sizeClass = sizeClass(bytes);
    Block& used = insert(m_used[front.sizeClass], front);

    if (size > bytes)
    {
        Block rest = front;
        rest.start = bytes;
        rest.alignedStart = bytes;
        rest.size = size - bytes;
        rest.free = true;
        rest.sizeClass = sizeClass(rest.size);
        rest.below = &used;
        used.above = &insert(m_free[rest.sizeClass], rest);
    }

    ++s_blocks;
    ++s_buffers;
    std::printf("e=%d, b=%d\n", s_blocks, s_buffers);
    return &used;
}

void wsDxBufferAllocator::absorb(Block& block, Block& neighbour)
{
    if (&neighbour == block.below)
    {
        block.start = neighbour.start;
        block.alignedStart = neighbour.alignedStart;
        block.below = neighbour.below;
        if (block.below)
            block.below->above = &block;
    }
    else
    {
        block.above = neighbour.above;
        if (block.above)
            block.above->below = &block;
    }
    block.size += neighbour.size;
    erase(neighbour);
}

void wsDxBufferAllocator::release(Block* block)
{
    if (!block || block->free)
        return;
    block->free = true;
    if (block->below && block->below->free)
        absorb(*block, *block->below);
    if (block->above && block->above->free)
        absorb(*block, *block->above);

    if (block->below || block->above)
    {
        block->sizeClass = sizeClass(block->size);
        move(*block, m_free[block->sizeClass]);
        return;
    }
    dropBuffer(*block);
    erase(*block);
    --s_blocks;
    --s_buffers;
}

void wsDxBufferAllocator::dropBuffer(const Block& block)
{
    if (block.vertexBuffer)
        removeBuffer(m_vertexBuffers, block.vertexBuffer);
    if (block.indexBuffer)
        removeBuffer(m_indexBuffers, block.indexBuffer);
}
