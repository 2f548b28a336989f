/*
 * Turns calls on window handles into changes of shared window records, notices to the display
 * backend and messages to window procedures. The records, focus, foreground window and cursor live
 * in one WindowSystem behind one mutex, and a handle is looked up again after every unlock, since
 * the window may have died. Window procedures run with the mutex released, because they call back
 * into these functions and the mutex is not recursive. Changes that need redrawing mark a record
 * invalid; updateWindow then sends paint, and the procedure's beginPaint clears the mark.
 */
#include "platform/win32/Window.h"

#include "platform/win32/Dialog.h"
#include "platform/win32/Message.h"
#include "platform/win32/internal/ControlState.h"
#include "platform/win32/internal/WindowSystem.h"

#include <algorithm>
#include <mutex>
#include <string>
#include <utility>

namespace win32 {

namespace {

using internal::WindowRecord;
using internal::WindowSystem;
using Lock = std::unique_lock<std::mutex>;

WindowSystem& windowSys()
{
    return WindowSystem::instance();
}

// The reference points into the record, so it is good only while the caller holds the mutex.
ScrollState& barOf(WindowRecord& record, ScrollBar bar)
{
    return record.bars[bar == ScrollBar::Horizontal ? 0 : 1];
}

// Reads one field of a live window under the lock; the fallback for a dead one.
template <typename Read, typename Fallback>
auto readWindow(WindowHandle window, Read read, Fallback fallback)
{
    // The read runs with the mutex held, so it must not call anything here that locks. Its result
    // is returned by value before the guard goes, so strings and child lists leave as copies.
    std::lock_guard lock(windowSys().mutex);
    const WindowRecord* record = windowSys().find(window);
    return record ? read(*record) : fallback;
}

}  // namespace

bool registerClass(const WindowClass& windowClass)
{
    if (windowClass.name.empty() || !windowClass.procedure)
        return false;
    std::lock_guard lock(windowSys().mutex);
    // A name already registered keeps its first class: try_emplace changes nothing then, and the
    // result is false.
    const auto [where, added] = windowSys().classes.try_emplace(
        std::string(windowClass.name),
        internal::ClassRecord{windowClass.style, windowClass.procedure, windowClass.cursor, windowClass.background});
    return added;
}

WindowHandle createWindow(const WindowDesc& desc)
{
    // Held until the record is stored and linked to its parent, so no other thread finds a
    // half-made window.
    Lock lock(windowSys().mutex);
    const auto windowClass = windowSys().classes.find(std::string(desc.className));
    if (windowClass == windowSys().classes.end())
        return WindowHandle::None;
    WindowRecord* parent = nullptr;
    if (desc.parent != WindowHandle::None) {
        parent = windowSys().find(desc.parent);
        // A parent on its way out takes no new children, not even from its own destroy handler.
        if (!parent || parent->destroying)
            return WindowHandle::None;
    }
    // A child window's place is relative to its parent, so it cannot do without one; other styles
    // may have no parent.
    if ((desc.style & style::child) && !parent)
        return WindowHandle::None;

    const WindowHandle window = windowSys().newHandle();
    WindowRecord record;
    record.classStyle = windowClass->second.style;
    record.background = windowClass->second.background;
    record.procedure = windowClass->second.procedure;
    record.style = desc.style & ~style::visible;  // shown below, once the window has taken its creation message
    record.text = std::string(desc.text);
    // A negative size counts as zero: x = 10 with width = -5 gives left = right = 10.
    record.outer = {desc.x, desc.y, desc.x + std::max(0, desc.width), desc.y + std::max(0, desc.height)};
    record.parent = desc.parent;
    record.id = desc.id;
    record.owner = std::this_thread::get_id();
    // The creation message reports the style as asked for, visible bit included, though the record
    // does not have that bit yet. The info lives on this stack frame, so a procedure must not keep
    // the pointer beyond the message.
    const CreateInfo info{desc.createData, desc.parent, desc.style, record.outer};
    // Copied out because the record is moved into the table below and the procedure is called
    // without the lock.
    const WindowProc procedure = record.procedure;
    // The display is asked before anything is stored, so its refusal leaves no record or parent
    // link to undo.
    if (!windowSys().display().windowCreated(window, windowSys().viewOf(record)))
        return WindowHandle::None;
    windowSys().windows.emplace(static_cast<std::uint32_t>(window), std::move(record));
    if (parent)
        parent->children.push_back(window);
    // The creation handler may create child windows or query this one, which would deadlock under
    // the lock.
    lock.unlock();

    // An answer of -1 refuses the creation. The window is already in the table, so it goes through
    // the full destruction and receives a destroy message too.
    if (procedure(window, message::create, 0, reinterpret_cast<LParam>(&info)) == -1) {
        destroyWindow(window);
        return WindowHandle::None;
    }
    // The handler may have destroyed its own window and still answered something other than -1.
    if (!isWindow(window))
        return WindowHandle::None;
    if (desc.style & style::visible)
        showWindow(window, true);
    return window;
}

// Works from the top down: the window hears of its destruction while its children still exist,
// then each child goes the same way, and only then is the record removed. False for a dead window,
// one already being destroyed, or one owned by another thread.
bool destroyWindow(WindowHandle window)
{
    Lock lock(windowSys().mutex);
    WindowRecord* record = windowSys().find(window);
    if (!record || record->destroying || record->owner != std::this_thread::get_id())
        return false;
    // Set before the message goes out, so a destroy handler that calls destroyWindow on the same
    // window gets false instead of recursing.
    record->destroying = true;
    const WindowProc procedure = record->procedure;
    lock.unlock();

    procedure(window, message::destroy, 0, 0);
    // The loop runs over a copy of the list, because each destroyed child erases itself from the
    // record's own one.
    for (WindowHandle child : getChildren(window))
        destroyWindow(child);

    lock.lock();
    // The earlier pointer is not trusted after the unlocked calls; the record is looked up anew.
    record = windowSys().find(window);
    if (!record)
        return false;
    if (WindowRecord* parent = windowSys().find(record->parent)) {
        auto& siblings = parent->children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), window), siblings.end());
    }
    // The focus is simply dropped; the dying window gets no killFocus message.
    if (windowSys().focus == window)
        windowSys().focus = WindowHandle::None;
    if (windowSys().foreground == window) {
        windowSys().foreground = WindowHandle::None;
        windowSys().display().foregroundChanged(WindowHandle::None);
    }
    // The menu bar dies with its window.
    windowSys().destroyMenu(record->menu);
    // Comes after the last use of record, which points into the table and dangles once the entry
    // is erased.
    windowSys().windows.erase(static_cast<std::uint32_t>(window));
    windowSys().display().windowDestroyed(window);
    return true;
}

