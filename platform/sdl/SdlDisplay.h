// Our windows on the host's display, through SDL2: every top-level window of
// the thread that installed the display gets an SDL window (made so that an
// OpenGL context can be made on it) showing its menu bar, client area and
// scroll bars at the window's place, with its title; the frame and caption
// are the host's. Input comes back as window messages when the message
// functions pump the display (EventSource.h), so everything here runs on that
// one thread; hooks from other threads are ignored. Text, fills, scroll bars
// and menus are drawn by our own painter into a canvas per window, made at
// the first drawing, so a window that nothing draws into (the render window)
// keeps its surface free for OpenGL. Child windows (a dialog's controls) draw
// into their top-level window's canvas, each clipped to its own client area and
// its ancestors'. SDL's video must be started (SdlVideo).
#pragma once

#include "platform/sdl/Canvas.h"
#include "platform/win32/DisplayBackend.h"
#include "platform/win32/EventSource.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

struct SDL_Window;
union SDL_Event;

namespace sdl {

class SdlDisplay final : public win32::DisplayBackend, public win32::EventSource {
public:
    // Every key's press and release, once each (repeats are left out), before
    // its messages are posted. scancode: SDL's number for the key's place on
    // the keyboard (USB usage ids, SDL_Scancode), whatever the layout.
    using KeyHook = std::function<void(int scancode, bool down)>;

    SdlDisplay();
    ~SdlDisplay() override;
    SdlDisplay(const SdlDisplay&) = delete;
    SdlDisplay& operator=(const SdlDisplay&) = delete;

    // Makes this the window system's display and the calling thread's event
    // source; uninstall() gives both back. The destructor uninstalls.
    void install();
    void uninstall();

    // The installed display; nullptr while none is.
    static SdlDisplay* installed();

    // The SDL window that shows a window (a d3dWindow is a window handle);
    // nullptr for none (child windows, windows of other threads, dead handles).
    SDL_Window* sdlWindow(win32::WindowHandle window) const;
    void setKeyHook(KeyHook hook) { keyHook_ = std::move(hook); }
    // Called when our windows as a whole gain (true) or lose the keyboard focus.
    using FocusHook = std::function<void(bool active)>;
    void setFocusHook(FocusHook hook) { focusHook_ = std::move(hook); }

    // What a window shows, whole (menu bar, client area, scroll bars), as the
    // painter drew it; nullptr while nothing was drawn into it.
    const Canvas* canvas(win32::WindowHandle window) const;
    // Where the client area lies on the SDL window.
    win32::Point clientOffset(win32::WindowHandle window) const;
    // The SDL window of the open popup menu; nullptr while none is open.
    SDL_Window* openPopup() const;
    // How many times a message wait has begun, and ended (for tests that must
    // act while one waits, or tell what ended it).
    int waitsBegun() const { return waitsBegun_.load(); }
    int waitsEnded() const { return waitsEnded_.load(); }

    // DisplayBackend
    win32::Size desktopSize() const override { return desktop_; }
    int bitsPerPixel() const override { return bitsPerPixel_; }
    bool windowCreated(win32::WindowHandle window, const win32::WindowView& view) override;
    void windowDestroyed(win32::WindowHandle window) override;
    void windowPlaced(win32::WindowHandle window, const win32::WindowView& view) override;
    void windowShown(win32::WindowHandle window, bool visible) override;
    void windowTextChanged(win32::WindowHandle window, std::string_view text) override;
    void foregroundChanged(win32::WindowHandle window) override;
    void paintBegun(win32::WindowHandle window) override;
    void painted(win32::WindowHandle window) override;
    void rectFilled(win32::WindowHandle window, const win32::Rect& area, win32::Brush brush) override;
    void textDrawn(win32::WindowHandle window, win32::Point at, std::string_view text, win32::StockFont font,
                   win32::Brush ink) override;
    void menuChanged(win32::WindowHandle window, const win32::WindowView& view) override;
    void scrollBarDrawn(win32::WindowHandle window, win32::ScrollBar bar, const win32::ScrollState& state) override;

    // EventSource
    void pump() override;
    void wait() override;
    void wake() override;

private:
    // How long a wait leaves the display unasked: what the host sends shows within it.
    static constexpr std::chrono::milliseconds kWaitSlice{5};

    // One window as the display shows it.
    struct Mirror {
        SDL_Window* window = nullptr;
        win32::WindowHandle owner = win32::WindowHandle::None;
        std::uint32_t style = 0;
        win32::Rect content;  // on the screen: the SDL window's area, the outer rectangle less frame and caption
        win32::Rect client;  // on the screen
        std::vector<win32::MenuItem> bar;
        win32::ScrollState scroll[2];  // horizontal, vertical
        std::unique_ptr<Canvas> canvas;
        // Sizes and places this display asked for and the host has not reported
        // yet: reports of them are echoes, not the user's doing.
        std::deque<win32::Size> askedSizes;
        std::deque<win32::Point> askedPlaces;
    };
    struct Popup {
        SDL_Window* window = nullptr;
        win32::WindowHandle owner = win32::WindowHandle::None;
        int title = -1;  // the bar item it belongs to
        std::vector<win32::MenuItem> items;
        int hover = -1;
        std::unique_ptr<Canvas> canvas;
    };

