#pragma once
// The demo data's pictures, fonts, sounds, videos and help texts: plain
// stand-ins, made from code, for every one the game's screens, races, HUD
// and editors name, so nothing the game loads is missing.

#include <cstdint>
#include <string>
#include <string_view>

// Writes them under the folder (which ends in "/"). The picture banks and
// models named by the scenes already written are found by reading those
// scenes, so this runs after every scene is written.
bool writeDemoMedia(const std::string& root);

// The demo fonts' glyphs, so a test can find a text in a picture by its
// known pixels: each glyph is 3 x 5 dots in a frame of 4 x 6 dots (a dot is
// 2 texels in the menus' and the HUD's fonts), drawn half a dot in from the
// frame's top left, in the text's colour. Letters are drawn as capitals; a
// character the font lacks is a solid block of all 15 dots.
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

// A slider's knob and its track are flat colours (RGB), so a test finds
// them in a picture.
struct KorlanDemoSlider
{
    static constexpr std::uint32_t kKnobInk = 0xE0E0E0u;
    static constexpr std::uint32_t kTrackInk = 0x282830u;
};
