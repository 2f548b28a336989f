/*
 * Checks a menu bar builder against a real window on a headless display. A test creates a bar for
 * the fixture's window, fills it through begin, add and end calls, attaches it, then reads the
 * window's menu back as one line of text. Other checks ask whether a menu handle is still alive,
 * which shows who frees a bar and when.
 */
#include "framework/shell/wsMenuBar.h"

#include "framework/shell/tests/wsMenuText.h"
#include "framework/shell/wsWindow.h"
#include "platform/win32/HeadlessDisplay.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

class wsMenuBarTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The backend goes in before the window is created, and the previous one is kept for
        // TearDown to put back.
        m_previous = win32::setDisplayBackend(&display);
        ASSERT_TRUE(window.create(nullptr, nullptr, win32::style::overlappedWindow));
    }
    void TearDown() override
    {
        // The window goes while the backend it was created under is still installed.
        window.destroy();
        win32::setDisplayBackend(m_previous);
    }

    std::string shown() const { return menuText(win32::getMenu(window.handle())); }

    win32::HeadlessDisplay display;
    wsWindow window;

private:
    win32::DisplayBackend* m_previous = nullptr;
};

TEST_F(wsMenuBarTest, BuildsNestedPopupsWithGreyedAndCheckedItems)
{
    wsMenuBar bar;
    bar.create(window);
    bar.beginPopup("&Scene", true);
    bar.addItem(80, "&Reset...", true);
    bar.addSeparator();
    bar.addCheckItem(85, "Hatch On Load", true, true);
    bar.addCheckItem(86, "Reset On Load", false, false);
    bar.beginPopup("&Dump", false);
    bar.addItem(44, "&Entitites", false);
    bar.endPopup();
    bar.addItem(47, "E&xit", true);
    bar.endPopup();
    bar.addItem(1, "top", true);
    bar.attach();

    EXPECT_EQ(shown(), "&Scene{&Reset...(80), -, Hatch On Load(85) check, Reset On Load(86) grey, "
                       "&Dump{&Entitites(44) grey} grey, E&xit(47)}, top(1)");
}

TEST_F(wsMenuBarTest, RefusesATenthOpenPopupAndKeepsFillingTheNinth)
{
    wsMenuBar bar;
    bar.create(window);
    for (int depth = 1; depth <= 10; ++depth)
        bar.beginPopup(std::to_string(depth).c_str(), true);
    // Of ten begins the last is refused, so the count stays at nine and the next item lands inside
    // popup "9".
    EXPECT_EQ(bar.getOpenPopups(), wsMenuBar::kMaxOpenPopups);
    bar.addItem(7, "deep", true);
    bar.attach();
    EXPECT_EQ(shown(), "1{2{3{4{5{6{7{8{9{deep(7)}}}}}}}}}");
}

TEST_F(wsMenuBarTest, MoreEndsThanBeginsLeaveTheRootCurrent)
{
    wsMenuBar bar;
    bar.create(window);
    // One begin meets four ends here, the first of them before any popup is open; the surplus ends
    // must not move above the root.
    bar.endPopup();
    bar.beginPopup("a", true);
    bar.endPopup();
    bar.endPopup();
    bar.endPopup();
    bar.addItem(2, "root item", true);
    bar.attach();
    EXPECT_EQ(shown(), "a{}, root item(2)");
}

TEST_F(wsMenuBarTest, ARebuildReplacesAndFreesTheOldBar)
{
    wsMenuBar first;
    first.create(window);
    first.beginPopup("old", true);
    first.attach();
    const win32::MenuHandle old = win32::getMenu(window.handle());
    // Measured with the first bar attached, to compare once the second has replaced it.
    const win32::Size client = window.getClientSize();

    wsMenuBar second;
    second.create(window);
    // The old bar is already gone after create, before the new one is attached.
    EXPECT_FALSE(win32::isMenu(old));
    second.addItem(3, "new", true);
    second.attach();
    EXPECT_EQ(shown(), "new(3)");
    EXPECT_EQ(window.getClientSize(), client) << "the bar's height stays taken";
}

TEST_F(wsMenuBarTest, ABarNeverAttachedIsFreedWithItsBuilder)
{
    win32::MenuHandle lost;
    {
        wsMenuBar bar;
        bar.create(window);
        bar.addItem(1, "lost", true);
        lost = bar.getRoot();
        // Proves the handle was live inside the block, so the check after it can only fail to find
        // it because the builder's end freed it.
        ASSERT_TRUE(win32::isMenu(lost));
    }
    EXPECT_FALSE(win32::isMenu(lost));

    // A window object without a Win32 window gets no bar, and the bar is freed.
    wsWindow none;
    wsMenuBar bar;
    bar.create(none);
    bar.addItem(1, "nowhere", true);
    bar.attach();
    EXPECT_EQ(win32::getMenu(none.handle()), win32::MenuHandle::None);
}

} // namespace
