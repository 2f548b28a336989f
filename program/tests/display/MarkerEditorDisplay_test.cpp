// The Marker Editor on the display: opened from a menu by pushed clicks as
// an SDL window of its own, its three list headers at their columns, a list
// chosen and a marker edited through its dialog by pushed clicks and keys;
// and the graphic view's line drawn into the render window's capture.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include <unistd.h>

#include "core/graphics/enCamera.h"
#include "editor/cursor/wsEditorCursor.h"
#include "editor/host/wsEditor.h"
#include "editor/markers/wsMarkerEditor.h"
#include "editor/markers/wsMarkerGfxView.h"
#include "framework/debug/enDebugPrimitives.h"
#include "framework/entities/enEntityManager.h"
#include "framework/entities/enMarkerList.h"
#include "framework/entities/enMarkerManager.h"
#include "framework/shell/wsMainWindow.h"
#include "framework/shell/wsMenuBar.h"
#include "platform/sdl/Canvas.h"
#include "platform/sdl/MenuLayout.h"
#include "platform/sdl/SdlDisplay.h"
#include "platform/sdl/d3dGlBackend.h"
#include "platform/sdl/d3dGlDevice.h"
#include "platform/win32/Controls.h"
#include "platform/win32/Dialog.h"
#include "platform/win32/Menu.h"
#include "platform/win32/Message.h"
#include "platform/win32/Window.h"
#include "program/tests/display/CapturedFrame.h"
#include "program/tests/display/EditorMenuDisplay.h"
#include "program/tests/display/GameDisplay.h"
#include "program/tests/display/PushedEvents.h"
#include "render/frame/wsDxGraphics.h"
#include "render/frame/wsDxHardware.h"
#include "render/tests/wsDxGraphicsFixture.h"

namespace
{

// Two tests share a fixture that empties the marker, entity and debug primitive singletons around
// each run, so a route placed by one is not seen by the other. Both place a route of two markers
// and reach the same marker editor through wsEditor. The first drives it with SDL events, then
// reads the window's canvas for what was drawn and the marker list for what was changed. The
// second sends the list's click notification itself, steps the entities so that the line is
// queued, renders one frame and looks for the line in the picture file.
constexpr int kOpenMarkers = 59;
constexpr const char* kRouteList = "MarkerDisplayRoute";

// The main window's host: the installed editor's windows.
class MarkerDisplayHost : public wsMainWindowHost
{
public:
    wsEditorWindow* editor(wsEditorKind kind) override { return wsEditor::instance().editor(kind); }
};

// Black text pixels in the canvas's rectangle.
int markerDisplayInk(const sdl::Canvas& canvas, const win32::Rect& area)
{
    // Each comparison adds 0 or 1. The right and bottom edges are left out, so an area from x 2 to
    // x 12 covers ten columns.
    int ink = 0;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            ink += canvas.pixel(x, y) == sdl::colour::black;
    return ink;
}

class MarkerEditorDisplay : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The singletons outlive a test, so they are emptied here as well as in TearDown, whatever
        // ran before.
        enMarkerManager::instance().clear();
        enEntityManager::instance().clear();
        enDebugPrimitives::instance().clear();
        display = sdl::SdlDisplay::installed();
        ASSERT_NE(display, nullptr);
    }
    void TearDown() override
    {
        // The editor belongs to wsEditor and not to the fixture, so a test that stopped early can
        // leave it open. It is closed and the pending messages are handled before the lists and
        // entities it shows are cleared.
        if (wsEditorWindow* editor = wsEditor::instance().editor(wsEditorKind::Marker))
            editor->close();
        win32::pumpPending();
        enMarkerManager::instance().clear();
        enEntityManager::instance().clear();
        enDebugPrimitives::instance().clear();
    }

    // Builds the route in the order a, b, so a is marker 0 and b marker 1. Both face +z, which the
    // first test relies on to tell the edited marker from the untouched one. The list is made by
    // the marker manager, and the tests do not delete it.
    static enMarkerList* placeRoute(const geF3v& a, const geF3v& b)
    {
        enMarkerList* list = enMarkerManager::instance().createList(enName(kRouteList));
        for (const geF3v& p : {a, b})
        {
            enMarker marker;
            marker.setDirection({0.0f, 0.0f, 1.0f});
            marker.setPosition(p);
            list->append(marker);
        }
        return list;
    }
    // The cast is unchecked: the installed editor must hold a wsMarkerEditor under the Marker kind
    // before this is called.
    static wsMarkerEditor& markerEditor()
    {
        return *static_cast<wsMarkerEditor*>(wsEditor::instance().editor(wsEditorKind::Marker));
    }

    sdl::SdlDisplay* display = nullptr;
};

