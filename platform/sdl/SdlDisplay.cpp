/*
 * Mirrors the window system's windows as SDL windows and works out where each one draws. Top-level
 * windows live in mirrors_ with screen rectangles; child windows live in children_ as offsets from
 * their parent, so screen positions come from walking up the parents. The window hooks keep both
 * maps current, and drawTarget turns a handle into a canvas owner, an origin and a clip. Hooks
 * from a thread other than the constructing one change nothing. A child's offset is taken from its
 * parent's current place, so parents must be known before their children.
 */
#include "platform/sdl/SdlDisplay.h"

#include "platform/win32/DebugOutput.h"
#include "platform/win32/HeadlessDisplay.h"
#include "platform/win32/internal/CodePage.h"

#include <SDL.h>

#include <algorithm>
#include <climits>
#include <string>

namespace sdl {

namespace {

constexpr std::size_t kMaxAsked = 8;  // unanswered size or place requests remembered per window

SdlDisplay* installedDisplay = nullptr;  // the display thread's alone

// The part of the outer rectangle the host's frame and caption leave: what the SDL window covers.
win32::Rect contentOf(std::uint32_t style, const win32::Rect& outer)
{
    // The scroll styles are masked out so that the bars' thickness is not counted as host frame:
    // the SDL window has to cover them too.
    const std::uint32_t frameOnly = style & ~(win32::style::vScroll | win32::style::hScroll);
    // The outer rectangle of an empty client at the origin is the margin itself, with left and top
    // negative or zero. If it came out as {-4, -23, 4, 4}, an outer {100, 100, 500, 400} would
    // leave {104, 123, 496, 396}.
    const win32::Rect margin = win32::outerForClient({0, 0, 0, 0}, frameOnly, false);
    return {outer.left - margin.left, outer.top - margin.top, outer.right - margin.right,
            outer.bottom - margin.bottom};
}

// Keeps the newest requests in order: a ninth value pushes out the oldest, so a host that never
// reports back cannot make the queue grow.
template <typename T>
void remember(std::deque<T>& asked, const T& value)
{
    asked.push_back(value);
    if (asked.size() > kMaxAsked)
        asked.pop_front();
}

std::uint32_t windowFlags(std::uint32_t style)
{
    // Created hidden; windowShown makes it visible once the window system says so.
    std::uint32_t flags = SDL_WINDOW_HIDDEN;
    if (style & win32::style::thickFrame)
        flags |= SDL_WINDOW_RESIZABLE;
    // The caption style is a mask of two bits in Win32, border and dialog frame, so both must be
    // set. A window with a plain border alone counts as borderless.
    if ((style & win32::style::caption) != win32::style::caption)
        flags |= SDL_WINDOW_BORDERLESS;
    return flags;
}

}  // namespace

SdlDisplay::SdlDisplay() : thread_(std::this_thread::get_id()), desktop_(win32::HeadlessDisplay::defaultDesktop)
{
    SDL_DisplayMode mode;
    // If SDL cannot tell the mode, the headless default size and 32 bits per pixel stay in force.
    if (SDL_GetDesktopDisplayMode(0, &mode) == 0) {
        desktop_ = {mode.w, mode.h};
        // As the host stores a pixel: a 24-bit X visual keeps 32 bits a pixel.
        bitsPerPixel_ = SDL_BYTESPERPIXEL(mode.format) * 8;
    }
}

SdlDisplay::~SdlDisplay()
{
    // Uninstalled first, so that the window system has stopped calling the hooks before the
    // windows behind them go.
    uninstall();
    closePopup();
    for (auto& [handle, mirror] : mirrors_)
        SDL_DestroyWindow(mirror.window);
}

void SdlDisplay::install()
{
    if (installed_)
        return;
    // The display replaced here is kept, because uninstall has to hand it back.
    previousDisplay_ = win32::setDisplayBackend(this);
    win32::setEventSource(this);
    installed_ = true;
    installedDisplay = this;
}

SdlDisplay* SdlDisplay::installed()
{
    return installedDisplay;
}

void SdlDisplay::uninstall()
{
    if (!installed_)
        return;
    win32::setEventSource(nullptr);
    win32::setDisplayBackend(previousDisplay_);
    installed_ = false;
    if (installedDisplay == this)
        installedDisplay = nullptr;
}

// Gives nullptr for child windows as well as unknown handles. The pointer stays good while other
// windows come and go, since map entries do not move, but not past the erasure of its own entry.
SdlDisplay::Mirror* SdlDisplay::mirror(win32::WindowHandle window)
{
    const auto found = mirrors_.find(window);
    return found == mirrors_.end() ? nullptr : &found->second;
}

const SdlDisplay::Mirror* SdlDisplay::mirror(win32::WindowHandle window) const
{
    const auto found = mirrors_.find(window);
    return found == mirrors_.end() ? nullptr : &found->second;
}

// Searches the mirrors one by one, as they are keyed by handle and not by SDL's id. An SDL window
// outside mirrors_ gives None.
win32::WindowHandle SdlDisplay::handleOf(std::uint32_t sdlWindowId) const
{
    for (const auto& [handle, mirror] : mirrors_) {
        if (SDL_GetWindowID(mirror.window) == sdlWindowId)
            return handle;
    }
    return win32::WindowHandle::None;
}

SDL_Window* SdlDisplay::sdlWindow(win32::WindowHandle window) const
{
    const Mirror* found = mirror(window);
    return found ? found->window : nullptr;
}

const Canvas* SdlDisplay::canvas(win32::WindowHandle window) const
{
    const Mirror* found = mirror(window);
    return found ? found->canvas.get() : nullptr;
}

win32::Point SdlDisplay::clientOffset(win32::WindowHandle window) const
{
    const Mirror* found = mirror(window);
    if (!found)
        return {};
    // Both rectangles are in screen coordinates, so their difference is the client's place within
    // the SDL window: content at (104, 123) and client at (104, 142) give (0, 19).
    return {found->client.left - found->content.left, found->client.top - found->content.top};
}

SDL_Window* SdlDisplay::openPopup() const
{
    return popup_.window;
}

// The bars lie just outside the client area, the vertical one along its right edge and the
// horizontal one below it. A 300 by 200 client at (0, 19) has its vertical bar start at x 300 and
// run from y 19 to 219. With both bars, the corner between them belongs to neither.
win32::Rect SdlDisplay::barArea(const Mirror& mirror, bool vertical)
{
    if (!(mirror.style & (vertical ? win32::style::vScroll : win32::style::hScroll)))
        return {};
    const int left = mirror.client.left - mirror.content.left;
    const int top = mirror.client.top - mirror.content.top;
    const int right = left + mirror.client.width();
    const int bottom = top + mirror.client.height();
    return vertical ? win32::Rect{right, top, right + win32::scrollBarThickness, bottom}
                    : win32::Rect{left, bottom, right, bottom + win32::scrollBarThickness};
}

bool SdlDisplay::windowCreated(win32::WindowHandle window, const win32::WindowView& view)
{
    // A window of another thread is left unmirrored, which is not a failure, so its creation goes
    // on.
    if (!onDisplayThread())
        return true;
    // Child windows live inside their parent's client area, which SDL cannot nest: they draw into its canvas.
    if (view.style & win32::style::child) {
        placeChild(window, view);
        return true;
    }
    const win32::Rect content = contentOf(view.style, view.outer);
    const std::string title = win32::internal::windows1252ToUtf8(view.text);
    // SDL is asked for at least one pixel each way, while the mirror keeps the true content
    // rectangle, which may be empty.
    const int width = std::max(1, content.width());
    const int height = std::max(1, content.height());
    const std::uint32_t flags = windowFlags(view.style);
    SDL_Window* made = SDL_CreateWindow(title.c_str(), content.left, content.top, width, height, flags | SDL_WINDOW_OPENGL);
    if (!made) {
        // Without OpenGL the window still shows; only drawing with OpenGL into it fails later.
        win32::outputDebugString(std::string("SdlDisplay: no OpenGL window - ") + SDL_GetError() + "\n");
        made = SDL_CreateWindow(title.c_str(), content.left, content.top, width, height, flags);
    }
    if (!made) {
        win32::outputDebugString(std::string("SdlDisplay: cannot make a window - ") + SDL_GetError() + "\n");
        return false;
    }
    Mirror& added = mirrors_[window];
    added.window = made;
    // The parent handle of a window that is not a child is its owner. It is resolved to a
    // top-level window now, while the chain of children is still known.
    added.owner = topLevelOf(view.parent);
    added.style = view.style;
    added.content = content;
    added.client = view.client;
    added.bar.assign(view.menuBar.begin(), view.menuBar.end());
    return true;
}

void SdlDisplay::windowDestroyed(win32::WindowHandle window)
{
    // A child has no mirror, so dropping its entry is all that happens to it and the function
    // returns below.
    if (onDisplayThread())
        children_.erase(window);
    Mirror* found = onDisplayThread() ? mirror(window) : nullptr;
    if (!found)
        return;
    if (popup_.owner == window)
        closePopup();
    // The focus and the owner are read before the SDL window and its entry are destroyed. Both our
    // own record and SDL's are asked, as either may be ahead of the other.
    const bool hadKeyboard = focus_ == window || SDL_GetKeyboardFocus() == found->window;
    const win32::WindowHandle owner = found->owner;
    if (focus_ == window)
        focus_ = win32::WindowHandle::None;
    SDL_DestroyWindow(found->window);
    mirrors_.erase(window);
    // As on Windows, the owner of a closed window takes the keyboard back:
    // where no window manager decides, X would leave it with no window at all.
    if (hadKeyboard)
        giveKeyboard(owner);
}

void SdlDisplay::giveKeyboard(win32::WindowHandle window)
{
    Mirror* found = mirror(window);
    // An owner that is None, unknown or hidden leaves the keyboard where it is.
    if (!found || !(SDL_GetWindowFlags(found->window) & SDL_WINDOW_SHOWN))
        return;
    SDL_RaiseWindow(found->window);
    SDL_SetWindowInputFocus(found->window);
    focus_ = window;
}

// Each difference is taken against the mirror's old values, so the new ones are stored only after
// the SDL calls. Size and position are compared apart: a pure move asks for no resize and records
// no size.
void SdlDisplay::place(Mirror& mirror, const win32::WindowView& view)
{
    const win32::Rect content = contentOf(view.style, view.outer);
    const win32::Size size{std::max(1, content.width()), std::max(1, content.height())};
    if (content.width() != mirror.content.width() || content.height() != mirror.content.height()) {
        SDL_SetWindowSize(mirror.window, size.width, size.height);
        remember(mirror.askedSizes, size);
    }
    if (content.left != mirror.content.left || content.top != mirror.content.top) {
        SDL_SetWindowPosition(mirror.window, content.left, content.top);
        remember(mirror.askedPlaces, win32::Point{content.left, content.top});
    }
    if ((view.style & win32::style::thickFrame) != (mirror.style & win32::style::thickFrame))
        SDL_SetWindowResizable(mirror.window, (view.style & win32::style::thickFrame) ? SDL_TRUE : SDL_FALSE);
    // The host's frame comes and goes with the caption, as a full-screen device's popup style drops it.
    const bool framed = (view.style & win32::style::caption) == win32::style::caption;
    if (framed != ((mirror.style & win32::style::caption) == win32::style::caption))
        SDL_SetWindowBordered(mirror.window, framed ? SDL_TRUE : SDL_FALSE);
    mirror.style = view.style;
    mirror.content = content;
    mirror.client = view.client;
    mirror.bar.assign(view.menuBar.begin(), view.menuBar.end());
    // Only an existing canvas is replaced; a window never drawn into gets none here and stays free
    // for OpenGL.
    if (mirror.canvas && (mirror.canvas->width() != size.width || mirror.canvas->height() != size.height)) {
        // What the client area showed is painted again: the window system invalidates it.
        mirror.canvas = std::make_unique<Canvas>(size.width, size.height, colour::lightGrey);
        drawMenuBar(mirror);
        drawScrollBars(mirror);
        present(mirror);
    }
}

void SdlDisplay::placeChild(win32::WindowHandle window, const win32::WindowView& view)
{
    // Updates an existing entry in place, so visibility and scroll state survive a move. A new
    // child starts hidden until windowShown.
    ChildView& child = children_[window];
    child.parent = view.parent;
    child.style = view.style;
    win32::Point parentOrigin;
    // With an unknown parent the child's own corner stands in for the parent's origin, which makes
    // its offset (0, 0).
    if (!screenClientOrigin(view.parent, parentOrigin))
        parentOrigin = {view.outer.left, view.outer.top};
    // For a parent client at (200, 150) and a child with outer {210, 170, 310, 200} and client
    // {212, 172, 308, 198}, the offset is (10, 20) and the inner client {2, 2, 98, 28}. A later
    // move of the parent needs no change here.
    child.outerInParent = {view.outer.left - parentOrigin.x, view.outer.top - parentOrigin.y};
    child.clientInOuter = {view.client.left - view.outer.left, view.client.top - view.outer.top,
                           view.client.right - view.outer.left, view.client.bottom - view.outer.top};
}

bool SdlDisplay::screenClientOrigin(win32::WindowHandle window, win32::Point& origin) const
{
    if (const Mirror* top = mirror(window)) {
        origin = {top->client.left, top->client.top};
        return true;
    }
    // Parents are few levels deep (dialog, pane, control); the bound guards a broken chain.
    win32::Point sum;
    // Each level adds the child's offset and its client inset until a parent has a mirror. The
    // child above gives 200 + 10 + 2 = 212 across and 150 + 20 + 2 = 172 down. On failure origin
    // is left as it was.
    for (int depth = 0; depth < 16; ++depth) {
        const auto found = children_.find(window);
        if (found == children_.end())
            return false;
        const ChildView& child = found->second;
        sum.x += child.outerInParent.x + child.clientInOuter.left;
        sum.y += child.outerInParent.y + child.clientInOuter.top;
        if (const Mirror* top = mirror(child.parent)) {
            origin = {top->client.left + sum.x, top->client.top + sum.y};
            return true;
        }
        window = child.parent;
    }
    return false;
}

win32::WindowHandle SdlDisplay::topLevelOf(win32::WindowHandle window) const
{
    // A window owned by a control (a combo box's dropped list) gives the
    // keyboard back to the control's top-level window when it closes.
    for (int depth = 0; depth < 16; ++depth) {
        // A handle that is not a child, None included, comes back unchanged.
        const auto found = children_.find(window);
        if (found == children_.end())
            return window;
        window = found->second.parent;
    }
    return window;
}

bool SdlDisplay::drawTarget(win32::WindowHandle window, DrawTarget& target)
{
    if (!onDisplayThread())
        return false;
    if (Mirror* top = mirror(window)) {
        // A top-level window clips to its whole client area, and its own visibility is not asked:
        // it can be drawn into while hidden.
        const win32::Point offset = clientOffset(window);
        target = {top, offset, {offset.x, offset.y, offset.x + top->client.width(), offset.y + top->client.height()}};
        return true;
    }
    win32::Point origin;
    // This origin belongs to the window that draws and stays fixed, while the loop below narrows
    // only the clip.
    if (!children_.count(window) || !screenClientOrigin(window, origin))
        return false;
    // Clipped by its own client area and every parent's, up to the top-level window's.
    win32::Rect clip{INT_MIN / 2, INT_MIN / 2, INT_MAX / 2, INT_MAX / 2};
    win32::WindowHandle at = window;
    for (int depth = 0; depth < 16; ++depth) {
        if (Mirror* top = mirror(at)) {
            // The clip was gathered in screen coordinates and is moved into the SDL window's only
            // here. With content and client starting at x 200 and the client ending at 300, a
            // child client from 212 to 308 is cut to 212 to 300 and becomes 12 to 100, with its
            // origin at 12.
            const win32::Point shift{-top->content.left, -top->content.top};
            const win32::Rect client{top->client.left, top->client.top, top->client.right, top->client.bottom};
            clip = {std::max(clip.left, client.left), std::max(clip.top, client.top), std::min(clip.right, client.right),
                    std::min(clip.bottom, client.bottom)};
            target.mirror = top;
            target.origin = {origin.x + shift.x, origin.y + shift.y};
            target.clip = {clip.left + shift.x, clip.top + shift.y, clip.right + shift.x, clip.bottom + shift.y};
            // A child scrolled or placed wholly outside an ancestor has nothing to draw, although
            // target has been filled in by then.
            return target.clip.width() > 0 && target.clip.height() > 0;
        }
        const auto found = children_.find(at);
        win32::Point atOrigin;
        // One hidden ancestor is enough to stop the drawing, whatever the child's own flag says.
        if (found == children_.end() || !found->second.visible || !screenClientOrigin(at, atOrigin))
            return false;
        const win32::Rect& inner = found->second.clientInOuter;
        const win32::Rect client{atOrigin.x, atOrigin.y, atOrigin.x + inner.width(), atOrigin.y + inner.height()};
        clip = {std::max(clip.left, client.left), std::max(clip.top, client.top), std::min(clip.right, client.right),
                std::min(clip.bottom, client.bottom)};
        at = found->second.parent;
    }
    return false;
}

void SdlDisplay::windowPlaced(win32::WindowHandle window, const win32::WindowView& view)
{
    // Children are looked up first, as they have no SDL window to move.
    if (onDisplayThread() && children_.count(window)) {
        placeChild(window, view);
        return;
    }
    if (Mirror* found = onDisplayThread() ? mirror(window) : nullptr)
        place(*found, view);
}

void SdlDisplay::windowShown(win32::WindowHandle window, bool visible)
{
    if (onDisplayThread()) {
        if (const auto child = children_.find(window); child != children_.end()) {
            // Only the flag changes: it governs later drawing through drawTarget, and what the
            // canvas already shows is not repainted here.
            child->second.visible = visible;
            return;
        }
    }
    Mirror* found = onDisplayThread() ? mirror(window) : nullptr;
    if (!found)
        return;
    if (visible) {
        SDL_ShowWindow(found->window);
        // Presented after showing, so that what was drawn while the window was hidden appears.
        present(*found);
    } else {
        // An open menu belongs to its owner's window and must not stay on the screen without it.
        if (popup_.owner == window)
            closePopup();
        SDL_HideWindow(found->window);
    }
}

void SdlDisplay::windowTextChanged(win32::WindowHandle window, std::string_view text)
{
    // SDL takes titles as UTF-8, while the window system holds Windows-1252 text.
    if (Mirror* found = onDisplayThread() ? mirror(window) : nullptr)
        SDL_SetWindowTitle(found->window, win32::internal::windows1252ToUtf8(text).c_str());
}

void SdlDisplay::foregroundChanged(win32::WindowHandle window)
{
    // Raises the window but leaves focus_ alone, unlike giveKeyboard.
    if (Mirror* found = onDisplayThread() ? mirror(window) : nullptr)
        SDL_RaiseWindow(found->window);
}

}  // namespace sdl
