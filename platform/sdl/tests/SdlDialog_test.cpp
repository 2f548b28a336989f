// Dialogs and their controls on the display: clicks pushed as SDL events reach
// the control under the pointer, and the controls' look is found at the
// pixels their places give.
#include "platform/sdl/tests/SdlDisplayFixture.h"

#include "platform/sdl/Canvas.h"
#include "platform/win32/Controls.h"
#include "platform/win32/Dialog.h"
#include "platform/win32/tests/DialogFixture.h"

namespace sdl::testing {
namespace {

using win32::testing::DialogLog;

class SdlDialogTest : public SdlDisplayTest {
protected:
    void SetUp() override
    {
        SdlDisplayTest::SetUp();
        win32::registerDialogTemplate(win32::testing::testDialogId, win32::testing::testTemplate());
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

    std::uint32_t pixel(win32::Point at)
    {
        const Canvas* canvas = display().canvas(dialog_);
        return canvas ? canvas->pixel(at.x, at.y) : 0xDEADBEEF;
    }

    win32::WindowHandle control(std::uint32_t id) const { return win32::findChildById(dialog_, id); }

    win32::WindowHandle dialog_ = win32::WindowHandle::None;

private:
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
    const int rowTop = area.top + win32::controlMetrics::headerHeight + win32::controlMetrics::rowHeight;
    const win32::Point inRow{area.left + 4, rowTop + 1};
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
    const int inside = bar.width() - 2;
    const int middle = (bar.top + bar.bottom) / 2;
    EXPECT_EQ(pixel({bar.left + 1, middle}), colour::highlight);
    EXPECT_EQ(pixel({bar.left + inside / 2, middle}), colour::highlight);
    EXPECT_EQ(pixel({bar.left + 1 + inside / 2 + 1, middle}), colour::lightGrey);
    EXPECT_EQ(pixel({bar.left, middle}), colour::darkGrey);  // the frame
}

TEST_F(SdlDialogTest, ClickedComboDropsItsListAndAClickPicks)
{
    const win32::WindowHandle combo = control(win32::testing::comboId);
    win32::comboAddString(combo, "one");
    win32::comboAddString(combo, "two");
    settle();
    const win32::Rect area = onWindow(win32::testing::comboId);
    const int field = win32::controlMetrics::comboFieldHeight;
    const int row = win32::controlMetrics::rowHeight;
    const win32::Point belowField{area.left + 40, area.top + field + row + row / 2};
    EXPECT_EQ(pixel(belowField), colour::lightGrey);  // the dialog's face
    click({area.left + 10, area.top + 5});
    EXPECT_TRUE(win32::comboIsDropped(combo));
    EXPECT_EQ(pixel(belowField), colour::white);  // the dropped list
    click(belowField);
    EXPECT_FALSE(win32::comboIsDropped(combo));
    EXPECT_EQ(win32::comboSelection(combo), 1);
    EXPECT_EQ(pixel(belowField), colour::lightGrey);
    // The picked entry shows in the field.
    bool glyph = false;
    for (int x = area.left + 2; x < area.left + 30; ++x)
        glyph = glyph || pixel({x, area.top + field / 2}) == colour::black;
    EXPECT_TRUE(glyph);
}

}  // namespace
}  // namespace sdl::testing
