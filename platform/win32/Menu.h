// Menus of our window system: a menu bar or a popup holds items in order, each
// a text with a command id, a popup it holds, or a separator, greyed or checked
// by its flags. A menu holds its popups: destroying it destroys them, and a
// destroyed window takes its menu bar along. A menu bar set on a top-level
// window adds menuBarHeight (Window.h) to its non-client margin. Calls take the
// window system's short lock; stale handles do nothing and report failure.
#pragma once

#include "platform/win32/Types.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace win32 {

namespace menuFlag {
inline constexpr unsigned string = 0x0000;
inline constexpr unsigned grayed = 0x0001;  // shown grey and not chosen
inline constexpr unsigned checked = 0x0008;
inline constexpr unsigned popup = 0x0010;  // the item opens the popup named in place of a command id
inline constexpr unsigned separator = 0x0800;
}  // namespace menuFlag

struct MenuItem {
    unsigned flags = menuFlag::string;
    std::uint32_t id = 0;  // the command id; 0 for popups and separators
    MenuHandle popup = MenuHandle::None;
    std::string text;  // copied when the item is appended; empty for a separator
};

MenuHandle createMenu();  // an empty menu bar
MenuHandle createPopupMenu();
// Appends an item. With menuFlag::popup, idOrPopup names a popup menu that no
// menu holds yet (and that does not hold this one), which this menu then holds.
bool appendMenu(MenuHandle menu, unsigned flags, std::uintptr_t idOrPopup, std::string_view text);
bool destroyMenu(MenuHandle menu);
bool isMenu(MenuHandle menu);
int getMenuItemCount(MenuHandle menu);  // -1 for no menu
std::optional<MenuItem> getMenuItem(MenuHandle menu, int position);

// Puts the menu bar on a top-level window (None takes it off); the menu it had
// stays alive. The client area shrinks or grows by the bar and the size
// message follows.
bool setMenu(WindowHandle window, MenuHandle menu);
MenuHandle getMenu(WindowHandle window);

}  // namespace win32
