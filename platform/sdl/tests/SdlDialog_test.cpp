// Dialogs and their controls on the display: clicks pushed as SDL events reach
// the control under the pointer, and the controls' look is found at the
// pixels their places give.
#include "platform/sdl/tests/SdlDisplayFixture.h"
#include "platform/sdl/tests/ScreenPixels.h"

#include "platform/sdl/Canvas.h"
#include "platform/win32/Controls.h"
#include "platform/win32/Dialog.h"
#include "platform/win32/tests/DialogFixture.h"

namespace sdl::testing {
namespace {

using win32::testing::DialogLog;

// Shows the test dialog for each test and gives the tests its controls' places, clicks and drawn
// pixels in the coordinates of the dialog's SDL window. After a change a test calls settle before
// it looks at pixels or state; click does so itself.
class SdlDialogTest : public SdlDisplayTest {
protected:
    void SetUp() override
    {
        SdlDisplayTest::SetUp();
        win32::registerDialogTemplate(win32::testing::testDialogId, win32::testing::testTemplate());
        // The log is in place before the dialog is made, because creating a dialog already sends
        // messages to its procedure. TearDown clears the pointer before the dialog is destroyed,
        // since the log belongs to this fixture.
        DialogLog::current() = &log_;
        dialog_ = win32::createDialog(win32::testing::testDialogId, win32::WindowHandle::None,
                                      win32::testing::recordingDialogProc, 0);
        ASSERT_NE(dialog_, win32::WindowHandle::None);
        settle();
    }
    void TearDown() override
    {
        DialogLog::current() = nullptr;
        win32::destroyWindow(dialog_);
        win32::setFocus(win32::WindowHandle::None);
        SdlDisplayTest::TearDown();
    }

    // A control's rectangle on the dialog's SDL window.
    win32::Rect onWindow(std::uint32_t id) const
    {
        const win32::WindowHandle control = win32::findChildById(dialog_, id);
        const win32::Rect outer = win32::getWindowRect(control);
        const win32::Point client = win32::clientToScreen(dialog_, {0, 0});
        const win32::Point offset = display_().clientOffset(dialog_);
        // Window rectangles are in screen coordinates, so they move by the difference between the
        // client area's place in the SDL window and its place on the screen. With the client area
        // at 100 on the screen and at 0 in the window, dx is -100 and a control at 130 lies at 30.
        const int dx = offset.x - client.x;
        const int dy = offset.y - client.y;
        return {outer.left + dx, outer.top + dy, outer.right + dx, outer.bottom + dy};
    }

    void click(win32::Point at)
    {
        const std::uint32_t id = sdlId(dialog_);
        push({button(true, SDL_BUTTON_LEFT, at, id), button(false, SDL_BUTTON_LEFT, at, id)});
        settle();
    }

    // Reads what the dialog drew on its canvas, not the screen. Without a canvas the result has
    // its top byte set, which matches none of the expected colours, so the check fails instead of
    // crashing.
    std::uint32_t pixel(win32::Point at)
    {
        const Canvas* canvas = display().canvas(dialog_);
        return canvas ? canvas->pixel(at.x, at.y) : 0xDEADBEEF;
    }

    win32::WindowHandle control(std::uint32_t id) const { return win32::findChildById(dialog_, id); }

    win32::WindowHandle dialog_ = win32::WindowHandle::None;

private:
    // The inherited display() is not const, and this lets onWindow be const.
    const SdlDisplay& display_() const { return const_cast<SdlDialogTest*>(this)->display(); }

