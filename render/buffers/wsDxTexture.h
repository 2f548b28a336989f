#pragma once
// The renderer's holder of one texture: the device texture and the 32-bit
// source image it was made from, kept so the device texture can be released
// (lost device, new settings) and made again. It picks the device format
// from what the display mode supports and the size from the quality option,
// and reads and writes the ".dxt" cache: magic 0xFEED, version 1, the
// CRC-32 of the pixel bytes, width, height, then the prepared pixels.
#include <cstdint>
#include <memory>

#include "platform/d3d8/d3dFormat.h"
#include "platform/d3d8/d3dRef.h"
#include "platform/d3d8/d3dResult.h"
#include "platform/d3d8/d3dTexture.h"

class enByteReader;
class enFile;
class enImage;

class wsDxTexture
{
public:
    static constexpr std::int32_t kCacheMagic = 0xFEED;
    static constexpr std::int32_t kCacheVersion = 1;
    static constexpr std::uint32_t kCacheHeaderBytes = 20; // magic, version, CRC, width, height

    wsDxTexture();
    ~wsDxTexture();
    wsDxTexture(const wsDxTexture&) = delete;
    wsDxTexture& operator=(const wsDxTexture&) = delete;

    // Turns the image upside down and swaps red and blue in every pixel, in
    // place: the game's images become the device's 0xAARRGGBB rows.
    static std::unique_ptr<enImage> prepareImage(std::unique_ptr<enImage> image);

    // Takes the prepared image (none: keeps the one held) and makes the
    // device texture from it (below).
    // Returns 0 when no format fits, the device's code when it refuses, and
    // the mip filter's result otherwise; the image is kept in every case.
    d3dResult create(std::unique_ptr<enImage> image, bool reducible);
    // Makes the device texture again from the image held.
    d3dResult create(bool reducible);
    // The device texture and the image go.
    void release();
    // Only the device texture goes; the image stays for the next create.
    void releaseDeviceTexture();

    d3dTexture* deviceTexture() const { return m_texture.get(); }
    const enImage* image() const { return m_image.get(); }
    d3dFormat format() const { return m_format; }

    // The ".dxt" layout of the held image; false without one or when a
    // write fails.
    bool writeCache(enFile& file) const;
    // True, with the stored CRC, when the magic is 0xFEED and the version 1;
    // reading stops at the first field that does not match.
    static bool readCacheHeader(enByteReader& reader, std::uint32_t& crc);
    // Width, height and pixels from the reader's position into a new holder,
    // its device texture made; null for a short or malformed body.
    static std::unique_ptr<wsDxTexture> readCache(enByteReader& reader, bool reducible);

private:
    d3dRef<d3dTexture> m_texture;
    std::unique_ptr<enImage> m_image;
    d3dFormat m_format = d3dFormat::Unknown;
};
