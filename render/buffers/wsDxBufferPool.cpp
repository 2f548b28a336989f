/*
 * Turns a caller's request bits into buffer usage bits, which either key a map of lazily made
 * dynamic buffers or go to one of three allocators for static storage. A static block is recorded
 * in a slot under an id that indexes both slot tables; the tables grow together, and an id is live
 * in at most one of them. Release works backwards: find the slot, return the block to the
 * allocator it came from, empty the slot, then recycle the id. Failed static requests give id 0,
 * which the look-ups treat as no slot.
 */
#include "render/buffers/wsDxBufferPool.h"

#include <limits>

#include "render/buffers/wsDxBufferUsage.h"
#include "render/buffers/wsDxVertexFormat.h"

namespace
{
constexpr std::uint32_t kIndex16Bytes = 2;
constexpr std::uint32_t kIndex32Bytes = 4;

// The live slot of the id in a table, const or not; none otherwise.
template <class Table>
auto slotAt(Table& table, int id) -> decltype(&*table[0])
{
    // The range tests must come before table[id], which is not bounds-checked. Id 0 is never
    // handed out, so entry 0 stays empty.
    if (id <= 0 || static_cast<std::size_t>(id) >= table.size() || !table[id])
        return nullptr;
    return &*table[id];
}
// A count from a corrupt model must not wrap the byte size of its buffer.
bool fitsInABuffer(std::uint32_t elementSize, std::uint32_t count)
{
    // The product is taken in 64 bits: 64 bytes times 67108864 elements is exactly 4 GiB and is
    // refused, where 32-bit arithmetic would wrap to 0.
    return std::uint64_t{elementSize} * count <= std::numeric_limits<std::uint32_t>::max();
}
} // namespace

wsDxBufferPool::wsDxBufferPool(d3dDevice* device, bool hardware)
    : m_device(device),
      m_hardware(hardware),
      m_vertexAllocator(wsDxBufferAllocator::Kind::Vertex, device),
      m_index16Allocator(wsDxBufferAllocator::Kind::Index, device),
      m_index32Allocator(wsDxBufferAllocator::Kind::Index, device)
{
    // Ids up to 999 fit without reallocation. Growth beyond that moves the slots, so a pointer
    // from getVertexBuffer or getIndexBuffer must not be kept across an allocation.
    m_vertexSlots.reserve(kReservedSlots);
    m_indexSlots.reserve(kReservedSlots);
}

wsDxBufferPool::~wsDxBufferPool()
{
    releaseAll();
}

std::uint32_t wsDxBufferPool::staticUsage(std::uint32_t request) const
{
    // Request bits and usage bits overlap in value (kReadable equals kDynamic), so they are
    // translated, never passed through. On a hardware device request 0 gives 4 | 1 = 5, and
    // kReadable alone gives 1.
    std::uint32_t usage = (request & wsDxBufferUsage::kReadable) ? 0 : wsDxBufferUsage::kWriteOnly;
    if (m_hardware && !(request & wsDxBufferUsage::kForceSoftware))
        usage |= wsDxBufferUsage::kHardware;
    return usage;
}

wsDxDynamicBuffer* wsDxBufferPool::getDynamicVertexBuffer(std::uint32_t request)
{
    // Requests that end in the same usage share one buffer; on a software device, for instance,
    // kForceSoftware makes no difference.
    const std::uint32_t usage = staticUsage(request) | wsDxBufferUsage::kDynamic;
    std::unique_ptr<wsDxDynamicBuffer>& buffer = m_dynamicVertex[usage];
    if (!buffer)
        buffer = std::make_unique<wsDxDynamicBuffer>(m_device, kDynamicVertexBytes, usage);
    return buffer.get();
}

wsDxDynamicIndexBuffer* wsDxBufferPool::getDynamicIndexBuffer(d3dFormat format, std::uint32_t request)
{
    const std::uint32_t usage = staticUsage(request) | wsDxBufferUsage::kDynamic;
    const bool wide = format == d3dFormat::Index32;
    // Usage takes only the low three bits, so the top bit can tell the index widths apart: usage 7
    // is key 7 for 16-bit and 0x80000007 for 32-bit indices.
    std::unique_ptr<wsDxDynamicIndexBuffer>& buffer = m_dynamicIndex[usage | (wide ? kIndex32Key : 0)];
    if (!buffer)
    {
        buffer = std::make_unique<wsDxDynamicIndexBuffer>(m_device, kDynamicIndexCount,
                                                          wide ? kIndex32Bytes : kIndex16Bytes, usage);
    }
    return buffer.get();
}

