// What shows our windows: told of every change a screen would show, and asked
// for the desktop size. The headless display is the default; a real backend
// mirrors windows on the host's display and posts its input as messages. The
// hooks run with the window system's lock held: they may record and draw, but
// must not call back into the window or message functions, so what a display
// needs to show a window comes with the hook.
#pragma once

#include "platform/win32/Menu.h"
#include "platform/win32/Paint.h"
#include "platform/win32/Types.h"
#include "platform/win32/Window.h"

#include <cstdint>
#include <span>
#include <string_view>

namespace win32 {

// A window as a screen shows it. Good only while the hook runs.
struct WindowView {
    std::uint32_t style = 0;
    WindowHandle parent = WindowHandle::None;  // the owner of a top-level window, the parent of a child
    std::string_view text;
    Rect outer;  // on the screen
    Rect client;  // on the screen
    std::span<const MenuItem> menuBar;  // the items of its menu bar; empty without one
};

class DisplayBackend {
public:
    virtual ~DisplayBackend() = default;

    virtual Size desktopSize() const = 0;
    virtual int bitsPerPixel() const = 0;  // the desktop's colour depth

    // False: the display cannot show this window, and its creation fails.
    virtual bool windowCreated(WindowHandle, const WindowView&) { return true; }
    virtual void windowDestroyed(WindowHandle) {}
    // Moved, sized or restyled.
    virtual void windowPlaced(WindowHandle, const WindowView&) {}
    virtual void windowShown(WindowHandle, bool /*visible*/) {}
    virtual void windowTextChanged(WindowHandle, std::string_view) {}
    virtual void foregroundChanged(WindowHandle) {}
    virtual void invalidated(WindowHandle, bool /*erase*/) {}
    virtual void paintBegun(WindowHandle) {}
    virtual void painted(WindowHandle) {}
    virtual void rectFilled(WindowHandle, const Rect& /*client area*/, Brush) {}
    virtual void textDrawn(WindowHandle, Point /*client position*/, std::string_view, StockFont, Brush /*ink*/) {}
    virtual void menuChanged(WindowHandle, const WindowView&) {}
    virtual void scrollBarDrawn(WindowHandle, ScrollBar, const ScrollState&) {}
};

// Makes the backend current and returns the one it replaces; nullptr brings back
// the built-in headless display. The backend must outlive its time as current.
DisplayBackend* setDisplayBackend(DisplayBackend* backend);

}  // namespace win32
