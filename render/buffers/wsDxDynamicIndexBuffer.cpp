/*
 * Does for indices what the vertex wrapper does, but keeps position and capacity in indices and
 * converts to bytes only at the device calls. The element size is fixed for the buffer's life, so
 * appends need no rounding. Each successful lock has to be paired with unlock before another can
 * succeed.
 */
#include "render/buffers/wsDxDynamicIndexBuffer.h"

#include "platform/d3d8/d3dDevice.h"
#include "render/buffers/wsDxBufferUsage.h"

namespace
{
constexpr std::uint32_t kDxDynamicIndexBufferIndex16Bytes = 2;
} // namespace

wsDxDynamicIndexBuffer::wsDxDynamicIndexBuffer(d3dDevice* device, std::uint32_t capacity, std::uint32_t elementSize,
                                               std::uint32_t usage)
    : m_device(device), m_capacity(capacity), m_elementSize(elementSize), m_usage(usage)
{
    create();
}

wsDxDynamicIndexBuffer::~wsDxDynamicIndexBuffer()
{
    release();
}

bool wsDxDynamicIndexBuffer::create()
{
    if (m_buffer)
        return true;
    const d3dFormat format = m_elementSize == kDxDynamicIndexBufferIndex16Bytes ? d3dFormat::Index16 : d3dFormat::Index32;
    const d3dResult made =
        m_device->createIndexBuffer(m_capacity * m_elementSize, wsDxBufferUsage::deviceUsage(m_usage), format,
                                    wsDxBufferUsage::devicePool(m_usage), m_buffer);
    return !d3dFailed(made) && m_buffer;
}

void wsDxDynamicIndexBuffer::release()
{
    unlock();
    m_buffer.reset();
}

std::uint8_t* wsDxDynamicIndexBuffer::lock(std::uint32_t count, std::uint32_t& first)
{
    // A count of 0 is refused because Direct3D takes a zero-size lock as the whole buffer.
    if (count == 0 || count > m_capacity || !m_buffer || isLocked())
        return nullptr;

    std::uint32_t at = 0;
    std::uint32_t flags = 0;
    if (m_usage & wsDxBufferUsage::kDynamic)
    {
        first = 0;
        // With capacity 4096 and position 4000, 95 indices are appended at 4000, but 96 would end
        // exactly at the capacity and so restart at 0 with a discard.
        const wsDxBufferUsage::AppendPlan plan =
            wsDxBufferUsage::planAppend(m_position, count, m_capacity, (m_state & kDiscardNext) != 0);
        if (plan.lockFlags == d3dLock::Discard)
        {
            m_state &= static_cast<std::uint8_t>(~kDiscardNext);
            m_position = 0;
        }
        at = plan.offset;
        flags = plan.lockFlags;
    }
    else
    {
        // The sum is taken in 64 bits, so a huge first fails the check instead of wrapping.
        if (std::uint64_t{first} + count > m_capacity)
            return nullptr;
        at = first;
    }

    std::uint8_t* data = nullptr;
    if (d3dFailed(m_buffer->lock(at * m_elementSize, count * m_elementSize, data, flags)) || !data)
        return nullptr;
    m_state |= kLocked;
    first = at;
    m_lastFirst = at;
    // Left unchanged when the device refuses the lock, so the next append starts from the same
    // place.
    m_position = at + count;
    return data;
}

void wsDxDynamicIndexBuffer::unlock()
{
    if (!isLocked())
        return;
    m_state &= static_cast<std::uint8_t>(~kLocked);
    if (m_buffer)
        m_buffer->unlock();
}
