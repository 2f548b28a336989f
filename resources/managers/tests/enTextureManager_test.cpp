#include "resources/managers/enTextureManager.h"

#include <gtest/gtest.h>

#include <cstring>

#include "core/graphics/enImage.h"
#include "render/buffers/wsDxTexture.h"
#include "resources/managers/tests/enResourceFixture.h"
#include "resources/images/wsGxiWriter.h"

namespace
{
namespace fs = std::filesystem;
class TextureManager : public resourceTest::ResourceFolder
{
protected:
    // Writes a plain image with one odd pixel in the corner at 0, 0, so that a test can see where
    // the corner ends up after conversion. The file time is set back from the common start time,
    // since the manager compares source and cache dates.
    void writeGxi(const std::string& name, std::int32_t width, std::int32_t height, int secondsBefore = 0,
                  std::uint32_t pixel = 0xFF808080u)
    {
        enImage image(width, height);
        image.fill(pixel);
        if (width > 0 && height > 0)
            image.setPixel(0, 0, 0x11223344u);
        const std::string path = "datagx/" + name + ".gxi";
        fs::create_directories(m_root / "datagx");
        ASSERT_TRUE(wsGxiWriter().write(path.c_str(), image));
        fs::last_write_time(m_root / path, m_start - std::chrono::seconds(secondsBefore));
    }

    std::string gx() const { return enDataFolders::instance().getGxPath(); }