int wsDxBufferPool::takeId()
{
    // The id released last is reused first; both tables already reach it.
    if (!m_freeIds.empty())
    {
        const int id = m_freeIds.back();
        m_freeIds.pop_back();
        return id;
    }
    const int id = ++m_highestId;
    m_vertexSlots.resize(id + 1);
    m_indexSlots.resize(id + 1);
    return id;
}

void wsDxBufferPool::giveBackId(int id)
{
    m_freeIds.push_back(id);
}

wsDxBufferAllocator& wsDxBufferPool::indexAllocator(d3dFormat format)
{
    return format == d3dFormat::Index32 ? m_index32Allocator : m_index16Allocator;
}

int wsDxBufferPool::allocVertexSlot(const wsDxVertexFormat& format, std::uint32_t count, bool exclusive,
                                    std::uint32_t request)
{
    // The stride is also the divisor that turns the block's byte offset into a vertex index below,
    // so 0 must be refused here.
    if (count == 0 || format.stride == 0 || format.stride == wsDxVertexFormat::kAbsent ||
        !fitsInABuffer(format.stride, count))
        return 0;
    wsDxBufferAllocator::Block* block = m_vertexAllocator.alloc(format.stride, count, staticUsage(request), exclusive);
    const int id = takeId();
    // alignedStart is a multiple of the stride, so the division is exact: byte 96 at stride 32 is
    // vertex 3.
    m_vertexSlots[id] = wsDxVertexSlot{block->vertexBuffer, block, block->alignedStart / format.stride, count,
                                       format.fvf, format.stride};
    return id;
}

int wsDxBufferPool::allocIndexSlot(d3dFormat format, std::uint32_t count, bool exclusive, std::uint32_t request)
{
    const std::uint32_t elementSize = format == d3dFormat::Index32 ? kIndex32Bytes : kIndex16Bytes;
    if (count == 0 || !fitsInABuffer(elementSize, count))
        return 0;
    wsDxBufferAllocator::Block* block =
        indexAllocator(format).alloc(elementSize, count, staticUsage(request), exclusive);
    const int id = takeId();
    // A format other than Index32 is stored as Index16, matching indexAllocator, so release finds
    // the allocator that made the block.
    m_indexSlots[id] = wsDxIndexSlot{block->indexBuffer, block, block->alignedStart / elementSize, count,
                                     format == d3dFormat::Index32 ? d3dFormat::Index32 : d3dFormat::Index16};
    return id;
}

const wsDxVertexSlot* wsDxBufferPool::getVertexBuffer(int id) const
{
    return slotAt(m_vertexSlots, id);
}

const wsDxIndexSlot* wsDxBufferPool::getIndexBuffer(int id) const
{
    return slotAt(m_indexSlots, id);
}

void wsDxBufferPool::releaseVertexSlot(int id)
{
    wsDxVertexSlot* slot = slotAt(m_vertexSlots, id);
    if (!slot)
        return;
    // The block pointer lives in the slot, so it is used before the reset. The emptied slot makes
    // a repeated release do nothing, which keeps the id from entering the free list twice.
    m_vertexAllocator.release(slot->block);
    m_vertexSlots[id].reset();
    giveBackId(id);
}

void wsDxBufferPool::releaseIndexSlot(int id)
{
    wsDxIndexSlot* slot = slotAt(m_indexSlots, id);
    if (!slot)
        return;
    indexAllocator(slot->format).release(slot->block);
    m_indexSlots[id].reset();
    giveBackId(id);
}

void wsDxBufferPool::releaseDynamicBuffers()
{
    // Default-pool buffers must be gone before a Direct3D 8 reset, while the managed static ones
    // survive it. Pointers from the getDynamic calls dangle after this.
    m_dynamicVertex.clear();
    m_dynamicIndex.clear();
}

void wsDxBufferPool::releaseAll()
{
    releaseDynamicBuffers();
    for (int id = 1; id <= m_highestId; ++id)
    {
        releaseVertexSlot(id);
        releaseIndexSlot(id);
    }
}
