/*
 * Carries frames from the graph to the device in two steps, with system-memory images in between.
 * setMediaType has to come first: it settles the textures and has prepareImages size one image for
 * each. doRenderSample then converts a frame into the images and sets m_fresh, and fillTextures
 * copies them out and clears it. Both hold m_mutex throughout, so a half-converted frame is not
 * copied, and a frame that arrives before the last one was fetched replaces it.
 */
#include "media/video/wsDsVideoTextureRenderer.h"

#include <algorithm>
#include <cstring>

#include "core/text/enLog.h"
#include "platform/d3d8/d3dFormat.h"
#include "platform/d3dx/d3dxCreateTexture.h"

namespace
{
constexpr std::uint32_t kBigSide = 512; // a texture this size is split into tiles instead
constexpr std::uint32_t kOpaque = 0xFF000000u;
constexpr std::uint32_t kRgbBytes = 3;
} // namespace

wsDsVideoTextureRenderer::wsDsVideoTextureRenderer(d3dDevice* device, wsDsVideoTextures& textures)
    : m_device(device), m_textures(textures)
{
}

// The format type is tested first, so a type without video info gets InvalidArg whatever its major
// type is.
dshowResult wsDsVideoTextureRenderer::checkMediaType(const dshowMediaType& type)
{
    if (type.formatType != dshowFormatType::videoInfo)
        return dshowError::InvalidArg;
    if (type.major != dshowMajorType::video || type.subtype != dshowSubtype::rgb24)
        return dshowError::Fail;
    return dshowError::Ok;
}

// A call that succeeds but leaves no texture counts as a failure too.
dshowResult wsDsVideoTextureRenderer::makeTexture(std::uint32_t width, std::uint32_t height,
                                                  d3dRef<d3dTexture>& texture) const
{
    if (!m_device)
        return dshowError::Fail;
    const d3dResult made =
        d3dxCreateTexture(*m_device, width, height, 1, 0, d3dFormat::A1R5G5B5, d3dPool::Managed, texture);
    return d3dFailed(made) || !texture ? dshowError::Fail : dshowError::Ok;
}

dshowResult wsDsVideoTextureRenderer::setMediaType(const dshowMediaType& type)
{
    m_width = static_cast<std::uint32_t>(std::max(type.width, 0));
    // Widened to 64 bits before negating, since the lowest 32-bit value has no positive
    // counterpart.
    m_height = static_cast<std::uint32_t>(type.height < 0 ? -static_cast<std::int64_t>(type.height) : type.height);
    // Source rows are padded to 4 bytes: width 321 needs 963 and takes 964.
    m_pitch = (m_width * kRgbBytes + 3) & ~3u;
    m_textures.release();
    d3dRef<d3dTexture>& first = m_textures.textures[0];
    if (dshowFailed(makeTexture(m_width, m_height, first)))
        return dshowError::Fail;
    // Read back because D3DX may adjust the size and format asked for to what the device supports.
    d3dSurfaceDesc desc;
    first->levelDesc(0, desc);
    if (desc.format != d3dFormat::A8R8G8B8 && desc.format != d3dFormat::A1R5G5B5)
    {
        first.reset();
        return dshowError::TypeNotAccepted;
    }
    // Only 512 on both sides is replaced by tiles; a 512 x 256 texture stays single.
    if (desc.width == kBigSide && desc.height == kBigSide)
    {
        first.reset();
        if (dshowFailed(makeTexture(kTileSide, kTileSide, first)))
            return dshowError::Fail;
        first->levelDesc(0, desc);
    }
    // Also reached when the first texture came out at 256 x 256 by itself, as for a small video.
    if (desc.width == kTileSide && desc.height == kTileSide)
    {
        m_textures.tiled = true;
        logPrintf("Going into voodoo mode\n");
        for (int i = 1; i < wsDsVideoTextures::kCount; ++i)
            if (dshowFailed(makeTexture(kTileSide, kTileSide, m_textures.textures[i])))
            {
                m_textures.release();
                return dshowError::Fail;
            }
    }
    // Measured against a single tile in tile mode, so they can exceed 1: a 400 x 300 video gives
    // 1.5625 and 1.171875. In a single 512 x 256 texture, 320 x 240 gives 0.625 and 0.9375.
    m_textures.extentX = static_cast<float>(m_width) / static_cast<float>(desc.width);
    m_textures.extentY = static_cast<float>(m_height) / static_cast<float>(desc.height);
    prepareImages();
    return dshowError::Ok;
}