bool isWindow(WindowHandle window)
{
    return readWindow(window, [](const WindowRecord&) { return true; }, false);
}

WindowHandle getParent(WindowHandle window)
{
    return readWindow(window, [](const WindowRecord& r) { return r.parent; }, WindowHandle::None);
}

// The list is a snapshot in which createWindow's additions stand oldest first; its handles may die
// while the caller walks it.
std::vector<WindowHandle> getChildren(WindowHandle window)
{
    return readWindow(window, [](const WindowRecord& r) { return r.children; }, std::vector<WindowHandle>{});
}

// Returns whether the window was visible before, not whether the call worked: showing a hidden
// window gives false, and so does a dead handle.
bool showWindow(WindowHandle window, bool show)
{
    std::lock_guard lock(windowSys().mutex);
    WindowRecord* record = windowSys().find(window);
    if (!record)
        return false;
    const bool wasVisible = (record->style & style::visible) != 0;
    // Without a change the display is not told and nothing is repainted.
    if (wasVisible == show)
        return wasVisible;
    if (show)
        record->style |= style::visible;
    else
        record->style &= ~style::visible;
    windowSys().display().windowShown(window, show);
    // A window that appears must draw all of its client area, background included; one that is
    // hidden has nothing to draw.
    if (show)
        windowSys().markInvalid(window, *record, true);
    return wasVisible;
}

bool isVisible(WindowHandle window)
{
    return readWindow(window, [](const WindowRecord& r) { return (r.style & style::visible) != 0; }, false);
}

bool setForegroundWindow(WindowHandle window)
{
    std::lock_guard lock(windowSys().mutex);
    if (!windowSys().find(window))
        return false;
    windowSys().foreground = window;
    windowSys().display().foregroundChanged(window);
    return true;
}

WindowHandle getForegroundWindow()
{
    std::lock_guard lock(windowSys().mutex);
    return windowSys().foreground;
}

