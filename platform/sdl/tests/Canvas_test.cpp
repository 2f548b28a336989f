/*
 * Checks the canvas by drawing in black on white and then counting or probing pixels, and checks
 * the bitmap font's glyph rows directly. The canvas tests cover clipping and the placing of text
 * in cells. The font test covers the glyphs' shapes and whether they fit the two cell sizes tried.
 */
#include "platform/sdl/BitmapFont.h"
#include "platform/sdl/Canvas.h"

#include <gtest/gtest.h>

#include <set>

namespace sdl {
namespace {

int countOf(const Canvas& canvas, std::uint32_t colour)
{
    int n = 0;
    for (std::uint32_t pixel : canvas.pixels())
        n += pixel == colour;
    return n;
}

TEST(CanvasTest, FillsAndTextStayInsideTheClipAndTheCanvas)
{
    struct Case {
        const char* name;
        win32::Rect clip;
        win32::Rect fill;
        int filled;
    };
    // Right and bottom edges are exclusive. The clipped case keeps x 5 to 7 and y 5 to 6, so 3 * 2
    // = 6 pixels; the clip past the canvas leaves x 15 to 19 and y 8 to 9, so 5 * 2 = 10. A
    // rectangle with equal left and right fills nothing.
    const Case cases[] = {
        {"inside", {0, 0, 20, 10}, {2, 3, 5, 4}, 3},
        {"past every edge", {0, 0, 20, 10}, {-5, -5, 30, 30}, 200},
        {"clipped", {5, 5, 8, 7}, {0, 0, 20, 10}, 6},
        {"clip past the canvas", {15, 8, 40, 40}, {0, 0, 20, 10}, 10},
        {"empty", {0, 0, 20, 10}, {4, 4, 4, 9}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Canvas canvas(20, 10, colour::white);
        canvas.setClip(c.clip);
        canvas.fill(c.fill, colour::black);
        EXPECT_EQ(countOf(canvas, colour::black), c.filled);
    }

    Canvas canvas(30, 20, colour::white);
    // The second W's cell spans x 9 to 15, so the clip at 10 cuts through it.
    canvas.setClip({0, 0, 10, 20});
    canvas.text({2, 2}, "WW", {7, 13}, colour::black);
    for (int y = 0; y < 20; ++y)
        for (int x = 10; x < 30; ++x)
            ASSERT_EQ(canvas.pixel(x, y), colour::white) << x << ", " << y;
    // Without this, text that drew nothing at all would pass the loop above.
    EXPECT_GT(countOf(canvas, colour::black), 0);
    EXPECT_EQ(canvas.pixel(-1, 0), colour::black) << "outside reads as black";
}

TEST(CanvasTest, TextTakesOneCellPerCharacter)
{
    const win32::Size cell{8, 16};
    Canvas canvas(40, 20, colour::white);
    canvas.text({0, 0}, "|||", cell, colour::black);
    const win32::Point glyph = BitmapFont::offsetIn(cell);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(canvas.pixel(i * cell.width + glyph.x + 2, glyph.y), colour::black) << "the bar's middle column";
        EXPECT_EQ(canvas.pixel(i * cell.width + glyph.x + 1, glyph.y), colour::white);
    }
    // Each bar is one pixel wide and as tall as the glyph, so the total rules out stray pixels
    // elsewhere.
    EXPECT_EQ(countOf(canvas, colour::black), 3 * BitmapFont::glyphHeight);
}

TEST(BitmapFontTest, EveryPrintableCharacterHasItsOwnGlyphInsideEveryCell)
{
    std::set<BitmapFont::Rows> seen;
    // Space (0x20) is left out because its glyph is blank, which the lit check would reject; it is
    // tested after the loop.
    for (int c = 0x21; c < 0x7F; ++c) {
        SCOPED_TRACE(c);
        const BitmapFont::Rows& rows = BitmapFont::glyph(static_cast<unsigned char>(c));
        EXPECT_TRUE(seen.insert(rows).second) << "two characters look alike";
        bool lit = false;
        for (std::uint8_t row : rows) {
            EXPECT_EQ(row & ~0x1Fu, 0u) << "a glyph is five pixels wide";
            lit = lit || row != 0;
        }
        EXPECT_TRUE(lit);
    }
    EXPECT_EQ(BitmapFont::glyph(' '), BitmapFont::Rows{});
    EXPECT_EQ(BitmapFont::glyph(0x80), BitmapFont::glyph(0x01)) << "bytes without a glyph draw one box";
    // The box must differ from each printable glyph, or an unknown byte would pass for a real
    // character.
    EXPECT_EQ(seen.count(BitmapFont::glyph(0x80)), 0u);
    for (const win32::Size cell : {win32::Size{7, 13}, win32::Size{8, 16}}) {
        const win32::Point at = BitmapFont::offsetIn(cell);
        EXPECT_GE(at.x, 0);
        EXPECT_GE(at.y, 0);
        EXPECT_LE(at.x + BitmapFont::glyphWidth, cell.width);
        EXPECT_LE(at.y + BitmapFont::glyphHeight, cell.height);
    }
}

}  // namespace
}  // namespace sdl
