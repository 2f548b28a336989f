// What shows our windows: told of every change a screen would show, and asked
// for the desktop size. The headless display is the default; a real backend
// mirrors windows on the host's display and posts its input as messages. The
// hooks run with the window system's lock held: they may record and draw, but
// must not call back into the window or message functions.
#pragma once

#include "platform/win32/Paint.h"
#include "platform/win32/Types.h"
#include "platform/win32/Window.h"

#include <string_view>

namespace win32 {

class DisplayBackend {
public:
    virtual ~DisplayBackend() = default;

    virtual Size desktopSize() const = 0;
    virtual int bitsPerPixel() const = 0;  // the desktop's colour depth

    // False: the display cannot show this window, and its creation fails.
    virtual bool windowCreated(WindowHandle) { return true; }
    virtual void windowDestroyed(WindowHandle) {}
    virtual void windowPlaced(WindowHandle, const Rect& /*outer, on the screen*/) {}
    virtual void windowShown(WindowHandle, bool /*visible*/) {}
    virtual void windowTextChanged(WindowHandle, std::string_view) {}
    virtual void foregroundChanged(WindowHandle) {}
    virtual void invalidated(WindowHandle, bool /*erase*/) {}
    virtual void paintBegun(WindowHandle) {}
    virtual void painted(WindowHandle) {}
    virtual void rectFilled(WindowHandle, const Rect& /*client area*/, Brush) {}
    virtual void textDrawn(WindowHandle, Point /*client position*/, std::string_view, StockFont) {}
    virtual void menuChanged(WindowHandle) {}
    virtual void scrollBarDrawn(WindowHandle, ScrollBar, const ScrollState&) {}
};

// Makes the backend current and returns the one it replaces; nullptr brings back
// the built-in headless display. The backend must outlive its time as current.
DisplayBackend* setDisplayBackend(DisplayBackend* backend);

}  // namespace win32