bool setWindowText(WindowHandle window, std::string_view text)
{
    std::lock_guard lock(windowSys().mutex);
    WindowRecord* record = windowSys().find(window);
    if (!record)
        return false;
    record->text = std::string(text);
    windowSys().display().windowTextChanged(window, record->text);
    // A control shows its text in its client area: it paints again, as the system's do.
    if (record->style & style::child)
        windowSys().markInvalid(window, *record, true);
    return true;
}

std::string getWindowText(WindowHandle window)
{
    return readWindow(window, [](const WindowRecord& r) { return r.text; }, std::string());
}

std::uint32_t getStyle(WindowHandle window)
{
    return readWindow(window, [](const WindowRecord& r) { return r.style; }, std::uint32_t{0});
}

bool setStyle(WindowHandle window, std::uint32_t style)
{
    std::lock_guard lock(windowSys().mutex);
    WindowRecord* record = windowSys().find(window);
    if (!record)
        return false;
    // Replaces all the bits, visible and disabled among them, so a caller who wants to change one
    // starts from getStyle. No repaint is asked for here.
    record->style = style;
    windowSys().display().windowPlaced(window, windowSys().viewOf(*record));
    return true;
}

std::uintptr_t getUserData(WindowHandle window)
{
    return readWindow(window, [](const WindowRecord& r) { return r.userData; }, std::uintptr_t{0});
}

// Returns the value held before. Zero is ambiguous: it may be the old value or mean that the
// window is dead.
std::uintptr_t setUserData(WindowHandle window, std::uintptr_t value)
{
    std::lock_guard lock(windowSys().mutex);
    WindowRecord* record = windowSys().find(window);
    if (!record)
        return 0;
    return std::exchange(record->userData, value);
}

// A child's stored rectangle is relative to its parent, so screenOuter works out the place on the
// screen instead of outer being returned as it is.
Rect getWindowRect(WindowHandle window)
{
    std::lock_guard lock(windowSys().mutex);
    const WindowRecord* record = windowSys().find(window);
    return record ? windowSys().screenOuter(*record) : Rect{};
}

Rect getClientRect(WindowHandle window)
{
    return readWindow(
        window,
        [](const WindowRecord& r) {
            // The origin is 0, 0 whatever the window's place, so right and bottom are simply the
            // client width and height.
            const Size size = internal::clientSize(r);
            return Rect{0, 0, size.width, size.height};
        },
        Rect{});
}

Point clientToScreen(WindowHandle window, Point point)
{
    std::lock_guard lock(windowSys().mutex);
    const WindowRecord* record = windowSys().find(window);
    // For a dead window the point comes back unchanged, which the caller cannot tell from a window
    // whose client area starts at the screen's origin.
    if (!record)
        return point;
    const Rect outer = windowSys().screenOuter(*record);
    const internal::Margin margin = internal::nonClientMargin(record->style, internal::hasMenuBar(*record));
    // The client area begins inside the frame: with outer.left = 100 and a left margin of 4,
    // client x = 10 becomes 114.
    return {point.x + outer.left + margin.left, point.y + outer.top + margin.top};
}

// Grows a wanted client area by the frame around it. With margins of 4 on the left, right and
// bottom and 23 on top, {0, 0, 200, 100} becomes {-4, -23, 204, 104}: 208 wide and 127 high.
Rect outerForClient(const Rect& client, std::uint32_t style, bool menu)
{
    const internal::Margin margin = internal::nonClientMargin(style, menu);
    return {client.left - margin.left, client.top - margin.top, client.right + margin.right,
            client.bottom + margin.bottom};
}

bool setWindowPos(WindowHandle window, int x, int y, int width, int height, unsigned flags)
{
    Lock lock(windowSys().mutex);
    WindowRecord* record = windowSys().find(window);
    if (!record)
        return false;
    // Taken before the change, to tell below whether the client area really got another size.
    const Size oldClient = internal::clientSize(*record);
    const Rect old = record->outer;
    Rect outer = old;
    // A move keeps the old size; the size step after it then works from the new left and top
    // edges. With noMove, {10, 10, 110, 60} set to 50 by 40 becomes {10, 10, 60, 50}.
    if (!(flags & placement::noMove))
        outer = {x, y, x + old.width(), y + old.height()};
    if (!(flags & placement::noSize)) {
        outer.right = outer.left + std::max(0, width);
        outer.bottom = outer.top + std::max(0, height);
    }
    record->outer = outer;
    windowSys().display().windowPlaced(window, windowSys().viewOf(*record));
    // Only classes that ask for it repaint in full on a resize, and only when the dimension they
    // name has changed.
    const bool redrawWidth = (record->classStyle & classStyle::hRedraw) && outer.width() != old.width();
    const bool redrawHeight = (record->classStyle & classStyle::vRedraw) && outer.height() != old.height();
    if (redrawWidth || redrawHeight)
        windowSys().markInvalid(window, *record, true);
    const Size newClient = internal::clientSize(*record);
    // The size handler commonly places child windows through this same function, so the lock must
    // be gone before the message.
    lock.unlock();

    // A plain move sends no size message. The zero wParam is sizeKind::restored.
    if (newClient != oldClient)
        sendMessage(window, message::size, 0, packSize(newClient.width, newClient.height));
    return true;
}

