// The screen walk's text finder on pictures painted here with the demo
// font's glyphs: a text is found where it was painted, in its ink and on
// its background, and nowhere else; the finder agrees with a plain
// dot-by-dot matcher on seeded random pictures at both picture scales.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <random>
#include <string>

#include "program/tests/display/ScreenText.h"

namespace screentext_test
{
constexpr std::uint32_t kPaper = 0x203040;
constexpr std::uint32_t kInk = 0xFFFFFF;
constexpr std::uint32_t kOtherInk = 0xE08020;
constexpr int kDot = ScreenText::kMenuDot;

// A picture of the given size showing kPaper.
CapturedFrame blankPicture(int width, int height)
{
    CapturedFrame frame;
    frame.width = width;
    frame.height = height;
    frame.pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), kPaper);
    return frame;
}

// The text's glyph frames from (x, y) of the 640 x 480 screen, each inked
// dot a square of dot units shifted by half a dot, as the renderer's half
// texel puts it, in the picture's own texels.
void paint(CapturedFrame& frame, const std::string& text, int x, int y, std::uint32_t ink, int dot = kDot)
{
    const float scaleX = static_cast<float>(frame.width) / ScreenText::kScreenWidth;
    const float scaleY = static_cast<float>(frame.height) / ScreenText::kScreenHeight;
    const float half = static_cast<float>(dot) / 2.0f;
    const int advance = KorlanDemoGlyphs::kFrameDots[0] * dot;
    for (int py = 0; py < frame.height; ++py)
        for (int px = 0; px < frame.width; ++px)
        {
            const float sx = (static_cast<float>(px) + 0.5f) / scaleX - half - static_cast<float>(x);
            const float sy = (static_cast<float>(py) + 0.5f) / scaleY - half - static_cast<float>(y);
            if (sx < 0.0f || sy < 0.0f)
                continue;
            const int glyph = static_cast<int>(sx) / advance;
            const int dx = (static_cast<int>(sx) - glyph * advance) / dot;
            const int dy = static_cast<int>(sy) / dot;
            if (glyph < static_cast<int>(text.size()) && KorlanDemoGlyphs::inked(text[glyph], dx, dy))
                frame.pixels[static_cast<std::size_t>(py) * static_cast<std::size_t>(frame.width) +
                             static_cast<std::size_t>(px)] = ink;
        }
}

// Every dot of every glyph tested at every place, in the font's order.
ScreenText::Found plainFind(const CapturedFrame& frame, const std::string& text, ScreenText::Region region,
                            std::optional<std::uint32_t> ink, int dot)
{
    const ScreenText screen(frame);
    ScreenText::Found result;
    const int advance = KorlanDemoGlyphs::kFrameDots[0] * dot;
    for (int y = region.top; y <= region.bottom; ++y)
        for (int x = region.left; x <= region.right; ++x)
        {
            std::optional<std::uint32_t> colour = ink;
            bool held = true;
            for (int pass = 0; pass < 2 && held; ++pass)
                for (std::size_t i = 0; i < text.size() && held; ++i)
                    for (int dy = 0; dy < KorlanDemoGlyphs::kDots[1] && held; ++dy)
                        for (int dx = 0; dx < KorlanDemoGlyphs::kDots[0] && held; ++dx)
                        {
                            const bool inked = KorlanDemoGlyphs::inked(text[i], dx, dy);
                            if (inked != (pass == 0))
                                continue;
                            const std::uint32_t got =
                                screen.at(static_cast<float>(x + static_cast<int>(i) * advance + dx * dot + dot),
                                          static_cast<float>(y + dy * dot + dot));
                            if (!colour)
                                colour = got;
                            held = CapturedFrame::near(got, *colour, ScreenText::kInkTolerance) == inked;
                        }
            if (held && colour)
            {
                result.found = true;
                result.x = x;
                result.y = y;
                result.ink = *colour;
                result.background = screen.at(static_cast<float>(x - dot), static_cast<float>(y + dot * 3));
                return result;
            }
        }
    return result;
}

struct PictureSize
{
    const char* name;
    int width, height;
};
constexpr PictureSize kPictureSizes[] = {{"the screen's own size", 640, 480}, {"scaled by 1.6", 1024, 768}};

