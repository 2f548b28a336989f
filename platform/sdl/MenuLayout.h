// Where a menu bar's titles and a popup's entries lie, worked out from their
// texts in the system font, so that drawing and clicking agree. A bar's
// rectangles are relative to the bar's top-left corner, a popup's to its own.
#pragma once

#include "platform/win32/Menu.h"
#include "platform/win32/Types.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace sdl {

class MenuLayout {
public:
    static constexpr int titlePadding = 6;  // pixels each side of a title's text
    static constexpr int entryHeight = 18;
    static constexpr int separatorHeight = 8;
    static constexpr int checkColumn = 16;  // left of an entry's text, where its check mark goes
    static constexpr int rightMargin = 16;  // right of an entry's text, where a popup's arrow goes
    static constexpr int border = 1;
    static constexpr int minimumPopupWidth = 80;

    // A menu text as shown: '&' marks the next character (underlined), "&&" is one '&'.
    struct Label {
        std::string text;
        int underline = -1;  // index into text; -1 for none
    };
    static Label label(std::string_view text);

    static std::vector<win32::Rect> titles(std::span<const win32::MenuItem> bar);
    static std::vector<win32::Rect> entries(std::span<const win32::MenuItem> popup);
    static win32::Size popupSize(std::span<const win32::MenuItem> popup);
    // The index of the rectangle holding the point; -1 for none.
    static int indexAt(const std::vector<win32::Rect>& rects, win32::Point point);
};

}  // namespace sdl
