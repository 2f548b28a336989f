/*
 * Builds and changes menus as records kept by the shared window system, addressed by handle and
 * reached only under its lock. Each popup record names the one menu that holds it, while the
 * holder's item names the popup, so appending and destroying must keep both sides in step. Putting
 * a bar on a window also tells the display and, if the client area changed, the window's
 * procedure.
 */
#include "platform/win32/Menu.h"

#include "platform/win32/Message.h"
#include "platform/win32/internal/WindowSystem.h"

#include <mutex>

namespace win32 {

namespace {

using internal::MenuRecord;
using internal::WindowRecord;
using internal::WindowSystem;

WindowSystem& sys()
{
    return WindowSystem::instance();
}

MenuHandle makeMenu(bool popup)
{
    std::lock_guard lock(sys().mutex);
    const MenuHandle menu = sys().newMenuHandle();
    // Indexing the map creates the record. The popup mark set here later decides whether the menu
    // can be appended to another or set on a window.
    sys().menus[static_cast<std::uint32_t>(menu)].popup = popup;
    return menu;
}

// True when the candidate is the menu or holds it, at any depth.
bool holdsOrIs(MenuHandle candidate, MenuHandle menu)
{
    // Climbs from the menu through its holders, which ends because appendMenu refuses cycles.
    for (MenuHandle at = menu; at != MenuHandle::None;) {
        if (at == candidate)
            return true;
        const MenuRecord* record = sys().findMenu(at);
        at = record ? record->holder : MenuHandle::None;
    }
    return false;
}

}  // namespace

MenuHandle createMenu()
{
    return makeMenu(false);
}

MenuHandle createPopupMenu()
{
    return makeMenu(true);
}

bool appendMenu(MenuHandle menu, unsigned flags, std::uintptr_t idOrPopup, std::string_view text)
{
    std::lock_guard lock(sys().mutex);
    MenuRecord* record = sys().findMenu(menu);
    if (!record)
        return false;
    MenuItem item;
    item.flags = flags;
    // Separator is tested first, so with this flag the popup flag, id and text are all ignored.
    if (flags & menuFlag::separator) {
        record->items.push_back(item);
        return true;
    }
    item.text = std::string(text);
    if (flags & menuFlag::popup) {
        const auto popup = static_cast<MenuHandle>(idOrPopup);
        MenuRecord* popupRecord = sys().findMenu(popup);
        // If A holds B, appending A to B climbs from B to A and is refused. The checks come before
        // any change, so a refusal leaves both menus as they were.
        if (!popupRecord || !popupRecord->popup || popupRecord->holder != MenuHandle::None || holdsOrIs(popup, menu))
            return false;
        popupRecord->holder = menu;
        item.popup = popup;
    } else {
        item.id = static_cast<std::uint32_t>(idOrPopup);
    }
    record->items.push_back(std::move(item));
    return true;
}

bool destroyMenu(MenuHandle menu)
{
    std::lock_guard lock(sys().mutex);
    MenuRecord* record = sys().findMenu(menu);
    if (!record)
        return false;
    // A popup leaves the menu that held it, as its item would point at nothing.
    if (MenuRecord* holder = sys().findMenu(record->holder)) {
        std::erase_if(holder->items, [menu](const MenuItem& item) { return item.popup == menu; });
    }
    sys().destroyMenu(menu);
    return true;
}

bool isMenu(MenuHandle menu)
{
    std::lock_guard lock(sys().mutex);
    return sys().findMenu(menu) != nullptr;
}

int getMenuItemCount(MenuHandle menu)
{
    std::lock_guard lock(sys().mutex);
    const MenuRecord* record = sys().findMenu(menu);
    return record ? static_cast<int>(record->items.size()) : -1;
}

std::optional<MenuItem> getMenuItem(MenuHandle menu, int position)
{
    std::lock_guard lock(sys().mutex);
    const MenuRecord* record = sys().findMenu(menu);
    if (!record || position < 0 || position >= static_cast<int>(record->items.size()))
        return std::nullopt;
    // Returns a copy, which stays valid after the lock is dropped and the menu changes.
    return record->items[static_cast<std::size_t>(position)];
}

bool setMenu(WindowHandle window, MenuHandle menu)
{
    std::unique_lock lock(sys().mutex);
    WindowRecord* record = sys().find(window);
    if (!record || (record->style & style::child))
        return false;
    if (menu != MenuHandle::None) {
        // Only a menu bar may sit on a window; a popup or a stale handle is refused before
        // anything changes.
        const MenuRecord* menuRecord = sys().findMenu(menu);
        if (!menuRecord || menuRecord->popup)
            return false;
    }
    // Measured before the new menu is stored, because the client size depends on the record's
    // menu.
    const Size oldClient = internal::clientSize(*record);
    record->menu = menu;
    sys().display().menuChanged(window, sys().viewOf(*record));
    const Size newClient = internal::clientSize(*record);
    // The lock must go before the message is sent: sendMessage takes it itself, and the window's
    // procedure may call back into these functions. The record is not touched after this.
    lock.unlock();

    // Swapping one bar for another keeps the client size, so no size message is sent.
    if (newClient != oldClient)
        sendMessage(window, message::size, 0, packSize(newClient.width, newClient.height));
    return true;
}

MenuHandle getMenu(WindowHandle window)
{
    std::lock_guard lock(sys().mutex);
    const WindowRecord* record = sys().find(window);
    return record ? record->menu : MenuHandle::None;
}

}  // namespace win32
