// The Egg Editor on the display: opened by command 46 chosen with SDL clicks
// on the main window's menu bar, shown as an SDL window of its own with its
// four lists' headers where the layout puts them; rows clicked turn navy and
// retitle it; Ctrl+W pushed as SDL keys reaches the egg cursor and selects
// the next egg; a double-click opens "Edit EGG properties", where the "en3d"
// tab, a typed yaw of 90 and OK turn the egg.
#include <gtest/gtest.h>

#include <SDL.h>

#include "core/services/enInputDevices.h"
#include "core/services/enKeyboard.h"
#include "editor/cursor/enCursorEgg.h"
#include "editor/egg/wsEditEggDialog.h"
#include "editor/egg/wsEggDialogResources.h"
#include "editor/egg/wsEggEditor.h"
#include "editor/host/wsEditor.h"
#include "framework/entities/enEntityManager.h"
#include "framework/scene/enEgg.h"
#include "framework/scene/enEggList.h"
#include "framework/scene/enEggListManager.h"
#include "framework/shell/wsMainWindow.h"
#include "framework/shell/wsMenuBar.h"
#include "framework/shell/wsWindow.h"
#include "platform/sdl/Canvas.h"
#include "platform/sdl/MenuLayout.h"
#include "platform/sdl/SdlDisplay.h"
#include "platform/win32/Controls.h"
#include "platform/win32/Dialog.h"
#include "platform/win32/Menu.h"
#include "platform/win32/Paint.h"
#include "platform/win32/Window.h"
#include "program/tests/display/GameDisplay.h"

#include <set>
#include <string>
#include <vector>

namespace
{

constexpr int kEggEditorCommand = 46;
constexpr int kHeaderHeight = win32::controlMetrics::headerHeight;
constexpr int kRowHeight = win32::controlMetrics::rowHeight;
constexpr int kRowInk = 4; // inside a view's frame, where a selected row's navy begins

// The game's keys as SDL reports them to the display's key hook.
class EggDisplayKeyboard : public enKeyboard
{
public:
    std::set<int> held;
    std::set<int> pressed;

    void key(int scancode, bool down)
    {
        if (down)
        {
            pressed.insert(scancode);
            held.insert(scancode);
        }
        else
            held.erase(scancode);
    }
    bool isCtrlHeld() override { return held.count(SDL_SCANCODE_LCTRL) || held.count(SDL_SCANCODE_RCTRL); }
    bool isCharHeld(char c) override { return held.count(letter(c)) != 0; }
    bool isCharPressed(char c) override { return pressed.count(letter(c)) != 0; }

private:
    static int letter(char c) { return c >= 'A' && c <= 'Z' ? SDL_SCANCODE_A + (c - 'A') : -1; }
};

// Hands the main window's editors to the program's editor.
class EggDisplayHost : public wsMainWindowHost
{
public:
    wsEditorWindow* editor(wsEditorKind kind) override { return wsEditor::instance().editor(kind); }
};

SDL_Event eggButton(bool down, win32::Point at, std::uint32_t window)
{
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.windowID = window;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = at.x;
    e.button.y = at.y;
    return e;
}

SDL_Event eggKey(bool down, SDL_Keycode sym, SDL_Scancode scancode, std::uint32_t window)
{
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.windowID = window;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = sym;
    e.key.keysym.scancode = scancode;
    return e;
}

SDL_Event eggText(char typed, std::uint32_t window)
{
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    e.text.windowID = window;
    e.text.text[0] = typed;
    return e;
}

// Waits for the X server to have sent what earlier requests caused (a
// window shown takes the focus), then hands out every message.
void eggSettle()
{
    for (int round = 0; round < 3; ++round)
    {
        SDL_GetGlobalMouseState(nullptr, nullptr); // a round trip to the server
        win32::pumpPending();
    }
}

void eggPush(const std::vector<SDL_Event>& events)
{
    eggSettle();
    for (SDL_Event event : events)
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    for (int round = 0; round < 3; ++round)
        win32::pumpPending();
}

win32::Point centreOf(const win32::Rect& r)
{
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

class EggEditorDisplayTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        display = sdl::SdlDisplay::installed();
        ASSERT_NE(display, nullptr);
        enEggListManager::instance().clear();
        enEggList& list = *enEggListManager::instance().createList(enName("Gates"));
        for (const char* name : {"a", "b", "c"})
            enEgg::constructInList(list)->name = enName(name);
        enInputDevices::instance().reset();
        enInputDevices::instance().setKeyboard(&keys);
        display->setKeyHook([this](int scancode, bool down) { keys.key(scancode, down); });
    }
    void TearDown() override
    {
        if (editor)
            editor->close();
        display->setKeyHook(nullptr);
        renderWindow.destroy();
        mainWindow.destroy();
        enInputDevices::instance().reset();
        enEggListManager::instance().clear();
        enEntityManager::instance().clear();
    }

