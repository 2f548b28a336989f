#pragma once

#include <cstdint>

#include "platform/d3d8/d3dResult.h"
#include "platform/d3d8/d3dTypes.h"

class d3dIndexBuffer;
class d3dVertexBuffer;
class wsDxStateCache;

// The stream part of the state cache: four items with a mark each and no
// lists. The stream source keeps one slot: buffer and stride are compared with
// the last ones given for any stream number. Stream, indices and vertex format
// have restore level 2, the viewport level 0 (it goes stale only when a frame
// starts). The vertex format restores to 0 but resets to position only.
class wsDxStreamCache
{
public:
    static constexpr std::uint32_t kResetVertexFormat = 2;   // position only
    static constexpr std::uint32_t kRestoreVertexFormat = 0; // none
    static constexpr d3dViewport kDefaultViewport{0, 0, 640, 480, 0.0f, 1.0f};

    explicit wsDxStreamCache(wsDxStateCache& owner);

    // Each: 0 when filtered out, else the device's result.
    d3dResult setStreamSource(std::uint32_t stream, d3dVertexBuffer* buffer, std::uint32_t stride);
    d3dResult setIndices(d3dIndexBuffer* buffer, std::uint32_t baseVertexIndex);
    d3dResult setVertexShader(std::uint32_t fvf);
    d3dResult setViewport(const d3dViewport& viewport);

    void restoreLevel(int level);
    void restoreAll();
    void resetStreams();  // no stream, no indices, vertex format 2
    void resetViewport(); // the default viewport

    d3dVertexBuffer* streamBuffer() const { return m_buffer; }
    std::uint32_t streamStride() const { return m_stride; }
    d3dIndexBuffer* indexBuffer() const { return m_indices; }
    std::uint32_t baseVertexIndex() const { return m_baseVertexIndex; }
    std::uint32_t vertexFormat() const { return m_fvf; }
    const d3dViewport& viewport() const { return m_viewport; }

    enum Item
    {
        Stream,
        Indices,
        VertexFormat,
        Viewport,
        kItems
    };
    std::uint8_t mark(Item item) const { return m_marks[item]; }

private:
    void touch(Item item);
    void closeItem(Item item);

    wsDxStateCache& m_owner;
    std::uint8_t m_marks[kItems] = {};
    d3dVertexBuffer* m_buffer = nullptr;
    std::uint32_t m_stride = 0;
    d3dIndexBuffer* m_indices = nullptr;
    std::uint32_t m_baseVertexIndex = 0;
    std::uint32_t m_fvf = 0;
    d3dViewport m_viewport = kDefaultViewport;
};
