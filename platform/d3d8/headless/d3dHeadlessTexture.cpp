/*
 * Keeps each mip level as a zero-filled block of bytes and lends it out between lockRect and
 * unlockRect. The level list is built in the constructor and not resized later, so a pointer
 * handed out stays good while the texture lives. Both calls hold the core's mutex and are passed
 * to the recorder before they are checked, so refused calls reach it too.
 */
#include "platform/d3d8/headless/d3dHeadlessTexture.h"

#include <algorithm>

d3dHeadlessTexture::d3dHeadlessTexture(std::shared_ptr<d3dHeadlessCore> core, std::uint32_t width,
                                       std::uint32_t height, std::uint32_t levels, std::uint32_t usage,
                                       d3dFormat format, d3dPool pool)
    : d3dHeadlessResource(std::move(core), pool), m_usage(usage), m_format(format)
{
    const std::uint32_t count = levels == 0 ? fullChain(width, height) : levels;
    const std::uint32_t pixelBytes = d3dFormatBytes(format);
    for (std::uint32_t i = 0; i < count; ++i)
    {
        Level level;
        // Each side stops at 1 on its own: in a 256x64 texture level 8 is 1x1, because 64 >> 8
        // gives 0 and is raised to 1.
        level.width = std::max(width >> i, 1u);
        level.height = std::max(height >> i, 1u);
        level.bytes.assign(static_cast<std::size_t>(level.width) * level.height * pixelBytes, 0);
        m_levels.push_back(std::move(level));
    }
}

std::uint32_t d3dHeadlessTexture::fullChain(std::uint32_t width, std::uint32_t height)
{
    // A size of 0 counts as 1, giving one level. A side of 300 is halved eight times, rounding
    // down (150, 75, 37, 18, 9, 4, 2, 1), which makes 9 levels.
    std::uint32_t side = std::max(std::max(width, height), 1u);
    std::uint32_t count = 1;
    while (side > 1)
    {
        side >>= 1;
        ++count;
    }
    return count;
}

std::uint32_t d3dHeadlessTexture::levelCount() const
{
    return static_cast<std::uint32_t>(m_levels.size());
}

d3dResult d3dHeadlessTexture::levelDesc(std::uint32_t level, d3dSurfaceDesc& desc) const
{
    if (level >= m_levels.size())
    {
        return d3dError::InvalidCall;
    }
    const Level& l = m_levels[level];
    desc.format = m_format;
    desc.type = d3dResourceType::Surface;
    desc.usage = m_usage;
    desc.pool = pool();
    desc.size = static_cast<std::uint32_t>(l.bytes.size());
    desc.width = l.width;
    desc.height = l.height;
    return d3dError::Ok;
}

d3dResult d3dHeadlessTexture::lockRect(std::uint32_t level, d3dLockedRect& locked, std::uint32_t flags)
{
    std::lock_guard guard(core().mutex);
    core().record({d3dCallOp::LockRect, {level, flags}, serial()});
    // Cleared before the checks, so a refused lock leaves no pointer from an earlier one.
    locked = {};
    const bool dynamic = (m_usage & d3dUsage::Dynamic) != 0;
    if (level >= m_levels.size() || m_levels[level].locked)
    {
        return d3dError::InvalidCall;
    }
    // Discard needs a dynamic texture in whichever pool it lives.
    if ((pool() == d3dPool::Default && !dynamic) || ((flags & d3dLock::Discard) && !dynamic))
    {
        return d3dError::InvalidCall;
    }
    Level& l = m_levels[level];
    l.locked = true;
    locked.pitch = static_cast<std::int32_t>(l.width * d3dFormatBytes(m_format));
    locked.bits = l.bytes.data();
    return d3dError::Ok;
}

d3dResult d3dHeadlessTexture::unlockRect(std::uint32_t level)
{
    std::lock_guard guard(core().mutex);
    core().record({d3dCallOp::UnlockRect, {level}, serial()});
    if (level >= m_levels.size() || !m_levels[level].locked)
    {
        return d3dError::InvalidCall;
    }
    m_levels[level].locked = false;
    return d3dError::Ok;
}
