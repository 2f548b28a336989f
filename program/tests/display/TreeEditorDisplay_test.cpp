// A Tree Editor on the display: opened by the main window's command as an SDL
// window of its own once its parameters panel is dismissed by a pushed key,
// its tool tree drawn on the left; a pushed click on its vertical scroll bar,
// below the thumb, scrolls its panes a page up out of sight.
#include <gtest/gtest.h>

#include <SDL.h>

#include "editor/host/wsEditor.h"
#include "editor/tree/wsEditToolWindow.h"
#include "editor/tree/wsEditToolWindowManager.h"
#include "editor/tree/wsTreeEditor.h"
#include "editor/tree/wsTreeEditorList.h"
#include "framework/entities/enEntityManager.h"
#include "framework/shell/wsMainWindow.h"
#include "platform/sdl/Canvas.h"
#include "platform/sdl/ScrollBarLayout.h"
#include "platform/sdl/SdlDisplay.h"
#include "platform/win32/Controls.h"
#include "platform/win32/Dialog.h"
#include "platform/win32/Message.h"
#include "platform/win32/Window.h"
#include "program/tests/display/EditorMenuDisplay.h"
#include "program/tests/display/GameDisplay.h"
#include "program/tests/display/PushedEvents.h"

namespace
{

constexpr int kNewEditToolWindow = 63;

// The main window's host: the installed editor's tree editors.
class TreeDisplayHost : public wsMainWindowHost
{
public:
    int treeEditorCount() override { return wsEditor::instance().treeEditorCount(); }
    void createToolWindow(wsWindow& parent) override { wsEditor::instance().createToolWindow(parent); }
};

// Pixels of the colour in the canvas's rectangle.
int treeDisplayCount(const sdl::Canvas& canvas, const win32::Rect& area, std::uint32_t colour)
{
    int count = 0;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            count += canvas.pixel(x, y) == colour;
    return count;
}

TEST(TreeEditorDisplay, AClickBelowTheThumbScrollsThePanesAPage)
{
    sdl::SdlDisplay* display = sdl::SdlDisplay::installed();
    ASSERT_NE(display, nullptr);
    enEntityManager::instance().clear();
    TreeDisplayHost host;
    wsWindow main;
    wsMainWindow frame(main, host);
    ASSERT_TRUE(main.create(&frame, nullptr, win32::style::overlappedWindow));
    main.setClientSize(300, 100);
    main.show();
    win32::pumpPending();

    // The parameters panel runs first, modally; Escape dismisses it.
    win32::DialogScript script;
    std::string panelTitle;
    script.add([&](win32::WindowHandle dialog) {
        SDL_Window* panel = display->sdlWindow(dialog);
        ASSERT_NE(panel, nullptr);
        panelTitle = SDL_GetWindowTitle(panel);
        const std::uint32_t id = SDL_GetWindowID(panel);
        SDL_Event keys[] = {pushedKey(true, SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, id),
                            pushedKey(false, SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, id)};
        for (SDL_Event& event : keys)
            ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    });
    win32::sendMessage(main.handle(), win32::message::command, kNewEditToolWindow, 0);
    EXPECT_TRUE(script.done());
    EXPECT_EQ(panelTitle, "Edit Parameters");

    wsTreeEditor* editor = wsTreeEditorList::instance().at(0);
    ASSERT_NE(editor, nullptr);
    const win32::WindowHandle window = editor->window().handle();
    SDL_Window* shown = display->sdlWindow(window);
    ASSERT_NE(shown, nullptr) << "a window of its own";
    EXPECT_NE(shown, display->sdlWindow(main.handle()));
    EXPECT_STREQ(SDL_GetWindowTitle(shown), "Tree Editor");
    for (int round = 0; round < 3; ++round)
        win32::pumpPending();

    const sdl::Canvas* canvas = display->canvas(window);
    ASSERT_NE(canvas, nullptr);
    const win32::Point offset = display->clientOffset(window);
    const win32::Rect client = win32::getClientRect(window);
    // The tree's white field with "Game" in its first row, the list beside it.
    const win32::Rect treeTop{offset.x + 2, offset.y + 2, offset.x + 120, offset.y + 60};
    const win32::Rect gameRow{offset.x + 2, offset.y + 2, offset.x + 80, offset.y + win32::controlMetrics::rowHeight};
    EXPECT_GT(treeDisplayCount(*canvas, treeTop, sdl::colour::white), 0);
    EXPECT_GT(treeDisplayCount(*canvas, gameRow, sdl::colour::black), 0) << "the root's text";

    // The vertical bar runs down the client area's right edge, its thumb at the top.
    const win32::ScrollState before = win32::getScrollState(window, win32::ScrollBar::Vertical);
    const sdl::ScrollBarLayout bar(client.height(), before);
    const int below = bar.thumbStart() + sdl::ScrollBarLayout::thumb + 20;
    ASSERT_EQ(bar.partAt(below), sdl::ScrollBarLayout::Part::PageDown);
    const win32::Point click{offset.x + client.right + win32::scrollBarThickness / 2, offset.y + below};
    const std::uint32_t id = SDL_GetWindowID(shown);
    editorDisplayClick(click, id);
    EXPECT_EQ(editor->vScroll(), 100);
    EXPECT_EQ(win32::getScrollState(window, win32::ScrollBar::Vertical).position, 1000);
    for (int round = 0; round < 3; ++round)
        win32::pumpPending();

    // A page is 500 of the panel's vertical units: the tree and list are gone upwards.
    EXPECT_EQ(treeDisplayCount(*canvas, treeTop, sdl::colour::white), 0);
    EXPECT_EQ(treeDisplayCount(*canvas, treeTop, sdl::colour::lightGrey), treeTop.width() * treeTop.height());
    const win32::Rect treeNow = win32::getWindowRect(editor->tree().handle());
    const win32::Point origin = win32::clientToScreen(window, {0, 0});
    EXPECT_EQ(treeNow.top - origin.y, -500 * editor->parameters().verticalUnit());

    wsEditToolWindowManager::instance().at(0)->close();
    main.destroy();
}

} // namespace
