// One window of the program (main, render, debug and editor windows): every
// window has the same class and starts at (20, 20) with 320 by 240 pixels, and
// passes each of its messages to a handler object. The system never closes a
// window by itself: the close command stops at the handler. Every operation is
// one call into the window system and does nothing when there is no window.
#pragma once

#include "framework/shell/enArea2d.h"
#include "framework/shell/wsMessageHandler.h"
#include "platform/win32/Types.h"

#include <cstdint>
#include <string_view>

class wsWindow {
public:
    struct Area {  // outer rectangle on the screen
        int left = 0;
        int top = 0;
        int width = 0;
        int height = 0;
    };

    wsWindow() = default;
    wsWindow(const wsWindow&) = delete;
    wsWindow& operator=(const wsWindow&) = delete;
    virtual ~wsWindow();
    // True when a window was destroyed; the handle is cleared either way.
    virtual bool destroy();

    // The parent's window becomes this window's parent; a parent object without
    // a window (or none) makes a top-level window. A window this object already
    // has is destroyed first.
    bool create(wsMessageHandler* handler, const wsWindow* parent, std::uint32_t style);
    win32::WindowHandle handle() const { return handle_; }

    void show();
    void hide();
    void bringToFront();
    void invalidate(bool erase);
    // At most 127 characters of the formatted text are kept.
    void setTitle(const char* format, ...) __attribute__((format(printf, 2, 3)));

    void setClientSize(int width, int height);
    void resize(int width, int height);
    void moveTo(int x, int y);
    void moveResize(int x, int y, int width, int height);
    void centre();
    win32::Point clientOrigin() const;
    win32::Size getClientSize() const;
    Area getWindowRect() const;
    win32::Size getWindowSize() const;

    void addStyle(std::uint32_t bits);

    // Controls the editors lay out themselves (edits, static texts, buttons):
    // a child of the parent's window of the class, with control id index + 2000.
    static constexpr std::uint32_t kControlIdBase = 2000;
    bool createControl(const wsWindow* parent, int index, std::uint32_t style, const enArea2d& area, const char* text,
                       const char* className);
    // The same with the control id given whole (the control wrappers' own).
    bool createOfClass(const wsWindow* parent, std::uint32_t id, std::uint32_t style, const enArea2d& area,
                       const char* text, const char* className);
    void setArea(const enArea2d& area);
    void setPosition(int x, int y);
    // The outer rectangle centred on the primary screen (the difference halved, truncated).
    void centreOnScreen();
    void setCheck(bool on);
    bool isChecked() const;
    // At most max - 1 characters and the terminator; "" and false without a window.
    bool getText(char* buffer, int max) const;
    // As "%f" and "%d" read the window's text (99 characters at most); false
    // and the value untouched when it holds no number (for a float: no finite one).
    // A float text that was typed but refused is said in a message box.
    bool getFloat(float& value) const;
    // A float field's text (positive: above zero only); a refused text that is
    // not empty is told in an error box over the field's window, and the
    // value stays. True when the value was taken.
    static bool readFloatField(win32::WindowHandle field, float& value, bool positive);
    bool getInt(std::int32_t& value) const;
    // Copies at most max - 1 characters and the terminator into a caller's
    // buffer; false (and nothing written) without a buffer.
    static bool copyText(std::string_view text, char* buffer, int max);
    // fraction in [0, 1] (clamped; not a number counts as 0) of the range 0..10000
    void setHScroll(float fraction);
    void setVScroll(float fraction);

protected:
    // Takes a window made elsewhere (a dialog's): this object names it from now on.
    void adopt(win32::WindowHandle window) { handle_ = window; }

private:
    static win32::Result procedure(win32::WindowHandle window, win32::MessageId message, win32::WParam wParam,
                                   win32::LParam lParam);

    win32::WindowHandle handle_ = win32::WindowHandle::None; // None once the window is destroyed
    wsMessageHandler* handler_ = nullptr;
};
