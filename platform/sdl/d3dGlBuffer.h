#pragma once
// An OpenGL-backed vertex or index buffer. Draws read its bytes from memory
// (client arrays), so a lock is the headless buffer's lock and nothing waits
// on the display.
#include <cstdint>
#include <vector>

#include "platform/d3d8/d3dBuffer.h"
#include "platform/d3d8/headless/d3dHeadlessBuffer.h"
#include "platform/sdl/d3dGlResource.h"

template <class Interface>
class d3dGlBuffer final : public Interface
{
public:
    using Inner = d3dHeadlessBuffer<Interface>;

    explicit d3dGlBuffer(Inner* inner) : m_inner(inner) {}

    d3dResult lock(std::uint32_t offset, std::uint32_t size, std::uint8_t*& data, std::uint32_t flags) override
    {
        return m_inner.get()->lock(offset, size, data, flags);
    }
    d3dResult unlock() override { return m_inner.get()->unlock(); }
    d3dResult describe(d3dBufferDesc& desc) const override { return m_inner.get()->describe(desc); }

    Inner* inner() const { return m_inner.get(); }
    const std::vector<std::uint8_t>& bytes() const { return m_inner.get()->bytes(); }

private:
    void onReleased() override { m_inner.released(); }

    d3dGlInner<Inner> m_inner;
};

using d3dGlVertexBuffer = d3dGlBuffer<d3dVertexBuffer>;
using d3dGlIndexBuffer = d3dGlBuffer<d3dIndexBuffer>;
