#pragma once
// The game started as `Korlan -editor -loadscene Demo` on the demo data, on a
// display of its own, for tests that use the editor as a person does: SDL
// clicks on the main window's menu bar and popups, on the editors' rows,
// buttons and close boxes, and SDL keys and typing into the dialogs. Modal
// dialogs are driven from their scripted steps, which push the same SDL
// events while the dialog's own loop runs.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "core/files/enASyncFileQueue.h"
#include "editor/broker/wsBrokerEditor.h"
#include "editor/egg/wsEggDialogResources.h"
#include "editor/egg/wsEggEditor.h"
#include "editor/dialogs/wsEditNameDialog.h"
#include "editor/flow/wsFlowBuilderWindow.h"
#include "editor/host/wsEditor.h"
#include "editor/markers/wsMarkerEditor.h"
#include "editor/particle/wsParticleEditor.h"
#include "framework/app/wsApplication.h"
#include "framework/scene/enEgg.h"
#include "framework/scene/enEggList.h"
#include "framework/scene/enEggListManager.h"
#include "framework/shell/wsMessagePump.h"
#include "platform/sdl/MenuLayout.h"
#include "platform/sdl/SdlDisplay.h"
#include "platform/win32/Controls.h"
#include "platform/win32/Dialog.h"
#include "platform/win32/FileBrowser.h"
#include "platform/win32/Menu.h"
#include "platform/win32/Window.h"
#include "program/tests/races/KorlanTestGame.h"
#include "program/tests/display/KorlanWalkDisplay.h"
#include "program/tests/display/PushedEvents.h"


constexpr const char* kEggList = "Demo";
constexpr const char* kCarEgg = "Car";
constexpr const char* kSavedScene = "EditorMoved";
constexpr float kMovedX = 7.5f;
constexpr int kMostSteps = 300; // steps a scene load or save may take

class KorlanEditorDisplay : public KorlanWalkDisplay
{
protected:
    KorlanEditorDisplay() : KorlanWalkDisplay("korlan-editor-display") {}

    void TearDown() override
    {
        if (m_setUp)
            shutDownKorlan();
        KorlanWalkDisplay::TearDown();
    }

    // One game step with its file jobs, then the window messages, as the loop runs them.
    void step()
    {
        wsApplication::instance().tickGame();
        enASyncFileQueue::instance().process();
        wsMessagePump::instance().pump();
    }
    template <class Condition>
    bool stepUntil(Condition condition)
    {
        for (int k = 0; k < kMostSteps; ++k)
        {
            step();
            if (condition())
                return true;
        }
        return false;
    }

    // Pushes the events, then hands out what they made: through the main
    // loop's pump, or (inside a modal dialog's step) as the dialog's loop does.
    void push(const std::vector<SDL_Event>& events, bool inDialog = false)
    {
        for (int round = 0; round < 2; ++round)
        {
            SDL_GetGlobalMouseState(nullptr, nullptr);
            inDialog ? win32::pumpPending() : void(wsMessagePump::instance().pump());
        }
        for (SDL_Event event : events)
            ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
        for (int round = 0; round < 3; ++round)
        {
            SDL_GetGlobalMouseState(nullptr, nullptr);
            inDialog ? win32::pumpPending() : void(wsMessagePump::instance().pump());
        }
    }
    std::uint32_t sdlId(win32::WindowHandle window) const
    {
        SDL_Window* shown = m_display->sdlWindow(window);
        return shown ? SDL_GetWindowID(shown) : 0;
    }
    // A click at a point of the window's client area.
    void click(win32::WindowHandle window, win32::Point client, bool inDialog = false, int times = 1)
    {
        const win32::Point offset = m_display->clientOffset(window);
        const win32::Point at{client.x + offset.x, client.y + offset.y};
        std::vector<SDL_Event> events;
        for (int i = 0; i < times; ++i)
        {
            events.push_back(pushedButton(true, at, sdlId(window)));
            events.push_back(pushedButton(false, at, sdlId(window)));
        }
        push(events, inDialog);
    }
    // The middle of a control (or of one of its rows) in its top-level window's client area.
    static win32::Point middleOf(win32::WindowHandle topLevel, win32::WindowHandle control, int row = -1)
    {
        const win32::Rect outer = win32::getWindowRect(control);
        const win32::Point origin = win32::clientToScreen(topLevel, {0, 0});
        if (row < 0)
            return {(outer.left + outer.right) / 2 - origin.x, (outer.top + outer.bottom) / 2 - origin.y};
        return {outer.left - origin.x + 30, outer.top - origin.y + win32::controlMetrics::headerHeight +
                                                row * win32::controlMetrics::rowHeight +
                                                win32::controlMetrics::rowHeight / 2};
    }
    void typeInto(win32::WindowHandle dialog, const std::string& text)
    {
        std::vector<SDL_Event> events;
        for (int i = 0; i < 24; ++i)
        {
            events.push_back(pushedKey(true, SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, sdlId(dialog)));
            events.push_back(pushedKey(false, SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, sdlId(dialog)));
        }
        for (char c : text)
            events.push_back(pushedText(c, sdlId(dialog)));
        push(events, true);
    }
    void pressReturn(win32::WindowHandle dialog)
    {
        push({pushedKey(true, SDLK_RETURN, SDL_SCANCODE_RETURN, sdlId(dialog)),
              pushedKey(false, SDLK_RETURN, SDL_SCANCODE_RETURN, sdlId(dialog))},
             true);
    }

