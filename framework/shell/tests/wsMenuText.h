#pragma once

#include "platform/win32/Menu.h"

#include <string>

// For tests: a menu as one line, items in order: "text(id)" for a command,
// "-" for a separator, "text{...}" for a popup; " grey" and " check" follow
// greyed and checked items.
inline std::string menuText(win32::MenuHandle menu)
{
    std::string text;
    const int count = win32::getMenuItemCount(menu);
    for (int i = 0; i < count; ++i)
    {
        const auto item = win32::getMenuItem(menu, i);
        if (i > 0)
            text += ", ";
        if (item->flags & win32::menuFlag::separator)
        {
            text += "-";
            continue;
        }
        text += item->text;
        if (item->flags & win32::menuFlag::popup)
            text += "{" + menuText(item->popup) + "}";
        else
            text += "(" + std::to_string(item->id) + ")";
        if (item->flags & win32::menuFlag::grayed)
            text += " grey";
        if (item->flags & win32::menuFlag::checked)
            text += " check";
    }
    return text;
}
