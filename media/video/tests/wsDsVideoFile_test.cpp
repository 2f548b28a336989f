/*
 * Checks the video file's writer against its parser. One test follows a frame's pixels through the
 * round trip byte by byte; the other patches one header field at a time in a file that parses, so
 * a refusal can come only from the patched bytes.
 */
#include "media/video/wsDsVideoFile.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
// Writes in the host's byte order; the caller keeps at + 4 within the vector.
void putU32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value)
{
    std::memcpy(bytes.data() + at, &value, 4);
}

TEST(wsDsVideoFile, WrittenFramesReadBackBottomRowFirstWithPaddedRows)
{
    const std::vector<std::uint8_t> bytes = wsDsVideoFile::write(3, 2, 25, {{0x010203, 0x040506, 0x070809,
                                                                            0x0A0B0C, 0x0D0E0F, 0x101112}});
    const std::optional<dshowMediaFile> file = wsDsVideoFile::parse(bytes);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->kind, dshowMediaFile::Kind::video);
    EXPECT_EQ(file->width, 3u);
    EXPECT_EQ(file->height, 2u);
    EXPECT_EQ(file->framesPerSecond, 25u);
    EXPECT_EQ(file->frameCount, 1u);
    // Three pixels of 3 bytes make 9, rounded up to a multiple of four.
    EXPECT_EQ(file->pitch(), 12u);
    // The bottom row (second given) first, blue green red, then padding.
    const std::vector<std::uint8_t> frame = {0x0C, 0x0B, 0x0A, 0x0F, 0x0E, 0x0D, 0x12, 0x11, 0x10, 0, 0, 0,
                                             0x03, 0x02, 0x01, 0x06, 0x05, 0x04, 0x09, 0x08, 0x07, 0, 0, 0};
    EXPECT_EQ(file->frames, frame);
}

TEST(wsDsVideoFile, LyingOrBrokenHeadersAreRefused)
{
    // Holds two frames, so a count of 3 at byte 16 claims one too many.
    const std::vector<std::uint8_t> good = wsDsVideoFile::write(4, 4, 25, {{}, {}});
    struct Case
    {
        const char* edge;
        std::size_t at;
        std::uint32_t value;
    };
    const Case cases[] = {
        {"other magic", 0, 0x46564B58},
        {"no width", 4, 0},
        {"no height", 8, 0},
        {"too wide", 4, wsDsVideoFile::kMaxSide + 1},
        {"more frames than bytes", 16, 3},
        {"frame count past any memory", 16, 0xFFFFFFFFu},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.edge);
        std::vector<std::uint8_t> bytes = good;
        putU32(bytes, c.at, c.value);
        EXPECT_FALSE(wsDsVideoFile::parse(bytes));
    }
    // Without this, a parser that refuses everything would pass.
    EXPECT_TRUE(wsDsVideoFile::parse(good));
}
} // namespace