bool moveWindow(WindowHandle window, int x, int y, int width, int height, bool repaint)
{
    // Neither noMove nor noSize is given, so both place and size apply.
    if (!setWindowPos(window, x, y, width, height, placement::noZOrder))
        return false;
    // Without repaint, a redraw may still come from the class's redraw styles.
    if (repaint)
        invalidate(window, true);
    return true;
}

Size desktopSize()
{
    std::lock_guard lock(windowSys().mutex);
    return windowSys().display().desktopSize();
}

int desktopBitsPerPixel()
{
    std::lock_guard lock(windowSys().mutex);
    return windowSys().display().bitsPerPixel();
}

bool invalidate(WindowHandle window, bool erase)
{
    std::lock_guard lock(windowSys().mutex);
    WindowRecord* record = windowSys().find(window);
    if (!record)
        return false;
    windowSys().markInvalid(window, *record, erase);
    return true;
}

bool isInvalid(WindowHandle window)
{
    return readWindow(window, [](const WindowRecord& r) { return r.invalid; }, false);
}

bool updateWindow(WindowHandle window)
{
    // A hidden window keeps its invalid mark and is not painted now. The test is made under the
    // lock, the message sent after it.
    const bool due = readWindow(
        window, [](const WindowRecord& r) { return r.invalid && !r.destroying && (r.style & style::visible) != 0; },
        false);
    if (due)
        sendMessage(window, message::paint, 0, 0);
    return due;
}

// Takes the pending invalid area and resets the drawing state for one round of painting, to be
// closed with endPaint. The area is the whole client area or nothing, as no smaller part is
// tracked here.
PaintInfo beginPaint(WindowHandle window)
{
    std::lock_guard lock(windowSys().mutex);
    WindowRecord* record = windowSys().find(window);
    if (!record)
        return {};
    // A window with nothing invalid paints an empty area: what it shows stays.
    const Size size = internal::clientSize(*record);
    // Remembered first, because the mark is cleared below and later steps still depend on it.
    const bool due = record->invalid;
    // The device context carries the window's own number, so it needs no table of its own.
    const PaintInfo info{record->erase, due ? Rect{0, 0, size.width, size.height} : Rect{},
                         static_cast<DeviceContext>(static_cast<std::uint32_t>(window))};
    // Cleared at the start rather than in endPaint, so an invalidate made while drawing asks for
    // another paint instead of being lost.
    record->invalid = false;
    record->erase = false;
    record->painting = true;
    // With nothing due, the drawing is clipped away altogether.
    record->clipped = !due;
    // Font, background mode and ink start from the same values in every round; what an earlier
    // paint chose does not carry over.
    record->font = StockFont::System;
    record->backgroundMode = BackgroundMode::Opaque;
    record->ink = Brush::Black;
    if (due)
        windowSys().display().paintBegun(window);
    // What scrolled children left behind goes before anything is drawn; the
    // children, invalid since they moved, paint after their older parent.
    if (due && record->uncovered && record->background != Brush::None)
        windowSys().display().rectFilled(window, {0, 0, size.width, size.height}, record->background);
    record->uncovered = false;
    return info;
}

void endPaint(WindowHandle window)
{
    std::lock_guard lock(windowSys().mutex);
    if (WindowRecord* record = windowSys().find(window)) {
        record->painting = false;
        windowSys().display().painted(window);
    }
}

