/*
 * Checks an image of 32-bit pixels through its public calls: single writes, whole rows, flipping,
 * rectangle copies, halving, alpha tests, gamma and comparison. Many tests start from a helper
 * that gives pixels values made from their position, so a moved pixel can be traced to its source.
 * Requests that do not fit are expected to change nothing and to answer 0, null or false.
 */
#include "core/graphics/enImage.h"

#include <gtest/gtest.h>

namespace
{
// Each pixel's value names its place: 0xAA0000yx-like, unique per pixel.
enImage numbered(std::int32_t width, std::int32_t height)
{
    enImage image(width, height);
    // Pixel (1, 2) becomes 0xFF000201: full alpha, then y, then x in the lowest byte. Values stay
    // unique while the width is at most 256.
    for (std::int32_t y = 0; y < height; ++y)
        for (std::int32_t x = 0; x < width; ++x)
            image.setPixel(x, y, 0xFF000000u | std::uint32_t(y << 8) | std::uint32_t(x));
    return image;
}

TEST(enImage, NegativeSizesHoldNoPixelsAndOutsideWritesAreIgnored)
{
    // A negative side gives an image without pixels, on which writes and flips do nothing and
    // reads answer 0.
    enImage negative(-4, 3);
    EXPECT_EQ(negative.pixelCount(), 0u);
    negative.setPixel(0, 0, 1);
    negative.flipVertical();
    EXPECT_EQ(negative.pixel(0, 0), 0u);

    enImage image(2, 2);
    image.fill(7);
    image.setPixel(2, 0, 1);
    image.setPixel(0, -1, 1);
    const std::uint32_t row[2] = {1, 1};
    // Row 2 is the first one past the end, so none of its pixels may land in the image.
    image.setRow(2, row);
    for (std::uint64_t i = 0; i < image.pixelCount(); ++i)
        EXPECT_EQ(image.pixels()[i], 7u);
}

TEST(enImage, RgbRowsGetFullAlphaAndFlipSwapsRows)
{
    enImage image(2, 3);
    const std::uint8_t rgb[6] = {1, 2, 3, 4, 5, 6};
    image.setRowRgb(0, rgb);
    // The first byte of a triple goes to the lowest byte of the pixel: 1, 2, 3 becomes 0xFF030201.
    EXPECT_EQ(image.pixel(0, 0), 0xFF030201u);
    EXPECT_EQ(image.pixel(1, 0), 0xFF060504u);

    enImage flipped = numbered(2, 3);
    flipped.flipVertical();
    EXPECT_EQ(flipped.pixel(1, 0), numbered(2, 3).pixel(1, 2));
    EXPECT_EQ(flipped.pixel(0, 1), numbered(2, 3).pixel(0, 1)); // the middle row stays
    EXPECT_EQ(flipped.pixel(0, 2), numbered(2, 3).pixel(0, 0));
}

TEST(enImage, CopyRectRefusesASourceOverhangAndClipsTheDestination)
{
    const enImage source = numbered(4, 4);
    struct Case
    {
        const char* name;
        std::int32_t x, y, w, h;
        bool copies;
    };
    const Case cases[] = {
        {"inside", 1, 1, 2, 2, true},      {"right edge overhangs", 3, 0, 2, 1, false},
        {"bottom overhangs", 0, 3, 1, 2, false}, {"negative start", -1, 0, 2, 2, false},
        {"whole image", 0, 0, 4, 4, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A new image reads 0, and the source pixels have full alpha and so are never 0. The
        // corner pixel therefore tells a copy from a refusal.
        enImage target(4, 4);
        EXPECT_EQ(source.copyRect(c.x, c.y, c.w, c.h, &target, 0, 0), c.copies);
        EXPECT_EQ(target.pixel(0, 0), c.copies ? source.pixel(c.x, c.y) : 0u);
    }
    EXPECT_FALSE(source.copyRect(0, 0, 1, 1, nullptr, 0, 0));

    enImage small(2, 2);
    // The 3 by 3 source area fits, so the call succeeds, but from (1, 1) only one pixel falls
    // inside the 2 by 2 target. The rest is cut off without an error.
    ASSERT_TRUE(source.copyRect(0, 0, 3, 3, &small, 1, 1));
    EXPECT_EQ(small.pixel(0, 0), 0u);
    EXPECT_EQ(small.pixel(1, 1), source.pixel(0, 0));
}

TEST(enImage, HalfSizeAveragesBlocksRoundingDownAndNeedsEvenSides)
{
    // Blocks are 2 by 2, so an odd width or an odd height alone is enough to get null.
    EXPECT_EQ(enImage(3, 4).halfSize(), nullptr);
    EXPECT_EQ(enImage(4, 3).halfSize(), nullptr);

    enImage image(4, 4);
    image.fill(0);
    image.setPixel(0, 0, 0x04030201u);
    image.setPixel(1, 0, 0x04030201u);
    image.setPixel(0, 1, 0x04030201u);
    image.setPixel(1, 1, 0x08070608u); // sums 20, 16, 12, 11 -> 5, 4, 3, 2 (11 / 4 rounds down)
    auto half = image.halfSize();
    ASSERT_NE(half, nullptr);
    EXPECT_EQ(half->width(), 2);
    EXPECT_EQ(half->height(), 2);
    EXPECT_EQ(half->pixel(0, 0), 0x05040302u);
    EXPECT_EQ(half->pixel(1, 1), 0u);
}

TEST(enImage, OpacityAndTransparencyLookAtEveryAlpha)
{
    struct Case
    {
        const char* name;
        std::uint32_t a, b;
        bool opaque, transparent;
    };
    // Opaque needs both alphas to be at least 0xF0 and transparent needs both below 0x10. A single
    // pixel outside the limit decides, and an image between the two is neither.
    const Case cases[] = {
        {"all full", 0xFF000000u, 0xFF123456u, true, false},
        {"0xF0 still opaque", 0xF0000000u, 0xFF000000u, true, false},
        {"one 0xEF", 0xEF000000u, 0xFF000000u, false, false},
        {"all clear", 0x00FFFFFFu, 0x0F000000u, false, true},
        {"one 0x10", 0x10000000u, 0x00000000u, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        enImage image(2, 1);
        image.setPixel(0, 0, c.a);
        image.setPixel(1, 0, c.b);
        EXPECT_EQ(image.isOpaque(), c.opaque);
        EXPECT_EQ(image.isTransparent(), c.transparent);
    }
}

TEST(enImage, GammaKeepsAlphaAndDifferenceComparesTheMeanSquare)
{
    enImage image(1, 1);
    image.setPixel(0, 0, 0x80FF8000u);
    image.applyGamma(2.0f);
    // 0x80 / 255 squared x 255 = 64.25 -> 64; 255 stays; 0 stays.
    EXPECT_EQ(image.pixel(0, 0), 0x80FF4000u);

    enImage a(2, 1);
    enImage b(2, 1);
    a.fill(0);
    b.fill(0);
    b.setPixel(1, 0, 0x000000FFu); // one channel of one pixel differs by 1: mean (1/4)/2
    // The limit itself still passes: the squared difference 1 over 4 channels and 2 pixels is
    // exactly 0.125, while 0.12 is too small.
    EXPECT_TRUE(a.difference(0, 0, 2, 1, 0.125f, b, 0, 0));
    EXPECT_FALSE(a.difference(0, 0, 2, 1, 0.12f, b, 0, 0));
    // The area starts at x = 1 and is 2 wide, so it leaves the 2-wide image. The answer is false
    // in spite of the generous limit of 1.
    EXPECT_FALSE(a.difference(1, 0, 2, 1, 1.0f, b, 0, 0));
}

TEST(enImage, CopiesAreIndependent)
{
    enImage image = numbered(3, 2);
    auto copy = enImage::copyFrom(image);
    // Clearing the source after the copy shows that the copy holds its own pixels.
    image.fill(0);
    EXPECT_EQ(copy->pixel(2, 1), numbered(3, 2).pixel(2, 1));
    enImage other;
    // The empty image takes over the size along with the pixels.
    other.assign(*copy);
    EXPECT_EQ(other.width(), 3);
    EXPECT_EQ(other.pixel(1, 1), copy->pixel(1, 1));
}
} // namespace
