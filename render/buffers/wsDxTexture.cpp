/*
 * Builds a managed device texture from an image kept in system memory, and stores or reloads that
 * image through a cache file. Two broker options steer the build: one rules out 32-bit formats,
 * the other divides the size. The image outlives the device texture, so create(reducible) can
 * build it again after releaseDeviceTexture. For a cache, readCacheHeader must run before
 * readCache on the same reader, because the pixel data follows the header.
 */
#include "render/buffers/wsDxTexture.h"

#include <algorithm>
#include <array>
#include <vector>

#include "core/broker/enBroker.h"
#include "core/files/enByteReader.h"
#include "core/files/enCrc32.h"
#include "core/files/enFile.h"
#include "core/graphics/enImage.h"
#include "platform/d3d8/d3dDevice.h"
#include "platform/d3dx/d3dxTexture.h"
#include "render/device/wsDxApplication.h"
#include "render/frame/wsDxGraphics.h"

namespace
{
constexpr std::int32_t kQualityHalf = 1;
constexpr std::int32_t kQualityFull = 2;
constexpr std::uint32_t kQuarter = 4;
constexpr std::uint32_t kHalf = 2;
constexpr std::uint32_t kFull = 1;

// Tried in order; the first the display mode supports is used.
constexpr std::array kTranslucent32 = {d3dFormat::A8R8G8B8};
// Four bits of alpha are preferred to one, so soft edges survive where the display mode allows it.
constexpr std::array kTranslucent16 = {d3dFormat::A4R4G4B4, d3dFormat::A1R5G5B5};
constexpr std::array kOpaque32 = {d3dFormat::X8R8G8B8, d3dFormat::R8G8B8};
constexpr std::array kOpaque16 = {d3dFormat::R5G6B5, d3dFormat::X1R5G5B5, d3dFormat::X4R4G4B4};

const enName& depthPath()
{
    static const enName path("DirectX/Options/TextureDepth");
    return path;
}

const enName& qualityPath()
{
    static const enName path("DirectX/Options/TextureQuality");
    return path;
}

bool sixteenBitOnly()
{
    enBroker& broker = enBroker::instance();
    // An undefined option leaves the 32-bit formats allowed; only an explicit 0 excludes them.
    return broker.isDefined(depthPath()) && broker.getInt(depthPath()) == 0;
}

std::uint32_t sizeDivisor(bool reducible)
{
    enBroker& broker = enBroker::instance();
    // Without the option the size stays full, but a defined value other than 1 or 2 falls to a
    // quarter in the switch.
    if (!reducible || !broker.isDefined(qualityPath()))
        return kFull;
    switch (broker.getInt(qualityPath()))
    {
    case kQualityHalf: return kHalf;
    case kQualityFull: return kFull;
    default: return kQuarter;
    }
}

d3dFormat chooseFormat(const wsDxApplication& framework, bool opaque)
{
    const bool sixteen = sixteenBitOnly();
    std::vector<d3dFormat> candidates;
    if (!opaque)
    {
        if (!sixteen)
            candidates.insert(candidates.end(), kTranslucent32.begin(), kTranslucent32.end());
        candidates.insert(candidates.end(), kTranslucent16.begin(), kTranslucent16.end());
    }
    // Opaque formats are also the last resort for a translucent image, which then loses its alpha
    // but still gets a texture.
    if (!sixteen)
        candidates.insert(candidates.end(), kOpaque32.begin(), kOpaque32.end());
    candidates.insert(candidates.end(), kOpaque16.begin(), kOpaque16.end());
    return framework.findTextureFormat(candidates.data(), candidates.size());
}
} // namespace

wsDxTexture::wsDxTexture() = default;

wsDxTexture::~wsDxTexture() = default;

std::unique_ptr<enImage> wsDxTexture::prepareImage(std::unique_ptr<enImage> image)
{
    if (!image)
        return image;
    // Flips the rows and swaps red and blue in place, so a second call on the same image would
    // undo the first.
    image->flipVertical();
    std::uint32_t* pixels = image->pixels();
    for (std::uint64_t i = 0; i < image->pixelCount(); ++i)
    {
        const std::uint32_t p = pixels[i];
        // Alpha and green stay while the outer two colour bytes change places: 0x11223344 becomes
        // 0x11443322.
        pixels[i] = (p & 0xFF00FF00u) | ((p & 0xFFu) << 16) | ((p >> 16) & 0xFFu);
    }
    return image;
}

d3dResult wsDxTexture::create(std::unique_ptr<enImage> image, bool reducible)
{
    // A null image keeps the one already held, and the texture is rebuilt from that.
    if (image)
        m_image = std::move(image);
    return create(reducible);
}

