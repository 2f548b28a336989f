// The title's picture: the same pixels every time it is drawn, opaque, the
// game's name legible in the demo font's letters across its sky, a red car
// on a light road below it, sky above land.

#include "demo/media/KorlanTitlePicture.h"
#include "demo/media/KorlanDemoMedia.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <string_view>

namespace
{
int redOf(std::uint32_t pixel)
{
    return static_cast<int>(pixel & 0xFFu);
}
int greenOf(std::uint32_t pixel)
{
    return static_cast<int>(pixel >> 8 & 0xFFu);
}
int blueOf(std::uint32_t pixel)
{
    return static_cast<int>(pixel >> 16 & 0xFFu);
}

TEST(KorlanTitlePicture, TheSamePixelsEveryTimeAndNoneSeeThrough)
{
    const enImage first = KorlanTitlePicture::draw();
    const enImage second = KorlanTitlePicture::draw();
    ASSERT_EQ(first.width(), KorlanTitlePicture::kWidth);
    ASSERT_EQ(first.height(), KorlanTitlePicture::kHeight);
    ASSERT_EQ(second.byteCount(), first.byteCount());
    EXPECT_EQ(std::memcmp(first.pixels(), second.pixels(), first.byteCount()), 0);
    EXPECT_TRUE(first.isOpaque());
    std::set<std::uint32_t> colours(first.pixels(), first.pixels() + first.pixelCount());
    EXPECT_GT(colours.size(), 100u) << "a picture, not a few flat blocks";
}

// Every dot of every letter of the name: the middle of an inked dot holds the
// name's ink, the middle of a bare one does not.
TEST(KorlanTitlePicture, TheNameIsSpeltInTheFontsLetters)
{
    const enImage picture = KorlanTitlePicture::draw();
    constexpr std::string_view name = KorlanTitlePicture::kName;
    constexpr int dot = KorlanTitlePicture::kNameDot;
    int inked = 0;
    for (std::size_t letter = 0; letter < name.size(); ++letter)
        for (int dy = 0; dy < KorlanDemoGlyphs::kDots[1]; ++dy)
            for (int dx = 0; dx < KorlanDemoGlyphs::kDots[0]; ++dx)
            {
                SCOPED_TRACE(std::string(1, name[letter]) + " dot " + std::to_string(dx) + "," + std::to_string(dy));
                const int x = KorlanTitlePicture::kNameLeft +
                              (static_cast<int>(letter) * KorlanDemoGlyphs::kFrameDots[0] + dx) * dot + dot / 2;
                const int y = KorlanTitlePicture::kNameTop + dy * dot + dot / 2;
                const bool ink = picture.pixel(x, y) == KorlanTitlePicture::kNameInk;
                EXPECT_EQ(ink, KorlanDemoGlyphs::inked(name[letter], dx, dy));
                inked += ink ? 1 : 0;
            }
    EXPECT_GT(inked, 40);
}

TEST(KorlanTitlePicture, ACarOnTheRoadUnderTheSky)
{
    const enImage picture = KorlanTitlePicture::draw();
    const int middle = KorlanTitlePicture::kCarMiddle;
    const int base = KorlanTitlePicture::kCarBase;
    // The body between its stripes, over the lamps' row.
    EXPECT_EQ(picture.pixel(middle, base - 45), KorlanTitlePicture::kCarBody);
    EXPECT_EQ(picture.pixel(middle - 30, base - 30), KorlanTitlePicture::kCarBody);
    // The road beside the car is light gravel, the land beside the road green.
    const std::uint32_t road = picture.pixel(middle - 110, KorlanTitlePicture::kHeight - 2);
    EXPECT_GT(redOf(road), 110);
    EXPECT_GT(redOf(road), blueOf(road));
    const std::uint32_t land = picture.pixel(2, KorlanTitlePicture::kHeight - 2);
    EXPECT_GT(greenOf(land), redOf(land));
    EXPECT_GT(greenOf(land), blueOf(land));
    // The sky's top is a deep blue.
    const std::uint32_t sky = picture.pixel(2, 2);
    EXPECT_GT(blueOf(sky), redOf(sky));
    EXPECT_GT(blueOf(sky), greenOf(sky));
}
} // namespace