    enTextureManager manager;
};

// The pixels follow the header without a gap, four bytes each. They are copied out because the
// address inside the string need not be aligned for a 32-bit read.
std::uint32_t storedPixel(const std::string& bytes, std::size_t index)
{
    std::uint32_t value = 0;
    std::memcpy(&value, bytes.data() + wsDxTexture::kCacheHeaderBytes + index * 4, 4);
    return value;
}

TEST_F(TextureManager, UnknownHandlesGetOrangeAndFailedLoadsGreen)
{
    enLogCapture log;
    wsDxTexture* orange = manager.getTexture(0);
    ASSERT_NE(orange, nullptr);
    ASSERT_NE(orange->image(), nullptr);
    // Stored turned over and red and blue swapped: the top stored row is the
    // board's last, whose first square is black.
    EXPECT_EQ(orange->image()->pixel(0, 0), 0xFF000000u);
    EXPECT_EQ(orange->image()->pixel(8, 0), 0xFFFF8000u);
    EXPECT_EQ(orange->image()->pixel(0, 56), 0xFFFF8000u);
    EXPECT_NE(orange->deviceTexture(), nullptr);
    // Unknown handles share a single orange texture.
    EXPECT_EQ(manager.getTexture(12345), orange);

    const std::uint32_t missing = manager.registerTexture(enName("nothing"), true);
    wsDxTexture* green = manager.getTexture(missing);
    ASSERT_NE(green, nullptr);
    EXPECT_NE(green, orange);
    EXPECT_EQ(green->image()->pixel(8, 0), 0xFF00FF00u);
    EXPECT_EQ(log.text(), "Cannot load cached texture: [" + gx() + "nothing.dxt]\n"); // both stamps 0: no conversion
    log.clear();
    EXPECT_EQ(manager.getTexture(missing), green); // failed for good, quietly
    EXPECT_EQ(log.text(), "");
}

TEST_F(TextureManager, PowerOfTwoSourcesConvertAndOthersFallBackToGreen)
{
    writeGxi("wide", 256, 128);
    writeGxi("odd", 100, 64);
    enLogCapture log;
    wsDxTexture* wide = manager.getTexture(manager.registerTexture(enName("wide"), false));
    ASSERT_NE(wide->image(), nullptr);
    EXPECT_EQ(wide->image()->width(), 256);
    EXPECT_EQ(wide->image()->height(), 128);
    EXPECT_EQ(log.text(), "Cached texture out of date or missing. Reading GXI: [" + gx() + "wide.gxi]\nSaved cached texture: [" +
                              gx() + "wide.dxt]\nLoaded cached DX texture: [wide]\n");
    // Four bytes a pixel: 256 by 128 gives 131072.
    EXPECT_EQ(manager.bytesInUse(), 256u * 128u * 4u);

    log.clear();
    // A width of 100 stops the conversion before a cache is saved. The load that follows then
    // finds no cache file, which explains the third log line.
    wsDxTexture* odd = manager.getTexture(manager.registerTexture(enName("odd"), false));
    EXPECT_EQ(odd->image()->pixel(8, 0), 0xFF00FF00u);
    EXPECT_EQ(log.text(), "Cached texture out of date or missing. Reading GXI: [" + gx() +
                              "odd.gxi]\nImage is not a power of 2 size: [" + gx() + "odd.gxi]\nCannot load cached texture: [" +
                              gx() + "odd.dxt]\n");
}

TEST_F(TextureManager, ACacheUpTo20SecondsOlderIsUsedWithoutConversion)
{
    writeGxi("stone", 4, 4);
    manager.getTexture(manager.registerTexture(enName("stone"), false)); // makes the cache
    ASSERT_TRUE(fs::exists(m_root / "datagx/stone.dxt"));
    // The source is made 20 seconds newer than its cache, the largest gap that still counts as up
    // to date.
    fs::last_write_time(m_root / "datagx/stone.gxi", m_start + std::chrono::seconds(20));
    fs::last_write_time(m_root / "datagx/stone.dxt", m_start);

    // A second manager is needed: the first already holds the texture in memory and would not look
    // at the files again.
    enTextureManager fresh;
    enLogCapture log;
    fresh.getTexture(fresh.registerTexture(enName("stone"), false));
    EXPECT_EQ(log.text(), "Loaded cached DX texture: [stone]\n");
}

TEST_F(TextureManager, TheCacheHoldsThePixelsTurnedAndSwappedAndReadsThemBackAsStored)
{
    writeGxi("tiny", 2, 2);
    // Null from convertGxi means the conversion succeeded.
    ASSERT_EQ(manager.convertGxi(enName("tiny")), nullptr);
    const std::string bytes = fileTest::readAll(m_root / "datagx/tiny.dxt");
    // A 20-byte header and four pixels of four bytes make 36.
    ASSERT_EQ(bytes.size(), 20u + 16u);
    // Index 2 is the first pixel of row 1 in a two-pixel row. The corner 0x11223344 has red 22 and
    // blue 44 exchanged, giving 0x11443322.
    EXPECT_EQ(storedPixel(bytes, 2), 0x11443322u); // row 0 became row 1
    EXPECT_EQ(storedPixel(bytes, 0), 0xFF808080u);

    auto texture = manager.loadCachedTexture(enName("tiny"), false);
    ASSERT_NE(texture, nullptr);
    // Loading does not turn the image back, so the corner is found at row 1.
    EXPECT_EQ(texture->image()->pixel(0, 1), 0x11443322u);
}

TEST_F(TextureManager, AOnePixelCacheIsTwentyFourBytes)
{
    writeGxi("dot", 1, 1);
    manager.convertGxi(enName("dot"));
    EXPECT_EQ(fs::file_size(m_root / "datagx/dot.dxt"), 24u);
}

TEST_F(TextureManager, ACacheOfAnotherVersionIsNotLoaded)
{
    writeGxi("old", 1, 1, 100);
    manager.convertGxi(enName("old"));
    std::string bytes = fileTest::readAll(m_root / "datagx/old.dxt");
    // Byte 4 belongs to the version field. The rest of the file stays valid, so the version alone
    // causes the refusal.
    bytes[4] = 2; // version 2
    writeFile("datagx/old.dxt", bytes);
    enLogCapture log;
    EXPECT_EQ(manager.loadCachedTexture(enName("old"), false), nullptr);
    EXPECT_EQ(log.text(), "Cannot load cached texture: [" + gx() + "old.dxt]\n");
}

// The byte count follows the loaded images, not their device copies: (64 + 256) pixels of 4 bytes
// are 1280 before the release and after the textures are remade. The two are registered with
// different flags to cover both kinds.
TEST_F(TextureManager, ReleasedDeviceTexturesComeBackAndTheByteCountStays)
{
    writeGxi("a", 8, 8);
    writeGxi("b", 16, 16);
    const std::uint32_t a = manager.registerTexture(enName("a"), true);
    const std::uint32_t b = manager.registerTexture(enName("b"), false);
    manager.getTexture(a);
    manager.getTexture(b);
    const std::uint32_t bytes = manager.bytesInUse();
    EXPECT_EQ(bytes, (64u + 256u) * 4u);
    manager.releaseDeviceTextures();
    EXPECT_EQ(manager.getTexture(a)->deviceTexture() != nullptr, true);
    EXPECT_EQ(manager.getTexture(b)->deviceTexture() != nullptr, true);
    EXPECT_EQ(manager.bytesInUse(), bytes);
}

TEST_F(TextureManager, AnUnsafeNameOpensNothing)
{
    enLogCapture log;
    wsDxTexture* texture = manager.getTexture(manager.registerTexture(enName("..\\x"), false));
    EXPECT_EQ(texture->image()->pixel(8, 0), 0xFF00FF00u);
    EXPECT_EQ(log.text(), "enTextureManager: refused texture name [..\\x]\n");
}

TEST_F(TextureManager, AnEvictedDefaultIsMadeAgainUnderTheSameHandle)
{
    wsDxTexture* orange = manager.getTexture(0);
    ASSERT_NE(orange, nullptr);
    const std::uint32_t bytes = manager.bytesInUse();
    EXPECT_EQ(bytes, 64u * 64u * 4u);
    manager.unloadAll();
    EXPECT_EQ(manager.bytesInUse(), 0u); // the default counted as it went
    wsDxTexture* again = manager.getTexture(0);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(manager.bytesInUse(), bytes);
    EXPECT_EQ(manager.registerTexture(enName("next"), false), 2u); // handle 1 was reused
}
} // namespace
