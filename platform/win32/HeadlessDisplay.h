// A display without a screen: it has a desktop size and colour depth of its
// choosing and keeps a list of what it was asked to show, so tests can watch
// invalidation, painting, scroll-bar drawing, menu bars and the foreground
// window; it keeps the text runs and fills of each window's latest paint, which
// is what the window shows; and it refuses windows on request so that creation
// failures can be tested. Not thread-safe beyond what the
// window system's lock gives its hooks; read it from the thread that drives it.
#pragma once

#include "platform/win32/DisplayBackend.h"

#include <map>
#include <string>
#include <vector>

namespace win32 {

class HeadlessDisplay final : public DisplayBackend {
public:
    static constexpr Size defaultDesktop{1024, 768};
    static constexpr int defaultBitsPerPixel = 32;

    enum class Event { Created, Refused, Destroyed, Placed, Shown, Hidden, TextChanged, Foreground, Invalidated, Erased,
                       PaintBegun, Painted, ScrollBarDrawn, RectFilled, TextDrawn, MenuChanged };
    struct Record {
        Event event;
        WindowHandle window;
        friend bool operator==(const Record&, const Record&) = default;
    };

    struct TextRun {
        Point at;  // client position of the first cell's top-left corner
        std::string text;
        StockFont font = StockFont::System;
        Brush ink = Brush::Black;
    };
    struct Fill {
        Rect area;
        Brush brush = Brush::None;
    };
    // What one paint drew, in drawing order.
    struct Frame {
        std::vector<TextRun> texts;
        std::vector<Fill> fills;
    };

    explicit HeadlessDisplay(Size desktop = defaultDesktop) : desktop_(desktop) {}

    void setDesktopSize(Size desktop) { desktop_ = desktop; }
    void setBitsPerPixel(int bits) { bitsPerPixel_ = bits; }
    // The next count windows made fail.
    void refuseWindows(int count) { refusals_ = count; }
    const std::vector<Record>& records() const { return records_; }
    int count(Event event, WindowHandle window) const;
    void clear() { records_.clear(); }
    // The latest paint of the window (the one under way, while it paints); empty when it never painted.
    const Frame& shown(WindowHandle window) const;

    Size desktopSize() const override { return desktop_; }
    int bitsPerPixel() const override { return bitsPerPixel_; }
    bool windowCreated(WindowHandle window, const WindowView&) override;
    void windowDestroyed(WindowHandle window) override { add(Event::Destroyed, window); }
    void windowPlaced(WindowHandle window, const WindowView&) override { add(Event::Placed, window); }
    void windowShown(WindowHandle window, bool visible) override { add(visible ? Event::Shown : Event::Hidden, window); }
    void windowTextChanged(WindowHandle window, std::string_view) override { add(Event::TextChanged, window); }
    void foregroundChanged(WindowHandle window) override { add(Event::Foreground, window); }
    void invalidated(WindowHandle window, bool erase) override { add(erase ? Event::Erased : Event::Invalidated, window); }
    void paintBegun(WindowHandle window) override;
    void painted(WindowHandle window) override { add(Event::Painted, window); }
    void rectFilled(WindowHandle window, const Rect& area, Brush brush) override;
    void textDrawn(WindowHandle window, Point at, std::string_view text, StockFont font, Brush ink) override;
    void menuChanged(WindowHandle window, const WindowView&) override { add(Event::MenuChanged, window); }
    void scrollBarDrawn(WindowHandle window, ScrollBar, const ScrollState&) override { add(Event::ScrollBarDrawn, window); }

private:
    void add(Event event, WindowHandle window) { records_.push_back({event, window}); }

    Size desktop_;
    int bitsPerPixel_ = defaultBitsPerPixel;
    int refusals_ = 0;
    std::vector<Record> records_;
    std::map<WindowHandle, Frame> frames_;
};

}  // namespace win32
