/*
 * Keeps the records of windows and menus under their handle numbers, works out window geometry
 * from style bits, and picks each thread's next message. Child positions are stored relative to
 * the parent's client area and become screen positions by walking up the parents. Invalidating a
 * window posts no message: it sets flags and wakes the owner thread, whose next search finds the
 * window and makes up a paint message. A display backend is set at all times, a quiet one by
 * default, so calls to it need no null check.
 */
#include "platform/win32/internal/WindowSystem.h"

#include "platform/win32/HeadlessDisplay.h"

#include <algorithm>
#include <strings.h>

namespace win32::internal {

namespace {

// Without a screen and without a test's display: only the desktop's size and depth are needed.
class QuietDisplay final : public DisplayBackend {
public:
    Size desktopSize() const override { return HeadlessDisplay::defaultDesktop; }
    int bitsPerPixel() const override { return HeadlessDisplay::defaultBitsPerPixel; }
};

QuietDisplay quietDisplay;

int sideFrame(std::uint32_t style)
{
    // The widths do not add up; the first match wins, so a window with both thickFrame and border
    // gets 4.
    if (style & style::thickFrame)
        return frameThick;
    if (style & style::dialogFrame)
        return frameFixed;
    if (style & style::border)
        return frameThin;
    return 0;
}

}  // namespace

bool NoCaseLess::operator()(const std::string& a, const std::string& b) const
{
    // Names that differ only in case are equivalent under this order, so a container sorted by it
    // holds just one of them.
    return strcasecmp(a.c_str(), b.c_str()) < 0;
}

WindowSystem& WindowSystem::instance()
{
    static WindowSystem system;
    return system;
}

WindowSystem::WindowSystem() : display_(&quietDisplay) {}

WindowRecord* WindowSystem::find(WindowHandle window)
{
    auto found = windows.find(static_cast<std::uint32_t>(window));
    return found == windows.end() ? nullptr : &found->second;
}

DisplayBackend* WindowSystem::setDisplay(DisplayBackend* backend)
{
    // The quiet display is reported as nullptr, so passing the result back to setDisplay restores
    // whatever was set before.
    DisplayBackend* previous = display_ == &quietDisplay ? nullptr : display_;
    display_ = backend ? backend : &quietDisplay;
    return previous;
}

MenuRecord* WindowSystem::findMenu(MenuHandle menu)
{
    auto found = menus.find(static_cast<std::uint32_t>(menu));
    return found == menus.end() ? nullptr : &found->second;
}

WindowRecord* WindowSystem::painting(DeviceContext context, WindowHandle& window)
{
    // A context is the painting window's own number, good only while it paints.
    window = static_cast<WindowHandle>(static_cast<std::uint32_t>(context));
    WindowRecord* record = find(window);
    // The window argument has been filled in even when this answers nullptr, so callers must go by
    // the result.
    return record && record->painting ? record : nullptr;
}

MenuHandle WindowSystem::newMenuHandle()
{
    if (nextMenuId_ == 0)
        nextMenuId_ = 1;
    return static_cast<MenuHandle>(nextMenuId_++);
}

void WindowSystem::destroyMenu(MenuHandle menu)
{
    MenuRecord* record = findMenu(menu);
    if (!record)
        return;
    // The items are moved out first because erasing ends the record's life. Erasing before the
    // recursion also means that a menu reached again through its own popups is no longer found,
    // which ends the descent.
    const std::vector<MenuItem> items = std::move(record->items);
    menus.erase(static_cast<std::uint32_t>(menu));
    for (const MenuItem& item : items) {
        if (item.popup != MenuHandle::None)
            destroyMenu(item.popup);
    }
}

WindowHandle WindowSystem::newHandle()
{
    // Handles are never reused; zero is skipped should the count ever wrap.
    if (nextId_ == 0)
        nextId_ = 1;
    return static_cast<WindowHandle>(nextId_++);
}

// Adds the parent's screen corner and margins, recursively, until a window that is no child. A
// child at (10, 10) in a parent at (100, 50) with a caption and fixed frame lands at (113, 81): 3
// for the frame across, 3 + 18 down.
Rect WindowSystem::screenOuter(const WindowRecord& record)
{
    Rect outer = record.outer;
    if (!(record.style & style::child))
        return outer;
    const WindowRecord* parent = find(record.parent);
    if (!parent)
        return outer;
    const Rect parentOuter = screenOuter(*parent);
    const Margin margin = nonClientMargin(parent->style, hasMenuBar(*parent));
    const int dx = parentOuter.left + margin.left;
    const int dy = parentOuter.top + margin.top;
    return {outer.left + dx, outer.top + dy, outer.right + dx, outer.bottom + dy};
}

WindowView WindowSystem::viewOf(const WindowRecord& record)
{
    WindowView view;
    view.style = record.style;
    view.parent = record.parent;
    view.text = record.text;
    view.outer = screenOuter(record);
    const Margin margin = nonClientMargin(record.style, hasMenuBar(record));
    const Size client = clientSize(record);
    // Built from the clamped client size, so a window smaller than its margins gets an empty
    // rectangle and not a reversed one.
    view.client = {view.outer.left + margin.left, view.outer.top + margin.top,
                   view.outer.left + margin.left + client.width, view.outer.top + margin.top + client.height};
    if (const MenuRecord* menu = findMenu(record.menu))
        view.menuBar = menu->items;
    return view;
}

void WindowSystem::markInvalid(WindowHandle window, WindowRecord& record, bool erase)
{
    record.invalid = true;
    // A request to erase sticks: a later call without it does not cancel it.
    record.erase = record.erase || erase;
    display_->invalidated(window, erase);
    wakeThread(record.owner);
}

void WindowSystem::wakeThread(std::thread::id thread)
{
    // The thread may be waiting on its queue or inside the event source, so both are woken; the
    // source only if it belongs to that thread.
    queueOf(thread).wake.notify_all();
    if (EventSource* source = eventSourceOf(thread))
        source->wake();
}

EventSource* WindowSystem::eventSourceOf(std::thread::id thread) const
{
    return eventSource && eventThread == thread ? eventSource : nullptr;
}

// Posted messages come first, then quit, then painting, so whatever was posted is delivered before
// the quit message. With remove false, the same message is found again next time.
bool WindowSystem::nextMessage(std::thread::id thread, Message& out, bool remove)
{
    ThreadQueue& queue = queueOf(thread);
    if (!queue.posted.empty()) {
        out = queue.posted.front();
        if (remove)
            queue.posted.pop_front();
        return true;
    }
    if (queue.quit) {
        out = {WindowHandle::None, message::quit, static_cast<WParam>(queue.exitCode), 0};
        if (remove)
            queue.quit = false;
        return true;
    }
    // A paint message stays until the window is validated, as a screen would keep asking.
    for (auto& [id, record] : windows) {
        // The remove flag has no effect here: the first matching window is reported again until
        // its invalid flag is cleared. Windows being destroyed are passed over.
        if (record.owner == thread && record.invalid && !record.destroying && (record.style & style::visible)) {
            out = {static_cast<WindowHandle>(id), message::paint, 0, 0};
            return true;
        }
    }
    return false;
}

Margin nonClientMargin(std::uint32_t style, bool menu)
{
    const int frame = sideFrame(style);
    // The caption style is made of two bits, so the whole mask is compared; a plain "&" would give
    // a caption bar to a window with only one of them.
    const int caption = (style & style::caption) == style::caption ? captionHeight : 0;
    const int menuBar = menu && !(style & style::child) ? menuBarHeight : 0;
    // Left, top, right, bottom. With a caption, a fixed frame and a vertical scroll bar this gives
    // 3, 21, 19, 3.
    return {frame,
            frame + caption + menuBar,
            frame + ((style & style::vScroll) ? scrollBarThickness : 0),
            frame + ((style & style::hScroll) ? scrollBarThickness : 0)};
}

bool hasMenuBar(const WindowRecord& record)
{
    return record.menu != MenuHandle::None;
}

Size clientSize(const WindowRecord& record)
{
    // A 200 by 100 window with a caption and fixed frame, without menu or scroll bars, has a
    // client area of 194 by 76.
    const Margin margin = nonClientMargin(record.style, hasMenuBar(record));
    return {std::max(0, record.outer.width() - margin.left - margin.right),
            std::max(0, record.outer.height() - margin.top - margin.bottom)};
}

}  // namespace win32::internal
