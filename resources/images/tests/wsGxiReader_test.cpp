/*
 * Checks the image format from both sides: files written by the writer and read back by path, and
 * byte strings built by hand and read from memory. The file tests run in a temporary folder, while
 * readBytes needs no file at all. Malformed input must give a null image, whereas an image without
 * pixels is a valid result.
 */
#include "resources/images/wsGxiReader.h"

#include "core/files/enByteReader.h"
#include "core/graphics/enImage.h"
#include "core/tests/fileTestFolder.h"
#include "resources/images/wsGxiWriter.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
using GxiFiles = fileTest::TempFolder;

// Lays the four 16-bit fields out at offsets 0, 2, 4 and 6. Taking the magic and version as
// arguments lets a test spoil one field and keep the others valid.
std::string header(std::uint16_t magic, std::uint16_t version, std::int16_t width, std::int16_t height)
{
    std::string bytes(8, '\0');
    std::memcpy(&bytes[0], &magic, 2);
    std::memcpy(&bytes[2], &version, 2);
    std::memcpy(&bytes[4], &width, 2);
    std::memcpy(&bytes[6], &height, 2);
    return bytes;
}

std::unique_ptr<enImage> readBytes(const std::string& bytes)
{
    enByteReader reader(bytes.data(), bytes.size());
    return wsGxiReader::read(reader);
}

TEST_F(GxiFiles, ATwoByTwoImageIsTwentyFourBytesAndReadsBack)
{
    enImage image(2, 2);
    const std::uint32_t pixels[4] = {0x11223344u, 0xFF000000u, 0x000000FFu, 0x80808080u};
    image.setRow(0, pixels);
    image.setRow(1, pixels + 2);
    // The folder has to be there first, since a write into a folder that does not exist fails, as
    // the next test shows.
    std::filesystem::create_directories(m_root / "datagx/Tex");
    ASSERT_TRUE(wsGxiWriter().write("datagx\\Tex\\Small.gxi", image));

    const std::string bytes = fileTest::readAll(m_root / "datagx/Tex/Small.gxi");
    ASSERT_EQ(bytes.size(), 24u);
    // The header is compared with plain numbers and not the reader's constants, so a changed
    // constant fails here even if writer and reader still agree.
    EXPECT_EQ(bytes.substr(0, 8), header(12345, 1, 2, 2));
    EXPECT_EQ(static_cast<unsigned char>(bytes[8]), 0x44); // red first
    EXPECT_EQ(static_cast<unsigned char>(bytes[11]), 0x11); // alpha last

    // The path differs from the written one in case and in slashes, and must still find the file.
    auto back = wsGxiReader().read("DataGX/tex/small.GXI");
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->width(), 2);
    EXPECT_EQ(back->height(), 2);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(back->pixels()[i], pixels[i]) << i;
}

TEST_F(GxiFiles, AMissingFileOrFolderAndAnOversizedImageGiveNothing)
{
    EXPECT_FALSE(wsGxiWriter().write("nofolder\\a.gxi", enImage(1, 1)));
    std::filesystem::create_directories(m_root / "datagx");
    EXPECT_EQ(wsGxiReader().read("datagx\\none.gxi"), nullptr);
    EXPECT_EQ(wsGxiReader().read(nullptr), nullptr);
    // 32768 is one more than kMaxSide, and the refusal must come before a file is created.
    EXPECT_FALSE(wsGxiWriter().write("datagx\\wide.gxi", enImage(32768, 1)));
    EXPECT_FALSE(std::filesystem::exists(m_root / "datagx/wide.gxi"));
}

TEST(wsGxiReader, RefusesEveryMalformedFile)
{
    // One whole pixel, enough for a 1 x 1 image, so that the wrong version or magic is the only
    // reason to refuse those cases.
    const std::string pixel(4, '\x7F');
    struct Case
    {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"empty", ""},
        {"header cut short", header(12345, 1, 1, 1).substr(0, 7)},
        {"version 2", header(12345, 2, 1, 1) + pixel},
        {"magic 12346", header(12346, 1, 1, 1) + pixel},
        {"pixels cut short", header(12345, 1, 2, 1) + pixel},
        {"negative width", header(12345, 1, -1, 1) + pixel},
        {"negative height", header(12345, 1, 1, -2) + pixel},
        // 32767 x 32767 x 4 bytes passes 2^31: counted in 64 bits, refused
        // against the bytes there before anything is allocated.
        {"huge size, few bytes", header(12345, 1, 32767, 32767) + pixel},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(readBytes(c.bytes), nullptr);
    }
}

TEST(wsGxiReader, EveryTruncationReadsAsNothing)
{
    const std::string whole = header(12345, 1, 2, 2) + std::string(16, '\x55');
    // The full 24 bytes must read first; otherwise the loop below would pass even if the reader
    // refused everything.
    ASSERT_NE(readBytes(whole), nullptr);
    for (std::size_t length = 0; length < whole.size(); ++length)
    {
        SCOPED_TRACE(length);
        EXPECT_EQ(readBytes(whole.substr(0, length)), nullptr);
    }
}

TEST(wsGxiReader, AnEmptyImageIsLegal)
{
    // 0 x 5 has no pixels, so the 8 header bytes are the whole file, and the height is still kept.
    auto image = readBytes(header(12345, 1, 0, 5));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->pixelCount(), 0u);
    EXPECT_EQ(image->height(), 5);
}
} // namespace
