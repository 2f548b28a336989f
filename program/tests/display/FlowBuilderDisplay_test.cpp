// The Flow Builder on the display: opened by the main window's command as an
// SDL window of its own, its labels, status and progress bar frame in its
// capture; a delta picked in its dropped list and a race build chosen from
// its menu by pushed clicks, after which the capture shows "ready" and a
// full bar and the speed file holds cells of the picked delta.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <string>
#include <vector>

#include "editor/flow/wsFlowBuilderWindow.h"
#include "editor/host/wsEditor.h"
#include "framework/flow/enFlowFiles.h"
#include "framework/flow/enFlowMap.h"
#include "framework/shell/wsMainWindow.h"
#include "framework/shell/wsMenuBar.h"
#include "platform/sdl/Canvas.h"
#include "platform/sdl/MenuLayout.h"
#include "platform/sdl/SdlDisplay.h"
#include "platform/win32/Controls.h"
#include "platform/win32/Dialog.h"
#include "platform/win32/Menu.h"
#include "platform/win32/Message.h"
#include "platform/win32/Paint.h"
#include "platform/win32/Window.h"
#include "program/tests/display/EditorMenuDisplay.h"
#include "program/tests/display/GameDisplay.h"
#include "program/tests/display/PushedEvents.h"
#include "tools/flowbuilder/tests/flowStageFixture.h"

namespace
{

constexpr int kOpenFlowBuilder = 48;
constexpr int kBuildMenu = 3;     // "&Build" on the Flow Builder's bar
constexpr int kRaceGameEntry = 1; // "&Race Game" in it
constexpr int kTwoEntry = 10;     // "2.0" in the delta list
constexpr int kDefaultEntry = 11; // "3.0"

// The main window's host: the installed editor's windows.
class FlowDisplayHost : public wsMainWindowHost
{
public:
    wsEditorWindow* editor(wsEditorKind kind) override { return wsEditor::instance().editor(kind); }
};

// Whether the canvas shows the text, black in the system font on the grey
// face, at a point of the window's client area and nothing else in the span.
bool showsText(const sdl::Canvas& canvas, win32::Point offset, win32::Point at, const std::string& text, int width)
{
    const int height = win32::systemFontCell.height;
    sdl::Canvas expected(width, height, sdl::colour::lightGrey);
    expected.text({0, 0}, text, win32::systemFontCell, sdl::colour::black);
    int ink = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const bool black = canvas.pixel(offset.x + at.x + x, offset.y + at.y + y) == sdl::colour::black;
            if (black != (expected.pixel(x, y) == sdl::colour::black))
                return false;
            ink += black;
        }
    return ink > 0;
}

class FlowBuilderDisplay : public flowTest::FlowStage
{
protected:
    void SetUp() override
    {
        FlowStage::SetUp();
        makeLandscape(flatStage()); // 100 x 60
        placeRaceLine();
        display = sdl::SdlDisplay::installed();
        ASSERT_NE(display, nullptr);
    }
    void TearDown() override
    {
        if (wsEditorWindow* editor = wsEditor::instance().editor(wsEditorKind::FlowBuilder))
            editor->close();
        win32::pumpPending();
        FlowStage::TearDown();
    }

    sdl::SdlDisplay* display = nullptr;
};

