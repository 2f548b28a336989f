/*
 * Keeps a texture's pixels in a headless texture and sends them to OpenGL only when they may have
 * changed. Locks and unlocks go to the inner texture, and a successful unlock sets the level's bit
 * in m_stale; upload() copies the levels whose bits are set and then clears them. m_mutex
 * serialises these three calls, but it is not held between a lock and its unlock.
 */
#include "platform/sdl/d3dGlTexture.h"

#include <GL/gl.h>
#include <GL/glext.h>

namespace
{
struct GlFormat
{
    GLint internal;
    GLenum layout;
    GLenum type;
};

// ARGB words stored little-endian are B, G, R, A in memory: the reversed packed types.
GlFormat glFormatOf(d3dFormat format)
{
    // With GL_BGRA a reversed type puts alpha in the top bits and blue in the lowest. R5G6B5 has
    // red on top, so it takes GL_RGB with the plain type.
    switch (format)
    {
    case d3dFormat::A8R8G8B8: return {GL_RGBA8, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV};
    case d3dFormat::X8R8G8B8: return {GL_RGB8, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV};
    case d3dFormat::R5G6B5: return {GL_RGB5, GL_RGB, GL_UNSIGNED_SHORT_5_6_5};
    case d3dFormat::X1R5G5B5: return {GL_RGB5, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV};
    case d3dFormat::A1R5G5B5: return {GL_RGB5_A1, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV};
    case d3dFormat::A4R4G4B4: return {GL_RGBA4, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV};
    case d3dFormat::X4R4G4B4: return {GL_RGB4, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV};
    default: return {GL_RGBA8, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV};
    }
}

constexpr std::uint64_t kAllLevels = ~0ull;
} // namespace

// All bits start set, so a level that was never locked still gets its image at the first upload.
d3dGlTexture::d3dGlTexture(d3dHeadlessTexture* inner, std::shared_ptr<d3dGlShared> shared, d3dFormat format)
    : m_inner(inner), m_shared(std::move(shared)), m_format(format), m_stale(kAllLevels)
{
}

d3dGlTexture::~d3dGlTexture()
{
    if (m_name != 0)
        m_shared->buryTexture(m_name);
}

std::uint32_t d3dGlTexture::levelCount() const
{
    return m_inner.get()->levelCount();
}

d3dResult d3dGlTexture::levelDesc(std::uint32_t level, d3dSurfaceDesc& desc) const
{
    return m_inner.get()->levelDesc(level, desc);
}

d3dResult d3dGlTexture::lockRect(std::uint32_t level, d3dLockedRect& locked, std::uint32_t flags)
{
    std::lock_guard guard(m_mutex);
    return m_inner.get()->lockRect(level, locked, flags);
}

d3dResult d3dGlTexture::unlockRect(std::uint32_t level)
{
    std::lock_guard guard(m_mutex);
    const d3dResult result = m_inner.get()->unlockRect(level);
    // Level 64 and above have no bit, and shifting a 64-bit value that far is undefined.
    if (!d3dFailed(result) && level < 64)
        m_stale.fetch_or(1ull << level);
    return result;
}

void d3dGlTexture::upload()
{
    std::lock_guard guard(m_mutex);
    const std::uint32_t levels = levelCount();
    if (m_name == 0)
    {
        GLuint name = 0;
        glGenTextures(1, &name);
        m_name = name;
        glBindTexture(GL_TEXTURE_2D, m_name);
        // GL expects a longer mipmap chain by default; a texture of 3 levels sets 2 here, or
        // mipmapped sampling would find it incomplete.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(levels) - 1);
    }
    if (m_stale.load() == 0)
        return;
    glBindTexture(GL_TEXTURE_2D, m_name);
    // Rows are packed without padding: three 16-bit pixels take 6 bytes, where GL's default
    // alignment of 4 would step 8.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    const GlFormat gl = glFormatOf(m_format);
    d3dHeadlessTexture* inner = m_inner.get();
    for (std::uint32_t level = 0; level < levels && level < 64; ++level)
    {
        const std::uint64_t bit = 1ull << level;
        // A locked level may be half written. Its bit stays set, so an upload after the unlock
        // picks it up.
        if (!(m_stale.load() & bit) || inner->isLocked(level))
            continue;
        d3dSurfaceDesc desc;
        inner->levelDesc(level, desc);
        glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(level), gl.internal, static_cast<GLsizei>(desc.width),
                     static_cast<GLsizei>(desc.height), 0, gl.layout, gl.type, inner->levelBytes(level).data());
        m_stale.fetch_and(~bit);
    }
}
