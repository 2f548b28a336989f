/*
 * Checks menu geometry and label parsing as plain calculations, without a window. The same
 * rectangles that lay out the titles are handed to indexAt, so drawing positions and click results
 * are tested against each other.
 */
#include "platform/sdl/MenuLayout.h"

#include "platform/win32/Window.h"

#include <gtest/gtest.h>

namespace sdl {
namespace {

TEST(MenuLayoutTest, AmpersandsMarkTheUnderlinedCharacter)
{
    struct Case {
        const char* text;
        const char* shown;
        int underline;
    };
    // A doubled ampersand shows as one and underlines nothing. With two marks the first wins, so
    // "&a&b" gives 0, and a trailing ampersand stays in the text because no character follows it.
    const Case cases[] = {
        {"&Game", "Game", 0}, {"E&xit", "Exit", 1},  {"Save && Quit", "Save & Quit", -1},
        {"&a&b", "ab", 0},    {"trailing&", "trailing&", -1}, {"", "", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const MenuLayout::Label label = MenuLayout::label(c.text);
        EXPECT_EQ(label.text, c.shown);
        EXPECT_EQ(label.underline, c.underline);
    }
}

TEST(MenuLayoutTest, TitlesAndEntriesTileWithoutGapsAndClicksFindThem)
{
    std::vector<win32::MenuItem> bar(2);
    bar[0].text = "&Game";
    bar[1].text = "&Edit";
    const std::vector<win32::Rect> titles = MenuLayout::titles(bar);
    ASSERT_EQ(titles.size(), 2u);
    // "Game" is 4 characters of 7 pixels plus 12, so 40 wide; the ampersand takes no room.
    EXPECT_EQ(titles[0], (win32::Rect{0, 0, 4 * 7 + 12, win32::menuBarHeight}));
    EXPECT_EQ(titles[1].left, titles[0].right);
    EXPECT_EQ(MenuLayout::indexAt(titles, {titles[1].left, 5}), 1) << "the left edge belongs to the title";
    EXPECT_EQ(MenuLayout::indexAt(titles, {titles[1].right, 5}), -1) << "the right edge does not";
    // The bar's height is itself the first row below the titles, so it misses.
    EXPECT_EQ(MenuLayout::indexAt(titles, {3, win32::menuBarHeight}), -1);

    std::vector<win32::MenuItem> popup(3);
    popup[0].text = "&Reset...";
    popup[1].flags = win32::menuFlag::separator;
    popup[2].text = "A much longer entry than the rest";
    const win32::Size size = MenuLayout::popupSize(popup);
    const std::vector<win32::Rect> entries = MenuLayout::entries(popup);
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(size.height, 2 * MenuLayout::entryHeight + MenuLayout::separatorHeight + 2 * MenuLayout::border);
    // The third entry's 33 characters take 33 * 7 = 231 pixels of text.
    EXPECT_EQ(size.width, 2 + MenuLayout::checkColumn + 33 * 7 + MenuLayout::rightMargin) << "the widest entry decides";
    EXPECT_EQ(entries[1].top, entries[0].bottom);
    EXPECT_EQ(entries[2].bottom, size.height - MenuLayout::border);
    EXPECT_EQ(MenuLayout::popupSize({}).width, MenuLayout::minimumPopupWidth);
}

}  // namespace
}  // namespace sdl
