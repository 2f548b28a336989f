// Windows as objects of our own window system: registered classes, style bits,
// text, outer and client rectangles, parent and children, a pointer-sized user
// value and two scroll bars. Every call is safe on a stale or empty handle (it
// does nothing and reports failure). A window belongs to the thread that made it;
// its procedure runs on that thread. Calls take one short lock; a window
// procedure is never called with the lock held, so it may call back in.
//
// Non-client margin: a window's client area is its outer rectangle less
//   - a frame on each side: frameThick with style::thickFrame, else frameFixed
//     with style::dialogFrame (part of style::caption), else frameThin with
//     style::border, else none;
//   - a caption bar of captionHeight at the top when both caption bits are set;
//   - a menu bar of menuBarHeight below it while a top-level window has a menu
//     (see Menu.h);
//   - a scroll bar of scrollBarThickness at the right (style::vScroll) and at the
//     bottom (style::hScroll).
#pragma once

#include "platform/win32/Types.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace win32 {

inline constexpr int frameThick = 4;
inline constexpr int frameFixed = 3;
inline constexpr int frameThin = 1;
inline constexpr int captionHeight = 18;
inline constexpr int scrollBarThickness = 16;
inline constexpr int menuBarHeight = 20;

enum class Cursor { None, Arrow };
// The named colours of our flat look: grey faces, white fields, dark grey
// frames and disabled text, navy selections.
enum class Brush { None, LightGrey, White, DarkGrey, Navy, Black };

struct WindowClass {
    std::string_view name;  // compared without regard to case
    std::uint32_t style = 0;  // classStyle:: bits
    WindowProc procedure = nullptr;
    Cursor cursor = Cursor::None;
    Brush background = Brush::None;
};

// False, and nothing changes, when a class of that name is registered already.
bool registerClass(const WindowClass& windowClass);

struct WindowDesc {
    std::string_view className;
    std::string_view text;
    std::uint32_t style = 0;
    int x = 0;  // outer rectangle: screen position, or the parent's client position for child windows
    int y = 0;
    int width = 0;
    int height = 0;
    WindowHandle parent = WindowHandle::None;  // the owner of a top-level window, the parent of a child
    void* createData = nullptr;  // handed to the procedure with the creation message
    std::uint32_t id = 0;  // a child's control id, by which its dialog or parent finds it
};

// Makes the window and sends it the creation message; a procedure that answers
// it with -1 refuses the window. None on failure: unknown class, a parent that is
// no window, a child without a parent, a display that cannot show it.
WindowHandle createWindow(const WindowDesc& desc);

// Sends the destroy message, then destroys its children and owned windows.
bool destroyWindow(WindowHandle window);
bool isWindow(WindowHandle window);
WindowHandle getParent(WindowHandle window);
std::vector<WindowHandle> getChildren(WindowHandle window);  // children and owned windows, oldest first

bool showWindow(WindowHandle window, bool show);  // result: whether it was visible before
bool isVisible(WindowHandle window);
bool setForegroundWindow(WindowHandle window);
WindowHandle getForegroundWindow();

bool setWindowText(WindowHandle window, std::string_view text);
std::string getWindowText(WindowHandle window);

std::uint32_t getStyle(WindowHandle window);
bool setStyle(WindowHandle window, std::uint32_t style);  // the outer rectangle stays, the client area follows
std::uintptr_t getUserData(WindowHandle window);
std::uintptr_t setUserData(WindowHandle window, std::uintptr_t value);  // result: the previous value

// Outer rectangle on the screen; client rectangle from (0, 0); a client point on the screen.
Rect getWindowRect(WindowHandle window);
Rect getClientRect(WindowHandle window);
Point clientToScreen(WindowHandle window, Point point);
// The outer rectangle that gives a client rectangle under these styles, with or
// without a menu bar.
Rect outerForClient(const Rect& client, std::uint32_t style, bool menu = false);

namespace placement {
inline constexpr unsigned noSize = 0x0001;
inline constexpr unsigned noMove = 0x0002;
inline constexpr unsigned noZOrder = 0x0004;
inline constexpr unsigned noActivate = 0x0010;
}  // namespace placement

// Moves and sizes the outer window; a changed client size sends the size
// message and, when the class asks for it, invalidates the whole window.
bool setWindowPos(WindowHandle window, int x, int y, int width, int height, unsigned flags);
bool moveWindow(WindowHandle window, int x, int y, int width, int height, bool repaint);

Size desktopSize();
// The desktop's colour depth, as a device context of any window, or of none, reports it.
int desktopBitsPerPixel();

// Painting: an invalid visible window receives the paint message when its
// thread's queue holds nothing else; beginPaint validates it and hands out the
// drawing context (Paint.h) that serves until endPaint.
bool invalidate(WindowHandle window, bool erase);
bool isInvalid(WindowHandle window);
// Sends the paint message at once to an invalid visible window; true when sent.
bool updateWindow(WindowHandle window);
struct PaintInfo {
    bool erase = false;  // the background is to be erased first
    Rect area;  // client area to paint
    DeviceContext context = DeviceContext::None;  // None for a dead window
};
PaintInfo beginPaint(WindowHandle window);
void endPaint(WindowHandle window);

enum class ScrollBar { Horizontal, Vertical };
struct ScrollState {
    int minimum = 0;
    int maximum = 100;
    int position = 0;  // kept within [minimum, maximum]
};
bool setScrollRange(WindowHandle window, ScrollBar bar, int minimum, int maximum, bool redraw);
int setScrollPos(WindowHandle window, ScrollBar bar, int position, bool redraw);  // result: previous position
ScrollState getScrollState(WindowHandle window, ScrollBar bar);

// Replaces the window's procedure (subclassing) and returns the one it had;
// nullptr, and nothing changes, for no window or no procedure.
WindowProc setWindowProcedure(WindowHandle window, WindowProc procedure);

// The mouse cursor shown over the program's windows; returns the previous one.
Cursor setCursor(Cursor cursor);
Cursor currentCursor();

// The mouse pointer's place on the screen. Headless it stays where it was last
// put; a real display moves it with the host's pointer.
Point getCursorPos();
void setCursorPos(Point point);

// Control ids of child windows; the first child of the parent with the id, or None.
std::uint32_t getControlId(WindowHandle window);
WindowHandle findChildById(WindowHandle parent, std::uint32_t id);

// A disabled window keeps style::disabled and takes no input; enableWindow
// answers whether it was disabled before.
bool enableWindow(WindowHandle window, bool enable);
bool isWindowEnabled(WindowHandle window);

// The window that takes typed keys; setFocus answers the one that had it.
WindowHandle setFocus(WindowHandle window);
WindowHandle getFocus();

// Moves every child of the window by dx, dy (a scrolled pane's content) and
// invalidates the window, whose next paint first fills its client area with
// its class's background.
bool scrollChildren(WindowHandle window, int dx, int dy);

// A topmost window stays above every other one (full-screen windows).
bool setTopmost(WindowHandle window, bool topmost);
bool isTopmost(WindowHandle window);

// What a window procedure hands on for messages it leaves to the system: the
// close system command sends the close message, whose handling destroys the
// window; paint validates; everything else answers 0.
Result defaultWindowProc(WindowHandle window, MessageId message, WParam wParam, LParam lParam);

}  // namespace win32
