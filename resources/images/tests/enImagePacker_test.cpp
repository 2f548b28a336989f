/*
 * Checks how a picture is split into power-of-two regions, what is reported on the way, where the
 * pixels and corners land in the pieces, and how a piece becomes two textured triangles. The
 * partition tests need only a width and a height, while the pack test follows one small frame
 * through to its pieces. In the packer tests a recorder of the debugger output is set up before
 * the packer runs.
 */
#include "resources/images/enImagePacker.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/graphics/enImageFrameList.h"
#include "platform/win32/DebugOutput.h"

namespace
{
using Region = enImagePacker::Region;

// The bank build's settings: the constructor's, but not square.
struct BankPacker : enImagePacker
{
    BankPacker() { setSquare(false); }
};

TEST(enImagePacker, RegionsArePowersOfTwoFromTheTopLeft)
{
    struct Case
    {
        const char* name;
        std::int32_t width;
        std::int32_t height;
        std::vector<Region> regions;
    };
    // A side longer than 256 is cut: 300 columns take 256 first, and the 44 left over round up to
    // 64. The 100 rows beside them round up to 128.
    const Case cases[] = {
        {"fits one texture", 100, 100, {{0, 0, 128, 128}}},
        {"wider than the largest texture", 300, 100, {{0, 0, 256, 128}, {256, 0, 64, 128}}},
        {"smaller than the smallest texture side", 20, 20, {{0, 0, 32, 32}}},
        {"two columns past a power of two", 130, 64, {{0, 0, 128, 64}, {128, 0, 64, 64}}},
        {"most of the largest texture", 200, 64, {{0, 0, 256, 64}}},
        {"taller than the largest texture", 64, 300, {{0, 0, 64, 256}, {0, 256, 64, 64}}},
        {"below the smallest region", 2, 3, {{0, 0, 4, 4}}},
    };
    // partition writes a report to the debugger output. The recorder takes that text, and nothing
    // here reads it.
    win32::DebugOutputRecorder quiet;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        BankPacker packer;
        packer.partition(c.width, c.height);
        EXPECT_EQ(packer.chosen(), c.regions);
    }
}

TEST(enImagePacker, SquareTexturesTakeTheSmallerSide)
{
    win32::DebugOutputRecorder quiet;
    enImagePacker packer; // square by default
    // The smaller side, 20, rounds up to 32 and sets both sides of the region. Only the first
    // region is checked.
    packer.partition(100, 20);
    ASSERT_FALSE(packer.chosen().empty());
    EXPECT_EQ(packer.chosen().front(), (Region{0, 0, 32, 32}));
}

TEST(enImagePacker, ReportsGoToTheDebuggerOutputFramedByBlankLines)
{
    win32::DebugOutputRecorder debugger;
    BankPacker packer;
    packer.partition(100, 100);
    // 100 x 100 is 10000 image pixels and 128 x 128 is 16384 used ones. The percentage matches
    // used over image pixels, 163.84, with the fraction cut off.
    EXPECT_EQ(debugger.joined(), "\n\nRegion: 0,0,128,128\nImage pixels: 10000\nUsed pixels: 16384\n"
                                 "Wasted pixels: 6384 (163%)\n\n\n");
}

TEST(enImagePacker, PiecesHoldThePictureAtTheirBottomWithTheTopRowRepeated)
{
    // 130 x 3 with its origin 10 columns in and 1 row up from the bottom.
    enImagePage frame(130, 3);
    // The corners span the picture's full 130 x 3. As y points down, one row lies above the origin
    // and two below it.
    frame.setCorners({-10, 2}, {120, -1});
    // Each pixel carries its own x in the low byte and y in the next one, so a pixel copied from
    // the wrong place shows up as a wrong value.
    for (std::int32_t y = 0; y < 3; ++y)
        for (std::int32_t x = 0; x < 130; ++x)
            frame.setPixel(x, y, 0xFF000000u | std::uint32_t(y) << 8 | std::uint32_t(x));
    frame.frameIndex = 7;

    win32::DebugOutputRecorder debugger;
    BankPacker packer;
    packer.setMinTexture(4, 4);
    std::vector<std::unique_ptr<enImagePage>> pieces;
    packer.pack(frame, pieces);
    ASSERT_EQ(pieces.size(), 2u);

    const enImagePage& left = *pieces[0];
    EXPECT_EQ(left.width(), 128);
    // Three picture rows need a height of 4. Rows 1 to 3 hold the picture and row 0 is the spare
    // one.
    EXPECT_EQ(left.height(), 4);
    EXPECT_EQ(left.frameIndex, 7);
    EXPECT_EQ(left.minX(), -10);
    // The corners follow the picture and not the texture: -10 + 128 columns = 118, where the right
    // piece begins.
    EXPECT_EQ(left.maxX(), 118);
    EXPECT_EQ(left.minY(), -1);
    EXPECT_EQ(left.maxY(), 2);
    EXPECT_EQ(left.pixel(5, 0), frame.pixel(5, 0)) << "the row above repeats the part's top row";
    EXPECT_EQ(left.pixel(5, 1), frame.pixel(5, 0));
    EXPECT_EQ(left.pixel(5, 3), frame.pixel(5, 2));

    const enImagePage& right = *pieces[1];
    EXPECT_EQ(right.width(), 4) << "the last two columns";
    EXPECT_EQ(right.minX(), 118);
    EXPECT_EQ(right.maxX(), 120);
    // Column 129 is the second of the right piece's columns (129 - 128 = 1), and picture row 1
    // sits one row lower, at 2.
    EXPECT_EQ(right.pixel(1, 2), frame.pixel(129, 1));
    EXPECT_EQ(right.pixel(2, 2), 0u) << "columns right of the picture stay transparent black";
    EXPECT_EQ(right.pixel(3, 0), 0u);
}

TEST(enImagePage, TrianglesCoverTheCornersAndTheirTexturePart)
{
    enImagePage piece(64, 32);
    piece.setCorners({-3, -20}, {27, 0}); // a 30 x 20 picture part
    enImageFrameList list;
    piece.addTriangles(list, 9);
    ASSERT_EQ(list.parts().size(), 2u);
    const enImageFramePart& first = list.parts()[0];
    const enImageFramePart& second = list.parts()[1];
    EXPECT_EQ(first.texture, 9u);
    // Both arrays hold x, y pairs. The triangles share the diagonal from (27, -20) to (-3, 0).
    const std::int32_t firstCorners[6] = {-3, -20, 27, -20, -3, 0};
    const std::int32_t secondCorners[6] = {-3, 0, 27, -20, 27, 0};
    // The picture part fills 30 of 64 columns and 20 of 32 rows, so u ends at 30/64 and v at 20/32
    // on the upper edge.
    const float firstUv[6] = {0.0f, 20.0f / 32.0f, 30.0f / 64.0f, 20.0f / 32.0f, 0.0f, 0.0f};
    for (int i = 0; i < 6; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(first.corners[i], firstCorners[i]);
        EXPECT_EQ(second.corners[i], secondCorners[i]);
        EXPECT_FLOAT_EQ(first.uv[i], firstUv[i]);
    }
    EXPECT_FLOAT_EQ(second.uv[4], 30.0f / 64.0f);
    EXPECT_FLOAT_EQ(second.uv[5], 0.0f) << "v = 0 on the lower edge";
    EXPECT_EQ(list.width(), 30);
    EXPECT_EQ(list.height(), 20);
}
} // namespace
