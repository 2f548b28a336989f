/*
 * Keeps a byte position in one vertex buffer and turns each lock into an append, a restart at 0
 * or, for static buffers, a range check at the caller's place. A successful lock must be followed
 * by unlock before the next one, as a locked buffer refuses further locks.
 */
#include "render/buffers/wsDxDynamicBuffer.h"

#include "platform/d3d8/d3dDevice.h"
#include "render/buffers/wsDxBufferUsage.h"

wsDxDynamicBuffer::wsDxDynamicBuffer(d3dDevice* device, std::uint32_t size, std::uint32_t usage)
    : m_device(device), m_size(size), m_usage(usage)
{
    create();
}

wsDxDynamicBuffer::~wsDxDynamicBuffer()
{
    release();
}

bool wsDxDynamicBuffer::create()
{
    if (m_buffer)
        return true;
    const d3dResult made = m_device->createVertexBuffer(m_size, wsDxBufferUsage::deviceUsage(m_usage), 0,
                                                        wsDxBufferUsage::devicePool(m_usage), m_buffer);
    return !d3dFailed(made) && m_buffer;
}

void wsDxDynamicBuffer::release()
{
    // The device buffer must still exist to be unlocked, so this precedes the reset.
    unlock();
    m_buffer.reset();
}

std::uint8_t* wsDxDynamicBuffer::lock(std::uint32_t stride, std::uint32_t count, std::uint32_t& first)
{
    const std::uint64_t bytes = std::uint64_t{stride} * count;
    // A zero-byte lock would hand out the whole rest of the buffer.
    if (bytes == 0 || bytes > m_size || !m_buffer || isLocked())
        return nullptr;

    std::uint32_t offset = 0;
    std::uint32_t flags = 0;
    if (m_usage & wsDxBufferUsage::kDynamic)
    {
        first = 0;
        // Rounding to the stride lets the start be named by a vertex index: with stride 32 and
        // position 100 an append starts at byte 128 and first becomes 4.
        const wsDxBufferUsage::AppendPlan plan = wsDxBufferUsage::planAppend(
            wsDxBufferUsage::roundUp(m_position, stride), bytes, m_size, discardPending());
        if (plan.lockFlags == d3dLock::Discard)
        {
            m_state &= static_cast<std::uint8_t>(~kDiscardNext);
            m_position = 0;
        }
        offset = plan.offset;
        flags = plan.lockFlags;
    }
    else
    {
        // Widened to 64 bits so that a large first cannot wrap past the range check.
        const std::uint64_t at = std::uint64_t{first} * stride;
        if (at + bytes > m_size)
            return nullptr;
        offset = static_cast<std::uint32_t>(at);
    }

    std::uint8_t* data = nullptr;
    if (d3dFailed(m_buffer->lock(offset, static_cast<std::uint32_t>(bytes), data, flags)) || !data)
        return nullptr;
    m_state |= kLocked;
    first = offset / stride;
    m_lastFirst = first;
    // Only a successful device lock moves the position past the new vertices.
    m_position = offset + static_cast<std::uint32_t>(bytes);
    return data;
}

void wsDxDynamicBuffer::unlock()
{
    if (!isLocked())
        return;
    m_state &= static_cast<std::uint8_t>(~kLocked);
    if (m_buffer)
        m_buffer->unlock();
}

void wsDxDynamicBuffer::align(std::uint32_t stride)
{
    m_position = wsDxBufferUsage::roundUp(m_position, stride);
    // In a buffer of 720000 bytes, position 719990 with stride 32 rounds up to 720000, so the next
    // lock starts over with a discard.
    if (m_position >= m_size)
    {
        m_state |= kDiscardNext;
        m_position = 0;
    }
}