bool setScrollRange(WindowHandle window, ScrollBar bar, int minimum, int maximum, bool redraw)
{
    std::lock_guard lock(windowSys().mutex);
    WindowRecord* record = windowSys().find(window);
    // A range of a single value is allowed; a reversed one is refused, which also keeps std::clamp
    // within its precondition here and in setScrollPos.
    if (!record || minimum > maximum)
        return false;
    ScrollState& state = barOf(*record, bar);
    state.minimum = minimum;
    state.maximum = maximum;
    // The thumb stays within the new range: position 80 under a range of 0 to 50 becomes 50.
    state.position = std::clamp(state.position, minimum, maximum);
    if (redraw)
        windowSys().display().scrollBarDrawn(window, bar, state);
    return true;
}

// Returns the position held before, or 0 for a dead window. A position outside the range lands on
// its nearest end.
int setScrollPos(WindowHandle window, ScrollBar bar, int position, bool redraw)
{
    std::lock_guard lock(windowSys().mutex);
    WindowRecord* record = windowSys().find(window);
    if (!record)
        return 0;
    ScrollState& state = barOf(*record, bar);
    const int previous = state.position;
    state.position = std::clamp(position, state.minimum, state.maximum);
    if (redraw)
        windowSys().display().scrollBarDrawn(window, bar, state);
    return previous;
}

ScrollState getScrollState(WindowHandle window, ScrollBar bar)
{
    std::lock_guard lock(windowSys().mutex);
    WindowRecord* record = windowSys().find(window);
    return record ? barOf(*record, bar) : ScrollState{};
}

// Returns the procedure replaced, so the new one can pass on messages it does not handle. Null
// means that nothing was replaced.
WindowProc setWindowProcedure(WindowHandle window, WindowProc procedure)
{
    if (!procedure)
        return nullptr;
    std::lock_guard lock(windowSys().mutex);
    WindowRecord* record = windowSys().find(window);
    return record ? std::exchange(record->procedure, procedure) : nullptr;
}

Cursor setCursor(Cursor cursor)
{
    std::lock_guard lock(windowSys().mutex);
    // One cursor serves all windows; the caller gets the former one back and can restore it.
    return std::exchange(windowSys().cursor, cursor);
}

Cursor currentCursor()
{
    std::lock_guard lock(windowSys().mutex);
    return windowSys().cursor;
}

Point getCursorPos()
{
    std::lock_guard lock(windowSys().mutex);
    return windowSys().cursorPos;
}

void setCursorPos(Point point)
{
    std::lock_guard lock(windowSys().mutex);
    windowSys().cursorPos = point;
}

std::uint32_t getControlId(WindowHandle window)
{
    return readWindow(window, [](const WindowRecord& r) { return r.id; }, std::uint32_t{0});
}

// Looks at direct children only and returns the first match in list order, so among duplicate ids
// the earlier child wins.
WindowHandle findChildById(WindowHandle parent, std::uint32_t id)
{
    std::lock_guard lock(windowSys().mutex);
    const WindowRecord* record = windowSys().find(parent);
    if (!record)
        return WindowHandle::None;
    for (WindowHandle child : record->children) {
        const WindowRecord* found = windowSys().find(child);
        // Popups with this window as parent are in the same list but are not its controls, hence
        // the style test.
        if (found && (found->style & style::child) && found->id == id)
            return child;
    }
    return WindowHandle::None;
}

// Returns whether the window was disabled before, so false covers both a window that was enabled
// and a dead one.
bool enableWindow(WindowHandle window, bool enable)
{
    std::lock_guard lock(windowSys().mutex);
    WindowRecord* record = windowSys().find(window);
    if (!record)
        return false;
    const bool wasDisabled = (record->style & style::disabled) != 0;
    if (enable)
        record->style &= ~style::disabled;
    else
        record->style |= style::disabled;
    // Equal values mean a change: disabled and now enabled (true, true), or enabled and now
    // disabled (false, false). Only then does the look change and need a repaint.
    if (wasDisabled == enable)
        windowSys().markInvalid(window, *record, true);
    return wasDisabled;
}

bool isWindowEnabled(WindowHandle window)
{
    return readWindow(window, [](const WindowRecord& r) { return (r.style & style::disabled) == 0; }, false);
}

