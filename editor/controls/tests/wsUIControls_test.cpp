/*
 * Runs the control wrappers on controls made under one top-level window, checking them through
 * their own calls and often through direct platform reads of the same handle, so that a wrapper
 * does not merely agree with itself. The fixture makes the parent before each test and destroys it
 * before the base fixture's teardown. Each control test makes its own control, while the placement
 * test moves the parent itself.
 */
#include "editor/controls/wsUIComboBox.h"
#include "editor/controls/wsUIListView.h"
#include "editor/controls/wsUIProgressBar.h"
#include "editor/controls/wsUITabControl.h"
#include "editor/controls/wsUITreeView.h"
#include "editor/controls/wsWindowPlacement.h"

#include "editor/tests/wsEditorTestTools.h"
#include "platform/win32/Controls.h"

#include <cmath>
#include <limits>
#include <string>

namespace
{

class wsUIControlsTest : public wsEditorWindowTest
{
protected:
    void SetUp() override
    {
        wsEditorWindowTest::SetUp();
        ASSERT_TRUE(parent.create(nullptr, nullptr, win32::style::overlappedWindow));
    }
    void TearDown() override
    {
        parent.destroy();
        wsEditorWindowTest::TearDown();
    }

    // An item whose text cannot be read gives "?", so a failed lookup shows as a mismatch in the
    // comparison.
    std::string textOf(wsUITreeView& tree, wsUITreeView::Item item) const
    {
        return win32::treeItemText(tree.handle(), item).value_or("?");
    }