TEST_F(MarkerEditorDisplay, OpensFromTheMenuShowsItsViewsAndEditsAMarkerByClicksAndKeys)
{
    enMarkerList* route = placeRoute({1.0f, 2.0f, 3.0f}, {4.0f, 5.0f, 6.0f});
    // The host and the window are declared before the frame that is given them, so they are
    // destroyed after it.
    MarkerDisplayHost host;
    wsWindow main;
    wsMainWindow frame(main, host);
    // A fatal failure inside a helper returns from the helper alone; this wrapper ends the test
    // too.
    ASSERT_NO_FATAL_FAILURE(editorDisplayOpenByMenu(*display, main, frame, kOpenMarkers, "&Markers..."));

    wsMarkerEditor& editor = markerEditor();
    ASSERT_TRUE(editor.isOpen());
    const win32::WindowHandle window = editor.window().handle();
    SDL_Window* shown = display->sdlWindow(window);
    ASSERT_NE(shown, nullptr) << "a window of its own";
    EXPECT_NE(shown, display->sdlWindow(main.handle()));
    for (int round = 0; round < 3; ++round)
        win32::pumpPending();

    // The headers: each view's framed client starts a pixel in, its header
    // face inside the frame and its first column's title at the left.
    const sdl::Canvas* canvas = display->canvas(window);
    ASSERT_NE(canvas, nullptr);
    // Canvas pixels and pushed clicks both count from the window's corner, so every client
    // position below has this offset added.
    const win32::Point offset = display->clientOffset(window);
    const int headerBottom = offset.y + 1 + win32::controlMetrics::headerHeight;
    // The client columns where the three views begin. The last, 214, is used again below to click
    // in the marker view.
    for (int x : {0, 150, 214})
    {
        SCOPED_TRACE(x);
        const int left = offset.x + x;
        EXPECT_EQ(canvas->pixel(left + 1, offset.y + 5), sdl::colour::darkGrey) << "the view's left edge";
        EXPECT_EQ(canvas->pixel(left + 2, offset.y + 2), sdl::colour::lightGrey) << "the header's face";
        // The area is ten pixels wide, enough to find some ink of the first letter without reading
        // the whole title.
        EXPECT_GT(markerDisplayInk(*canvas, {left + 2, offset.y + 2, left + 2 + 3 + 7, headerBottom}), 0)
            << "its title's first letter";
        if (x > 0)
            EXPECT_NE(canvas->pixel(left, offset.y + 5), sdl::colour::darkGrey) << "the view before ends short of it";
    }

    // A click on the first list row.
    const std::uint32_t editorId = SDL_GetWindowID(shown);
    // Half a row below the header is the middle of row 0, so a pixel of frame either way does not
    // change the row hit.
    const int firstRowY = offset.y + win32::controlMetrics::headerHeight + win32::controlMetrics::rowHeight / 2;
    editorDisplayClick({offset.x + 20, firstRowY}, editorId);
    EXPECT_EQ(editor.currentList(), enName(kRouteList));
    EXPECT_EQ(editor.markerView()->getItemCount(), 2);
    EXPECT_STREQ(SDL_GetWindowTitle(shown), "Markers [MarkerDisplayRoute]");

    // A double click on marker 1 opens "Marker Editor": yaw 90, then OK.
    const win32::Point marker{offset.x + 214 + 20, firstRowY + win32::controlMetrics::rowHeight};
    win32::DialogScript script;
    bool dialogShown = false;
    std::string yawText;
    // The step is queued before the clicks because the dialog runs its own loop inside them. It
    // writes its findings to locals captured by reference, which are checked once the dialog has
    // gone.
    script.add([&](win32::WindowHandle dialog) {
        SDL_Window* dialogWindow = display->sdlWindow(dialog);
        ASSERT_NE(dialogWindow, nullptr);
        dialogShown = std::string(SDL_GetWindowTitle(dialogWindow)) == "Marker Editor";
        const std::uint32_t id = SDL_GetWindowID(dialogWindow);
        const win32::Point at = display->clientOffset(dialog);
        // The two rectangles are in dialog units and become pixels of the dialog's client area;
        // the client offset is still to be added.
        const win32::Rect yaw = win32::dialogUnitsToPixels({80, 89, 140, 101});
        const win32::Rect ok = win32::dialogUnitsToPixels({40, 168, 90, 182});
        // The dialog's own loop hands these out: a click into yaw, its
        // "999.000000" taken back, "90" typed.
        const win32::Point field{at.x + editorDisplayCentre(yaw).x, at.y + editorDisplayCentre(yaw).y};
        std::vector<SDL_Event> typing = {pushedButton(true, field, id), pushedButton(false, field, id),
                                         pushedKey(true, SDLK_END, SDL_SCANCODE_END, id),
                                         pushedKey(false, SDLK_END, SDL_SCANCODE_END, id)};
        // "999.000000" has ten characters, three digits, a point and six decimals, so ten
        // backspaces from its end empty the field.
        for (int i = 0; i < 10; ++i)
        {
            typing.push_back(pushedKey(true, SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, id));
            typing.push_back(pushedKey(false, SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, id));
        }
        for (const auto& [sym, scancode, typed] :
             {std::tuple{SDLK_9, SDL_SCANCODE_9, '9'}, std::tuple{SDLK_0, SDL_SCANCODE_0, '0'}})
        {
            // A character arrives as a text event of its own between key down and key up, as SDL
            // reports typing.
            typing.push_back(pushedKey(true, sym, scancode, id));
            typing.push_back(pushedText(typed, id));
            typing.push_back(pushedKey(false, sym, scancode, id));
        }
        for (SDL_Event& event : typing)
            ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
        for (int round = 0; round < 3; ++round)
            win32::pumpPending();
        // Read while the dialog is still up, since the OK click ends it.
        yawText = win32::getWindowText(win32::findChildById(dialog, 1026));
        const win32::Point okCentre{at.x + editorDisplayCentre(ok).x, at.y + editorDisplayCentre(ok).y};
        // These clicks are pushed but not pumped here: the dialog's loop delivers them after this
        // step returns.
        SDL_Event clicks[] = {pushedButton(true, okCentre, id), pushedButton(false, okCentre, id)};
        for (SDL_Event& event : clicks)
            ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    });
    // Two clicks at one spot make the double click.
    editorDisplayClick(marker, editorId);
    editorDisplayClick(marker, editorId);
    EXPECT_TRUE(dialogShown);
    EXPECT_EQ(yawText, "90");
    EXPECT_TRUE(script.done());

    // The expected rotation comes from the editor's own angle conversion, so the rows can be
    // compared exactly. Position is checked apart, to show that a new yaw leaves it alone.
    geF44m turned = geF44m::identity;
    wsEditorCursor::orientationFromAngles(0.0f, 90.0f, 0.0f, turned);
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(route->get(1).transform.row(row), turned.row(row)) << "row " << row;
    EXPECT_EQ(route->get(1).getPosition(), geF3v(4.0f, 5.0f, 6.0f));
    EXPECT_EQ(route->get(0).getDirection(), geF3v(0.0f, 0.0f, 1.0f)) << "marker 0 untouched";

    editor.close();
    main.destroy();
}

