#pragma once
// For the editor windows' display tests: clicks pushed into SDL's queue and
// handed out, menu entries chosen by clicks on their titles and popups, and
// a main window whose one menu opens an editor by its command.
#include <gtest/gtest.h>

#include <SDL.h>

#include <initializer_list>
#include <vector>

#include "framework/shell/wsMenuBar.h"
#include "framework/shell/wsWindow.h"
#include "platform/sdl/MenuLayout.h"
#include "platform/sdl/SdlDisplay.h"
#include "platform/win32/Dialog.h"
#include "platform/win32/Menu.h"
#include "platform/win32/Message.h"
#include "platform/win32/Window.h"
#include "program/tests/display/PushedEvents.h"

// Pushes the events, then hands out every message they made.
inline void editorDisplayPush(std::initializer_list<SDL_Event> events)
{
    for (SDL_Event event : events)
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    win32::Message m;
    while (win32::peekMessage(m, win32::Peek::Remove))
        win32::dispatchMessage(m);
}

inline void editorDisplayClick(win32::Point at, std::uint32_t window)
{
    editorDisplayPush({pushedButton(true, at, window), pushedButton(false, at, window)});
}

inline win32::Point editorDisplayCentre(const win32::Rect& r)
{
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

inline std::vector<win32::MenuItem> editorDisplayItems(win32::MenuHandle menu)
{
    std::vector<win32::MenuItem> items;
    for (int i = 0; i < win32::getMenuItemCount(menu); ++i)
        items.push_back(*win32::getMenuItem(menu, i));
    return items;
}

// A click on the title of the window's menu bar, then one on the entry of its popup.
inline void editorDisplayChoose(sdl::SdlDisplay& display, win32::WindowHandle window, int title, int entry)
{
    const std::vector<win32::MenuItem> titles = editorDisplayItems(win32::getMenu(window));
    ASSERT_LT(title, static_cast<int>(titles.size()));
    editorDisplayClick(editorDisplayCentre(sdl::MenuLayout::titles(titles)[static_cast<std::size_t>(title)]),
                       SDL_GetWindowID(display.sdlWindow(window)));
    SDL_Window* popup = display.openPopup();
    ASSERT_NE(popup, nullptr);
    const std::vector<win32::MenuItem> entries = editorDisplayItems(titles[static_cast<std::size_t>(title)].popup);
    ASSERT_LT(entry, static_cast<int>(entries.size()));
    editorDisplayClick(editorDisplayCentre(sdl::MenuLayout::entries(entries)[static_cast<std::size_t>(entry)]),
                       SDL_GetWindowID(popup));
}

// The main window, 400 x 200, with the one menu "&Editors" holding the item,
// shown; the item is then chosen by clicks.
inline void editorDisplayOpenByMenu(sdl::SdlDisplay& display, wsWindow& main, wsMessageHandler& frame, int id,
                                    const char* text)
{
    ASSERT_TRUE(main.create(&frame, nullptr, win32::style::overlappedWindow));
    main.setClientSize(400, 200);
    {
        wsMenuBar bar;
        bar.create(main);
        bar.beginPopup("&Editors", true);
        bar.addItem(id, text, true);
        bar.endPopup();
        bar.attach();
    }
    main.show();
    win32::pumpPending();
    editorDisplayChoose(display, main.handle(), 0, 0);
}