    wsWindow parent;
};

TEST_F(wsUIControlsTest, TreeParentStackKeepsTheRootMarker)
{
    wsUITreeView tree;
    ASSERT_TRUE(tree.create(&parent, win32::style::child));
    EXPECT_EQ(win32::getWindowText(tree.handle()), "wsUITreeView");
    EXPECT_EQ(tree.currentParent(), 0u); // empty tree
    // The stack starts with one entry, the root marker, and a pop must leave it there: depth stays
    // 1 after an unmatched pop.
    tree.popItem();
    EXPECT_EQ(tree.depth(), 1);

    const auto first = tree.insertItem("first", 1, win32::treeLast, 0);
    tree.popItem();
    EXPECT_EQ(tree.depth(), 1);
    EXPECT_EQ(tree.currentParent(), first); // the first root item at the marker

    // pushItem inserts the item and makes it the parent of what follows. It returns the new depth:
    // marker plus group, 2.
    EXPECT_EQ(tree.pushItem("group", 2, 0), 2);
    const auto group = tree.currentParent();
    const auto inside = tree.insertItem("inside", 3, win32::treeLast, 0);
    EXPECT_EQ(win32::treeParent(tree.handle(), inside), group);
    tree.popItem();
    // With the group popped, inserts go to the top level again, where the platform reports parent
    // 0.
    const auto after = tree.insertItem("after", 4, win32::treeLast, 0);
    EXPECT_EQ(win32::treeParent(tree.handle(), after), 0u);

    tree.clear();
    EXPECT_EQ(tree.depth(), 1);
    EXPECT_EQ(win32::treeFirstRoot(tree.handle()), 0u);
    EXPECT_TRUE(tree.destroy());
    EXPECT_EQ(tree.handle(), win32::WindowHandle::None);
}

TEST_F(wsUIControlsTest, TreeSortsChildrenAndWholeBranches)
{
    wsUITreeView tree;
    tree.create(&parent, win32::style::child);
    // The order made is b, a at the top and z, y below a. Both levels start unsorted, so the reach
    // of each sort can be told apart.
    const auto b = tree.insertItem("b", 0, win32::treeLast, 0);
    tree.pushItem("a", 0, 0);
    tree.insertItem("z", 0, win32::treeLast, 0);
    tree.insertItem("y", 0, win32::treeLast, 0);
    tree.popItem();
    tree.sortChildren(0); // only the top level
    const auto top = win32::treeFirstRoot(tree.handle());
    EXPECT_EQ(textOf(tree, top), "a");
    EXPECT_EQ(textOf(tree, win32::treeFirstChild(tree.handle(), top)), "z");
    tree.sortAll(0);
    EXPECT_EQ(textOf(tree, win32::treeFirstChild(tree.handle(), top)), "y");
    EXPECT_EQ(win32::treeNextSibling(tree.handle(), top), b);
}

TEST_F(wsUIControlsTest, ListViewFindsParamsAndInsertionPlaces)
{
    wsUIListView list;
    ASSERT_TRUE(list.create(&parent, 3));
    EXPECT_EQ(list.insertionIndex(5), 0); // empty
    list.insertColumn(0, "Name", 100, false);
    list.insertItem(0, "ten", 10);
    list.insertItem(1, "twenty", 20);
    list.insertItem(2, "thirty", 30);
    int index = -1;
    EXPECT_TRUE(list.findParam(20, index));
    EXPECT_EQ(index, 1);
    EXPECT_FALSE(list.findParam(25, index));
    // The place is before the first larger param: 15 goes before 20, at 1, while 30 goes after its
    // equal, at 3.
    EXPECT_EQ(list.insertionIndex(15), 1);
    EXPECT_EQ(list.insertionIndex(30), 3);
    // Four bytes hold three characters and the terminator, so "twenty" is cut to "twe".
    char text[4];
    EXPECT_TRUE(list.getItemText(1, 0, text, sizeof text));
    EXPECT_STREQ(text, "twe");
    list.setSelected(2, true);
    EXPECT_EQ(list.getNextSelected(-1), 2);
    EXPECT_EQ(list.getSelectedCount(), 1);

    wsUIListView none; // no control: every call fails quietly
    EXPECT_FALSE(none.insertItem(0, "x", 1));
    EXPECT_EQ(none.getItemCount(), 0);
    EXPECT_EQ(none.getNextSelected(-1), -1);
}

TEST_F(wsUIControlsTest, ComboBoxTextsAndPrefixSearch)
{
    wsUIComboBox combo;
    EXPECT_FALSE(combo.create(nullptr, win32::style::child, 7));
    ASSERT_TRUE(combo.create(&parent, win32::style::child, 7));
    EXPECT_EQ(win32::getControlId(combo.handle()), 7u);
    EXPECT_EQ(combo.addString("alpha"), 0);
    EXPECT_EQ(combo.addString("beta"), 1);
    // index goes in as the item and comes back as the text's length: 1 becomes 4 for "beta".
    int index = 1;
    char text[16];
    EXPECT_TRUE(combo.getItemText(index, text, sizeof text));
    EXPECT_STREQ(text, "beta");
    EXPECT_EQ(index, 4);
    // Only items 0 and 1 exist, so 5 has no text. Adding items selected none of them, so
    // getSelection fails too.
    index = 5;
    EXPECT_FALSE(combo.getItemText(index, text, sizeof text));
    EXPECT_FALSE(combo.getSelection(index));
    index = -1;
    EXPECT_TRUE(combo.selectString(index, "BE"));
    EXPECT_EQ(index, 1);
    int selected = -1;
    EXPECT_TRUE(combo.getSelection(selected));
    EXPECT_EQ(selected, 1);
    combo.setItemData(0, 99);
    EXPECT_EQ(combo.getItemData(0), 99u);
    combo.deleteString(0);
    EXPECT_EQ(combo.getCount(), 1);
    combo.reset();
    EXPECT_EQ(combo.getCount(), 0);
}

TEST_F(wsUIControlsTest, ProgressFractionsBecomePositions)
{
    wsUIProgressBar bar;
    EXPECT_FALSE(bar.create(nullptr));
    ASSERT_TRUE(bar.create(&parent));
    EXPECT_FALSE(win32::isVisible(bar.handle()));
    struct Case
    {
        const char* name;
        float fraction;
        int position;
    };
    // The fraction is rounded to a whole percent, so 0.999 gives 100 and not 99. Values outside 0
    // to 1 are held at the ends, and NaN, which compares false with both ends, must still come out
    // as 0.
    const Case cases[] = {
        {"whole", 1.0f, 100},         {"nearly whole", 0.999f, 100}, {"half", 0.5f, 50},
        {"none", 0.0f, 0},            {"past the end", 7.0f, 100},   {"below", -1.0f, 0},
        {"not a number", std::numeric_limits<float>::quiet_NaN(), 0},
        {"huge", 1.0e30f, 100},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        bar.setFraction(c.fraction);
        EXPECT_EQ(win32::progressPosition(bar.handle()), c.position);
    }
}

TEST_F(wsUIControlsTest, TabsTakeTheirText)
{
    wsUITabControl tabs;
    ASSERT_TRUE(tabs.create(&parent, win32::style::child | win32::style::visible | win32::style::clipSiblings));
    EXPECT_TRUE(tabs.insertTab("Egg", 0, wsUITabControl::kTextMask));
    EXPECT_TRUE(tabs.insertTab("en3d", 1, wsUITabControl::kTextMask));
    EXPECT_EQ(win32::tabCount(tabs.handle()), 2);
}

TEST_F(wsUIControlsTest, PlacementRestoresWhereTheWindowWasLeft)
{
    wsWindowPlacement placement;
    placement.clear();
    placement.setDefault(10, 10, 820, 400);
    EXPECT_TRUE(placement.valid);
    EXPECT_EQ(placement.style, win32::style::overlappedWindow | win32::style::clipSiblings |
                                   win32::style::clipChildren | win32::style::vScroll | win32::style::hScroll);
    placement.apply(parent);
    wsWindow::Area area = parent.getWindowRect();
    EXPECT_EQ(area.left, 10);
    EXPECT_EQ(area.width, 820);
    // apply sets the style as well as the place: the parent was made without a vertical scroll bar
    // and has one now.
    EXPECT_NE(win32::getStyle(parent.handle()) & win32::style::vScroll, 0u);

    // The captured place replaces the default. The move after the capture makes sure that it is
    // apply which brings the window back to 30, 40.
    parent.moveResize(30, 40, 200, 100);
    placement.capture(parent);
    parent.moveResize(0, 0, 50, 50);
    placement.apply(parent);
    area = parent.getWindowRect();
    EXPECT_EQ(area.left, 30);
    EXPECT_EQ(area.top, 40);
    EXPECT_EQ(area.height, 100);

    placement.clear();
    parent.moveResize(1, 1, 50, 50);
    placement.apply(parent); // nothing stored: nothing moves
    EXPECT_EQ(parent.getWindowRect().left, 1);
}

} // namespace
