/*
 * Exercises the pixel conversions, the scaling load and the mip chain on headless textures.
 * Textures are filled through the public functions, then read back from the level's raw bytes by
 * pixelAt, which decodes them with d3dxDecodePixel. The expected colours therefore include both
 * the precision lost in the format and the truncation of the mean.
 */
#include "platform/d3dx/d3dxTexture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "platform/d3d8/d3dFormat.h"
#include "platform/d3d8/d3dRef.h"
#include "platform/d3d8/headless/d3dHeadlessCore.h"
#include "platform/d3d8/headless/d3dHeadlessTexture.h"

namespace
{
d3dRef<d3dHeadlessTexture> makeTexture(std::uint32_t width, std::uint32_t height, std::uint32_t levels,
                                       d3dFormat format)
{
    return d3dRef<d3dHeadlessTexture>::adopt(new d3dHeadlessTexture(
        std::make_shared<d3dHeadlessCore>(), width, height, levels, 0, format, d3dPool::Managed));
}

// index counts pixels from the start of the level with no allowance for row pitch; the tests use
// only 0 and 1, which stay in the first row. The level must exist, as the result of levelDesc is
// not looked at.
std::uint32_t pixelAt(const d3dHeadlessTexture& texture, std::uint32_t level, std::uint32_t index)
{
    d3dSurfaceDesc desc;
    texture.levelDesc(level, desc);
    const std::uint32_t bytes = d3dFormatBytes(desc.format);
    return d3dxDecodePixel(desc.format, texture.levelBytes(level).data() + std::size_t(index) * bytes);
}

TEST(d3dxTexture, PixelsSurviveEachFormatToItsPrecision)
{
    struct Case
    {
        d3dFormat format;
        std::uint32_t in;
        std::uint32_t out;
    };
    // In 4-4-4-4, 0x8F10F0FF keeps the top digit of each channel, 8 1 F F, and repeats it to give
    // 0x8811FFFF. The one-bit alpha pair sits on either side of the threshold: 0x7F >> 7 is 0 and
    // 0x80 >> 7 is 1.
    const Case cases[] = {
        {d3dFormat::A8R8G8B8, 0x12345678u, 0x12345678u},
        {d3dFormat::X8R8G8B8, 0x12345678u, 0xFF345678u},
        {d3dFormat::R8G8B8, 0x12345678u, 0xFF345678u},
        {d3dFormat::R5G6B5, 0x00FF8000u, 0xFFFF8200u},   // 5-6-5 bits, repeated downwards
        {d3dFormat::X1R5G5B5, 0x00FFFFFFu, 0xFFFFFFFFu},
        {d3dFormat::A1R5G5B5, 0x7F000000u, 0x00000000u}, // alpha below half is clear
        {d3dFormat::A1R5G5B5, 0x80000000u, 0xFF000000u},
        {d3dFormat::A4R4G4B4, 0x8F10F0FFu, 0x8811FFFFu},
        {d3dFormat::X4R4G4B4, 0x00A0B0C0u, 0xFFAABBCCu},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(static_cast<int>(c.format));
        std::uint8_t bytes[4] = {};
        ASSERT_TRUE(d3dxEncodePixel(c.format, c.in, bytes));
        EXPECT_EQ(d3dxDecodePixel(c.format, bytes), c.out);
    }
    std::uint8_t bytes[4] = {};
    // A depth format has no colour layout, so the encoder has to refuse it.
    EXPECT_FALSE(d3dxEncodePixel(d3dFormat::D16, 0, bytes));
}

TEST(d3dxTexture, ALargerSourceIsAveragedAndWithoutFilterOnlyTheOverlapIsCopied)
{
    // Two rows of four pixels, so the pitch passed below is 16 bytes. Reduced to 2 x 1, each
    // target pixel covers a 2 x 2 block: columns 0 and 1, then columns 2 and 3.
    const std::vector<std::uint32_t> source = {0xFF000000u, 0xFF0000FFu, 0xFF000000u, 0xFF0000FFu,
                                               0xFF0000FFu, 0xFF000000u, 0xFF000000u, 0xFF000000u};
    auto texture = makeTexture(2, 1, 1, d3dFormat::A8R8G8B8);
    ASSERT_EQ(d3dxLoadTextureLevel(*texture, 0, source.data(), 4, 2, 16, d3dxFilter::Triangle), d3dError::Ok);
    EXPECT_EQ(pixelAt(*texture, 0, 0), 0xFF00007Fu); // two of four blue: 510 / 4
    EXPECT_EQ(pixelAt(*texture, 0, 1), 0xFF00003Fu); // one of four: 255 / 4

    auto unscaled = makeTexture(2, 1, 1, d3dFormat::A8R8G8B8);
    ASSERT_EQ(d3dxLoadTextureLevel(*unscaled, 0, source.data(), 4, 2, 16, d3dxFilter::None), d3dError::Ok);
    // Without scaling the target takes the first two pixels of the first source row, and the
    // second of them is pure blue.
    EXPECT_EQ(pixelAt(*unscaled, 0, 1), 0xFF0000FFu);
}

TEST(d3dxTexture, MipLevelsAreMadeFromTheLevelAbove)
{
    // Asking for 0 levels gives the full chain of 4 x 4, 2 x 2 and 1 x 1, as the level count below
    // confirms.
    auto texture = makeTexture(4, 4, 0, d3dFormat::A8R8G8B8);
    std::vector<std::uint32_t> source(16, 0xFF000000u);
    source[0] = 0xFFFFFFFFu; // one white pixel in the top-left block
    ASSERT_EQ(d3dxLoadTextureLevel(*texture, 0, source.data(), 4, 4, 16, d3dxFilter::None), d3dError::Ok);
    ASSERT_EQ(d3dxFilterTexture(*texture, d3dxFilter::Default), d3dError::Ok);
    ASSERT_EQ(texture->levelCount(), 3u);
    // One white pixel in four gives 255 / 4 = 63, or 0x3F. The next level averages that with three
    // black ones: 63 / 4 = 15, or 0x0F. Alpha stays 0xFF because every source pixel is opaque.
    EXPECT_EQ(pixelAt(*texture, 1, 0), 0xFF3F3F3Fu);
    EXPECT_EQ(pixelAt(*texture, 1, 1), 0xFF000000u);
    EXPECT_EQ(pixelAt(*texture, 2, 0), 0xFF0F0F0Fu);
}

// Each call breaks one condition of an otherwise valid 1 x 1 load: a level past the last, null
// pixels, zero width, and a pitch of 2 bytes where a row needs 4.
TEST(d3dxTexture, RefusesWhatItCannotLoad)
{
    const std::uint32_t pixel = 0xFFFFFFFFu;
    auto texture = makeTexture(1, 1, 1, d3dFormat::A8R8G8B8);
    EXPECT_EQ(d3dxLoadTextureLevel(*texture, 1, &pixel, 1, 1, 4, d3dxFilter::None), d3dError::InvalidCall);
    EXPECT_EQ(d3dxLoadTextureLevel(*texture, 0, nullptr, 1, 1, 4, d3dxFilter::None), d3dError::InvalidCall);
    EXPECT_EQ(d3dxLoadTextureLevel(*texture, 0, &pixel, 0, 1, 4, d3dxFilter::None), d3dError::InvalidCall);
    EXPECT_EQ(d3dxLoadTextureLevel(*texture, 0, &pixel, 1, 1, 2, d3dxFilter::None), d3dError::InvalidCall);
}
} // namespace