    static std::vector<win32::MenuItem> items(win32::MenuHandle menu)
    {
        std::vector<win32::MenuItem> out;
        for (int i = 0; i < win32::getMenuItemCount(menu); ++i)
            out.push_back(*win32::getMenuItem(menu, i));
        return out;
    }
    static int indexOf(const std::vector<win32::MenuItem>& menu, const std::string& text)
    {
        for (std::size_t i = 0; i < menu.size(); ++i)
            if (menu[i].text == text)
                return static_cast<int>(i);
        return -1;
    }
    // A click on the bar's title, then one on the entry of the popup it opened.
    void choose(win32::WindowHandle window, const std::string& title, const std::string& entry, bool inDialog = false)
    {
        const std::vector<win32::MenuItem> titles = items(win32::getMenu(window));
        const int t = indexOf(titles, title);
        ASSERT_GE(t, 0) << "no " << title;
        const win32::Rect titleAt = sdl::MenuLayout::titles(titles)[static_cast<std::size_t>(t)];
        const win32::Point titlePoint{(titleAt.left + titleAt.right) / 2, (titleAt.top + titleAt.bottom) / 2};
        push({pushedButton(true, titlePoint, sdlId(window)), pushedButton(false, titlePoint, sdlId(window))}, inDialog);
        SDL_Window* popup = m_display->openPopup();
        ASSERT_NE(popup, nullptr) << title;
        const std::vector<win32::MenuItem> entries = items(titles[static_cast<std::size_t>(t)].popup);
        const int e = indexOf(entries, entry);
        ASSERT_GE(e, 0) << "no " << entry;
        const win32::Rect entryAt = sdl::MenuLayout::entries(entries)[static_cast<std::size_t>(e)];
        const win32::Point entryPoint{(entryAt.left + entryAt.right) / 2, (entryAt.top + entryAt.bottom) / 2};
        const std::uint32_t popupId = SDL_GetWindowID(popup);
        push({pushedButton(true, entryPoint, popupId), pushedButton(false, entryPoint, popupId)}, inDialog);
    }
    void chooseFromMain(const std::string& title, const std::string& entry)
    {
        choose(wsApplication::instance().getMainWindow().handle(), title, entry);
    }
    // The close box of the window: SDL's close event for it.
    void closeBox(win32::WindowHandle window)
    {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = SDL_WINDOWEVENT_CLOSE;
        e.window.windowID = sdlId(window);
        push({e});
    }

    static enEgg* carEgg()
    {
        enEggList* list = enEggListManager::instance().getList(enName(kEggList));
        if (!list)
            return nullptr;
        for (int i = 0; i < list->getCount(); ++i)
            if (list->getEgg(i)->name == enName(kCarEgg))
                return list->getEgg(i);
        return nullptr;
    }
    // The row of the Egg Editor's view whose first column reads the text.
    static int rowOf(wsUIListView& view, const char* text)
    {
        for (int row = 0; row < view.getItemCount(); ++row)
        {
            char cell[128];
            view.getItemText(row, 0, cell, sizeof cell);
            if (std::string(cell) == text)
                return row;
        }
        return -1;
    }
    // The list and the car's egg chosen with clicks on their rows.
    void chooseCar(wsEggEditor& editor)
    {
        const win32::WindowHandle window = editor.window().handle();
        const int list = rowOf(*editor.listsView(), kEggList);
        ASSERT_GE(list, 0);
        click(window, middleOf(window, editor.listsView()->handle(), list));
        const int car = rowOf(*editor.eggsView(), kCarEgg);
        ASSERT_GE(car, 0);
        click(window, middleOf(window, editor.eggsView()->handle(), car));
        ASSERT_EQ(editor.currentEggName(), enName(kCarEgg));
    }
    static win32::WindowHandle windowOf(wsEditorWindow* editor)
    {
        if (auto* markers = dynamic_cast<wsMarkerEditor*>(editor))
            return markers->window().handle();
        if (auto* broker = dynamic_cast<wsBrokerEditor*>(editor))
            return broker->window().handle();
        if (auto* particles = dynamic_cast<wsParticleEditor*>(editor))
            return particles->window().handle();
        if (auto* flow = dynamic_cast<wsFlowBuilderWindow*>(editor))
            return flow->window().handle();
        return win32::WindowHandle::None;
    }
    static win32::WindowHandle fileList(win32::WindowHandle dialog)
    {
        return win32::findChildById(dialog, win32::fileBrowser::entries);
    }

    bool m_setUp = false;
};

