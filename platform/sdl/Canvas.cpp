/*
 * Draws filled areas, outlines and text into a window's pixel array in memory. The clip is kept
 * within the canvas, and both fill and plot test against it, so no drawing call needs a bounds
 * check of its own. Frames are built from fills and text from single plotted pixels. Rectangles
 * leave out their right and bottom edges.
 */
#include "platform/sdl/Canvas.h"

#include "platform/sdl/BitmapFont.h"

#include <algorithm>

namespace sdl {

Canvas::Canvas(int width, int height, std::uint32_t background)
    : width_(std::max(0, width)),
      height_(std::max(0, height)),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), background),
      clip_{0, 0, width_, height_}
{
}

std::uint32_t Canvas::pixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return colour::black;
    return pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)];
}

void Canvas::setClip(const win32::Rect& clip)
{
    // Cutting the clip to the canvas here keeps every later index valid. A rectangle wholly
    // outside leaves an empty clip, and nothing is drawn.
    clip_ = {std::max(0, clip.left), std::max(0, clip.top), std::min(width_, clip.right),
             std::min(height_, clip.bottom)};
}

void Canvas::clearClip()
{
    clip_ = {0, 0, width_, height_};
}

void Canvas::plot(int x, int y, std::uint32_t colour)
{
    if (x >= clip_.left && x < clip_.right && y >= clip_.top && y < clip_.bottom)
        pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)] = colour;
}

void Canvas::fill(const win32::Rect& area, std::uint32_t colour)
{
    const int left = std::max(area.left, clip_.left);
    const int right = std::min(area.right, clip_.right);
    for (int y = std::max(area.top, clip_.top); y < std::min(area.bottom, clip_.bottom); ++y) {
        for (int x = left; x < right; ++x)
            pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)] =
                colour;
    }
}

void Canvas::frame(const win32::Rect& area, std::uint32_t colour)
{
    // Without this an area of no width would still get a one-pixel column from the side fills.
    if (area.width() <= 0 || area.height() <= 0)
        return;
    fill({area.left, area.top, area.right, area.top + 1}, colour);
    fill({area.left, area.bottom - 1, area.right, area.bottom}, colour);
    fill({area.left, area.top, area.left + 1, area.bottom}, colour);
    fill({area.right - 1, area.top, area.right, area.bottom}, colour);
}

void Canvas::text(win32::Point at, std::string_view text, win32::Size cell, std::uint32_t colour)
{
    const win32::Point offset = BitmapFont::offsetIn(cell);
    int left = at.x;
    for (const char c : text) {
        // Later cells lie further right, so none of them can show. Cells left of the clip are
        // still walked, as a later one may reach into it.
        if (left >= clip_.right)
            break;
        const auto character = static_cast<unsigned char>(c);
        for (int y = 0; y < BitmapFont::glyphHeight; ++y) {
            for (int x = 0; x < BitmapFont::glyphWidth; ++x) {
                if (BitmapFont::lit(character, x, y))
                    plot(left + offset.x + x, at.y + offset.y + y, colour);
            }
        }
        left += cell.width;
    }
}

}  // namespace sdl
