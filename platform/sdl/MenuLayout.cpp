/*
 * Measures menus in the system font, one cell per character, and finds which measured rectangle
 * holds a point. Widths are taken after label() has stripped the '&' marks, so these take no room.
 * Each item gets a rectangle, separators included, so an index from indexAt() is also the item's
 * index in the menu.
 */
#include "platform/sdl/MenuLayout.h"

#include "platform/win32/Paint.h"
#include "platform/win32/Window.h"

#include <algorithm>

namespace sdl {

namespace {

int textWidth(std::string_view text)
{
    return static_cast<int>(MenuLayout::label(text).text.size()) * win32::systemFontCell.width;
}

bool isSeparator(const win32::MenuItem& item)
{
    return (item.flags & win32::menuFlag::separator) != 0;
}

}  // namespace

// Only the first marked character is underlined. "&File" gives "File" with underline 0, "A&&B"
// gives "A&B" with none, and a lone '&' at the very end stays as text.
MenuLayout::Label MenuLayout::label(std::string_view text)
{
    Label out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '&' && i + 1 < text.size()) {
            ++i;
            if (text[i] != '&' && out.underline < 0)
                out.underline = static_cast<int>(out.text.size());
        }
        out.text += text[i];
    }
    return out;
}

std::vector<win32::Rect> MenuLayout::titles(std::span<const win32::MenuItem> bar)
{
    std::vector<win32::Rect> out;
    int left = 0;
    for (const win32::MenuItem& item : bar) {
        const int width = isSeparator(item) ? 0 : textWidth(item.text) + 2 * titlePadding;
        out.push_back({left, 0, left + width, win32::menuBarHeight});
        left += width;
    }
    return out;
}

win32::Size MenuLayout::popupSize(std::span<const win32::MenuItem> popup)
{
    int width = minimumPopupWidth;
    int height = 2 * border;
    for (const win32::MenuItem& item : popup) {
        width = std::max(width, 2 * border + checkColumn + textWidth(item.text) + rightMargin);
        height += isSeparator(item) ? separatorHeight : entryHeight;
    }
    return {width, height};
}

std::vector<win32::Rect> MenuLayout::entries(std::span<const win32::MenuItem> popup)
{
    const int width = popupSize(popup).width;
    std::vector<win32::Rect> out;
    int top = border;
    for (const win32::MenuItem& item : popup) {
        const int height = isSeparator(item) ? separatorHeight : entryHeight;
        out.push_back({border, top, width - border, top + height});
        top += height;
    }
    return out;
}

int MenuLayout::indexAt(const std::vector<win32::Rect>& rects, win32::Point point)
{
    for (std::size_t i = 0; i < rects.size(); ++i) {
        const win32::Rect& r = rects[i];
        // Right and bottom edges are exclusive, so neighbours that share an edge never both match,
        // and a zero-width separator in a bar is never hit.
        if (point.x >= r.left && point.x < r.right && point.y >= r.top && point.y < r.bottom)
            return static_cast<int>(i);
    }
    return -1;
}

}  // namespace sdl