    // The window takes the keyboard and comes to the front, when it is shown.
    void giveKeyboard(win32::WindowHandle window);
    // A child window as its top-level window's canvas shows it.
    struct ChildView {
        win32::WindowHandle parent = win32::WindowHandle::None;
        win32::Point outerInParent;  // the outer top-left in the parent's client area
        win32::Rect clientInOuter;  // the client area from the outer top-left
        std::uint32_t style = 0;
        bool visible = false;
        win32::ScrollState scroll[2];  // horizontal, vertical
    };
    // Where a window draws: the canvas's owner, its client origin there and the clip.
    struct DrawTarget {
        Mirror* mirror = nullptr;
        win32::Point origin;
        win32::Rect clip;
    };

    // A thumb being dragged.
    struct Drag {
        win32::WindowHandle window = win32::WindowHandle::None;
        bool vertical = true;
        int grab = 0;  // pixels from the thumb's start to where it was taken
        int position = 0;  // where the drag has brought it
    };

    bool onDisplayThread() const { return std::this_thread::get_id() == thread_; }
    // Where a scroll bar lies on the SDL window; empty when the window has none there.
    static win32::Rect barArea(const Mirror& mirror, bool vertical);
    Mirror* mirror(win32::WindowHandle window);
    const Mirror* mirror(win32::WindowHandle window) const;
    win32::WindowHandle handleOf(std::uint32_t sdlWindowId) const;
    void place(Mirror& mirror, const win32::WindowView& view);
    void placeChild(win32::WindowHandle window, const win32::WindowView& view);
    // The client origin on the screen, through the parents; false for an unknown window.
    bool screenClientOrigin(win32::WindowHandle window, win32::Point& origin) const;
    // The top-level window that holds a child window; the window itself when it is none.
    win32::WindowHandle topLevelOf(win32::WindowHandle window) const;
    // False when the window draws nowhere (unknown, hidden, or inside a hidden parent).
    bool drawTarget(win32::WindowHandle window, DrawTarget& target);
    void drawChildScrollBars(win32::WindowHandle window);

    // Painting (SdlDisplay_paint.cpp)
    Canvas& canvasOf(Mirror& mirror);
    void present(Mirror& mirror);
    void drawMenuBar(Mirror& mirror);
    void drawScrollBars(Mirror& mirror);
    void drawPopup();
    void present(Popup& popup);

    // Input (SdlDisplay_input.cpp)
    void handle(const SDL_Event& event);
    void handleWindowEvent(const SDL_Event& event);
    void handleKey(const SDL_Event& event);
    void handleText(const SDL_Event& event);
    void handleMouseMotion(const SDL_Event& event);
    void handleMouseButton(const SDL_Event& event);
    void handleWheel(const SDL_Event& event);
    // The client point of a point on the SDL window; false outside the client area.
    bool clientPoint(win32::WindowHandle window, win32::Point contentPoint, win32::Point& client) const;
    void followFocus();
    void followCursor();
    bool clickOnMenuBar(win32::WindowHandle window, win32::Point contentPoint);
    bool clickOnScrollBar(win32::WindowHandle window, win32::Point contentPoint, bool down);
    void dragThumb(win32::Point contentPoint, bool letGo);
    void clickOnPopup(win32::Point popupPoint);
    // An entry that holds a popup opens it beside the entry.
    void openNestedPopup(const win32::MenuItem& holder, const win32::Rect& entry);
    // Makes the popup's window at the screen point with the items; false when it cannot.
    // At the point, or above bottomAbove when it would leave the screen below.
    bool showPopup(std::vector<win32::MenuItem> items, win32::Point at, int bottomAbove);
    void openPopup(win32::WindowHandle owner, int title);
    void closePopup();
    void userResized(win32::WindowHandle window, win32::Size content);
    void userMoved(win32::WindowHandle window, win32::Point content);

    std::thread::id thread_;
    win32::Size desktop_;
    int bitsPerPixel_ = 32;
    std::map<win32::WindowHandle, Mirror> mirrors_;
    std::map<win32::WindowHandle, ChildView> children_;
    Popup popup_;
    Drag drag_;
    KeyHook keyHook_;
    FocusHook focusHook_;
    win32::WParam buttonsHeld_ = 0;  // mouseKey:: bits
    win32::WParam swallowRelease_ = 0;  // mouseKey:: bits of buttons whose press closed a popup
    win32::WindowHandle focus_ = win32::WindowHandle::None;
    bool active_ = false;  // whether one of our windows has the keyboard focus
    bool cursorShown_ = true;
    bool installed_ = false;
    win32::DisplayBackend* previousDisplay_ = nullptr;
    std::mutex wakeMutex_;
    std::condition_variable wakeCondition_;
    std::atomic<bool> wakePending_{false};
    bool quitPosted_ = false;  // the quit message a signal asked for, posted once
    std::atomic<int> waitsBegun_{0};
    std::atomic<int> waitsEnded_{0};
};

}  // namespace sdl