TEST(ScreenTextFinder, FindsAPaintedTextAtItsPlaceInItsInkOnItsPaper)
{
    for (const PictureSize& size : kPictureSizes)
    {
        SCOPED_TRACE(size.name);
        CapturedFrame frame = blankPicture(size.width, size.height);
        paint(frame, "QUICK RACE", 200, 120, kInk);
        paint(frame, "OPTIONS", 40, 300, kOtherInk);
        const ScreenText screen(frame);

        const ScreenText::Found quick = screen.find("QUICK RACE");
        EXPECT_TRUE(quick.found);
        // The first place that fits: a dot's width leaves a texel of play.
        EXPECT_NEAR(quick.x, 200, 1);
        EXPECT_NEAR(quick.y, 120, 1);
        EXPECT_EQ(quick.ink, kInk);
        EXPECT_EQ(quick.background, kPaper);

        const ScreenText::Found options = screen.find("OPTIONS", {}, kOtherInk);
        EXPECT_TRUE(options.found);
        EXPECT_NEAR(options.x, 40, 1);
        EXPECT_NEAR(options.y, 300, 1);
        // Letters are matched as capitals.
        EXPECT_TRUE(screen.find("Options").found);

        EXPECT_FALSE(screen.find("OPTIONS", {}, kInk).found) << "found in another ink";
        EXPECT_FALSE(screen.find("QUICK RACE", {0, 0, 640, 100}).found) << "found outside its region";
        EXPECT_FALSE(screen.find("QUICK RADE").found) << "one letter differs";
        EXPECT_FALSE(screen.find("NULL").found);
        EXPECT_FALSE(screen.find("   ").found) << "a text of spaces";
    }
}

TEST(ScreenTextFinder, AgreesWithThePlainMatcherOnRandomPictures)
{
    const std::string letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 .:";
    std::mt19937 random(20261216);
    const auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    const auto word = [&](int length) {
        std::string text;
        for (int k = 0; k < length; ++k)
            text += letters[static_cast<std::size_t>(pick(0, static_cast<int>(letters.size()) - 1))];
        return text;
    };
    for (const PictureSize& size : kPictureSizes)
        for (int round = 0; round < 4; ++round)
        {
            SCOPED_TRACE(std::string(size.name) + ", round " + std::to_string(round));
            CapturedFrame frame = blankPicture(size.width, size.height);
            // Speckles of ink the text could be mistaken in.
            for (int k = 0; k < 400; ++k)
                frame.pixels[static_cast<std::size_t>(pick(0, static_cast<int>(frame.pixels.size()) - 1))] = kInk;
            const std::string shown = word(pick(2, 6));
            const int x = pick(10, 120), y = pick(10, 60);
            paint(frame, shown, x, y, round % 2 == 0 ? kInk : kOtherInk);
            // Again at the screen's bottom right corner.
            const int wide = static_cast<int>(shown.size()) * KorlanDemoGlyphs::kFrameDots[0] * kDot;
            const int high = KorlanDemoGlyphs::kFrameDots[1] * kDot;
            const int offX = round % 3 - 2, offY = round % 2 - 1; // up to two texels short of the corner
            paint(frame, shown, ScreenText::kScreenWidth - wide + offX, ScreenText::kScreenHeight - high + offY, kInk);
            const ScreenText screen(frame);
            const ScreenText::Region painted{0, 0, 180, 90};
            // The text shown, a near miss, one not there, with and without an
            // ink; and places whose text would run off the picture's corner.
            std::string nearMiss = shown;
            nearMiss.back() = nearMiss.back() == 'E' ? 'F' : 'E';
            for (const ScreenText::Region& region : {painted, ScreenText::Region{540, 440, 640, 480}})
                for (const std::string& text : {shown, nearMiss, word(4)})
                    for (const std::optional<std::uint32_t> ink : {std::optional<std::uint32_t>(), std::optional(kInk)})
                    {
                        const ScreenText::Found fast = screen.find(text, region, ink, kDot);
                        const ScreenText::Found plain = plainFind(frame, text, region, ink, kDot);
                        EXPECT_EQ(fast.found, plain.found) << "\"" << text << "\"";
                        EXPECT_EQ(fast.x, plain.x) << "\"" << text << "\"";
                        EXPECT_EQ(fast.y, plain.y) << "\"" << text << "\"";
                        EXPECT_EQ(fast.ink, plain.ink) << "\"" << text << "\"";
                        EXPECT_EQ(fast.background, plain.background) << "\"" << text << "\"";
                    }
            EXPECT_TRUE(screen.find(shown, painted).found) << "\"" << shown << "\" painted at " << x << ", " << y;
        }
}
} // namespace screentext_test