    DialogLog log_;
};

TEST_F(SdlDialogTest, DialogIsAnSdlWindowOfItsClientSize)
{
    SDL_Window* window = display().sdlWindow(dialog_);
    ASSERT_NE(window, nullptr);
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(window, &width, &height);
    const win32::Rect client = win32::getClientRect(dialog_);
    EXPECT_EQ(width, client.width());
    EXPECT_EQ(height, client.height());
    // The face is grey; the OK button's frame is black where the template puts it.
    const win32::Rect ok = onWindow(win32::idOk);
    EXPECT_EQ(pixel({ok.left, (ok.top + ok.bottom) / 2}), colour::black);
    EXPECT_EQ(pixel({ok.left - 2, ok.top - 2}), colour::lightGrey);
}

TEST_F(SdlDialogTest, ClickedListRowTurnsNavy)
{
    const win32::WindowHandle list = control(win32::testing::listId);
    win32::listInsertColumn(list, 0, "Name", 120, false);
    win32::listInsertItem(list, 0, "first", 0);
    win32::listInsertItem(list, 1, "second", 0);
    settle();
    const win32::Rect area = onWindow(win32::testing::listId);
    // The rows begin under the header, so the second one, index 1, starts one row height further
    // down.
    const int rowTop = area.top + win32::controlMetrics::headerHeight + win32::controlMetrics::rowHeight;
    const win32::Point inRow{area.left + 4, rowTop + 1};
    // Checking for white first proves that the click is what changes the colour.
    EXPECT_EQ(pixel(inRow), colour::white);
    click({area.left + 20, rowTop + 5});
    EXPECT_TRUE(win32::listIsSelected(list, 1));
    EXPECT_EQ(pixel(inRow), colour::highlight);
}

TEST_F(SdlDialogTest, HalfFullProgressBarFillsHalfItsInside)
{
    win32::progressSetPosition(control(win32::testing::progressId), 50);
    settle();
    const win32::Rect bar = onWindow(win32::testing::progressId);
    // The frame takes one pixel at each side. For a bar 102 wide the inside is 100 and half of it
    // fills columns 1 to 50: column 50 is checked as filled and 52 as empty, leaving 51 open to
    // rounding.
    const int inside = bar.width() - 2;
    const int middle = (bar.top + bar.bottom) / 2;
    EXPECT_EQ(pixel({bar.left + 1, middle}), colour::highlight);
    EXPECT_EQ(pixel({bar.left + inside / 2, middle}), colour::highlight);
    EXPECT_EQ(pixel({bar.left + 1 + inside / 2 + 1, middle}), colour::lightGrey);
    EXPECT_EQ(pixel({bar.left, middle}), colour::darkGrey);  // the frame
}

// The list hangs below the field as a window of its own; a click on a row picks it.
TEST_F(SdlDialogTest, ClickedComboDropsItsListAndAClickPicks)
{
    const win32::WindowHandle combo = control(win32::testing::comboId);
    win32::comboAddString(combo, "one");
    win32::comboAddString(combo, "two");
    settle();
    const win32::Rect area = onWindow(win32::testing::comboId);
    const int field = win32::controlMetrics::comboFieldHeight;
    const int row = win32::controlMetrics::rowHeight;
    click({area.left + 10, area.top + 5});
    EXPECT_TRUE(win32::comboIsDropped(combo));
    const win32::WindowHandle list = win32::comboDroppedList(combo);
    ASSERT_NE(display().sdlWindow(list), nullptr);
    const win32::Rect placed = win32::getWindowRect(list);
    EXPECT_EQ(placed.top, win32::clientToScreen(combo, {0, field}).y) << "just below the field";
    // The extra 2 pixels are the list's frame, one above and one below the rows.
    EXPECT_EQ(placed.height(), 2 * row + 2) << "as tall as its entries";
    // This point skips the frame's pixel and the first row, then goes half a row into the second.
    // It is relative to the list's own window, so the events carry that window's id and not the
    // dialog's.
    const win32::Point secondRow{40, 1 + row + row / 2};
    const std::uint32_t listId = sdlId(list);
    push({button(true, SDL_BUTTON_LEFT, secondRow, listId), button(false, SDL_BUTTON_LEFT, secondRow, listId)});
    settle();
    EXPECT_FALSE(win32::comboIsDropped(combo));
    EXPECT_FALSE(win32::isWindow(list));
    EXPECT_EQ(win32::comboSelection(combo), 1);
    // The picked entry shows in the field.
    bool glyph = false;
    // Where the strokes fall depends on the font, so one black pixel anywhere along the field's
    // middle line is enough.
    for (int x = area.left + 2; x < area.left + 30; ++x)
        glyph = glyph || pixel({x, area.top + field / 2}) == colour::black;
    EXPECT_TRUE(glyph);
}

// A combo box near the screen's bottom opens its list upwards, and the screen
// shows every row of it whole; the mouse and the keys still choose.
TEST_F(SdlDialogTest, AComboNearTheScreensBottomShowsItsWholeList)
{
    const win32::WindowHandle combo = control(win32::testing::comboId);
    const std::vector<std::string> entries{"one", "two", "three", "four"};
    for (const std::string& entry : entries)
        win32::comboAddString(combo, entry);
    const win32::Size desktop = display().desktopSize();
    const win32::Rect dialogAt = win32::getWindowRect(dialog_);
    // The distance from the dialog's top to the field stays the same when the dialog moves. On a
    // desktop 768 high with the field 200 below the dialog's top, the dialog goes to 538 and the
    // field to 738.
    const int fieldBelowDialogTop = win32::getWindowRect(combo).top - dialogAt.top;
    const int fieldTop = desktop.height - 30;  // room for the field, none for the list
    // The two zeros are not used as a size, because the noSize flag keeps the current one.
    win32::setWindowPos(dialog_, dialogAt.left, fieldTop - fieldBelowDialogTop, 0, 0,
                        win32::placement::noSize | win32::placement::noZOrder);
    settle();
    const win32::Rect area = onWindow(win32::testing::comboId);
    click({area.left + 10, area.top + 5});
    const win32::WindowHandle list = win32::comboDroppedList(combo);
    SDL_Window* shown = display().sdlWindow(list);
    ASSERT_NE(shown, nullptr);
    settle();

    const win32::Rect onScreen = screenArea(shown);
    const int width = onScreen.width();
    const int height = onScreen.height();
    const int row = win32::controlMetrics::rowHeight;
    EXPECT_EQ(height, static_cast<int>(entries.size()) * row + 2) << "every entry has its row";
    EXPECT_GE(onScreen.top, 0);
    EXPECT_LE(onScreen.bottom, win32::clientToScreen(combo, {0, 0}).y) << "above its field";
    EXPECT_LE(onScreen.right, desktop.width);

    // What the list drew is what the screen shows, row by row, each with its text.
    const Canvas* drawn = display().canvas(list);
    ASSERT_NE(drawn, nullptr);
    // Reading from the X server also catches a row that was drawn correctly but is covered or cut
    // off, which the canvas alone cannot show.
    const std::vector<std::uint32_t> screen = screenPixels(onScreen);
    // The picture is empty when the server cannot be read, so this has to stop the test before the
    // loops index into it.
    ASSERT_EQ(screen.size(), static_cast<std::size_t>(width * height));
    for (std::size_t entry = 0; entry < entries.size(); ++entry) {
        const int top = 1 + static_cast<int>(entry) * row;
        int same = 0;
        int ink = 0;
        // The background is taken per row, from a pixel just inside its left edge, because the
        // selected row may have another colour than the rest.
        const std::uint32_t background = screen[static_cast<std::size_t>(top * width + 2)];
        for (int y = top; y < top + row; ++y) {
            for (int x = 0; x < width; ++x) {
                const std::uint32_t seen = screen[static_cast<std::size_t>(y * width + x)];
                // Each comparison adds 0 or 1, so a row that matches entirely counts width * row
                // pixels, frame columns included. The ink count leaves out two columns at each
                // side, so the frame cannot pass for text.
                same += seen == drawn->pixel(x, y);
                ink += x >= 2 && x < width - 2 && seen != background;  // its text
            }
        }
        EXPECT_EQ(same, width * row) << entries[entry];
        EXPECT_GT(ink, 0) << entries[entry];
    }

    // The last row is there to be clicked.
    const win32::Point last{20, 1 + 3 * row + row / 2};
    const std::uint32_t listId = sdlId(list);
    push({button(true, SDL_BUTTON_LEFT, last, listId), button(false, SDL_BUTTON_LEFT, last, listId)});
    settle();
    EXPECT_EQ(win32::comboSelection(combo), 3);
    EXPECT_FALSE(win32::comboIsDropped(combo));

    // Keys step through the dropped list; Return keeps the entry and closes it.
    click({area.left + 10, area.top + 5});
    ASSERT_TRUE(win32::comboIsDropped(combo));
    // The keys go to the dialog's window although the list has one of its own; the open list must
    // still react to them.
    const std::uint32_t dialogId = sdlId(dialog_);
    push({key(true, SDLK_UP, SDL_SCANCODE_UP, dialogId), key(false, SDLK_UP, SDL_SCANCODE_UP, dialogId)});
    settle();
    // Up moves from the clicked entry 3 to entry 2 and, unlike a click on a row, leaves the list
    // open.
    EXPECT_EQ(win32::comboSelection(combo), 2);
    EXPECT_TRUE(win32::comboIsDropped(combo));
    push({key(true, SDLK_RETURN, SDL_SCANCODE_RETURN, dialogId), key(false, SDLK_RETURN, SDL_SCANCODE_RETURN, dialogId)});
    settle();
    EXPECT_FALSE(win32::comboIsDropped(combo));
    EXPECT_EQ(win32::comboSelection(combo), 2);
    EXPECT_TRUE(win32::isWindow(dialog_)) << "Return on the list is not the default button";
}

}  // namespace
}  // namespace sdl::testing
