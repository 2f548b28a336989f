// The one font our windows draw text with: 5 by 7 pixel glyphs of our own for
// the printable ASCII characters; every other byte draws as a hollow box. A
// glyph sits at the same place in any cell of the stock fonts (Paint.h), so
// text takes exactly the cells that measureText reports.
#pragma once

#include "platform/win32/Types.h"

#include <array>
#include <cstdint>

namespace sdl {

class BitmapFont {
public:
    static constexpr int glyphWidth = 5;
    static constexpr int glyphHeight = 7;
    using Rows = std::array<std::uint8_t, glyphHeight>;  // the leftmost column in bit 4

    static const Rows& glyph(unsigned char character);
    static bool lit(unsigned char character, int x, int y);
    // Where the glyph's top-left pixel lies in a cell of this size.
    static win32::Point offsetIn(win32::Size cell);
};

}  // namespace sdl
