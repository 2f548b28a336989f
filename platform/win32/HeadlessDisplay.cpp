/*
 * Logs each display call as an event and window pair, and keeps what each window's latest paint
 * drew. A paint starts by emptying the window's frame, and the fills and texts that follow gather
 * in it. Clearing the log leaves the frames alone.
 */
#include "platform/win32/HeadlessDisplay.h"

#include <algorithm>

namespace win32 {

bool HeadlessDisplay::windowCreated(WindowHandle window, const WindowView&)
{
    // After refuseWindows(2) the next two windows fail and the third is made.
    if (refusals_ > 0) {
        --refusals_;
        add(Event::Refused, window);
        return false;
    }
    add(Event::Created, window);
    return true;
}

int HeadlessDisplay::count(Event event, WindowHandle window) const
{
    return static_cast<int>(std::count(records_.begin(), records_.end(), Record{event, window}));
}

const HeadlessDisplay::Frame& HeadlessDisplay::shown(WindowHandle window) const
{
    // One shared empty frame lets a reference be returned without adding a map entry for a window
    // that never painted.
    static const Frame none;
    const auto found = frames_.find(window);
    return found == frames_.end() ? none : found->second;
}

void HeadlessDisplay::paintBegun(WindowHandle window)
{
    add(Event::PaintBegun, window);
    frames_[window] = {};
}

void HeadlessDisplay::rectFilled(WindowHandle window, const Rect& area, Brush brush)
{
    add(Event::RectFilled, window);
    frames_[window].fills.push_back({area, brush});
}

void HeadlessDisplay::textDrawn(WindowHandle window, Point at, std::string_view text, StockFont font, Brush ink)
{
    add(Event::TextDrawn, window);
    frames_[window].texts.push_back({at, std::string(text), font, ink});
}

}  // namespace win32
