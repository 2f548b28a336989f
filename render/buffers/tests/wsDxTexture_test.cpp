#include "render/buffers/wsDxTexture.h"

#include <gtest/gtest.h>

#include "core/files/enByteReader.h"
#include "core/graphics/enImage.h"
#include "render/tests/wsDxGraphicsFixture.h"
#include "render/device/wsDxModeInfo.h"

namespace
{
using DeviceTextures = wsDxGraphicsFixture;

std::unique_ptr<enImage> filled(std::int32_t width, std::int32_t height, std::uint32_t pixel)
{
    auto image = std::make_unique<enImage>(width, height);
    image->fill(pixel);
    return image;
}

d3dSurfaceDesc topLevel(const wsDxTexture& texture)
{
    d3dSurfaceDesc desc;
    EXPECT_NE(texture.deviceTexture(), nullptr);
    if (texture.deviceTexture())
    {
        EXPECT_EQ(texture.deviceTexture()->levelDesc(0, desc), d3dError::Ok);
    }
    return desc;
}

TEST_F(DeviceTextures, TheQualityOptionReducesOnlyReducibleTextures)
{
    const enName quality("DirectX/Options/TextureQuality");
    struct Case
    {
        const char* name;
        bool defined;
        std::int32_t value;
        bool reducible;
        std::uint32_t side;
    };
    const Case cases[] = {
        {"quality 0, reducible: quarter", true, 0, true, 64},
        {"quality 1, reducible: half", true, 1, true, 128},
        {"quality 2, reducible: full", true, 2, true, 256},
        {"quality 7, reducible: quarter", true, 7, true, 64},
        {"quality absent: full", false, 0, true, 256},
        {"quality 0, not reducible: full", true, 0, false, 256},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        enBroker::instance().clear();
        if (c.defined)
            enBroker::instance().setInt(quality, c.value);
        wsDxTexture texture;
        EXPECT_FALSE(d3dFailed(texture.create(filled(256, 256, 0xFF808080u), c.reducible)));
        const d3dSurfaceDesc desc = topLevel(texture);
        EXPECT_EQ(desc.width, c.side);
        EXPECT_EQ(desc.height, c.side);
        EXPECT_EQ(texture.image()->width(), 256); // the image keeps its size
    }
}

TEST_F(DeviceTextures, ATwoByTwoImageAtQuarterSizeIsOnePixel)
{
    enBroker::instance().setInt(enName("DirectX/Options/TextureQuality"), 0);
    wsDxTexture texture;
    texture.create(filled(2, 2, 0xFF000000u), true);
    EXPECT_EQ(topLevel(texture).width, 1u);
    EXPECT_EQ(topLevel(texture).height, 1u);
}

TEST_F(DeviceTextures, TheFormatFollowsOpacityAndTheDepthOption)
{
    const enName depth("DirectX/Options/TextureDepth");
    struct Case
    {
        const char* name;
        bool sixteenBit;
        std::uint32_t alpha;
        d3dFormat format;
    };
    const Case cases[] = {
        {"translucent", false, 0x80, d3dFormat::A8R8G8B8},
        {"translucent, 16-bit", true, 0x80, d3dFormat::A4R4G4B4},
        {"alpha 0xF0 counts as opaque", false, 0xF0, d3dFormat::X8R8G8B8},
        {"opaque, 16-bit", true, 0xFF, d3dFormat::R5G6B5},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        enBroker::instance().clear();
        if (c.sixteenBit)
            enBroker::instance().setInt(depth, 0);
        wsDxTexture texture;
        texture.create(filled(4, 4, (c.alpha << 24) | 0x123456u), false);
        EXPECT_EQ(texture.format(), c.format);
        EXPECT_EQ(topLevel(texture).format, c.format);
    }
}

TEST_F(DeviceTextures, NoSupportedFormatLeavesNoDeviceTextureButKeepsTheImage)
{
    wsDxModeInfo* mode = root().framework()->deviceList().currentMode();
    ASSERT_NE(mode, nullptr);
    mode->textureFormats = {d3dFormat::A8R8G8B8}; // translucent only
    wsDxTexture texture;
    EXPECT_EQ(texture.create(filled(4, 4, 0xFFFFFFFFu), false), 0);
    EXPECT_EQ(texture.deviceTexture(), nullptr);
    ASSERT_NE(texture.image(), nullptr);
    EXPECT_EQ(texture.create(filled(4, 4, 0x80FFFFFFu), false), d3dError::Ok);
    EXPECT_NE(texture.deviceTexture(), nullptr);
}

TEST_F(DeviceTextures, TheDeviceTextureGoesAndComesBackFromTheKeptImage)
{
    wsDxTexture texture;
    texture.create(filled(8, 8, 0xFF00FF00u), false);
    const enImage* image = texture.image();
    texture.releaseDeviceTexture();
    EXPECT_EQ(texture.deviceTexture(), nullptr);
    EXPECT_EQ(texture.image(), image);
    texture.create(false);
    EXPECT_NE(texture.deviceTexture(), nullptr);
    EXPECT_EQ(texture.image(), image);
    EXPECT_EQ(texture.deviceTexture()->levelCount(), 4u); // 8, 4, 2, 1
    texture.release();
    EXPECT_EQ(texture.image(), nullptr);
}

TEST_F(DeviceTextures, LevelZeroHoldsThePixelsInTheDeviceFormat)
{
    wsDxTexture texture;
    auto image = filled(2, 2, 0x80000000u);
    image->setPixel(1, 0, 0x11223344u);
    texture.create(std::move(image), false);
    ASSERT_EQ(texture.format(), d3dFormat::A8R8G8B8);
    d3dLockedRect locked;
    ASSERT_EQ(texture.deviceTexture()->lockRect(0, locked, d3dLock::ReadOnly), d3dError::Ok);
    std::uint32_t second = 0;
    std::memcpy(&second, locked.bits + 4, 4);
    texture.deviceTexture()->unlockRect(0);
    EXPECT_EQ(second, 0x11223344u);
}

TEST(wsDxTexture, PrepareTurnsTheImageAndSwapsRedAndBlue)
{
    auto image = std::make_unique<enImage>(1, 2);
    image->setPixel(0, 0, 0x11223344u);
    image->setPixel(0, 1, 0xFF0000FFu);
    image = wsDxTexture::prepareImage(std::move(image));
    EXPECT_EQ(image->pixel(0, 1), 0x11443322u);
    EXPECT_EQ(image->pixel(0, 0), 0xFFFF0000u);
}

std::vector<std::uint8_t> cacheBytes(std::int32_t magic, std::int32_t version, std::int32_t width,
                                     std::int32_t height, std::size_t pixels)
{
    std::vector<std::uint8_t> bytes;
    auto put = [&bytes](std::int32_t value) {
        const auto* p = reinterpret_cast<const std::uint8_t*>(&value);
        bytes.insert(bytes.end(), p, p + 4);
    };
    put(magic);
    put(version);
    put(0); // CRC, not checked
    put(width);
    put(height);
    for (std::size_t i = 0; i < pixels; ++i)
        put(0x7F7F7F7F);
    return bytes;
}

TEST(wsDxTexture, TheCacheHeaderNeedsMagicAndVersionOne)
{
    struct Case
    {
        const char* name;
        std::vector<std::uint8_t> bytes;
        bool valid;
    };
    const Case cases[] = {
        {"valid", cacheBytes(0xFEED, 1, 1, 1, 1), true},
        {"version 2", cacheBytes(0xFEED, 2, 1, 1, 1), false},
        {"other magic", cacheBytes(0xBEEF, 1, 1, 1, 1), false},
        {"cut in the CRC", cacheBytes(0xFEED, 1, 1, 1, 1), false},
    };
    for (Case c : cases)
    {
        SCOPED_TRACE(c.name);
        if (std::string(c.name) == "cut in the CRC")
            c.bytes.resize(10);
        enByteReader reader(c.bytes);
        std::uint32_t crc = 1;
        EXPECT_EQ(wsDxTexture::readCacheHeader(reader, crc), c.valid);
    }
}

TEST(wsDxTexture, EveryTruncationOfACacheFailsToRead)
{
    const std::vector<std::uint8_t> whole = cacheBytes(0xFEED, 1, 2, 2, 4);
    for (std::size_t length = 0; length <= whole.size(); ++length)
    {
        SCOPED_TRACE(length);
        const std::vector<std::uint8_t> part(whole.begin(), whole.begin() + std::ptrdiff_t(length));
        enByteReader reader(part);
        std::uint32_t crc = 0;
        const bool read = wsDxTexture::readCacheHeader(reader, crc) && wsDxTexture::readCache(reader, false);
        EXPECT_EQ(read, length == whole.size());
    }
}

TEST(wsDxTexture, AMalformedCacheBodyGivesNoTexture)
{
    struct Case
    {
        const char* name;
        std::vector<std::uint8_t> bytes;
    };
    const Case cases[] = {
        {"pixels cut short", cacheBytes(0xFEED, 1, 2, 2, 3)},
        {"negative width", cacheBytes(0xFEED, 1, -2, 2, 4)},
        {"2^31 pixels promised, 10 bytes there", cacheBytes(0xFEED, 1, 65536, 32768, 0)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        enByteReader reader(c.bytes);
        std::uint32_t crc = 0;
        ASSERT_TRUE(wsDxTexture::readCacheHeader(reader, crc));
        EXPECT_EQ(wsDxTexture::readCache(reader, false), nullptr);
    }
}
} // namespace