TEST_F(FlowBuilderDisplay, OpensByItsCommandAndBuildsARaceWithThePickedDelta)
{
    FlowDisplayHost host;
    wsWindow main;
    wsMainWindow frame(main, host);
    ASSERT_NO_FATAL_FAILURE(editorDisplayOpenByMenu(*display, main, frame, kOpenFlowBuilder, "&Flow Builder..."));

    auto& builder = *static_cast<wsFlowBuilderWindow*>(wsEditor::instance().editor(wsEditorKind::FlowBuilder));
    ASSERT_TRUE(builder.isOpen());
    const win32::WindowHandle window = builder.window().handle();
    SDL_Window* shown = display->sdlWindow(window);
    ASSERT_NE(shown, nullptr) << "a window of its own";
    EXPECT_NE(shown, display->sdlWindow(main.handle()));
    EXPECT_STREQ(SDL_GetWindowTitle(shown), "Flow Builder");
    for (int round = 0; round < 3; ++round)
        win32::pumpPending();

    const sdl::Canvas* canvas = display->canvas(window);
    ASSERT_NE(canvas, nullptr);
    const win32::Point offset = display->clientOffset(window);
    EXPECT_TRUE(showsText(*canvas, offset, {4, 4}, "Flow File Name", 124));
    EXPECT_TRUE(showsText(*canvas, offset, {4, 32}, "Delta", 124));
    EXPECT_TRUE(showsText(*canvas, offset, {4, 64}, "Status :", 56));
    EXPECT_TRUE(showsText(*canvas, offset, {60, 64}, "ready", 128));
    const int barMiddle = offset.y + 86 + 8;
    EXPECT_EQ(canvas->pixel(offset.x + 4, barMiddle), sdl::colour::darkGrey) << "the bar's left edge";
    EXPECT_EQ(canvas->pixel(offset.x + 4 + 128, offset.y + 86), sdl::colour::darkGrey) << "its top";
    EXPECT_EQ(canvas->pixel(offset.x + 4 + 128, offset.y + 86 + 15), sdl::colour::darkGrey) << "its bottom";
    EXPECT_EQ(canvas->pixel(offset.x + 4 + 128, barMiddle), sdl::colour::lightGrey) << "empty at the start";

    // The delta list dropped by a click on its field; its rows show the
    // selection, "3.0", so "2.0" lies one row above it.
    const std::uint32_t builderId = SDL_GetWindowID(shown);
    const win32::WindowHandle combo = builder.deltaList()->handle();
    editorDisplayClick({offset.x + 128 + 10, offset.y + 32 + 5}, builderId);
    ASSERT_TRUE(win32::comboIsDropped(combo));
    const int rows = (win32::getClientRect(combo).height() - win32::controlMetrics::comboFieldHeight - 2) /
                     win32::controlMetrics::rowHeight;
    const int top = std::max(0, kDefaultEntry - rows + 1);
    const int row = kTwoEntry - top;
    ASSERT_GE(row, 0);
    ASSERT_LT(row, rows);
    for (int round = 0; round < 3; ++round)
        win32::pumpPending();
    // The list is a window of its own below the field, inside its one-pixel frame.
    const win32::WindowHandle list = win32::comboDroppedList(combo);
    const sdl::Canvas* listCanvas = display->canvas(list);
    ASSERT_NE(listCanvas, nullptr);
    const int rowTop = 1 + row * win32::controlMetrics::rowHeight;
    const int textTop = (win32::controlMetrics::rowHeight - win32::systemFontCell.height) / 2;
    EXPECT_EQ(listCanvas->pixel(1, rowTop + 12), sdl::colour::white) << "an open row";
    editorDisplayClick({10, rowTop + textTop + 4}, SDL_GetWindowID(display->sdlWindow(list)));
    EXPECT_FALSE(win32::comboIsDropped(combo));
    int selected = -1;
    ASSERT_TRUE(builder.deltaList()->getSelection(selected));
    EXPECT_EQ(selected, kTwoEntry);

    // "&Build", then "&Race Game".
    ASSERT_EQ(win32::getMenuItemCount(win32::getMenu(window)), 4);
    {
        enLogCapture quiet;
        flowTest::StandardOutput out;
        ASSERT_NO_FATAL_FAILURE(editorDisplayChoose(*display, window, kBuildMenu, kRaceGameEntry));
    }
    for (int round = 0; round < 3; ++round)
        win32::pumpPending();

    canvas = display->canvas(window);
    ASSERT_NE(canvas, nullptr);
    EXPECT_TRUE(showsText(*canvas, offset, {60, 64}, "ready", 128));
    // The window's scroll bar hides the bar's last pixels, as the system's does.
    for (int x : {1, 128, 250})
        EXPECT_EQ(canvas->pixel(offset.x + 4 + x, barMiddle), sdl::colour::highlight) << "full at " << x;

    // The speed file was built with cells of 2.0 over the 100 x 60 stage.
    enFlowMap speeds;
    ASSERT_TRUE(flowReadSfFile(sceneFile("DefaultFlow.sf").string().c_str(), speeds));
    EXPECT_EQ(speeds.cellSize(), 2.0f);
    EXPECT_EQ(speeds.nx(), 50);
    EXPECT_EQ(speeds.nz(), 30);

    builder.close();
    main.destroy();
}

} // namespace
