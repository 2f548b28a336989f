/*
 * Carries out drawing calls on the window that a device context is currently painting. The
 * functions lock the window system's mutex, look up the window's record by context and do nothing
 * when there is none. Font and ink live in that record and are read by later text calls, so they
 * must be set before the text they are meant for. Fills, frames and text reach the display through
 * drawWith.
 */
#include "platform/win32/Paint.h"

#include "platform/win32/internal/WindowSystem.h"

#include <mutex>
#include <utility>

namespace win32 {

namespace {

using internal::WindowRecord;
using internal::WindowSystem;

WindowSystem& paintSys()
{
    return WindowSystem::instance();
}

// Hands the drawing to the display unless the paint is clipped; false outside a paint.
template <typename Draw>
bool drawWith(DeviceContext context, Draw draw)
{
    // Held until draw has returned, so the record stays as it was found while its fields are used.
    std::lock_guard lock(paintSys().mutex);
    WindowHandle window;
    const WindowRecord* record = paintSys().painting(context, window);
    if (!record)
        return false;
    // A clipped paint draws nothing yet still returns true: the result tells whether the context
    // was in a paint, not whether pixels changed.
    if (!record->clipped)
        draw(window, *record);
    return true;
}

Size cellOf(StockFont font)
{
    return font == StockFont::FixedPitch ? fixedFontCell : systemFontCell;
}

}  // namespace

StockFont selectFont(DeviceContext context, StockFont font)
{
    std::lock_guard lock(paintSys().mutex);
    WindowHandle window;
    WindowRecord* record = paintSys().painting(context, window);
    return record ? std::exchange(record->font, font) : StockFont::System;
}

Brush setTextColour(DeviceContext context, Brush ink)
{
    std::lock_guard lock(paintSys().mutex);
    WindowHandle window;
    WindowRecord* record = paintSys().painting(context, window);
    return record ? std::exchange(record->ink, ink) : Brush::Black;
}

// Draws four strips, with right and bottom lying just outside the area: for {0, 0, 10, 5} the
// bottom strip is row 4 and the right one column 9.
bool frameRect(DeviceContext context, const Rect& area, Brush brush)
{
    return drawWith(context, [&](WindowHandle window, const WindowRecord&) {
        // An empty area would otherwise still get strips along its edges, outside itself.
        if (area.width() <= 0 || area.height() <= 0)
            return;
        DisplayBackend& display = paintSys().display();
        display.rectFilled(window, {area.left, area.top, area.right, area.top + 1}, brush);
        display.rectFilled(window, {area.left, area.bottom - 1, area.right, area.bottom}, brush);
        display.rectFilled(window, {area.left, area.top, area.left + 1, area.bottom}, brush);
        display.rectFilled(window, {area.right - 1, area.top, area.right, area.bottom}, brush);
    });
}

BackgroundMode setBackgroundMode(DeviceContext context, BackgroundMode mode)
{
    std::lock_guard lock(paintSys().mutex);
    WindowHandle window;
    WindowRecord* record = paintSys().painting(context, window);
    return record ? std::exchange(record->backgroundMode, mode) : BackgroundMode::Opaque;
}

// Multiplies the byte count by the cell: five characters are 35 by 13 in the system font and 40 by
// 16 in the fixed one. An empty text has width 0 but keeps the cell's height.
Size measureText(DeviceContext context, std::string_view text)
{
    std::lock_guard lock(paintSys().mutex);
    WindowHandle window;
    const WindowRecord* record = paintSys().painting(context, window);
    if (!record)
        return {};
    const Size cell = cellOf(record->font);
    return {cell.width * static_cast<int>(text.size()), cell.height};
}

bool fillRect(DeviceContext context, const Rect& area, Brush brush)
{
    return drawWith(context,
                    [&](WindowHandle window, const WindowRecord&) { paintSys().display().rectFilled(window, area, brush); });
}

bool textOut(DeviceContext context, int x, int y, std::string_view text)
{
    return drawWith(context, [&](WindowHandle window, const WindowRecord& record) {
        paintSys().display().textDrawn(window, {x, y}, text, record.font, record.ink);
    });
}

}  // namespace win32
