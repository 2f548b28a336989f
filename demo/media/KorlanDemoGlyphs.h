#pragma once
// The demo fonts' glyphs, so a test can find a text in a picture by its
// known pixels: each glyph is 3 x 5 dots in a frame of 4 x 6 dots (a dot is
// 2 texels in the menus' and the HUD's fonts), drawn half a dot in from the
// frame's top left, in the text's colour. Letters are drawn as capitals; a
// character the font lacks is a solid block of all 15 dots.

#include <cstdint>
#include <string_view>

struct KorlanDemoGlyphs
{
    static constexpr int kDots[2] = {3, 5};
    static constexpr int kFrameDots[2] = {4, 6};
    // The countdown's large numbers are amber (RGB), not white: far hills
    // faded into a pale fog sit right behind them on the grid.
    static constexpr std::uint32_t kCountdownInk = 0xFFC830u;
    // Whether the dot (x right, y down from the top left) of the character is inked.
    static bool inked(char code, int dotX, int dotY);
    // Whether the font has a glyph of its own for the character.
    static bool known(char code);
    // The dot's size in texels when the bank (a name in any case, with "/"
    // or "\\") is one of the demo's fonts; 0 for a picture bank.
    static int fontDot(std::string_view bank);
};