    std::uint32_t sdlId(win32::WindowHandle window) const
    {
        SDL_Window* shown = display->sdlWindow(window);
        return shown ? SDL_GetWindowID(shown) : 0;
    }
    // A point of the window's client area in its SDL window.
    win32::Point inSdl(win32::WindowHandle window, win32::Point client) const
    {
        const win32::Point offset = display->clientOffset(window);
        return {client.x + offset.x, client.y + offset.y};
    }
    // A control's middle in its top-level window's client area.
    static win32::Point middleOf(win32::WindowHandle topLevel, win32::WindowHandle control)
    {
        const win32::Rect outer = win32::getWindowRect(control);
        const win32::Point origin = win32::clientToScreen(topLevel, {0, 0});
        return {(outer.left + outer.right) / 2 - origin.x, (outer.top + outer.bottom) / 2 - origin.y};
    }
    void clickAt(win32::WindowHandle window, win32::Point client, int times = 1)
    {
        const win32::Point at = inSdl(window, client);
        std::vector<SDL_Event> events;
        for (int i = 0; i < times; ++i)
        {
            events.push_back(eggButton(true, at, sdlId(window)));
            events.push_back(eggButton(false, at, sdlId(window)));
        }
        eggPush(events);
    }
    std::uint32_t pixel(win32::WindowHandle window, int x, int y) const
    {
        const sdl::Canvas* canvas = display->canvas(window);
        const win32::Point at = inSdl(window, {x, y});
        return canvas ? canvas->pixel(at.x, at.y) : 0xFFFFFFFFu;
    }
    // Chooses the entry of the main window's only popup with SDL clicks.
    void chooseFromMenu()
    {
        const win32::MenuHandle bar = win32::getMenu(mainWindow.handle());
        const win32::MenuItem title = *win32::getMenuItem(bar, 0);
        const win32::Point titleAt = centreOf(sdl::MenuLayout::titles(std::vector<win32::MenuItem>{title})[0]);
        const std::uint32_t main = sdlId(mainWindow.handle());
        eggPush({eggButton(true, titleAt, main), eggButton(false, titleAt, main)});
        SDL_Window* popup = display->openPopup();
        ASSERT_NE(popup, nullptr);
        std::vector<win32::MenuItem> entries;
        for (int i = 0; i < win32::getMenuItemCount(title.popup); ++i)
            entries.push_back(*win32::getMenuItem(title.popup, i));
        const win32::Point entryAt = centreOf(sdl::MenuLayout::entries(entries)[0]);
        const std::uint32_t popupId = SDL_GetWindowID(popup);
        eggPush({eggButton(true, entryAt, popupId), eggButton(false, entryAt, popupId)});
    }

    sdl::SdlDisplay* display = nullptr;
    EggDisplayKeyboard keys;
    EggDisplayHost host;
    wsWindow mainWindow;
    wsWindow renderWindow;
    wsMainWindow frame{mainWindow, host};
    wsEggEditor* editor = nullptr;
};

