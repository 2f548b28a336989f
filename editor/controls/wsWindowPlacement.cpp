/*
 * Remembers a window's outer rectangle and style so that they can be put back later. Values arrive
 * from a live window, from the caller or as defaults, and all three routes end in set, which marks
 * them valid; until then apply does nothing.
 */
#include "editor/controls/wsWindowPlacement.h"

#include "platform/win32/Window.h"

void wsWindowPlacement::setDefault(std::int32_t newX, std::int32_t newY, std::int32_t newWidth, std::int32_t newHeight)
{
    set(newX, newY, newWidth, newHeight,
        win32::style::overlappedWindow | win32::style::clipSiblings | win32::style::clipChildren |
            win32::style::vScroll | win32::style::hScroll);
}

void wsWindowPlacement::set(std::int32_t newX, std::int32_t newY, std::int32_t newWidth, std::int32_t newHeight,
                            std::uint32_t newStyle)
{
    x = newX;
    y = newY;
    width = newWidth;
    height = newHeight;
    style = newStyle;
    valid = true;
}

void wsWindowPlacement::capture(const wsWindow& window)
{
    const wsWindow::Area area = window.getWindowRect();
    set(area.left, area.top, area.width, area.height, win32::getStyle(window.handle()));
}

void wsWindowPlacement::apply(wsWindow& window) const
{
    if (!valid)
        return;
    // The visible bit stays as the window has it: showing is the opener's call.
    const std::uint32_t shown = win32::getStyle(window.handle()) & win32::style::visible;
    // A style captured from a visible window does not reveal a hidden one: the saved visible bit
    // is masked out and the window's current bit put in.
    win32::setStyle(window.handle(), (style & ~win32::style::visible) | shown);
    window.moveResize(x, y, width, height);
}
