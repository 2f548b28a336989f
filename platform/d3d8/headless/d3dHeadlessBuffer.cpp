/*
 * Backs vertex and index buffers with a zero-filled byte vector and polices how they are locked.
 * lock() records the attempt, settles the range, lets checkLock() judge it and only then changes
 * anything; unlock() ends the lock. Both hold the core's mutex, which is shared with the device
 * that made the buffer.
 */
#include "platform/d3d8/headless/d3dHeadlessBuffer.h"

#include <algorithm>

template <class Interface>
d3dHeadlessBuffer<Interface>::d3dHeadlessBuffer(std::shared_ptr<d3dHeadlessCore> core, const d3dBufferDesc& desc)
    : d3dHeadlessResource(std::move(core), desc.pool), m_desc(desc), m_bytes(desc.size, 0)
{
}

template <class Interface>
d3dResult d3dHeadlessBuffer<Interface>::checkLock(std::uint32_t offset, std::uint32_t size,
                                                  std::uint32_t flags) const
{
    const bool dynamic = (m_desc.usage & d3dUsage::Dynamic) != 0;
    const bool discard = (flags & d3dLock::Discard) != 0;
    const bool noOverwrite = (flags & d3dLock::NoOverwrite) != 0;
    // The size is compared with what is left after the offset, not added to it, so a huge size
    // can't wrap round: in 100 bytes, offset 60 allows at most 40.
    if (m_locked || offset > m_desc.size || size > m_desc.size - offset)
    {
        return d3dError::InvalidCall;
    }
    if ((discard || noOverwrite) && (!dynamic || (discard && noOverwrite)))
    {
        return d3dError::InvalidCall;
    }
    return d3dError::Ok;
}

template <class Interface>
d3dResult d3dHeadlessBuffer<Interface>::lock(std::uint32_t offset, std::uint32_t size, std::uint8_t*& data,
                                             std::uint32_t flags)
{
    std::lock_guard guard(core().mutex);
    core().record({d3dCallOp::Lock, {offset, size, flags}, serial()});
    data = nullptr;
    // Size 0 asks for the rest of the buffer. An offset past the end skips this, since the
    // subtraction would wrap, and checkLock() then refuses it.
    if (size == 0 && offset <= m_desc.size)
    {
        size = m_desc.size - offset;
    }
    if (const d3dResult result = checkLock(offset, size, flags); d3dFailed(result))
    {
        return result;
    }
    if (flags & d3dLock::Discard)
    {
        std::fill(m_bytes.begin(), m_bytes.end(), kDiscardedByte);
        ++m_discardCount;
    }
    m_locked = true;
    ++m_lockCount;
    m_lastOffset = offset;
    m_lastSize = size;
    m_lastFlags = flags;
    data = m_bytes.data() + offset;
    return d3dError::Ok;
}

template <class Interface>
d3dResult d3dHeadlessBuffer<Interface>::unlock()
{
    std::lock_guard guard(core().mutex);
    core().record({d3dCallOp::Unlock, {}, serial()});
    if (!m_locked)
    {
        return d3dError::InvalidCall;
    }
    m_locked = false;
    return d3dError::Ok;
}

template <class Interface>
d3dResult d3dHeadlessBuffer<Interface>::describe(d3dBufferDesc& desc) const
{
    desc = m_desc;
    return d3dError::Ok;
}

// The template bodies live in this file, so a further interface needs its own instantiation here.
template class d3dHeadlessBuffer<d3dVertexBuffer>;
template class d3dHeadlessBuffer<d3dIndexBuffer>;
