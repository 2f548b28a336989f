// The pixels of one window as our 2D painter draws them: 32-bit 0x00RRGGBB,
// rows top to bottom, with a clip rectangle that every drawing honours. What
// it holds is handed to the screen by whoever owns it; it never draws there.
#pragma once

#include "platform/win32/Types.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace sdl {

namespace colour {
inline constexpr std::uint32_t black = 0x000000;
inline constexpr std::uint32_t white = 0xFFFFFF;
inline constexpr std::uint32_t lightGrey = 0xC0C0C0;  // the game's window background
inline constexpr std::uint32_t darkGrey = 0x808080;
inline constexpr std::uint32_t track = 0xDCDCDC;  // behind a scroll bar's thumb
inline constexpr std::uint32_t highlight = 0x000080;  // a menu entry under the pointer
}  // namespace colour

class Canvas {
public:
    Canvas(int width, int height, std::uint32_t background);

    int width() const { return width_; }
    int height() const { return height_; }
    // Black outside the canvas.
    std::uint32_t pixel(int x, int y) const;
    const std::vector<std::uint32_t>& pixels() const { return pixels_; }

    // Drawing stays inside the rectangle (and the canvas) until the clip is cleared.
    void setClip(const win32::Rect& clip);
    void clearClip();

    void fill(const win32::Rect& area, std::uint32_t colour);
    void frame(const win32::Rect& area, std::uint32_t colour);  // its one-pixel outline
    // One glyph per cell from the top-left corner at; only the glyphs' pixels change.
    void text(win32::Point at, std::string_view text, win32::Size cell, std::uint32_t colour);

private:
    void plot(int x, int y, std::uint32_t colour);

    int width_;
    int height_;
    std::vector<std::uint32_t> pixels_;
    win32::Rect clip_;
};

}  // namespace sdl
