#pragma once
// A headless vertex or index buffer: its bytes live in memory. Locks follow
// the interface's rules strictly so misuse shows in tests: one lock at a
// time, ranges inside the buffer, Discard and NoOverwrite only on dynamic
// buffers; a Discard hands back the range filled with 0xCD, since the old
// contents are gone. Keeps counts of locks and discards and the last lock.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/d3d8/d3dBuffer.h"
#include "platform/d3d8/headless/d3dHeadlessResource.h"

template <class Interface>
class d3dHeadlessBuffer final : public Interface, public d3dHeadlessResource
{
public:
    static constexpr std::uint8_t kDiscardedByte = 0xCD;

    d3dHeadlessBuffer(std::shared_ptr<d3dHeadlessCore> core, const d3dBufferDesc& desc);

    d3dResult lock(std::uint32_t offset, std::uint32_t size, std::uint8_t*& data, std::uint32_t flags) override;
    d3dResult unlock() override;
    d3dResult describe(d3dBufferDesc& desc) const override;

    const std::vector<std::uint8_t>& bytes() const { return m_bytes; }
    bool isLocked() const { return m_locked; }
    std::uint32_t lockCount() const { return m_lockCount; }
    std::uint32_t discardCount() const { return m_discardCount; }
    std::uint32_t lastLockOffset() const { return m_lastOffset; }
    std::uint32_t lastLockSize() const { return m_lastSize; }
    std::uint32_t lastLockFlags() const { return m_lastFlags; }

private:
    void onReleased() override { detach(); }
    d3dResult checkLock(std::uint32_t offset, std::uint32_t size, std::uint32_t flags) const;

    d3dBufferDesc m_desc;
    std::vector<std::uint8_t> m_bytes;
    bool m_locked = false;
    std::uint32_t m_lockCount = 0;
    std::uint32_t m_discardCount = 0;
    std::uint32_t m_lastOffset = 0;
    std::uint32_t m_lastSize = 0;
    std::uint32_t m_lastFlags = 0;
};

using d3dHeadlessVertexBuffer = d3dHeadlessBuffer<d3dVertexBuffer>;
using d3dHeadlessIndexBuffer = d3dHeadlessBuffer<d3dIndexBuffer>;

extern template class d3dHeadlessBuffer<d3dVertexBuffer>;
extern template class d3dHeadlessBuffer<d3dIndexBuffer>;
