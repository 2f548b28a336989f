#include "resources/images/sliceImageFrames.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
constexpr std::uint32_t kGrid = 0xFF00FF00u;
constexpr std::uint32_t kMarker = 0xFF0000FFu;
constexpr std::uint32_t kInk = 0xFFFFFFFFu;

// A picture drawn as text, one character a pixel: '#' grid, 'm' marker,
// '.' and 'x' frame pixels ('x' to tell them apart).
enImage picture(const std::vector<std::string>& rows)
{
    enImage image(static_cast<std::int32_t>(rows[0].size()), static_cast<std::int32_t>(rows.size()));
    for (std::size_t y = 0; y < rows.size(); ++y)
        for (std::size_t x = 0; x < rows[y].size(); ++x)
        {
            const char c = rows[y][x];
            const std::uint32_t pixel = c == '#' ? kGrid : c == 'm' ? kMarker : c == 'x' ? kInk : 0xFF000000u;
            image.setPixel(std::int32_t(x), std::int32_t(y), pixel);
        }
    return image;
}

struct Expected
{
    std::int32_t width, height, ax, ay, bx, by;
};

void expectFrames(const std::vector<std::unique_ptr<enImagePage>>& frames, const std::vector<Expected>& expected)
{
    ASSERT_EQ(frames.size(), expected.size());
    for (std::size_t i = 0; i < frames.size(); ++i)
    {
        SCOPED_TRACE("frame " + std::to_string(i));
        const enImagePage& f = *frames[i];
        EXPECT_EQ(f.frameIndex, std::int32_t(i));
        EXPECT_EQ(f.width(), expected[i].width);
        EXPECT_EQ(f.height(), expected[i].height);
        EXPECT_EQ(f.cornerA().x, expected[i].ax);
        EXPECT_EQ(f.cornerA().y, expected[i].ay);
        EXPECT_EQ(f.cornerB().x, expected[i].bx);
        EXPECT_EQ(f.cornerB().y, expected[i].by);
    }
}

TEST(sliceImageFrames, FramesWithoutMarkerHaveTheirOriginBottomLeft)
{
    const enImage grid = picture({
        "#########",
        "#..#x..##",
        "#..#...##",
        "#########",
    });
    std::vector<std::unique_ptr<enImagePage>> frames;
    sliceImageFrames(grid, frames);
    // The last two grid columns are adjacent and make no frame.
    expectFrames(frames, {{2, 2, 0, 0, 2, -2}, {3, 2, 0, 0, 3, -2}});
    EXPECT_EQ(frames[1]->pixel(0, 0), kInk);
}

TEST(sliceImageFrames, MarkersPutTheOriginAtTheirRowAndColumn)
{
    const enImage grid = picture({
        "####m###",
        "#.....##",
        "#.....##",
        "m.....##",
        "#.....##",
        "########",
    });
    std::vector<std::unique_ptr<enImagePage>> frames;
    sliceImageFrames(grid, frames);
    // Two rows below the top and three columns right of the left edge.
    expectFrames(frames, {{5, 4, -3, 2, 2, -2}});
}

TEST(sliceImageFrames, BandAdvancesByItsTallestFrame)
{
    const enImage grid = picture({
        "#######",
        "#..#..#",
        "#..####",
        "#..#xx#",
        "#######",
        "#x.#..#",
        "#######",
    });
    std::vector<std::unique_ptr<enImagePage>> frames;
    sliceImageFrames(grid, frames);
    // The second frame's band is three rows tall, so the pixels below the
    // short frame belong to no frame; the next band starts at row 4.
    expectFrames(frames, {{2, 3, 0, 0, 2, -3}, {2, 1, 0, 0, 2, -1}, {2, 1, 0, 0, 2, -1}, {2, 1, 0, 0, 2, -1}});
    EXPECT_EQ(frames[2]->pixel(0, 0), kInk);
}

TEST(sliceImageFrames, WholePictureFrameHasItsOriginBottomLeft)
{
    enImage image(5, 3);
    image.setPixel(4, 2, kInk);
    const std::unique_ptr<enImagePage> frame = wholeImageFrame(image);
    EXPECT_EQ(frame->cornerA().x, 0);
    EXPECT_EQ(frame->cornerA().y, 0);
    EXPECT_EQ(frame->cornerB().x, 5);
    EXPECT_EQ(frame->cornerB().y, -3);
    EXPECT_EQ(frame->pixel(4, 2), kInk);
}
} // namespace