void wsDsVideoTextureRenderer::prepareImages()
{
    std::lock_guard lock(m_mutex);
    m_imageCount = m_textures.tiled ? wsDsVideoTextures::kCount : 1;
    for (int i = 0; i < m_imageCount; ++i)
    {
        d3dSurfaceDesc desc;
        m_textures.textures[i]->levelDesc(0, desc);
        Image& image = m_images[i];
        image.format = desc.format;
        image.width = desc.width;
        image.height = desc.height;
        image.pixelBytes = d3dFormatBytes(desc.format);
        image.bytes.assign(std::size_t(desc.width) * desc.height * image.pixelBytes, 0);
    }
    // The images are blank now, so nothing is copied until a frame has been converted for these
    // textures.
    m_fresh = false;
}

std::uint32_t wsDsVideoTextureRenderer::convert(d3dFormat format, std::uint8_t blue, std::uint8_t green,
                                                std::uint8_t red)
{
    if (format == d3dFormat::A8R8G8B8)
        return kOpaque | (std::uint32_t(red) << 16) | (std::uint32_t(green) << 8) | blue;
    // Sets the alpha bit and keeps the top five bits of each colour: red 255, green 128, blue 7
    // become 0xFE00.
    return 0x8000u | (std::uint32_t(red >> 3) << 10) | (std::uint32_t(green >> 3) << 5) | (blue >> 3);
}

// Checks no bounds and takes no lock; doRenderSample limits the coordinates and holds m_mutex.
void wsDsVideoTextureRenderer::putPixel(std::uint32_t x, std::uint32_t y, const std::uint8_t* bgr)
{
    int index = 0;
    if (m_textures.tiled)
    {
        // Tiles are numbered row by row, three to a row: pixel (300, 260) falls in tile 4 at (44,
        // 4).
        index = static_cast<int>((y / kTileSide) * kTileColumns + x / kTileSide);
        x %= kTileSide;
        y %= kTileSide;
    }
    Image& image = m_images[index];
    const std::uint32_t value = convert(image.format, bgr[0], bgr[1], bgr[2]);
    // Takes the low bytes of the value, two for A1R5G5B5, which relies on a little-endian machine.
    std::memcpy(image.bytes.data() + (std::size_t(y) * image.width + x) * image.pixelBytes, &value, image.pixelBytes);
}

dshowResult wsDsVideoTextureRenderer::doRenderSample(const dshowSample& sample)
{
    std::lock_guard lock(m_mutex);
    // No images exist until a media type has been set.
    if (m_imageCount == 0)
        return dshowError::Fail;
    // Tiles cover three by two of their side; a single texture its own size.
    const std::uint32_t maxWidth = m_textures.tiled ? kTileSide * kTileColumns : m_images[0].width;
    const std::uint32_t maxHeight = m_textures.tiled ? kTileSide * 2 : m_images[0].height;
    // Counts only whole rows that the sample really holds: 96,400 bytes at a pitch of 964 are 100
    // rows, and the rows below keep the previous frame's pixels.
    const std::uint32_t rows = m_pitch == 0 ? 0 : std::uint32_t(std::min<std::size_t>(m_height, sample.size / m_pitch));
    const std::uint32_t width = std::min(m_width, maxWidth);
    for (std::uint32_t y = 0; y < std::min(rows, maxHeight); ++y)
    {
        const std::uint8_t* row = sample.bytes + std::size_t(y) * m_pitch;
        for (std::uint32_t x = 0; x < width; ++x)
            putPixel(x, y, row + std::size_t(x) * kRgbBytes);
    }
    m_fresh = true;
    return dshowError::Ok;
}

void wsDsVideoTextureRenderer::fillTextures()
{
    std::lock_guard lock(m_mutex);
    if (!m_fresh)
        return;
    // Cleared before copying, so a texture that can't be locked keeps its old picture until the
    // next frame.
    m_fresh = false;
    for (int i = 0; i < m_imageCount; ++i)
    {
        d3dTexture* texture = m_textures.textures[i].get();
        d3dLockedRect locked;
        if (!texture || d3dFailed(texture->lockRect(0, locked, 0)))
            continue;
        const Image& image = m_images[i];
        const std::size_t rowBytes = std::size_t(image.width) * image.pixelBytes;
        // Copied row by row, as the locked pitch may be larger than a row of the image.
        for (std::uint32_t y = 0; y < image.height; ++y)
            std::memcpy(locked.bits + std::size_t(y) * locked.pitch, image.bytes.data() + y * rowBytes, rowBytes);
        texture->unlockRect(0);
    }
}
