// The state behind the window and message functions: registered classes, live
// windows, one message queue per thread, the foreground window and the display.
// One mutex guards all of it; callers hold it only for short reads and writes and
// release it before they call a window procedure.
#pragma once

#include "platform/win32/DisplayBackend.h"
#include "platform/win32/EventSource.h"
#include "platform/win32/Menu.h"
#include "platform/win32/Paint.h"
#include "platform/win32/Types.h"
#include "platform/win32/Window.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace win32::internal {

struct NoCaseLess {
    bool operator()(const std::string& a, const std::string& b) const;
};

struct ClassRecord {
    std::uint32_t style = 0;
    WindowProc procedure = nullptr;
    Cursor cursor = Cursor::None;
    Brush background = Brush::None;
};

struct WindowRecord {
    std::uint32_t classStyle = 0;
    WindowProc procedure = nullptr;
    std::uint32_t style = 0;
    std::string text;
    Rect outer;  // screen rectangle, or relative to the parent's client area for child windows
    WindowHandle parent = WindowHandle::None;
    std::vector<WindowHandle> children;
    std::uintptr_t userData = 0;
    ScrollState bars[2];
    bool invalid = false;
    bool erase = false;
    Brush background = Brush::None;  // the class's
    bool uncovered = false;  // children moved away: the next paint fills the background first
    bool destroying = false;
    bool topmost = false;
    std::uint32_t id = 0;  // control id
    std::thread::id owner;
    MenuHandle menu = MenuHandle::None;  // the menu bar, top-level windows only; may have died since
    bool painting = false;  // between beginPaint and endPaint
    bool clipped = false;  // the paint began on a valid window: it draws nothing
    StockFont font = StockFont::System;
    BackgroundMode backgroundMode = BackgroundMode::Opaque;
    Brush ink = Brush::Black;
};

struct MenuRecord {
    bool popup = false;
    MenuHandle holder = MenuHandle::None;  // the menu that holds this popup as an item
    std::vector<MenuItem> items;
};

struct ThreadQueue {
    std::deque<Message> posted;
    bool quit = false;
    int exitCode = 0;
    std::condition_variable wake;
};

class WindowSystem {
public:
    static WindowSystem& instance();

    // All below: call with the mutex held.
    WindowRecord* find(WindowHandle window);
    MenuRecord* findMenu(MenuHandle menu);
    // The window whose paint handed out the context, while it paints.
    WindowRecord* painting(DeviceContext context, WindowHandle& window);
    ThreadQueue& queueOf(std::thread::id thread) { return queues[thread]; }
    DisplayBackend& display() { return *display_; }
    DisplayBackend* setDisplay(DisplayBackend* backend);
    WindowHandle newHandle();
    MenuHandle newMenuHandle();
    // Destroys the menu and the popups it holds.
    void destroyMenu(MenuHandle menu);

    Rect screenOuter(const WindowRecord& record);
    // What the display is told of the window; it refers into the record and its menu.
    WindowView viewOf(const WindowRecord& record);
    void markInvalid(WindowHandle window, WindowRecord& record, bool erase);
    // The next message for the thread, without waiting.
    bool nextMessage(std::thread::id thread, Message& out, bool remove);
    // Something is due for the thread: its getMessage stops waiting.
    void wakeThread(std::thread::id thread);
    // The thread's event source, or nullptr.
    EventSource* eventSourceOf(std::thread::id thread) const;

    std::mutex mutex;
    std::map<std::string, ClassRecord, NoCaseLess> classes;
    std::map<std::uint32_t, WindowRecord> windows;  // ordered: paint goes to the oldest invalid window first
    std::map<std::uint32_t, MenuRecord> menus;
    std::map<std::thread::id, ThreadQueue> queues;
    WindowHandle foreground = WindowHandle::None;
    Cursor cursor = Cursor::Arrow;
    Point cursorPos;
    WindowHandle focus = WindowHandle::None;
    EventSource* eventSource = nullptr;
    std::thread::id eventThread;  // the thread that installed the event source

private:
    WindowSystem();

    DisplayBackend* display_;
    std::uint32_t nextId_ = 1;
    std::uint32_t nextMenuId_ = 1;
};

// The non-client margin that a style gives (see Window.h).
struct Margin {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};
Margin nonClientMargin(std::uint32_t style, bool menu);
bool hasMenuBar(const WindowRecord& record);
Size clientSize(const WindowRecord& record);

}  // namespace win32::internal