// Moves the focus, or clears it when given None. Returns the window that had it; an unknown window
// gives None and leaves the focus where it was.
WindowHandle setFocus(WindowHandle window)
{
    WindowHandle previous;
    {
        std::lock_guard lock(windowSys().mutex);
        if (window != WindowHandle::None && !windowSys().find(window))
            return WindowHandle::None;
        // The focus has already moved when the messages go out, so a killFocus handler that asks
        // getFocus sees the new window.
        previous = std::exchange(windowSys().focus, window);
        // Both windows repaint, as a control may draw itself differently with the focus; the
        // background need not be erased for that.
        if (WindowRecord* record = windowSys().find(previous))
            windowSys().markInvalid(previous, *record, false);
        if (WindowRecord* record = windowSys().find(window))
            windowSys().markInvalid(window, *record, false);
    }
    if (previous == window)
        return previous;
    // Each message names the other party: the loser learns who gains the focus, the gainer who had
    // it.
    if (previous != WindowHandle::None)
        sendMessage(previous, message::killFocus, static_cast<WParam>(window), 0);
    if (window != WindowHandle::None)
        sendMessage(window, message::setFocus, static_cast<WParam>(previous), 0);
    return previous;
}

WindowHandle getFocus()
{
    std::lock_guard lock(windowSys().mutex);
    return windowSys().focus;
}

// Shifts the child windows by the given distance: with dy = -16, a child at top 40 moves to 24.
// Popups in the list stay where they are.
bool scrollChildren(WindowHandle window, int dx, int dy)
{
    std::lock_guard lock(windowSys().mutex);
    WindowRecord* record = windowSys().find(window);
    if (!record)
        return false;
    for (WindowHandle child : record->children) {
        WindowRecord* moved = windowSys().find(child);
        if (!moved || !(moved->style & style::child))
            continue;
        moved->outer = {moved->outer.left + dx, moved->outer.top + dy, moved->outer.right + dx, moved->outer.bottom + dy};
        windowSys().display().windowPlaced(child, windowSys().viewOf(*moved));
        windowSys().markInvalid(child, *moved, true);
    }
    // Tells the next beginPaint to fill the client area with the class background, which wipes the
    // traces at the children's old places.
    record->uncovered = true;
    windowSys().markInvalid(window, *record, true);
    return true;
}

bool setTopmost(WindowHandle window, bool topmost)
{
    std::lock_guard lock(windowSys().mutex);
    WindowRecord* record = windowSys().find(window);
    if (!record)
        return false;
    record->topmost = topmost;
    return true;
}

bool isTopmost(WindowHandle window)
{
    return readWindow(window, [](const WindowRecord& r) { return r.topmost; }, false);
}

Result defaultWindowProc(WindowHandle window, MessageId message, WParam wParam, LParam lParam)
{
    // Clicks on a window's controls are the controls' own, as on the system.
    if (routeMouseToControl(window, message, wParam, lParam))
        return 0;
    // So are the keys while one of them has the focus: the display hands them to the top-level window.
    if (message == message::keyDown || message == message::keyUp || message == message::character) {
        const WindowHandle focus = getFocus();
        // Keys are passed on only when a child control other than this window has the focus;
        // passing them to itself would never end.
        if (focus != window && focus != WindowHandle::None && (getStyle(focus) & style::child)) {
            // Climbs from the focused control towards its top-level window. An ancestor is
            // compared with this window before its style is tested, so a top-level window is still
            // recognised; beyond it the climb stops, and keys do not cross into another window's
            // controls.
            for (WindowHandle up = getParent(focus); up != WindowHandle::None; up = getParent(up)) {
                if (up == window)
                    return sendMessage(focus, message, wParam, lParam);
                if (!(getStyle(up) & style::child))
                    break;
            }
        }
        return 0;
    }
    switch (message) {
    case message::systemCommand:
        // Sent as a message rather than destroying at once, so that the window's own procedure can
        // first ask the user or decline.
        if (wParam == systemCommand::close)
            sendMessage(window, message::close, 0, 0);
        return 0;
    case message::close:
        // The default answer to close is destruction; a procedure that wants to keep its window
        // must handle the message itself.
        destroyWindow(window);
        return 0;
    case message::paint:
        // The empty pair clears the invalid mark. Without it, the window would stay due and
        // updateWindow would send paint again each time.
        beginPaint(window);
        endPaint(window);
        return 0;
    default:
        return 0;
    }
}

DisplayBackend* setDisplayBackend(DisplayBackend* backend)
{
    // The functions above call the backend with this mutex held, so the swap cannot fall in the
    // middle of such a call, and a backend must not call back into them.
    std::lock_guard lock(windowSys().mutex);
    return windowSys().setDisplay(backend);
}

}  // namespace win32
