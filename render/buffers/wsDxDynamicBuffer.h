#pragma once

#include <cstdint>

#include "platform/d3d8/d3dBuffer.h"
#include "platform/d3d8/d3dRef.h"

class d3dDevice;

// One device vertex buffer of the buffer pool. A dynamic one is appended to
// with no-overwrite locks and restarted with a discard lock when a request
// does not fit before its end; a static one (the storage of vertex slots)
// is locked where the caller says. Without a device buffer (creation
// failed, or released) every lock fails. O(1) per lock.
class wsDxDynamicBuffer
{
public:
    // Makes the device buffer at once.
    wsDxDynamicBuffer(d3dDevice* device, std::uint32_t size, std::uint32_t usage);
    ~wsDxDynamicBuffer();

    wsDxDynamicBuffer(const wsDxDynamicBuffer&) = delete;
    wsDxDynamicBuffer& operator=(const wsDxDynamicBuffer&) = delete;

    // Room for count vertices of stride bytes. first is read (static: where)
    // and written (the index of the first locked vertex). None when the
    // request exceeds the buffer or the device refuses.
    std::uint8_t* lock(std::uint32_t stride, std::uint32_t count, std::uint32_t& first);
    void unlock();
    // The write position to the next multiple of stride; reaching the end
    // restarts at 0 with a discard at the next lock.
    void align(std::uint32_t stride);

    // Unlocks first when locked.
    void release();
    bool create();

    d3dVertexBuffer* buffer() const { return m_buffer.get(); }
    std::uint32_t size() const { return m_size; }
    std::uint32_t position() const { return m_position; }
    std::uint32_t lastLockFirst() const { return m_lastFirst; }
    std::uint32_t usage() const { return m_usage; }
    bool isLocked() const { return (m_state & kLocked) != 0; }
    bool discardPending() const { return (m_state & kDiscardNext) != 0; }

private:
    static constexpr std::uint8_t kLocked = 1u << 0;
    static constexpr std::uint8_t kDiscardNext = 1u << 1;

    d3dRef<d3dVertexBuffer> m_buffer;
    d3dDevice* m_device;
    std::uint32_t m_size;         // bytes
    std::uint32_t m_position = 0; // bytes
    std::uint32_t m_lastFirst = 0;
    std::uint32_t m_usage;
    std::uint8_t m_state = 0;
};
