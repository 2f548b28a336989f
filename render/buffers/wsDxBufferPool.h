#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "platform/d3d8/d3dFormat.h"
#include "render/buffers/wsDxBufferAllocator.h"
#include "render/buffers/wsDxDynamicBuffer.h"
#include "render/buffers/wsDxDynamicIndexBuffer.h"
#include "render/buffers/wsDxIndexSlot.h"
#include "render/buffers/wsDxVertexSlot.h"

class d3dDevice;
class wsDxVertexFormat;

// All vertex and index memory the renderer draws from: one shared dynamic
// buffer per usage, refilled every frame by effects, 2D parts and debug
// drawing; and static slots for models, named by small ids shared between
// vertex and index slots (0 is none; a released id is handed out again).
// Owned by the graphics root; main thread only. Look-ups are O(1) or
// O(log usages); slot allocation walks the free blocks of its class.
class wsDxBufferPool
{
public:
    static constexpr std::uint32_t kDynamicVertexBytes = 720000;
    static constexpr std::uint32_t kDynamicIndexCount = 4096;
    static constexpr std::size_t kReservedSlots = 1000;

    // hardware: the device processes vertices in hardware (or mixed).
    wsDxBufferPool(d3dDevice* device, bool hardware);
    ~wsDxBufferPool();

    wsDxBufferPool(const wsDxBufferPool&) = delete;
    wsDxBufferPool& operator=(const wsDxBufferPool&) = delete;

    // request: wsDxBufferUsage::kReadable, kForceSoftware. Made on first request.
    wsDxDynamicBuffer* getDynamicVertexBuffer(std::uint32_t request);
    // Index32 selects 32-bit indices.
    wsDxDynamicIndexBuffer* getDynamicIndexBuffer(d3dFormat format, std::uint32_t request);

    // 0 when count is 0, the format is not valid or the bytes exceed 4 GiB.
    int allocVertexSlot(const wsDxVertexFormat& format, std::uint32_t count, bool exclusive, std::uint32_t request);
    // format Index16 or Index32; 0 when count is 0 or the bytes exceed 4 GiB.
    int allocIndexSlot(d3dFormat format, std::uint32_t count, bool exclusive, std::uint32_t request);
    const wsDxVertexSlot* getVertexBuffer(int id) const;
    const wsDxIndexSlot* getIndexBuffer(int id) const;
    void releaseVertexSlot(int id);
    void releaseIndexSlot(int id);

    // Before a device reset: the next request makes new dynamic buffers.
    void releaseDynamicBuffers();
    // When the device goes: the dynamic buffers and every live slot.
    void releaseAll();

    bool isHardware() const { return m_hardware; }
    std::size_t dynamicBufferCount() const { return m_dynamicVertex.size() + m_dynamicIndex.size(); }

private:
    static constexpr std::uint32_t kIndex32Key = 1u << 31;

    std::uint32_t staticUsage(std::uint32_t request) const;
    int takeId();
    void giveBackId(int id);
    wsDxBufferAllocator& indexAllocator(d3dFormat format);

    d3dDevice* m_device;
    bool m_hardware;
    std::map<std::uint32_t, std::unique_ptr<wsDxDynamicBuffer>> m_dynamicVertex;
    std::map<std::uint32_t, std::unique_ptr<wsDxDynamicIndexBuffer>> m_dynamicIndex;
    std::vector<std::optional<wsDxVertexSlot>> m_vertexSlots; // by id
    std::vector<std::optional<wsDxIndexSlot>> m_indexSlots;
    std::vector<int> m_freeIds;
    int m_highestId = 0;
    wsDxBufferAllocator m_vertexAllocator;
    wsDxBufferAllocator m_index16Allocator;
    wsDxBufferAllocator m_index32Allocator;
};
