// Input: SDL's events become the window messages the game handles, and the
// menu bar's titles open their popups.
#include "platform/sdl/KeyMap.h"
#include "platform/sdl/MenuLayout.h"
#include "platform/sdl/ScrollBarLayout.h"
#include "platform/sdl/SdlDisplay.h"

#include "platform/win32/Menu.h"
#include "platform/win32/Message.h"
#include "platform/win32/QuitRequest.h"
#include "platform/win32/internal/CodePage.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>

namespace sdl {

namespace {

// The popup hangs below its title and floats above every window, as a menu does.
constexpr std::uint32_t kPopupFlags = SDL_WINDOW_BORDERLESS | SDL_WINDOW_POPUP_MENU | SDL_WINDOW_SKIP_TASKBAR;

// Zero for a button beyond the three, so combining the result with buttonsHeld_ or swallowRelease_
// changes nothing for it.
win32::WParam buttonBit(std::uint8_t button)
{
    switch (button) {
    case SDL_BUTTON_LEFT:
        return win32::mouseKey::left;
    case SDL_BUTTON_RIGHT:
        return win32::mouseKey::right;
    case SDL_BUTTON_MIDDLE:
        return win32::mouseKey::middle;
    default:
        return 0;
    }
}

// Zero stands for "no message": handleMouseButton stops on it before it touches buttonsHeld_ or
// posts anything.
win32::MessageId buttonMessage(std::uint8_t button, bool down)
{
    switch (button) {
    case SDL_BUTTON_LEFT:
        return down ? win32::message::leftButtonDown : win32::message::leftButtonUp;
    case SDL_BUTTON_RIGHT:
        return down ? win32::message::rightButtonDown : win32::message::rightButtonUp;
    case SDL_BUTTON_MIDDLE:
        return down ? win32::message::middleButtonDown : win32::message::middleButtonUp;
    default:
        return 0;
    }
}

// Reads the keys as they stand at the call, not as they stood when the event was queued.
// KMOD_SHIFT and KMOD_CTRL each cover the left and the right key.
win32::WParam modifierBits()
{
    const SDL_Keymod held = SDL_GetModState();
    return ((held & KMOD_SHIFT) ? win32::mouseKey::shift : 0) | ((held & KMOD_CTRL) ? win32::mouseKey::control : 0);
}

// True when the host reports what this display asked for: that report and the older ones are done with.
template <typename T>
bool takeEcho(std::deque<T>& asked, const T& reported)
{
    const auto echo = std::find(asked.begin(), asked.end(), reported);
    if (echo == asked.end())
        return false;
    // With 100, 200 and 300 asked for and 200 reported, 100 and 200 go and only 300 is still
    // awaited. A value that is not in the queue leaves it untouched, and the caller takes the
    // change as the user's.
    asked.erase(asked.begin(), echo + 1);
    return true;
}

// The right and bottom edges lie outside: a rectangle from 0 to 10 holds 0 to 9. Areas that touch
// never claim the same point, and an empty one holds none.
bool contains(const win32::Rect& r, win32::Point p)
{
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

win32::ScrollBar barOf(bool vertical)
{
    return vertical ? win32::ScrollBar::Vertical : win32::ScrollBar::Horizontal;
}

win32::MessageId scrollMessage(bool vertical)
{
    return vertical ? win32::message::vScroll : win32::message::hScroll;
}

bool isCommand(const win32::MenuItem& item)
{
    return !(item.flags & (win32::menuFlag::separator | win32::menuFlag::grayed | win32::menuFlag::popup));
}

}  // namespace

// Empties SDL's queue without blocking. A call from another thread returns at once, before any SDL
// call.
void SdlDisplay::pump()
{
    if (!onDisplayThread())
        return;
    followCursor();
    SDL_Event event;
    while (SDL_PollEvent(&event))
        handle(event);
    // Judged only once the queue is empty: when the keyboard passes from one window to another,
    // focus_ may be None between the loss and the gain. Looking here lets the two cancel out, and
    // no window is told that the program went inactive and came back.
    followFocus();
}

// Returns after one handled event, a quit request or a wake signal, whichever comes first. Further
// events stay in SDL's queue for the next pump() or wait().
void SdlDisplay::wait()
{
    if (!onDisplayThread())
        return;
    // Paired with waitsEnded_: the two differ by one while the display's thread is in the loop
    // below. Calls from other threads change neither.
    ++waitsBegun_;
    if (!win32::quitRequested())
        quitPosted_ = false;  // a request that was answered and cleared may come again
    // SDL's own blocking wait is woken by an X message that another thread
    // sends to the newest window; the window may be destroyed here meanwhile,
    // and the server's BadWindow then ends the program. The display is asked
    // in short slices instead, and other threads wake it through our own signal.
    SDL_Event event;
    // Each round looks for an event first, then for a quit request, and only then sleeps, for at
    // most kWaitSlice. SDL does not signal wakeCondition_, so an event that arrives during the
    // sleep is found when the slice runs out.
    while (true) {
        if (SDL_PollEvent(&event)) {
            handle(event);
            break;
        }
        // A signal's quit request reaches a loop that only waits (a modal box) as
        // the quit message, once: the box ends and the outer loop sees it too.
        if (win32::quitRequested()) {
            // While the same request stands, each later wait still ends here at once, but posts no
            // second quit message. The flag falls only when a wait begins with the request
            // cleared.
            if (!quitPosted_) {
                quitPosted_ = true;
                win32::postQuitMessage(0);
            }
            break;
        }
        // The predicate is tested before the sleep too, so a wake() that came since the last round
        // ends the wait without sleeping. After a slice with no signal wait_for returns false and
        // the loop goes round again.
        std::unique_lock lock(wakeMutex_);
        if (wakeCondition_.wait_for(lock, kWaitSlice, [this] { return wakePending_.load(); }))
            break;
    }
    // Cleared whatever ended the loop, so several wakes before this point count as one and do not
    // cut the next wait short.
    wakePending_ = false;
    ++waitsEnded_;
    followFocus();
}

void SdlDisplay::wake()
{
    // Only a signal: no SDL event is pushed, so SDL never names a window to the server for it.
    // The display's own thread is not waiting and looks at its queue before it does: a signal
    // left by it would only end its next wait with nothing to take.
    if (onDisplayThread())
        return;
    {
        // Set under the mutex that wait() holds while it tests the flag. Without it the signal
        // could fall between that test and the start of the sleep, and would be noticed only when
        // the slice ended.
        std::lock_guard lock(wakeMutex_);
        wakePending_ = true;
    }
    wakeCondition_.notify_all();
}

void SdlDisplay::handle(const SDL_Event& event)
{
    switch (event.type) {
    case SDL_WINDOWEVENT:
        handleWindowEvent(event);
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        handleKey(event);
        break;
    case SDL_TEXTINPUT:
        handleText(event);
        break;
    case SDL_MOUSEMOTION:
        handleMouseMotion(event);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        handleMouseButton(event);
        break;
    case SDL_MOUSEWHEEL:
        handleWheel(event);
        break;
    default:
        break;  // SDL_QUIT among them: each window's close box speaks for itself
    }
}

void SdlDisplay::handleWindowEvent(const SDL_Event& event)
{
    // The popup is the display's own window and has no mirror, so it must be recognised before the
    // lookup below. Its canvas holds the whole picture, and an expose only copies it again.
    if (popup_.window && event.window.windowID == SDL_GetWindowID(popup_.window)) {
        if (event.window.event == SDL_WINDOWEVENT_EXPOSED)
            present(popup_);
        return;
    }
    const win32::WindowHandle window = handleOf(event.window.windowID);
    Mirror* found = mirror(window);
    // userResized and userMoved look the mirror up again and use it without a test: they rely on
    // this check.
    if (!found)
        return;
    switch (event.window.event) {
    case SDL_WINDOWEVENT_CLOSE:
        // As the close box does on the system: the window's procedure decides.
        win32::postMessage(window, win32::message::systemCommand, win32::systemCommand::close, 0);
        break;
    // With a canvas the last picture is simply handed over again, and the game paints nothing.
    // Without one nothing has been drawn yet, so the window is asked to paint itself.
    case SDL_WINDOWEVENT_EXPOSED:
        if (found->canvas)
            present(*found);
        else
            win32::invalidate(window, false);
        break;
    case SDL_WINDOWEVENT_RESIZED:
        userResized(window, {event.window.data1, event.window.data2});
        break;
    case SDL_WINDOWEVENT_MOVED:
        userMoved(window, {event.window.data1, event.window.data2});
        break;
    case SDL_WINDOWEVENT_MINIMIZED:
        win32::sendMessage(window, win32::message::size, win32::sizeKind::minimized, 0);
        break;
    case SDL_WINDOWEVENT_RESTORED: {
        const win32::Rect client = win32::getClientRect(window);
        win32::sendMessage(window, win32::message::size, win32::sizeKind::restored,
                           win32::packSize(client.width(), client.height()));
        break;
    }
    // Only noted here. followFocus() compares it with active_ after the events are handled, and
    // tells the hook and the windows.
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        focus_ = window;
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        // Where no window manager decides, a popup menu takes the keyboard as
        // it shows: its owner keeps the focus and the menu stays open.
        if (popup_.window && popup_.owner == window && SDL_GetKeyboardFocus() == popup_.window)
            break;
        // Another window's gain may have been handled before this loss. focus_ then names that
        // window already and must be kept.
        if (focus_ == window)
            focus_ = win32::WindowHandle::None;
        if (popup_.owner == window)
            closePopup();
        break;
    default:
        break;
    }
}

// Turns a size the host reports into a placement in the window system, unless it answers a request
// of our own. Menu bar and scroll bars are drawn inside the content, so the scroll bar styles are
// masked out before the outer size is worked out; otherwise room for the bars would be counted
// twice.
void SdlDisplay::userResized(win32::WindowHandle window, win32::Size content)
{
    Mirror* found = mirror(window);
    if (takeEcho(found->askedSizes, content))
        return;
    const std::uint32_t frameOnly = found->style & ~(win32::style::vScroll | win32::style::hScroll);
    const win32::Rect outer = win32::outerForClient({0, 0, content.width, content.height}, frameOnly, false);
    // The SDL window has the size already: the placement that follows need not ask for it.
    found->content.right = found->content.left + content.width;
    found->content.bottom = found->content.top + content.height;
    win32::setWindowPos(window, 0, 0, outer.width(), outer.height(),
                        win32::placement::noMove | win32::placement::noZOrder | win32::placement::noActivate);
}

void SdlDisplay::userMoved(win32::WindowHandle window, win32::Point content)
{
    Mirror* found = mirror(window);
    if (takeEcho(found->askedPlaces, content))
        return;
    const std::uint32_t frameOnly = found->style & ~(win32::style::vScroll | win32::style::hScroll);
    // An empty rectangle at the content's corner is enough, as only the outer left and top are
    // used. If the frame takes 4 pixels on the left, a content x of 100 gives an outer left of 96.
    const win32::Rect outer = win32::outerForClient({content.x, content.y, content.x, content.y}, frameOnly, false);
    // The new rectangle is built in full before it is assigned, so width() and height() still
    // measure the old one and the size is kept.
    found->content = {content.x, content.y, content.x + found->content.width(), content.y + found->content.height()};
    win32::setWindowPos(window, outer.left, outer.top, 0, 0,
                        win32::placement::noSize | win32::placement::noZOrder | win32::placement::noActivate);
}

// A key passes three stations: an open popup, the key hook, then the window as a message. The hook
// gets the scancode, which names the physical key, while the message code comes from the keysym,
// which follows the keyboard layout.
void SdlDisplay::handleKey(const SDL_Event& event)
{
    const bool down = event.type == SDL_KEYDOWN;
    // With a menu open, this press belongs to the menu alone: neither the hook nor the window sees
    // it.
    if (popup_.window && down && event.key.keysym.sym == SDLK_ESCAPE) {
        closePopup();
        return;
    }
    // Called before a window is looked for, so it also hears keys that have no message code or no
    // window to go to. Auto-repeats are left out: it gets changes only.
    if (keyHook_ && !event.key.repeat)
        keyHook_(static_cast<int>(event.key.keysym.scancode), down);
    win32::WindowHandle window = handleOf(event.key.windowID);
    if (window == win32::WindowHandle::None)
        window = focus_;
    const win32::WParam code = KeyMap::keyCode(event.key.keysym.sym);
    if (window == win32::WindowHandle::None || code == 0)
        return;
    // A first press carries only the count of one, a held key's repeat adds wasDown, and a release
    // has both wasDown and released.
    win32::LParam state = win32::keyState::once;
    if (!down)
        state |= win32::keyState::wasDown | win32::keyState::released;
    else if (event.key.repeat)
        state |= win32::keyState::wasDown;
    win32::postMessage(window, down ? win32::message::keyDown : win32::message::keyUp, code, state);
    // Control characters are posted here, right behind their key-down message; printable text
    // comes separately as SDL_TEXTINPUT and goes through handleText(). Zero means that the key
    // types no control character.
    if (const win32::WParam typed = down ? KeyMap::controlCharacter(code) : 0)
        win32::postMessage(window, win32::message::character, typed, state);
}

void SdlDisplay::handleText(const SDL_Event& event)
{
    win32::WindowHandle window = handleOf(event.text.windowID);
    if (window == win32::WindowHandle::None)
        window = focus_;
    if (window == win32::WindowHandle::None)
        return;
    // One event may carry several characters, and each becomes a message of its own. The cast
    // matters above 127: é is 0xE9 in Windows-1252, which a signed char holds as -23; unsigned, it
    // goes out as 233.
    for (const char c : win32::internal::utf8ToWindows1252(event.text.text))
        win32::postMessage(window, win32::message::character, static_cast<unsigned char>(c), win32::keyState::once);
}

void SdlDisplay::handleMouseMotion(const SDL_Event& event)
{
    if (popup_.window && event.motion.windowID == SDL_GetWindowID(popup_.window)) {
        const int hover = MenuLayout::indexAt(MenuLayout::entries(popup_.items), {event.motion.x, event.motion.y});
        // The popup is redrawn only when the pointer crosses into another entry or off them all,
        // not on each motion.
        if (hover != popup_.hover) {
            popup_.hover = hover;
            drawPopup();
            present(popup_);
        }
        return;
    }
    // While a thumb is held, motion moves the thumb and no window gets a mouseMove for it.
    if (drag_.window != win32::WindowHandle::None) {
        dragThumb({event.motion.x, event.motion.y}, false);
        return;
    }
    const win32::WindowHandle window = handleOf(event.motion.windowID);
    win32::Point client;
    if (clientPoint(window, {event.motion.x, event.motion.y}, client))
        win32::postMessage(window, win32::message::mouseMove, buttonsHeld_ | modifierBits(),
                           win32::packPoint(client.x, client.y));
}

// Takes the client area's offset off a content point. With an offset of (0, 20), (5, 30) becomes
// (5, 10) and is accepted; (5, 12) becomes (5, -8) and is refused, as it lies on the menu bar. The
// result is written in both cases, so callers must go by the return value.
bool SdlDisplay::clientPoint(win32::WindowHandle window, win32::Point contentPoint, win32::Point& client) const
{
    const Mirror* found = mirror(window);
    if (!found)
        return false;
    const win32::Point offset = clientOffset(window);
    client = {contentPoint.x - offset.x, contentPoint.y - offset.y};
    return contains({0, 0, found->client.width(), found->client.height()}, client);
}

// The first taker wins: the popup, a running thumb drag, the menu bar, the scroll bars, the
// closing of an open menu, and last the window itself. The order matters, since each step counts
// on the earlier ones having declined.
void SdlDisplay::handleMouseButton(const SDL_Event& event)
{
    const bool down = event.type == SDL_MOUSEBUTTONDOWN;
    const win32::Point at{event.button.x, event.button.y};
    if (popup_.window && event.button.windowID == SDL_GetWindowID(popup_.window)) {
        // Entries act when the left button is let go. Presses and the other buttons over the popup
        // are dropped.
        if (!down && event.button.button == SDL_BUTTON_LEFT)
            clickOnPopup(at);
        return;
    }
    if (drag_.window != win32::WindowHandle::None) {
        if (!down && event.button.button == SDL_BUTTON_LEFT)
            dragThumb(at, true);
        return;
    }
    const win32::WindowHandle window = handleOf(event.button.windowID);
    if (window == win32::WindowHandle::None)
        return;
    // Asked before the test for an open popup, so a press on another title goes straight from one
    // menu to the next instead of merely closing the first.
    if (down && event.button.button == SDL_BUTTON_LEFT && clickOnMenuBar(window, at))
        return;
    if (!popup_.window && event.button.button == SDL_BUTTON_LEFT && clickOnScrollBar(window, at, down))
        return;
    if (popup_.window) {
        // The click that closes a menu does nothing else, its release included.
        if (down) {
            closePopup();
            // By the time the release arrives the popup is gone and the event would pass for an
            // ordinary one. The bit kept here lets it be dropped, so the window gets no button-up
            // without a button-down.
            swallowRelease_ |= buttonBit(event.button.button);
        }
        return;
    }
    if (!down && (swallowRelease_ & buttonBit(event.button.button))) {
        swallowRelease_ &= ~buttonBit(event.button.button);
        return;
    }
    const win32::WParam bit = buttonBit(event.button.button);
    const win32::MessageId id = buttonMessage(event.button.button, down);
    if (id == 0)
        return;
    // Updated before the message is built and even when the point is outside the client area. The
    // message thus carries the state after the change: with Shift held, a left press reports left
    // and shift, its release shift alone.
    buttonsHeld_ = down ? (buttonsHeld_ | bit) : (buttonsHeld_ & ~bit);
    win32::Point client;
    if (clientPoint(window, at, client))
        win32::postMessage(window, id, buttonsHeld_ | modifierBits(), win32::packPoint(client.x, client.y));
}

void SdlDisplay::handleWheel(const SDL_Event& event)
{
    const win32::WindowHandle window = handleOf(event.wheel.windowID);
    const Mirror* found = mirror(window);
    if (!found || !(found->style & win32::style::vScroll) || event.wheel.y == 0)
        return;
    const win32::WParam request = event.wheel.y > 0 ? win32::scroll::lineUp : win32::scroll::lineDown;
    // One line request for each notch: a wheel.y of -3 posts lineDown three times.
    for (int notch = 0; notch < std::abs(event.wheel.y); ++notch)
        win32::postMessage(window, win32::message::vScroll, win32::packScroll(request, 0), 0);
}

void SdlDisplay::followFocus()
{
    const bool active = focus_ != win32::WindowHandle::None;
    if (active == active_)
        return;
    active_ = active;
    if (focusHook_)
        focusHook_(active);
    // The handles are copied out first, so the loop that posts does not depend on mirrors_ staying
    // unchanged.
    std::vector<win32::WindowHandle> windows;
    for (const auto& [handle, mirror] : mirrors_)
        windows.push_back(handle);
    for (win32::WindowHandle window : windows)
        win32::postMessage(window, win32::message::activateApp, active ? 1 : 0, 0);
}

void SdlDisplay::followCursor()
{
    const bool shown = win32::currentCursor() != win32::Cursor::None;
    if (shown == cursorShown_)
        return;
    cursorShown_ = shown;
    SDL_ShowCursor(shown ? SDL_ENABLE : SDL_DISABLE);
}

bool SdlDisplay::clickOnMenuBar(win32::WindowHandle window, win32::Point contentPoint)
{
    Mirror* found = mirror(window);
    // The bar fills the rows just above the client area, counted from the content's top. With the
    // client 20 below the content and a bar 20 high, it covers rows 0 to 19.
    const int bottom = found->client.top - found->content.top;
    const int top = bottom - win32::menuBarHeight;
    if (found->bar.empty() || contentPoint.y < top || contentPoint.y >= bottom)
        return false;
    const int title = MenuLayout::indexAt(MenuLayout::titles(found->bar), {contentPoint.x, contentPoint.y - top});
    // Read before closePopup(), which resets popup_. A press on the title whose menu is open only
    // closes it; without this the menu would open again at once.
    const bool wasOpen = popup_.window && popup_.owner == window && popup_.title == title;
    closePopup();
    // A press on the bar beside the titles is used up as well: it closes an open menu and goes no
    // further.
    if (title < 0 || wasOpen)
        return true;
    const win32::MenuItem item = found->bar[static_cast<std::size_t>(title)];
    if (item.flags & win32::menuFlag::popup) {
        if (!(item.flags & win32::menuFlag::grayed))
            openPopup(window, title);
    } else if (isCommand(item)) {
        win32::postMessage(window, win32::message::command, win32::packCommand(item.id), 0);
    }
    return true;
}

// Returns true for any point on a bar, whether or not it leads to a request, so the window never
// sees that click. Nothing is redrawn here: the request is only posted, and the thumb moves once
// scrollBarDrawn() brings a new state.
bool SdlDisplay::clickOnScrollBar(win32::WindowHandle window, win32::Point contentPoint, bool down)
{
    const Mirror* found = mirror(window);
    for (const bool vertical : {true, false}) {
        const win32::Rect area = barArea(*found, vertical);
        if (!contains(area, contentPoint))
            continue;
        if (!down)
            return true;  // the bar's own: the press alone acts
        // Built from the same length and state as in drawBar(), so the parts that react are the
        // parts that are seen.
        const ScrollBarLayout layout(vertical ? area.height() : area.width(),
                                     win32::getScrollState(window, barOf(vertical)));
        const int along = vertical ? contentPoint.y - area.top : contentPoint.x - area.left;
        win32::WParam request = 0;
        switch (layout.partAt(along)) {
        case ScrollBarLayout::Part::LineUp:
            request = win32::scroll::lineUp;
            break;
        case ScrollBarLayout::Part::PageUp:
            request = win32::scroll::pageUp;
            break;
        case ScrollBarLayout::Part::PageDown:
            request = win32::scroll::pageDown;
            break;
        case ScrollBarLayout::Part::LineDown:
            request = win32::scroll::lineDown;
            break;
        case ScrollBarLayout::Part::Thumb:
            // The third value is how far into the thumb the press fell: a thumb that starts at 40
            // and is pressed at 46 gives 6. dragThumb() takes it off again, so the thumb does not
            // jump to the pointer. The current position goes along in case the button is released
            // without a motion.
            drag_ = {window, vertical, along - layout.thumbStart(), win32::getScrollState(window, barOf(vertical)).position};
            return true;
        case ScrollBarLayout::Part::None:
            return true;
        }
        win32::postMessage(window, scrollMessage(vertical), win32::packScroll(request, 0), 0);
        return true;
    }
    return false;
}

void SdlDisplay::dragThumb(win32::Point contentPoint, bool letGo)
{
    const Mirror* found = mirror(drag_.window);
    // The release does not read the pointer again: it reports the position last tracked, or the
    // starting one if the thumb never moved.
    if (found && !letGo) {
        const win32::Rect area = barArea(*found, drag_.vertical);
        const ScrollBarLayout layout(drag_.vertical ? area.height() : area.width(),
                                     win32::getScrollState(drag_.window, barOf(drag_.vertical)));
        const int along = (drag_.vertical ? contentPoint.y - area.top : contentPoint.x - area.left) - drag_.grab;
        drag_.position = layout.positionAt(along);
    }
    // Copied before the reset, as the message below still needs the window, direction and
    // position. The reset comes before the test for the mirror, so a drag also ends when its
    // window is gone.
    const Drag drag = drag_;
    if (letGo)
        drag_ = {};
    if (!found)
        return;
    const win32::WParam request = letGo ? win32::scroll::thumbPosition : win32::scroll::thumbTrack;
    win32::postMessage(drag.window, scrollMessage(drag.vertical), win32::packScroll(request, drag.position), 0);
}

void SdlDisplay::openPopup(win32::WindowHandle owner, int title)
{
    Mirror* found = mirror(owner);
    const win32::MenuHandle menu = found->bar[static_cast<std::size_t>(title)].popup;
    std::vector<win32::MenuItem> items;
    for (int i = 0; i < win32::getMenuItemCount(menu); ++i) {
        if (const std::optional<win32::MenuItem> item = win32::getMenuItem(menu, i))
            items.push_back(*item);
    }
    found = mirror(owner);  // the calls above took the window system's lock; nothing changed here
    if (!found)
        return;
    // The content rectangle is in screen coordinates, as SDL wants for a new window: a content
    // left of 200 and a title at 30 put the popup at 230, with its top at the client's top edge.
    const win32::Rect titleRect = MenuLayout::titles(found->bar)[static_cast<std::size_t>(title)];
    if (!showPopup(std::move(items), {found->content.left + titleRect.left, found->client.top}))
        return;
    // showPopup() sets neither of these. They must be in place before drawMenuBar(), which uses
    // them to find the title to highlight.
    popup_.owner = owner;
    popup_.title = title;
    drawMenuBar(*found);
    present(*found);
}

// Owner and title stay as they are, so a command chosen here goes to the same window and the same
// title stays highlighted. A holder without items opens nothing.
void SdlDisplay::openNestedPopup(const win32::MenuItem& holder, const win32::Rect& entry)
{
    std::vector<win32::MenuItem> items;
    for (int i = 0; i < win32::getMenuItemCount(holder.popup); ++i) {
        if (const std::optional<win32::MenuItem> item = win32::getMenuItem(holder.popup, i))
            items.push_back(*item);
    }
    if (items.empty() || !popup_.window)
        return;
    // Beside the entry that holds it, in place of the popup it came from.
    win32::Point at;
    SDL_GetWindowPosition(popup_.window, &at.x, &at.y);
    // The old window is destroyed only after its successor exists. If none can be made, popup_
    // still describes the old one and the menu stays usable.
    SDL_Window* replaced = popup_.window;
    if (showPopup(std::move(items), {at.x + entry.right, at.y + entry.top}))
        SDL_DestroyWindow(replaced);
}

// On failure popup_ is left untouched. On success the former window's pointer is overwritten, not
// destroyed, so a caller that replaces a popup must keep that pointer and destroy it. The size is
// measured before the items are moved away.
bool SdlDisplay::showPopup(std::vector<win32::MenuItem> items, win32::Point at)
{
    const win32::Size size = MenuLayout::popupSize(items);
    SDL_Window* window = SDL_CreateWindow("", at.x, at.y, size.width, size.height, kPopupFlags);
    if (!window)
        return false;
    popup_.window = window;
    popup_.items = std::move(items);
    popup_.hover = -1;
    popup_.canvas = std::make_unique<Canvas>(size.width, size.height, colour::lightGrey);
    drawPopup();
    present(popup_);
    return true;
}

void SdlDisplay::clickOnPopup(win32::Point popupPoint)
{
    const std::vector<win32::Rect> entries = MenuLayout::entries(popup_.items);
    const int index = MenuLayout::indexAt(entries, popupPoint);
    if (index < 0)
        return;
    const win32::MenuItem& item = popup_.items[static_cast<std::size_t>(index)];
    if ((item.flags & win32::menuFlag::popup) && !(item.flags & win32::menuFlag::grayed)) {
        // A copy, because item refers into popup_.items, which showPopup() replaces while the
        // nested popup opens.
        const win32::MenuItem holder = item;
        openNestedPopup(holder, entries[static_cast<std::size_t>(index)]);
        return;
    }
    // A separator or a grayed entry does nothing, and the menu stays open.
    if (!isCommand(item))
        return;
    // Owner and id are taken out first: closePopup() empties popup_, and item would then refer to
    // an entry that no longer exists.
    const win32::WindowHandle owner = popup_.owner;
    const std::uint32_t id = popup_.items[static_cast<std::size_t>(index)].id;
    closePopup();
    win32::postMessage(owner, win32::message::command, win32::packCommand(id), 0);
}

void SdlDisplay::closePopup()
{
    if (!popup_.window)
        return;
    SDL_DestroyWindow(popup_.window);
    const win32::WindowHandle owner = popup_.owner;
    // Reset before the bar is redrawn, since drawMenuBar() reads popup_ to decide which title is
    // highlighted. The owner is saved above for the same reason, and may have no mirror any more.
    popup_ = {};
    if (Mirror* found = mirror(owner)) {
        drawMenuBar(*found);
        present(*found);
    }
}

}  // namespace sdl