// The graphic view's closed line over two markers in front of the camera,
// drawn by the renderer at the frame's end.
TEST_F(MarkerEditorDisplay, GraphicViewLineShowsRedAtItsProjectedMidpoint)
{
    namespace fs = std::filesystem;
    const fs::path capture = fs::temp_directory_path() / ("korlan-markers-" + std::to_string(getpid()) + ".ppm");
    // Set before the graphics start, and taken back after they stop so that later tests do not
    // capture.
    setenv(d3dGlDevice::kCaptureVariable, ("1:" + capture.string()).c_str(), 1);
    d3dGlBackend backend;
    d3dSetBackend(&backend);
    wsDxStartedRoot root3d;
    ASSERT_NO_FATAL_FAILURE(root3d.start(true)); // clears the broker first

    const geF3v a{-1.0f, -0.5f, -5.0f};
    const geF3v b{1.5f, 0.75f, -5.0f};
    placeRoute(a, b);
    wsMarkerEditor& editor = markerEditor();
    ASSERT_TRUE(editor.open(root3d.window));
    wsUIListView& lists = *editor.listsView();
    lists.setSelected(0, true);
    // The notification carries the header's address, so the header has to live until sendMessage
    // returns.
    const win32::NotifyHeader header{lists.handle(), 0, win32::notifyCode::click};
    win32::sendMessage(editor.window().handle(), win32::message::notify, 0, reinterpret_cast<win32::LParam>(&header));
    ASSERT_EQ(editor.gfxView()->getList(), enName(kRouteList));
    // Emptied just before the step, so what the frame draws as debug primitives was queued by that
    // step.
    enDebugPrimitives::instance().clear();
    enEntityManager::instance().tick(); // the view draws its line in the step

    enCamera camera;
    // The probe positions below are worked out for 640 by 480 and used on the picture unscaled, so
    // the sizes must agree.
    camera.viewportWidth = 640;
    camera.viewportHeight = 480;
    camera.fieldOfView = 120.0f;
    wsDxHardware& renderer = *wsDxGraphics::instance().renderer();
    renderer.beginFrame(1.0f);
    renderer.beginView();
    renderer.setCamera(&camera);
    renderer.applyView();
    renderer.endView();
    renderer.endFrame();
    editor.close();

    CapturedFrame frame;
    const bool loaded = frame.load(capture.string());
    // The cleanup comes before the check on loading, because a failed ASSERT would return and skip
    // it.
    root3d.stop();
    d3dSetBackend(nullptr);
    unsetenv(d3dGlDevice::kCaptureVariable);
    std::error_code ignored;
    fs::remove(capture, ignored);
    ASSERT_TRUE(loaded) << "no capture";

    // The camera at the origin looks down -z; 120 degrees across the width.
    const double yScale = 1.0 / std::tan(camera.verticalFov() * 3.14159265358979323846 / 360.0);
    const double xScale = yScale * camera.viewportHeight / camera.viewportWidth;
    // Both markers lie at depth 5, so the midpoint (0.25, 0.125, -5) is also the middle of the
    // line on screen. It gives x = (0.0289 + 1) * 320, rounded to 329, and y = (1 - 0.0192) * 240,
    // rounded to 235.
    const geF3v mid{(a.x + b.x) / 2.0f, (a.y + b.y) / 2.0f, (a.z + b.z) / 2.0f};
    const int x = static_cast<int>(std::lround((mid.x * xScale / -mid.z + 1.0) * 640 / 2.0));
    const int y = static_cast<int>(std::lround((1.0 - mid.y * yScale / -mid.z) * 480 / 2.0));
    // One red pixel among the nine around the point is enough, which allows for rounding when the
    // line is rasterised.
    int red = 0;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            red += CapturedFrame::near(frame.at(x + dx, y + dy), 0xFF0000, 8) ? 1 : 0;
    EXPECT_GT(red, 0) << "around " << x << "," << y << ": " << std::hex << frame.at(x, y);
    // The line rises about one pixel for every two across, so at this x a point 20 pixels higher
    // is well clear of it.
    EXPECT_FALSE(CapturedFrame::near(frame.at(x, y - 20), 0xFF0000, 8)) << "only the line is red";
}

} // namespace
