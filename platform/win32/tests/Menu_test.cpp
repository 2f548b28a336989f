/*
 * Checks how menus hold their items and one another, and how a menu bar acts on the window that
 * carries it. Ownership runs downwards: a window takes its bar along when it is destroyed, and a
 * bar takes its popups. The tests build such chains, break them at different points and check
 * which handles are still alive.
 */
#include "platform/win32/Menu.h"

#include "platform/win32/tests/WindowFixture.h"

#include <gtest/gtest.h>

namespace win32 {
namespace {

using testing::MessageLog;

class MenuTest : public testing::WindowTest {
};

TEST_F(MenuTest, ItemsKeepTheirOrderTextsIdsAndFlags)
{
    const MenuHandle bar = createMenu();
    const MenuHandle popup = createPopupMenu();
    ASSERT_TRUE(appendMenu(popup, menuFlag::string, 50, "&Reset..."));
    ASSERT_TRUE(appendMenu(popup, menuFlag::separator, 0, "ignored"));
    // The string flag adds no bits of its own, so the flags read back below are just grayed and
    // checked.
    ASSERT_TRUE(appendMenu(popup, menuFlag::string | menuFlag::grayed | menuFlag::checked, 47, "E&xit"));
    // For a popup item the id argument carries the popup's handle. It is read back as popup, and
    // the item's id is 0.
    ASSERT_TRUE(appendMenu(bar, menuFlag::popup, static_cast<std::uintptr_t>(popup), "&Game"));

    ASSERT_EQ(getMenuItemCount(bar), 1);
    const auto game = getMenuItem(bar, 0);
    ASSERT_TRUE(game);
    EXPECT_EQ(game->text, "&Game");
    EXPECT_EQ(game->popup, popup);
    EXPECT_EQ(game->id, 0u);

    ASSERT_EQ(getMenuItemCount(popup), 3);
    EXPECT_EQ(getMenuItem(popup, 0)->id, 50u);
    EXPECT_EQ(getMenuItem(popup, 0)->flags, menuFlag::string);
    EXPECT_EQ(getMenuItem(popup, 1)->flags, menuFlag::separator);
    EXPECT_EQ(getMenuItem(popup, 1)->text, "") << "a separator has no text";
    EXPECT_EQ(getMenuItem(popup, 2)->flags, menuFlag::grayed | menuFlag::checked);
    // A position outside 0 to 2 gives an empty result, not the nearest item.
    EXPECT_FALSE(getMenuItem(popup, 3));
    EXPECT_FALSE(getMenuItem(popup, -1));

    EXPECT_TRUE(destroyMenu(bar));
    EXPECT_FALSE(isMenu(popup)) << "the bar takes its popups along";
    // -1 marks a handle that is no longer a menu, which keeps it apart from an empty menu's 0.
    EXPECT_EQ(getMenuItemCount(bar), -1);
}

TEST_F(MenuTest, APopupHasOneHolderAndNoMenuHoldsItself)
{
    const MenuHandle bar = createMenu();
    const MenuHandle outer = createPopupMenu();
    const MenuHandle inner = createPopupMenu();
    ASSERT_TRUE(appendMenu(bar, menuFlag::popup, static_cast<std::uintptr_t>(outer), "outer"));
    ASSERT_TRUE(appendMenu(outer, menuFlag::popup, static_cast<std::uintptr_t>(inner), "inner"));

    EXPECT_FALSE(appendMenu(bar, menuFlag::popup, static_cast<std::uintptr_t>(inner), "again")) << "held already";
    EXPECT_FALSE(appendMenu(inner, menuFlag::popup, static_cast<std::uintptr_t>(inner), "self"));
    // A menu made by createMenu is a bar and cannot be hung under another menu as a popup.
    EXPECT_FALSE(appendMenu(outer, menuFlag::popup, static_cast<std::uintptr_t>(createMenu()), "a bar"));

    // A popup destroyed on its own leaves its holder's item list.
    ASSERT_TRUE(destroyMenu(inner));
    EXPECT_EQ(getMenuItemCount(outer), 0);
    destroyMenu(bar);
}

TEST_F(MenuTest, AMenuBarTakesItsHeightFromTheClientAreaAndDiesWithTheWindow)
{
    MessageLog log;
    const WindowHandle window = make(&log);
    const Rect clientBefore = getClientRect(window);
    const Point originBefore = clientToScreen(window, {0, 0});

    const MenuHandle bar = createMenu();
    ASSERT_TRUE(setMenu(window, bar));
    EXPECT_EQ(getMenu(window), bar);
    // The window keeps its outer size, so the bar's height comes out of the client area, whose
    // origin moves down by the same amount.
    EXPECT_EQ(getClientRect(window).height(), clientBefore.height() - menuBarHeight);
    EXPECT_EQ(clientToScreen(window, {0, 0}).y, originBefore.y + menuBarHeight);
    EXPECT_EQ(log.seen.back().id, message::size);
    // The same rule seen from the other side: for a client area of 800 by 650 the outer rectangle
    // must grow by the bar's height.
    EXPECT_EQ(outerForClient({0, 0, 800, 650}, style::overlappedWindow, true).height(),
              outerForClient({0, 0, 800, 650}, style::overlappedWindow).height() + menuBarHeight);
    EXPECT_EQ(display.count(HeadlessDisplay::Event::MenuChanged, window), 1);

    ASSERT_TRUE(setMenu(window, MenuHandle::None));
    EXPECT_EQ(getClientRect(window), clientBefore);
    EXPECT_TRUE(isMenu(bar)) << "taking the bar off does not destroy it";

    // The bar is put back because only an attached bar dies with its window; once taken off it is
    // left to the caller.
    ASSERT_TRUE(setMenu(window, bar));
    ASSERT_TRUE(destroyWindow(window));
    EXPECT_FALSE(isMenu(bar));
}

TEST_F(MenuTest, OnlyTopLevelWindowsCarryMenuBarsAndPopupsAreNoBars)
{
    MessageLog parentLog;
    MessageLog childLog;
    const WindowHandle parent = make(&parentLog);
    const WindowHandle child = make(&childLog, style::child | style::visible, parent);
    EXPECT_FALSE(setMenu(child, createMenu()));
    EXPECT_FALSE(setMenu(parent, createPopupMenu()));
    // A handle that names no menu is refused like the popup above, and after all these refusals
    // the parent must still have no bar.
    EXPECT_FALSE(setMenu(parent, static_cast<MenuHandle>(999999)));
    EXPECT_EQ(getMenu(parent), MenuHandle::None);
}

}  // namespace
}  // namespace win32