TEST_F(EggEditorDisplayTest, OpensFromTheMenuBarAndEditsWithClicksAndKeys)
{
    ASSERT_TRUE(mainWindow.create(&frame, nullptr, win32::style::overlappedWindow));
    mainWindow.setClientSize(640, 480);
    mainWindow.show();
    // As in the game, the render window shown over the main window has the
    // focus, which a menu's popup would otherwise take from the main window.
    ASSERT_TRUE(renderWindow.create(nullptr, &mainWindow, win32::style::overlappedWindow));
    renderWindow.setClientSize(320, 240);
    renderWindow.show();
    {
        wsMenuBar bar;
        bar.create(mainWindow);
        bar.beginPopup("&Editors", true);
        bar.addItem(kEggEditorCommand, "&Egg Editor", true);
        bar.endPopup();
        bar.attach();
    }
    editor = dynamic_cast<wsEggEditor*>(wsEditor::instance().editor(wsEditorKind::Egg));
    ASSERT_NE(editor, nullptr);
    chooseFromMenu();
    ASSERT_TRUE(editor->isOpen()) << "command 46 opened the Egg Editor";
    const win32::WindowHandle window = editor->window().handle();
    SDL_Window* shown = display->sdlWindow(window);
    ASSERT_NE(shown, nullptr) << "a window of its own";
    EXPECT_NE(shown, display->sdlWindow(mainWindow.handle()));
    EXPECT_STREQ(SDL_GetWindowTitle(shown), "Egg Editor");

    // The four headers, each where its view begins.
    struct Header
    {
        int x;
        const char* text;
    };
    for (const Header& header : {Header{0, "Egg Lists"}, Header{150, "Eggs"}, Header{350, "Model"},
                                 Header{650, "Slot"}})
    {
        SCOPED_TRACE(header.text);
        int ink = 0;
        for (int x = header.x + 3; x < header.x + 3 + 4 * win32::systemFontCell.width; ++x)
            for (int y = 2; y < kHeaderHeight - 2; ++y)
                ink += pixel(window, x, y) == sdl::colour::black;
        EXPECT_GT(ink, 10);
        EXPECT_EQ(pixel(window, header.x + 2, kHeaderHeight + 2), sdl::colour::white) << "no row yet";
    }

    // A list row, then an egg row: navy, and the title follows.
    clickAt(window, {20, kHeaderHeight + kRowHeight / 2});
    EXPECT_EQ(pixel(window, kRowInk, kHeaderHeight + 2), sdl::colour::highlight);
    EXPECT_STREQ(SDL_GetWindowTitle(shown), "EggList [Gates]");
    clickAt(window, {170, kHeaderHeight + kRowHeight / 2});
    EXPECT_EQ(pixel(window, 150 + kRowInk, kHeaderHeight + 2), sdl::colour::highlight);
    EXPECT_STREQ(SDL_GetWindowTitle(shown), "EggList [Gates], Egg [a]");

    // Ctrl+W through SDL's keys to the cursor's next step.
    const std::uint32_t id = sdlId(window);
    eggPush({eggKey(true, SDLK_LCTRL, SDL_SCANCODE_LCTRL, id), eggKey(true, SDLK_w, SDL_SCANCODE_W, id)});
    enCursorEgg& cursor = *editor->cursor();
    cursor.update(*cursor.getCursorEntity());
    keys.pressed.clear();
    eggPush({eggKey(false, SDLK_w, SDL_SCANCODE_W, id), eggKey(false, SDLK_LCTRL, SDL_SCANCODE_LCTRL, id)});
    EXPECT_EQ(editor->currentEgg(), 1);
    EXPECT_STREQ(SDL_GetWindowTitle(shown), "EggList [Gates], Egg [b]");
    EXPECT_EQ(pixel(window, 150 + kRowInk, kHeaderHeight + kRowHeight + 2), sdl::colour::highlight);
    EXPECT_EQ(pixel(window, 150 + kRowInk, kHeaderHeight + 2), sdl::colour::white) << "the row before is plain again";

    // A double-click on the row opens the egg's dialog; en3d, yaw 90, OK.
    win32::DialogScript script;
    bool typed = false;
    script.add([&](win32::WindowHandle dialog) {
        const win32::WindowHandle tabs = win32::getChildren(dialog)[2];
        ASSERT_EQ(win32::tabCount(tabs), 3);
        const win32::Rect tabsAt = win32::getWindowRect(tabs);
        const win32::Point origin = win32::clientToScreen(dialog, {0, 0});
        const int eggTab = 3 * win32::systemFontCell.width + 12;
        const win32::Point en3d{tabsAt.left - origin.x + eggTab + 20, tabsAt.top - origin.y + 10};
        clickAt(dialog, en3d);
        const win32::WindowHandle page = win32::getChildren(dialog).back();
        ASSERT_EQ(win32::dialogResourceId(page), wsEggDialogResources::kEn3dPage);
        const win32::WindowHandle yaw = win32::findChildById(page, wsEggDialogResources::kYaw);
        clickAt(dialog, middleOf(dialog, yaw));
        const std::uint32_t dialogId = sdlId(dialog);
        std::vector<SDL_Event> keysTyped;
        for (int i = 0; i < 12; ++i)
        {
            keysTyped.push_back(eggKey(true, SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, dialogId));
            keysTyped.push_back(eggKey(false, SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, dialogId));
        }
        keysTyped.push_back(eggText('9', dialogId));
        keysTyped.push_back(eggText('0', dialogId));
        eggPush(keysTyped);
        typed = win32::getWindowText(yaw) == "90";
        clickAt(dialog, middleOf(dialog, win32::findChildById(dialog, win32::idOk)));
    });
    clickAt(window, {170, kHeaderHeight + kRowHeight + kRowHeight / 2}, 2);
    EXPECT_EQ(script.shown(), std::vector<int>{wsEggDialogResources::kEditEgg});
    EXPECT_TRUE(typed);
    geF44m turned = geF44m::identity;
    wsEditorCursor::orientationFromAngles(0.0f, 90.0f, 0.0f, turned);
    const enEgg& egg = *enEggListManager::instance().getList(enName("Gates"))->getEgg(1);
    EXPECT_EQ(egg.matrix3d.row(0), turned.row(0));
    EXPECT_EQ(egg.matrix3d.row(2), turned.row(2));
}

} // namespace
