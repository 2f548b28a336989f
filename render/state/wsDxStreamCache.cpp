/*
 * Caches the stream source, indices, vertex format and viewport, each with its own mark instead of
 * an entry in a restore list. A setter marks its item first, then compares, and only on a
 * difference stores the value and calls the device. Closing a level turns current marks stale, and
 * restoreAll sends defaults for the items still stale. With four items, testing each mark directly
 * takes the place of walking a list.
 */
#include "render/state/wsDxStreamCache.h"

#include <cstring>

#include "platform/d3d8/d3dDevice.h"
#include "render/state/wsDxRestoreLists.h"
#include "render/state/wsDxStateCache.h"

namespace
{
constexpr int kStreamLevel = 2;
constexpr int kViewportLevel = 0;
} // namespace

wsDxStreamCache::wsDxStreamCache(wsDxStateCache& owner) : m_owner(owner) {}

void wsDxStreamCache::touch(Item item)
{
    m_marks[item] = m_owner.switches().markOfSets;
}

d3dResult wsDxStreamCache::setStreamSource(std::uint32_t stream, d3dVertexBuffer* buffer, std::uint32_t stride)
{
    // Marking comes before the filter: a draw that sets the same buffer again still needs it, and
    // a stale mark left in place would make restoreAll unbind it.
    touch(Stream);
    if (m_owner.filtering() && m_buffer == buffer && m_stride == stride)
    {
        return d3dError::Ok;
    }
    m_buffer = buffer;
    m_stride = stride;
    return m_owner.device()->setStreamSource(stream, buffer, stride);
}

d3dResult wsDxStreamCache::setIndices(d3dIndexBuffer* buffer, std::uint32_t baseVertexIndex)
{
    touch(Indices);
    if (m_owner.filtering() && m_indices == buffer && m_baseVertexIndex == baseVertexIndex)
    {
        return d3dError::Ok;
    }
    m_indices = buffer;
    m_baseVertexIndex = baseVertexIndex;
    return m_owner.device()->setIndices(buffer, baseVertexIndex);
}

d3dResult wsDxStreamCache::setVertexShader(std::uint32_t fvf)
{
    touch(VertexFormat);
    if (m_owner.filtering() && m_fvf == fvf)
    {
        return d3dError::Ok;
    }
    m_fvf = fvf;
    return m_owner.device()->setVertexShader(fvf);
}

d3dResult wsDxStreamCache::setViewport(const d3dViewport& viewport)
{
    touch(Viewport);
    // The comparison is by bytes, so depths of 0.0f and -0.0f count as different, which costs no
    // more than an extra device call.
    if (m_owner.filtering() && std::memcmp(&m_viewport, &viewport, sizeof viewport) == 0)
    {
        return d3dError::Ok;
    }
    m_viewport = viewport;
    return m_owner.device()->setViewport(viewport);
}

void wsDxStreamCache::closeItem(Item item)
{
    // An item with mark 0 stays as it is, so an untouched default is not sent again.
    if (m_marks[item] == wsDxRestoreLists::Current)
    {
        m_marks[item] = wsDxRestoreLists::Stale;
    }
}

void wsDxStreamCache::restoreLevel(int level)
{
    // Level 1 matches neither branch and changes nothing here.
    if (level == kStreamLevel)
    {
        closeItem(Stream);
        closeItem(Indices);
        closeItem(VertexFormat);
    }
    else if (level == kViewportLevel)
    {
        closeItem(Viewport);
    }
}

void wsDxStreamCache::restoreAll()
{
    // The setters below read this mark. Left at 2, they would mark the restored defaults as
    // current, and those would go stale and be restored again.
    m_owner.switches().markOfSets = wsDxRestoreLists::Default;
    if (m_marks[Stream] == wsDxRestoreLists::Stale)
    {
        setStreamSource(0, nullptr, 0);
    }
    if (m_marks[Indices] == wsDxRestoreLists::Stale)
    {
        setIndices(nullptr, 0);
    }
    if (m_marks[VertexFormat] == wsDxRestoreLists::Stale)
    {
        // This leaves 0 in the copy, so a later reset, which asks for 2, passes the filter and
        // reaches the device.
        setVertexShader(kRestoreVertexFormat);
    }
    if (m_marks[Viewport] == wsDxRestoreLists::Stale)
    {
        setViewport(kDefaultViewport);
    }
    m_owner.switches().markOfSets = wsDxRestoreLists::Current;
}

void wsDxStreamCache::resetStreams()
{
    setStreamSource(0, nullptr, 0);
    setIndices(nullptr, 0);
    setVertexShader(kResetVertexFormat);
}

void wsDxStreamCache::resetViewport()
{
    setViewport(kDefaultViewport);
}
