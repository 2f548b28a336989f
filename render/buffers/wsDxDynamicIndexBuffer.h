#pragma once

#include <cstdint>

#include "platform/d3d8/d3dBuffer.h"
#include "platform/d3d8/d3dRef.h"

class d3dDevice;

// One device index buffer of the buffer pool, of 16-bit or 32-bit indices,
// counted in indices: appended to and restarted like a dynamic vertex buffer
// when dynamic, locked where the caller says when static. O(1) per lock.
class wsDxDynamicIndexBuffer
{
public:
    // elementSize 2 or 4; makes the device buffer at once.
    wsDxDynamicIndexBuffer(d3dDevice* device, std::uint32_t capacity, std::uint32_t elementSize,
                           std::uint32_t usage);
    ~wsDxDynamicIndexBuffer();

    wsDxDynamicIndexBuffer(const wsDxDynamicIndexBuffer&) = delete;
    wsDxDynamicIndexBuffer& operator=(const wsDxDynamicIndexBuffer&) = delete;

    // Room for count indices; first as for wsDxDynamicBuffer::lock.
    std::uint8_t* lock(std::uint32_t count, std::uint32_t& first);
    void unlock();

    void release();
    bool create();

    d3dIndexBuffer* buffer() const { return m_buffer.get(); }
    std::uint32_t capacity() const { return m_capacity; }
    std::uint32_t elementSize() const { return m_elementSize; }
    std::uint32_t position() const { return m_position; }
    std::uint32_t lastLockFirst() const { return m_lastFirst; }
    std::uint32_t usage() const { return m_usage; }
    bool isLocked() const { return (m_state & kLocked) != 0; }

private:
    static constexpr std::uint8_t kLocked = 1u << 0;
    static constexpr std::uint8_t kDiscardNext = 1u << 1;

    d3dRef<d3dIndexBuffer> m_buffer;
    d3dDevice* m_device;
    std::uint32_t m_capacity;     // indices
    std::uint32_t m_position = 0; // indices
    std::uint32_t m_elementSize;  // bytes
    std::uint32_t m_lastFirst = 0;
    std::uint32_t m_usage;
    std::uint8_t m_state = 0;
};
