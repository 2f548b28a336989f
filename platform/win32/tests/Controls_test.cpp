/*
 * Drives the combo box, list view, tree view, tab control, progress bar and three-state button, by
 * function calls and by posted clicks, for the most part inside a dialog made from the fixture's
 * template. A click test turns the control's screen rectangle into the dialog's client
 * coordinates, posts the click and runs pumpPending before it looks at anything, since posted
 * input does nothing until it is pumped. Outcomes are read from the controls' getters, from the
 * messages and notes in log, and from the fills and texts that the headless display last showed.
 */
#include "platform/win32/tests/DialogFixture.h"

#include <string>

namespace win32::testing {
namespace {

using ControlsTest = DialogTest;

// The whole rectangle must match, so a fill that merely covers or touches the area does not count
// and a change of one pixel in a control's layout fails the test.
bool hasFill(const HeadlessDisplay::Frame& frame, Brush brush, const Rect& area)
{
    for (const auto& fill : frame.fills)
        if (fill.brush == brush && fill.area == area)
            return true;
    return false;
}

TEST_F(ControlsTest, ComboBoxKeepsItemsWithDataAndFindsByPrefix)
{
    const WindowHandle combo = findChildById(modeless(), comboId);
    EXPECT_EQ(comboAddString(combo, "beta"), 0);
    EXPECT_EQ(comboAddString(combo, "Alpha"), 1);
    EXPECT_EQ(comboAddString(combo, "alps"), 2);
    EXPECT_TRUE(comboSetItemData(combo, 1, 42));
    EXPECT_EQ(comboItemData(combo, 1), 42u);
    // An index past the end reads as 0, which a caller cannot tell from stored data of 0; the text
    // getter answers nullopt instead.
    EXPECT_EQ(comboItemData(combo, 9), 0u);
    EXPECT_EQ(comboItemText(combo, 0), "beta");
    EXPECT_EQ(comboItemText(combo, 3), std::nullopt);

    struct Case {
        const char* name;
        int after;
        const char* prefix;
        int found;
    };
    // The search starts behind the given index and ignores case. The items are beta, Alpha, alps:
    // after 1 it finds alps at 2, and after 2 it runs off the end and comes back to Alpha at 1.
    const Case cases[] = {
        {"from the top, without case", -1, "AL", 1},
        {"after a match", 1, "al", 2},
        {"wraps round to the top", 2, "al", 1},
        {"no match", -1, "z", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(comboSelectPrefix(combo, c.after, c.prefix), c.found);
    }

    comboSetSelection(combo, 2);
    // The result is the number of items left, 3 - 1 = 2, and not an index; an index out of range
    // gives -1.
    EXPECT_EQ(comboDelete(combo, 0), 2);
    EXPECT_EQ(comboSelection(combo), 1);  // the selected item moved up
    EXPECT_EQ(comboDelete(combo, 5), -1);
    EXPECT_TRUE(comboReset(combo));
    EXPECT_EQ(comboCount(combo), 0);
    EXPECT_EQ(comboSelection(combo), -1);
    EXPECT_EQ(comboAddString(findChildById(combo, 1), "x"), -1);  // no combo box
}

TEST_F(ControlsTest, SortedComboBoxInsertsInOrder)
{
    // The combo box in testTemplate keeps the order of insertion, so this test registers a
    // template of its own whose combo box has the sort style.
    DialogTemplate t;
    t.width = 100;
    t.height = 100;
    t.controls = {{comboId, controlClass::comboBox, comboStyle::sort, "", {0, 0, 100, 80}}};
    registerDialogTemplate(4010, t);
    const WindowHandle combo = findChildById(modeless(4010), comboId);
    comboAddString(combo, "b");
    // The result is the place the sort chose, not the end of the list: A goes in before b and gets
    // 0, then c follows both and gets 2.
    EXPECT_EQ(comboAddString(combo, "A"), 0);
    EXPECT_EQ(comboAddString(combo, "c"), 2);
}

TEST_F(ControlsTest, ClickedComboDropsItsListAndAClickPicks)
{
    const WindowHandle dialog = modeless();
    const WindowHandle combo = findChildById(dialog, comboId);
    comboAddString(combo, "one");
    comboAddString(combo, "two");
    // getWindowRect answers in screen coordinates, while a click posted to the dialog is read in
    // its client area, so the dialog's client origin is taken off. The 10 and 5 then land inside
    // the closed field.
    const Rect outer = getWindowRect(combo);
    const Point origin = clientToScreen(dialog, {0, 0});
    const Point field{outer.left - origin.x + 10, outer.top - origin.y + 5};
    postClick(dialog, field);
    pumpPending();
    EXPECT_TRUE(comboIsDropped(combo));
    // The list is a window of its own just below the field; its second entry.
    const WindowHandle list = comboDroppedList(combo);
    ASSERT_NE(list, WindowHandle::None);
    EXPECT_EQ(getWindowRect(list).top, clientToScreen(combo, {0, controlMetrics::comboFieldHeight}).y);
    // One pixel down, one whole row to pass the first entry and 4 pixels into the next: the click
    // picks index 1.
    postClick(list, {10, 1 + controlMetrics::rowHeight + 4});
    pumpPending();
    EXPECT_FALSE(comboIsDropped(combo));
    // The list window dies with the pick, so its handle must be fetched again after each drop.
    EXPECT_FALSE(isWindow(list));
    EXPECT_EQ(comboSelection(combo), 1);
    EXPECT_EQ(log.lastCommand().wParam, packCommand(comboId, commandCode::comboSelectionChanged));
}

TEST_F(ControlsTest, DroppedListScrollsItsSelectionIntoView)
{
    const WindowHandle dialog = modeless();
    const WindowHandle combo = findChildById(dialog, comboId);
    for (int i = 0; i < 40; ++i)
        comboAddString(combo, "entry" + std::to_string(i));
    // The combo box's height includes the room for its list. Less the field and 2 pixels, the
    // whole rows that fit in the rest are the entries shown at once. The asserts below make sure
    // that entry 30 is not on the first page, or the list would not have to scroll.
    const int shown = (getClientRect(combo).height() - controlMetrics::comboFieldHeight - 2) / controlMetrics::rowHeight;
    ASSERT_GE(shown, 1);
    ASSERT_LT(shown, 30);
    comboSetSelection(combo, 30);
    const Rect outer = getWindowRect(combo);
    const Point origin = clientToScreen(dialog, {0, 0});
    const Point field{outer.left - origin.x + 10, outer.top - origin.y + 5};
    const Point firstRow{10, 4};
    postClick(dialog, field);
    pumpPending();
    ASSERT_TRUE(comboIsDropped(combo));
    // The selection is the last entry shown: the first row is shown - 1 above it.
    postClick(comboDroppedList(combo), firstRow);
    pumpPending();
    // If 5 rows were shown, the list would run from 26 to 30 and the click on its top row would
    // pick 30 - 5 + 1 = 26.
    EXPECT_EQ(comboSelection(combo), 30 - shown + 1);

    // Above the shown entries: the list scrolls back to it.
    comboSetSelection(combo, 0);
    postClick(dialog, field);
    pumpPending();
    postClick(comboDroppedList(combo), firstRow);
    pumpPending();
    EXPECT_EQ(comboSelection(combo), 0);
}

TEST_F(ControlsTest, ClosedComboLeavesClicksBelowItsFieldToOthers)
{
    const WindowHandle dialog = modeless();
    const WindowHandle combo = findChildById(dialog, comboId);
    const Rect outer = getWindowRect(combo);
    const Point origin = clientToScreen(dialog, {0, 0});
    // The template makes the combo box 90 units high, about 146 pixels at 13 pixels to 8 units. So
    // y = 60 lies within its rectangle yet below the field, in the room kept for the dropped list.
    postClick(dialog, {outer.left - origin.x + 10, outer.top - origin.y + 60});
    pumpPending();
    EXPECT_FALSE(comboIsDropped(combo));
}

TEST_F(ControlsTest, ListViewKeepsItemsAndSelection)
{
    const WindowHandle list = findChildById(modeless(), listId);
    EXPECT_EQ(listInsertColumn(list, 0, "Name", 80, false), 0);
    EXPECT_EQ(listInsertItem(list, 0, "a", 10), 0);
    EXPECT_EQ(listInsertItem(list, 5, "c", 30), 1);  // past the end: appended
    EXPECT_EQ(listInsertItem(list, 1, "b", 20), 1);
    EXPECT_TRUE(listSetItemText(list, 1, 2, "b2"));
    EXPECT_EQ(listItemText(list, 1, 2), "b2");
    // Text set in column 2 leaves a gap at column 1, which reads as empty; nullopt is the answer
    // for a row that does not exist. Text can be set for a column that was never inserted, as here
    // there is just column 0.
    EXPECT_EQ(listItemText(list, 1, 1), "");
    EXPECT_EQ(listItemText(list, 9, 0), std::nullopt);
    // The parameter moves with its item: c was appended at 1, was pushed to 2 when b went in at 1,
    // and still carries 30.
    EXPECT_EQ(listItemParam(list, 2), 30);
    listSetSelected(list, 0, true);
    listSetSelected(list, 2, true);
    EXPECT_EQ(listSelectedCount(list), 2);
    // The search begins after the given index, so -1 starts at the top; -1 as the result means
    // that no selected row is left.
    EXPECT_EQ(listNextSelected(list, -1), 0);
    EXPECT_EQ(listNextSelected(list, 0), 2);
    EXPECT_EQ(listNextSelected(list, 2), -1);
    EXPECT_TRUE(listDelete(list, 0));
    EXPECT_EQ(listCount(list), 2);
    // Two rows remain after the first delete, so 2 is now one past the end.
    EXPECT_FALSE(listDelete(list, 2));
    EXPECT_TRUE(listDeleteAll(list));
    EXPECT_EQ(listCount(list), 0);
}

TEST_F(ControlsTest, ClickedListRowIsSelectedNavyAndNotified)
{
    const WindowHandle dialog = modeless();
    const WindowHandle list = findChildById(dialog, listId);
    listInsertColumn(list, 0, "Name", 80, false);
    listInsertItem(list, 0, "first", 0);
    listInsertItem(list, 1, "second", 0);
    const Rect outer = getWindowRect(list);
    const Point origin = clientToScreen(dialog, {0, 0});
    // The y skips the header and the first row and goes 3 pixels into the second, which is index
    // 1.
    const Point row{outer.left - origin.x + 10,
                    outer.top - origin.y + controlMetrics::headerHeight + controlMetrics::rowHeight + 3};
    postClick(dialog, row);
    pumpPending();
    EXPECT_TRUE(listIsSelected(list, 1));
    EXPECT_FALSE(listIsSelected(list, 0));
    ASSERT_EQ(log.notes.size(), 1u);
    EXPECT_EQ(log.notes[0].code, notifyCode::click);
    EXPECT_EQ(log.notes[0].id, listId);
    const int top = controlMetrics::headerHeight + controlMetrics::rowHeight;
    const auto& frame = display.shown(list);
    // The highlight spans the text and not the column. The 6 letters of "second" start at x = 3
    // and get 2 pixels more behind them: with cells 7 wide the fill runs from 2 to 3 + 42 + 2 =
    // 47.
    EXPECT_TRUE(hasFill(frame, Brush::Navy, {2, top, 3 + 6 * systemFontCell.width + 2, top + controlMetrics::rowHeight}));
    bool white = false;
    for (const auto& run : frame.texts)
        white = white || (run.text == "second" && run.ink == Brush::White);
    EXPECT_TRUE(white);

    postClick(dialog, row);
    pumpPending();
    // The first click gave one note and the second gives two more, the double click last, at index
    // 2.
    ASSERT_EQ(log.notes.size(), 3u);
    EXPECT_EQ(log.notes[2].code, notifyCode::doubleClick);
}

TEST_F(ControlsTest, TreeViewNestsSortsAndSelects)
{
    const WindowHandle dialog = modeless();
    const WindowHandle tree = findChildById(dialog, treeId);
    const TreeItem b = treeInsert(tree, treeRoot, treeLast, "b", 2, true);
    const TreeItem a = treeInsert(tree, treeRoot, treeLast, "A", 1, false);
    const TreeItem child = treeInsert(tree, b, treeLast, "child", 3, false);
    // Inserting with treeFirst puts the item ahead of the child that is already there, so b's
    // children read zeroth, child.
    const TreeItem first = treeInsert(tree, b, treeFirst, "zeroth", 4, false);
    EXPECT_EQ(treeFirstRoot(tree), b);
    EXPECT_EQ(treeParent(tree, child), b);
    EXPECT_EQ(treeFirstChild(tree, b), first);
    EXPECT_EQ(treeNextSibling(tree, first), child);
    // 0 stands for no item throughout the tree functions, so a failed insert can be told from a
    // real one.
    EXPECT_EQ(treeInsert(tree, 12345, treeLast, "x", 0, false), 0u);  // no such parent
    // The sort reaches the direct children of the given item and no deeper: b's children stay
    // zeroth, child although c sorts before z, and the click below counts on that.
    EXPECT_TRUE(treeSortChildren(tree, treeRoot));
    EXPECT_EQ(treeFirstRoot(tree), a);
    EXPECT_EQ(treeItemParam(tree, child), 3);

    // Rows: A, b, zeroth, child. A click on the third row selects it.
    const Rect outer = getWindowRect(tree);
    const Point origin = clientToScreen(dialog, {0, 0});
    // Two whole rows down and 4 pixels more is inside the third row, which holds zeroth.
    postClick(dialog, {outer.left - origin.x + 60, outer.top - origin.y + 2 * controlMetrics::rowHeight + 4});
    pumpPending();
    EXPECT_EQ(treeSelection(tree), first);
    // One click gives two notes, and the change of selection comes first, so the parent has heard
    // of it by the time the click is told.
    ASSERT_EQ(log.notes.size(), 2u);
    EXPECT_EQ(log.notes[0].code, notifyCode::treeSelectionChanged);
    EXPECT_EQ(log.notes[1].code, notifyCode::click);
    EXPECT_TRUE(treeDeleteAll(tree));
    EXPECT_EQ(treeFirstRoot(tree), 0u);
    EXPECT_EQ(treeSelection(tree), 0u);
}

TEST_F(ControlsTest, DeletedTreeItemTakesItsBranchAndTheSelection)
{
    const WindowHandle dialog = modeless();
    const WindowHandle tree = findChildById(dialog, treeId);
    const TreeItem a = treeInsert(tree, treeRoot, treeLast, "a", 1, true);
    const TreeItem b = treeInsert(tree, a, treeLast, "b", 2, true);
    const TreeItem leaf = treeInsert(tree, b, treeLast, "leaf", 3, false);
    const TreeItem kept = treeInsert(tree, a, treeLast, "kept", 4, false);
    // The selected item sits below b and is not b itself, so the delete has to look through the
    // whole branch to know that the selection goes with it.
    EXPECT_TRUE(treeSelect(tree, leaf));
    EXPECT_TRUE(treeDelete(tree, b));
    EXPECT_EQ(treeFirstChild(tree, a), kept);
    EXPECT_EQ(treeNextSibling(tree, kept), 0u);
    EXPECT_EQ(treeSelection(tree), 0u);
    EXPECT_FALSE(treeItemText(tree, leaf).has_value());
    EXPECT_FALSE(treeDelete(tree, leaf));  // gone with its branch
    EXPECT_TRUE(treeDelete(tree, a));
    EXPECT_EQ(treeFirstRoot(tree), 0u);
}

// Hands each message to the default procedure, so whatever a click does in such a window comes
// from the library and not from a dialog or from this test.
Result plainWindowProc(WindowHandle window, MessageId id, WParam wParam, LParam lParam)
{
    return defaultWindowProc(window, id, wParam, lParam);
}

TEST_F(ControlsTest, ControlsInAPlainWindowTakeTheirOwnClicks)
{
    registerClass({"plain window", 0, plainWindowProc});
    const WindowHandle plain = createWindow({"plain window", "", style::overlappedWindow, 0, 0, 300, 200});
    ASSERT_NE(plain, WindowHandle::None);
    const WindowHandle tree = createWindow({controlClass::treeView, "", style::child | style::visible, 10, 20, 200,
                                            100, plain, nullptr, 5});
    const TreeItem first = treeInsert(tree, treeRoot, treeLast, "first", 1, false);
    const TreeItem second = treeInsert(tree, treeRoot, treeLast, "second", 2, false);
    // The tree lies at (10, 20) in the window, so 20 plus one row plus 4 falls in its second row.
    postClick(plain, {60, 20 + controlMetrics::rowHeight + 4});
    pumpPending();
    EXPECT_EQ(treeSelection(tree), second);
    postClick(plain, {5, 5});  // beside the tree: nothing changes
    pumpPending();
    EXPECT_EQ(treeSelection(tree), second);
    EXPECT_NE(first, second);
    // The fixture destroys the dialogs that modeless() made. This window is not among them and
    // must go here, while the fixture's display still lives.
    destroyWindow(plain);
}

TEST_F(ControlsTest, TreeDrawsLinesAndBoxesAndItsBoxesFold)
{
    const WindowHandle dialog = modeless();
    const WindowHandle tree = findChildById(dialog, treeId);
    const TreeItem parent = treeInsert(tree, treeRoot, treeLast, "parent", 0, true);
    treeInsert(tree, parent, treeLast, "child", 0, false);
    pumpPending();
    const int indent = controlMetrics::treeIndent;
    const int middleY = controlMetrics::rowHeight / 2;
    // Counts exact matches, each comparison adding 0 or 1. The frame is looked up again on each
    // call, so the same lambda serves before and after the fold.
    const auto count = [&](Brush brush, const Rect& area) {
        int n = 0;
        for (const auto& fill : display.shown(tree).fills)
            n += fill.brush == brush && fill.area == area;
        return n;
    };
    // The line down through the first row, the minus of an open branch, and no plus bar.
    EXPECT_EQ(count(Brush::DarkGrey, {indent / 2, 0, indent / 2 + 1, controlMetrics::rowHeight}), 1);
    // The box reaches from 4 pixels before its middle to 4 after it, 9 in all, and a bar keeps 2
    // pixels clear at both ends: 5 long and 1 thick. The upright bar is the one that tells a
    // folded branch from an open one.
    const Rect minus{indent / 2 - 4 + 2, middleY, indent / 2 + 5 - 2, middleY + 1};
    const Rect plus{indent / 2, middleY - 4 + 2, indent / 2 + 1, middleY + 5 - 2};
    EXPECT_EQ(count(Brush::Black, minus), 1);
    EXPECT_EQ(count(Brush::Black, plus), 0);
    bool childShown = false;
    for (const auto& run : display.shown(tree).texts)
        childShown = childShown || run.text == "child";
    EXPECT_TRUE(childShown);

    // A click on the box folds the branch: the plus shows and the child goes.
    const Rect outer = getWindowRect(tree);
    const Point origin = clientToScreen(dialog, {0, 0});
    // The point is the middle of the first row's box, where its two bars cross; a click on the
    // text would select the row instead of folding it.
    postClick(dialog, {outer.left - origin.x + indent / 2, outer.top - origin.y + middleY});
    pumpPending();
    EXPECT_EQ(count(Brush::Black, plus), 1);
    for (const auto& run : display.shown(tree).texts)
        EXPECT_NE(run.text, "child");
    EXPECT_EQ(treeSelection(tree), 0u);  // folding selects nothing
}

TEST_F(ControlsTest, ClickedTabBecomesCurrent)
{
    const WindowHandle dialog = modeless();
    const WindowHandle tabs = findChildById(dialog, tabsId);
    EXPECT_EQ(tabInsert(tabs, 0, "One"), 0);
    EXPECT_EQ(tabInsert(tabs, 1, "Two"), 1);
    // The first tab is current before any click, so the click on the second is a real change and
    // has something to report.
    EXPECT_EQ(tabCurrent(tabs), 0);
    const Rect outer = getWindowRect(tabs);
    const Point origin = clientToScreen(dialog, {0, 0});
    // "One" is 3 cells and two paddings wide; "Two" follows it.
    postClick(dialog, {outer.left - origin.x + 3 * 7 + 12 + 5, outer.top - origin.y + 5});
    pumpPending();
    // The click was at x = 3 * 7 + 12 + 5 = 38. The first tab ends at 33, so it fell 5 pixels into
    // the second.
    EXPECT_EQ(tabCurrent(tabs), 1);
    // The tab control sends one note for this click, where the tree view sends two for a click
    // that changes its selection.
    ASSERT_EQ(log.notes.size(), 1u);
    EXPECT_EQ(log.notes[0].code, notifyCode::tabSelectionChanged);
}

TEST_F(ControlsTest, ProgressBarFillsItsInsideByPosition)
{
    const WindowHandle dialog = modeless();
    const WindowHandle bar = findChildById(dialog, progressId);
    // The result is the position before the call: 0 here, and 50 from the next call.
    EXPECT_EQ(progressSetPosition(bar, 50), 0);
    EXPECT_EQ(progressSetPosition(bar, 150), 50);
    EXPECT_EQ(progressPosition(bar), 100);  // kept within the range
    progressSetPosition(bar, 50);
    pumpPending();
    const Rect client = getClientRect(bar);
    const int inside = client.width() - 2;
    // The border takes one pixel on each side, so the fill starts at 1 and at 50 of 100 ends
    // halfway through the inside. A bar 102 wide has 100 inside, and the fill ends at 51.
    EXPECT_TRUE(hasFill(display.shown(bar), Brush::Navy, {1, 1, 1 + inside / 2, client.height() - 1}));
}

TEST_F(ControlsTest, ThreeStateBoxCyclesAndStatesAreBounded)
{
    DialogTemplate t;
    t.width = 100;
    t.height = 40;
    t.controls = {{checkId, controlClass::button, buttonStyle::autoThreeState, "Three", {0, 0, 100, 20}}};
    registerDialogTemplate(4011, t);
    const WindowHandle dialog = modeless(4011);
    const WindowHandle box = findChildById(dialog, checkId);
    // Each click moves the box one state on, 0 to 1 to 2 and back to 0, so three clicks go once
    // round.
    for (int expected : {1, 2, 0}) {
        postClick(dialog, centreOf(dialog, checkId));
        pumpPending();
        EXPECT_EQ(buttonState(box), expected);
    }
    // The states are 0 to 2, so 3 is refused. A window that is no button answers -1, which is none
    // of the states.
    EXPECT_FALSE(setButtonState(box, 3));
    EXPECT_EQ(buttonState(dialog), -1);
}

}  // namespace
}  // namespace win32::testing