d3dResult wsDxTexture::create(bool reducible)
{
    // Cleared first, so each early return below leaves no texture and an Unknown format rather
    // than a stale pair.
    m_texture.reset();
    m_format = d3dFormat::Unknown;
    wsDxGraphics& root = wsDxGraphics::instance();
    d3dDevice* device = root.getDevice();
    // Returns 0 without having tried anything, so success has to be judged by the texture, not by
    // the result alone.
    if (!m_image || !device || !root.framework() || m_image->width() <= 0 || m_image->height() <= 0)
        return 0;

    const d3dFormat format = chooseFormat(*root.framework(), m_image->isOpaque());
    if (format == d3dFormat::Unknown)
        return 0;
    const std::uint32_t divisor = sizeDivisor(reducible);
    const auto width = static_cast<std::uint32_t>(m_image->width());
    const auto height = static_cast<std::uint32_t>(m_image->height());
    d3dRef<d3dTexture> texture;
    // Integer division can reach 0, hence the floor of 1: 256 by 2 at a quarter becomes 64 by 1. A
    // level count of 0 asks for the full mip chain.
    const d3dResult made = device->createTexture(std::max(width / divisor, 1u), std::max(height / divisor, 1u), 0, 0,
                                                 format, d3dPool::Managed, texture);
    if (d3dFailed(made) || !texture)
        return made;
    // The source is the full-size image at 4 bytes a pixel; a filter is needed only when the
    // divisor makes level 0 smaller.
    const d3dResult loaded = d3dxLoadTextureLevel(*texture, 0, m_image->pixels(), width, height, width * 4,
                                                  divisor > 1 ? d3dxFilter::Triangle : d3dxFilter::None);
    if (d3dFailed(loaded))
        return loaded;
    // Fills the smaller mip levels from level 0. The texture is kept even if this fails, and the
    // caller gets the failure code.
    const d3dResult filtered = d3dxFilterTexture(*texture, d3dxFilter::Default);
    m_texture = std::move(texture);
    m_format = format;
    return filtered;
}

void wsDxTexture::release()
{
    releaseDeviceTexture();
    m_image.reset();
}

void wsDxTexture::releaseDeviceTexture()
{
    // The image stays, unlike in release, so the texture can be made again without reading a file.
    m_texture.reset();
    m_format = d3dFormat::Unknown;
}

bool wsDxTexture::writeCache(enFile& file) const
{
    // The checksum and the write are given a 32-bit length, so a larger image is refused.
    if (!m_image || m_image->byteCount() > 0xFFFFFFFFu)
        return false;
    const auto bytes = static_cast<std::uint32_t>(m_image->byteCount());
    const std::uint32_t crc = crc32(m_image->pixels(), bytes);
    // The order is the file layout that readCacheHeader and readCache expect. The first failed
    // write stops the chain and may leave a partial file.
    return file.writeInt(kCacheMagic) && file.writeInt(kCacheVersion) &&
           file.writeInt(static_cast<std::int32_t>(crc)) && file.writeInt(m_image->width()) &&
           file.writeInt(m_image->height()) && (bytes == 0 || file.write(m_image->pixels(), bytes));
}

bool wsDxTexture::readCacheHeader(enByteReader& reader, std::uint32_t& crc)
{
    crc = 0;
    // Each field is checked before the next is read, and crc stays 0 when the magic or version
    // does not match.
    if (reader.i32() != kCacheMagic || reader.failed())
        return false;
    if (reader.i32() != kCacheVersion || reader.failed())
        return false;
    crc = reader.u32();
    return reader.ok();
}

std::unique_ptr<wsDxTexture> wsDxTexture::readCache(enByteReader& reader, bool reducible)
{
    const std::int32_t width = reader.i32();
    const std::int32_t height = reader.i32();
    if (reader.failed() || width < 0 || height < 0)
        return nullptr;
    // The pixel count is multiplied in 64 bits and checked against the reader before the image is
    // allocated, so a corrupt size cannot cause a huge allocation.
    if (!reader.canHold(std::int64_t(width) * std::int64_t(height), sizeof(std::uint32_t)))
        return nullptr;
    auto image = std::make_unique<enImage>(width, height);
    if (image->byteCount() > 0 && !reader.bytes(image->pixels(), static_cast<std::size_t>(image->byteCount())))
        return nullptr;
    auto texture = std::make_unique<wsDxTexture>();
    // The result is not passed on: a returned texture has its image but may lack a device texture,
    // for example when the size is 0. The pixels were cached as held in memory, so prepareImage is
    // not applied again.
    texture->create(std::move(image), reducible);
    return texture;
}
