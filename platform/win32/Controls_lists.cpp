// Combo boxes, report list views and tree views: their items and the clicks on them.
#include "platform/win32/Controls.h"

#include "platform/win32/Message.h"
#include "platform/win32/Window.h"
#include "platform/win32/internal/ControlState.h"

#include <algorithm>
#include <strings.h>

namespace win32 {

namespace {

using internal::ControlKind;
using internal::ControlState;

// Null for a window that is no combo box; the combo calls below turn that null into their failure
// answers, so test it before use.
ControlState* comboOf(WindowHandle window)
{
    return internal::controlOf(window, ControlKind::ComboBox);
}

ControlState* listOf(WindowHandle window)
{
    return internal::controlOf(window, ControlKind::ListView);
}

ControlState* treeOf(WindowHandle window)
{
    return internal::controlOf(window, ControlKind::TreeView);
}

// An index of -1 stands for "none" here and fails the first test; with size 0 no index passes.
bool validIndex(int index, std::size_t size)
{
    return index >= 0 && static_cast<std::size_t>(index) < size;
}

// Orders by the shared length first and lets the shorter text win a tie: "Tab" and "table" agree
// over three characters, so "Tab" comes first. The explicit length matters because a string_view
// need not end in a zero.
bool lessNoCase(std::string_view a, std::string_view b)
{
    const std::size_t n = std::min(a.size(), b.size());
    const int order = strncasecmp(a.data(), b.data(), n);
    return order != 0 ? order < 0 : a.size() < b.size();
}

// The size test comes first so that the comparison never runs past the end of text. An empty
// prefix matches every text.
bool startsNoCase(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() && strncasecmp(text.data(), prefix.data(), prefix.size()) == 0;
}

// The low word is x and the high word y, both signed: the cast turns 0xFFFF into -1, as for a
// point left of or above the client area.
Point controlsListsPointOf(LParam lParam)
{
    return {static_cast<std::int16_t>(lParam & 0xFFFF), static_cast<std::int16_t>((lParam >> 16) & 0xFFFF)};
}

// A list dropped over more entries than fit shows its selection: the
// shortest scroll from where it was puts it in view.
void scrollSelectionIntoView(WindowHandle window, ControlState& combo)
{
    const int count = static_cast<int>(combo.comboItems.size());
    // With 5 rows shown from row 0, selecting entry 7 moves the top to 7 - 5 + 1 = 3, so rows 3 to
    // 7 show.
    const int shown = internal::droppedRowsShown(window, combo);
    // The test against 0 keeps a missing selection (-1) from becoming the top row.
    if (combo.selection >= 0 && combo.selection < combo.droppedTop)
        combo.droppedTop = combo.selection;
    else if (combo.selection >= combo.droppedTop + shown)
        combo.droppedTop = combo.selection - shown + 1;
    // Entries may have been deleted since the last scroll, so the top is pulled back until the
    // last page is full; when everything fits it is 0.
    combo.droppedTop = std::clamp(combo.droppedTop, 0, std::max(0, count - shown));
}

void dropList(WindowHandle window, ControlState& combo)
{
    // Scrolled before the window opens, so the list already shows the selection when it appears.
    scrollSelectionIntoView(window, combo);
    // If the popup cannot be created the combo box stays closed, and the parent is not told of a
    // drop.
    combo.dropped = internal::openDroppedList(window, combo);
    invalidate(window, true);
    if (combo.dropped)
        internal::notifyCommand(window, commandCode::comboDroppedDown);
}

// Up and down step through the entries, dropped or not; Return and Escape
// close a dropped list on the entry chosen.
void comboKey(WindowHandle window, ControlState& combo, WParam code)
{
    const int count = static_cast<int>(combo.comboItems.size());
    // Both keys keep the current selection; Escape does not bring back an earlier one. On a closed
    // list they fall through to the next test and are ignored.
    if ((code == key::enter || code == key::escape) && combo.dropped) {
        internal::closeDroppedList(window);
        return;
    }
    if ((code != key::up && code != key::down) || count == 0)
        return;
    const int step = code == key::up ? -1 : 1;
    // With nothing selected either arrow picks entry 0. Otherwise the step stops at the ends: with
    // 3 entries, down from entry 2 stays at 2.
    const int next = combo.selection < 0 ? 0 : std::clamp(combo.selection + step, 0, count - 1);
    // A key that moves nothing must not reach the parent as a selection change.
    if (next == combo.selection)
        return;
    combo.selection = next;
    scrollSelectionIntoView(window, combo);
    invalidate(window, true);
    // The dropped list is a window of its own, so repainting the combo box does not repaint it.
    if (combo.droppedList != WindowHandle::None)
        invalidate(combo.droppedList, true);
    // Sent last, when the selection and the scroll position are settled, so a handler that asks
    // for the selection gets the new one.
    internal::notifyCommand(window, commandCode::comboSelectionChanged);
}

void comboInput(WindowHandle window, ControlState& combo, MessageId id, WParam wParam, Point point)
{
    if (id == message::keyDown) {
        comboKey(window, combo, wParam);
        return;
    }
    // The combo box's client height includes the room that droppedRowsShown counts for the list,
    // so only clicks on the field itself count: y = 19 does, y = 20 does not.
    if (id != message::leftButtonDown || point.y >= controlMetrics::comboFieldHeight)
        return;
    setFocus(window);
    // A click on the field toggles: it closes an open list without changing the selection.
    if (combo.dropped)
        internal::closeDroppedList(window);
    else
        dropList(window, combo);
}

void listInput(WindowHandle window, ControlState& list, MessageId id, Point point)
{
    if (id != message::leftButtonDown)
        return;
    setFocus(window);
    // A click on the header gives -1, which no row matches. Below it, with topRow 2 and y = 50,
    // the row is 2 + (50 - 18) / 16 = 4.
    const int row = point.y < controlMetrics::headerHeight
                        ? -1
                        : list.topRow + (point.y - controlMetrics::headerHeight) / controlMetrics::rowHeight;
    if (validIndex(row, list.rows.size())) {
        // A click leaves exactly one row selected; several at once come about only through
        // listSetSelected. Clicks on the header or below the last row leave the selection alone.
        for (internal::ListRow& each : list.rows)
            each.selected = false;
        list.rows[static_cast<std::size_t>(row)].selected = true;
        invalidate(window, true);
    }
    // Worked out before the parent is told anything; after this only the window handle is used.
    const bool twice = internal::isDoubleClick(list, row);
    // Sent for every left click, on a row or not, and before the double click, so a handler finds
    // the new selection already in place.
    internal::notifyParent(window, notifyCode::click);
    if (twice)
        internal::notifyParent(window, notifyCode::doubleClick);
}

// The rows a tree shows whole in its client area.
int treeRowsShown(WindowHandle window)
{
    // At least one row even in a tiny window, so that a page step always moves. A client area 100
    // pixels high holds 6 whole rows.
    return std::max(1, getClientRect(window).height() / controlMetrics::rowHeight);
}

// Keeps the top row within what can be scrolled to, and the tree's bar showing it.
void fitTreeScroll(WindowHandle window, ControlState& tree)
{
    // Counts the rows on show, not the nodes: whatever lies under a collapsed item adds nothing.
    const int count = static_cast<int>(internal::visibleTreeItems(tree).size());
    // The highest useful top row: 20 rows with 6 shown give 14, and 0 when all of them fit.
    const int last = std::max(0, count - treeRowsShown(window));
    tree.topRow = std::clamp(tree.topRow, 0, last);
    setScrollRange(window, ScrollBar::Vertical, 0, last, false);
    setScrollPos(window, ScrollBar::Vertical, tree.topRow, true);
}

// A tree longer than its window scrolls by its bar, a row or a page at a time.
void treeScroll(WindowHandle window, ControlState& tree, WParam request)
{
    const int page = treeRowsShown(window);
    // The low word names the request; the high word carries the thumb's position for the two thumb
    // requests.
    switch (request & 0xFFFF) {
    case scroll::lineUp:
        --tree.topRow;
        break;
    case scroll::lineDown:
        ++tree.topRow;
        break;
    case scroll::pageUp:
        tree.topRow -= page;
        break;
    case scroll::pageDown:
        tree.topRow += page;
        break;
    case scroll::thumbPosition:
    case scroll::thumbTrack:
        // The position is taken directly as a row, which holds because fitTreeScroll sets the
        // bar's range in rows.
        tree.topRow = static_cast<int>((request >> 16) & 0xFFFF);
        break;
    default:
        return;
    }
    // The steps above may run past either end; a line up from row 0 gives -1, which is brought
    // back to 0 here.
    fitTreeScroll(window, tree);
    invalidate(window, true);
}

void treeInput(WindowHandle window, ControlState& tree, MessageId id, WParam wParam, Point point)
{
    if (id == message::vScroll) {
        treeScroll(window, tree, wParam);
        return;
    }
    if (id != message::leftButtonDown)
        return;
    setFocus(window);
    // treeDelete leaves topRow as it was, so it is brought back into range before a row is worked
    // out from it.
    fitTreeScroll(window, tree);
    // A copy of the rows as they stood at the click; hit refers into it and stays valid while the
    // branch below opens or closes.
    const std::vector<internal::VisibleTreeItem> shown = internal::visibleTreeItems(tree);
    // With topRow 3, a click at y = 40 lands on row 3 + 40 / 16 = 5.
    const int row = tree.topRow + point.y / controlMetrics::rowHeight;
    if (validIndex(row, shown.size())) {
        const internal::VisibleTreeItem& hit = shown[static_cast<std::size_t>(row)];
        internal::TreeNode& node = tree.nodes[hit.item];
        // The box fills the indent column of the item's own depth: at depth 2 it spans x from 32
        // up to, but not including, 48.
        const int boxLeft = hit.depth * controlMetrics::treeIndent;
        const bool onBox = point.x >= boxLeft && point.x < boxLeft + controlMetrics::treeIndent;
        // An item inserted with hasChildren set can be toggled even while it has no children. One
        // with neither has no box to hit, and the click selects it instead.
        if (onBox && (node.hasChildren || !node.children.empty())) {
            node.expanded = !node.expanded;
            // Closing a branch shortens the list of rows, so the top row and the bar must be
            // fitted again.
            fitTreeScroll(window, tree);
            invalidate(window, true);
        } else if (tree.selectedItem != hit.item) {
            // Reached only when the selection really changes; clicking the selected item again
            // sends the click alone.
            tree.selectedItem = hit.item;
            invalidate(window, true);
            internal::notifyParent(window, notifyCode::treeSelectionChanged);
        }
    }
    const bool twice = internal::isDoubleClick(tree, row);
    internal::notifyParent(window, notifyCode::click);
    if (twice)
        internal::notifyParent(window, notifyCode::doubleClick);
}

// Walks depth first, each parent before its children, so an entry's position in out is its row
// number in the tree.
void appendVisible(const ControlState& tree, const std::vector<TreeItem>& items, int depth,
                   std::vector<internal::VisibleTreeItem>& out)
{
    for (TreeItem item : items) {
        out.push_back({item, depth});
        const auto found = tree.nodes.find(item);
        // The children of a collapsed item are skipped but keep their own expanded flags, so
        // opening it again restores the branch as it was.
        if (found != tree.nodes.end() && found->second.expanded)
            appendVisible(tree, found->second.children, depth + 1, out);
    }
}

// Finds the list that holds a parent's children. Both treeRoot and 0 mean the top level, because
// root items store 0 as their parent; null means the parent is unknown.
std::vector<TreeItem>* siblingsOf(ControlState& tree, TreeItem parent)
{
    if (parent == treeRoot || parent == 0)
        return &tree.roots;
    const auto found = tree.nodes.find(parent);
    return found == tree.nodes.end() ? nullptr : &found->second.children;
}

// One counter serves all trees, so a value from one tree does not name an item in another until
// the counter wraps. It starts at 1 because 0 means no item.
TreeItem& nextTreeItem()
{
    static TreeItem next = 1;
    return next;
}

}  // namespace

namespace internal {

// Lets the control act on the message first and then passes it on to the default procedure in
// every case. The point is decoded for every message, but only the click handlers use it.
Result listControlInput(ControlKind kind, WindowHandle window, MessageId id, WParam wParam, LParam lParam)
{
    if (ControlState* state = anyControl(window)) {
        const Point point = controlsListsPointOf(lParam);
        if (kind == ControlKind::ComboBox)
            comboInput(window, *state, id, wParam, point);
        else if (kind == ControlKind::ListView)
            listInput(window, *state, id, point);
        else if (kind == ControlKind::TreeView)
            treeInput(window, *state, id, wParam, point);
    }
    return defaultWindowProc(window, id, wParam, lParam);
}

// Built afresh on each call, so a result goes stale as soon as items are inserted, deleted,
// sorted, expanded or collapsed.
std::vector<VisibleTreeItem> visibleTreeItems(const ControlState& tree)
{
    std::vector<VisibleTreeItem> out;
    appendVisible(tree, tree.roots, 0, out);
    return out;
}

bool closeDroppedList(WindowHandle window)
{
    ControlState* combo = comboOf(window);
    if (!combo || !combo->dropped)
        return false;
    // Cleared before the window is destroyed, so a further call arriving during the destruction
    // finds nothing left to close.
    combo->dropped = false;
    closeDroppedListWindow(*combo);
    invalidate(window, true);
    return true;
}

void pickDroppedEntry(WindowHandle combo, ControlState& state, int index)
{
    // The list closes even when the click fell below the last entry; the selection then stays and
    // the parent hears nothing.
    closeDroppedList(combo);
    if (!validIndex(index, state.comboItems.size()))
        return;
    state.selection = index;
    invalidate(combo, true);
    // Sent even when the entry picked was already selected, unlike the arrow keys, which report
    // only a change.
    notifyCommand(combo, commandCode::comboSelectionChanged);
}

}  // namespace internal

// Combo boxes

int comboAddString(WindowHandle combo, std::string_view text)
{
    ControlState* state = comboOf(combo);
    if (!state)
        return -1;
    auto& items = state->comboItems;
    auto at = items.end();
    // Sorting relies on the entries already being in order. An equal text goes after those
    // present: "b" added to "a", "B", "c" lands at index 2.
    if (getStyle(combo) & comboStyle::sort)
        at = std::upper_bound(items.begin(), items.end(), text,
                              [](std::string_view t, const internal::ComboItem& item) { return lessNoCase(t, item.text); });
    // Taken before the insertion, which invalidates the iterator.
    const int index = static_cast<int>(at - items.begin());
    items.insert(at, {std::string(text), 0});
    // Keeps the same entry selected: with entry 2 selected, an insertion at 1 moves the selection
    // to 3. A selection of -1 is never touched, since index is at least 0.
    if (state->selection >= index)
        ++state->selection;
    invalidate(combo, true);
    return index;
}

bool comboReset(WindowHandle combo)
{
    ControlState* state = comboOf(combo);
    if (!state)
        return false;
    // Entries, selection and scroll position go together, so no index outlives the entries. The
    // dropped width and item height are kept, and the parent is not told.
    state->comboItems.clear();
    state->selection = -1;
    state->droppedTop = 0;
    setWindowText(combo, "");
    invalidate(combo, true);
    return true;
}

int comboSetSelection(WindowHandle combo, int index)
{
    ControlState* state = comboOf(combo);
    if (!state)
        return -1;
    // Any index out of range clears the selection, not only -1. The parent gets no command; only
    // clicks and keys send one.
    state->selection = validIndex(index, state->comboItems.size()) ? index : -1;
    invalidate(combo, true);
    return state->selection;
}

int comboSelection(WindowHandle combo)
{
    const ControlState* state = comboOf(combo);
    return state ? state->selection : -1;
}

std::optional<std::string> comboItemText(WindowHandle combo, int index)
{
    const ControlState* state = comboOf(combo);
    if (!state || !validIndex(index, state->comboItems.size()))
        return std::nullopt;
    return state->comboItems[static_cast<std::size_t>(index)].text;
}

int comboSelectPrefix(WindowHandle combo, int after, std::string_view prefix)
{
    ControlState* state = comboOf(combo);
    if (!state || state->comboItems.empty())
        return -1;
    const int count = static_cast<int>(state->comboItems.size());
    // An after that names no entry starts the search at the top.
    const int start = validIndex(after, state->comboItems.size()) ? after + 1 : 0;
    for (int step = 0; step < count; ++step) {
        // The entry at after comes last: with 5 entries and after 3 the order is 4, 0, 1, 2, 3. A
        // lone match is therefore found again.
        const int index = (start + step) % count;
        if (startsNoCase(state->comboItems[static_cast<std::size_t>(index)].text, prefix))
            return comboSetSelection(combo, index);
    }
    // Without a match the selection stays as it was.
    return -1;
}

std::uintptr_t comboItemData(WindowHandle combo, int index)
{
    const ControlState* state = comboOf(combo);
    // Entries start with data 0, so an answer of 0 may also mean an existing entry whose data was
    // never set.
    if (!state || !validIndex(index, state->comboItems.size()))
        return 0;
    return state->comboItems[static_cast<std::size_t>(index)].data;
}

bool comboSetItemData(WindowHandle combo, int index, std::uintptr_t data)
{
    ControlState* state = comboOf(combo);
    if (!state || !validIndex(index, state->comboItems.size()))
        return false;
    state->comboItems[static_cast<std::size_t>(index)].data = data;
    return true;
}

int comboCount(WindowHandle combo)
{
    const ControlState* state = comboOf(combo);
    // A window that is no combo box counts as empty here: 0, not -1.
    return state ? static_cast<int>(state->comboItems.size()) : 0;
}

int comboDelete(WindowHandle combo, int index)
{
    ControlState* state = comboOf(combo);
    if (!state || !validIndex(index, state->comboItems.size()))
        return -1;
    state->comboItems.erase(state->comboItems.begin() + index);
    // Deleting the selected entry leaves none selected, and no command is sent. Deleting one
    // before it shifts the index: with 3 selected, deleting 1 gives 2.
    if (state->selection == index)
        state->selection = -1;
    else if (state->selection > index)
        --state->selection;
    invalidate(combo, true);
    return static_cast<int>(state->comboItems.size());
}

bool comboSetDroppedWidth(WindowHandle combo, int width)
{
    ControlState* state = comboOf(combo);
    if (!state)
        return false;
    // droppedListPlace takes the larger of this and the combo box's own width, so 0 simply means
    // as wide as the combo box.
    state->droppedWidth = std::max(0, width);
    return true;
}

bool comboSetItemHeight(WindowHandle combo, int height)
{
    ControlState* state = comboOf(combo);
    if (!state || height <= 0)
        return false;
    state->itemHeight = height;
    return true;
}

bool comboIsDropped(WindowHandle combo)
{
    const ControlState* state = comboOf(combo);
    return state && state->dropped;
}

// List views

bool listSetItemCount(WindowHandle list, int count)
{
    // Nothing is stored or reserved; the call only checks its arguments.
    return listOf(list) != nullptr && count >= 0;
}

int listInsertColumn(WindowHandle list, int index, std::string_view text, int width, bool rightAligned)
{
    ControlState* state = listOf(list);
    if (!state || index < 0)
        return -1;
    // An index past the end appends, and the answer is the place really used: index 9 with 2
    // columns gives 2.
    index = std::min(index, static_cast<int>(state->columns.size()));
    // The rows' texts are not shifted along; they keep their sub-item numbers when a column goes
    // in before others.
    state->columns.insert(state->columns.begin() + index, {std::string(text), width, rightAligned});
    invalidate(list, true);
    return index;
}

int listInsertItem(WindowHandle list, int index, std::string_view text, LParam param)
{
    ControlState* state = listOf(list);
    if (!state || index < 0)
        return -1;
    index = std::min(index, static_cast<int>(state->rows.size()));
    // The row starts with its first text only and unselected; listSetItemText adds the others.
    state->rows.insert(state->rows.begin() + index, {{std::string(text)}, param, false});
    invalidate(list, true);
    return index;
}

bool listSetItemText(WindowHandle list, int item, int subItem, std::string_view text)
{
    ControlState* state = listOf(list);
    if (!state || !validIndex(item, state->rows.size()) || subItem < 0)
        return false;
    auto& texts = state->rows[static_cast<std::size_t>(item)].texts;
    // Texts grow on demand and are not checked against the columns: setting sub-item 3 on a row
    // with one text leaves 1 and 2 empty.
    if (texts.size() <= static_cast<std::size_t>(subItem))
        texts.resize(static_cast<std::size_t>(subItem) + 1);
    texts[static_cast<std::size_t>(subItem)] = std::string(text);
    invalidate(list, true);
    return true;
}

std::optional<std::string> listItemText(WindowHandle list, int item, int subItem)
{
    const ControlState* state = listOf(list);
    if (!state || !validIndex(item, state->rows.size()) || subItem < 0)
        return std::nullopt;
    const auto& texts = state->rows[static_cast<std::size_t>(item)].texts;
    // A text never set on an existing row reads as empty; nullopt is kept for a bad row or a
    // negative sub-item.
    return validIndex(subItem, texts.size()) ? texts[static_cast<std::size_t>(subItem)] : std::string();
}

std::optional<LParam> listItemParam(WindowHandle list, int item)
{
    const ControlState* state = listOf(list);
    // The optional tells a missing row apart from one whose stored value is 0.
    if (!state || !validIndex(item, state->rows.size()))
        return std::nullopt;
    return state->rows[static_cast<std::size_t>(item)].param;
}

bool listSetItemParam(WindowHandle list, int item, LParam param)
{
    ControlState* state = listOf(list);
    if (!state || !validIndex(item, state->rows.size()))
        return false;
    state->rows[static_cast<std::size_t>(item)].param = param;
    return true;
}

int listCount(WindowHandle list)
{
    const ControlState* state = listOf(list);
    return state ? static_cast<int>(state->rows.size()) : 0;
}

int listSelectedCount(WindowHandle list)
{
    const ControlState* state = listOf(list);
    if (!state)
        return 0;
    return static_cast<int>(std::count_if(state->rows.begin(), state->rows.end(),
                                          [](const internal::ListRow& row) { return row.selected; }));
}

int listNextSelected(WindowHandle list, int start)
{
    const ControlState* state = listOf(list);
    if (!state)
        return -1;
    // Feeding each answer back as start visits all selected rows: with rows 1 and 4 selected, -1
    // gives 1, 1 gives 4, and 4 gives -1.
    for (int i = std::max(0, start + 1); i < static_cast<int>(state->rows.size()); ++i) {
        if (state->rows[static_cast<std::size_t>(i)].selected)
            return i;
    }
    return -1;
}

bool listIsSelected(WindowHandle list, int item)
{
    const ControlState* state = listOf(list);
    return state && validIndex(item, state->rows.size()) && state->rows[static_cast<std::size_t>(item)].selected;
}

bool listSetSelected(WindowHandle list, int item, bool selected)
{
    ControlState* state = listOf(list);
    if (!state || !validIndex(item, state->rows.size()))
        return false;
    // Changes this row alone, unlike a click, and tells the parent nothing.
    state->rows[static_cast<std::size_t>(item)].selected = selected;
    invalidate(list, true);
    return true;
}

bool listDelete(WindowHandle list, int item)
{
    ControlState* state = listOf(list);
    if (!state || !validIndex(item, state->rows.size()))
        return false;
    // Later rows move up to close the gap, so a loop that deletes several by index should run from
    // the last to the first.
    state->rows.erase(state->rows.begin() + item);
    // Keeps the top on an existing row: deleting one of 10 rows with topRow 9 gives 8, and an
    // emptied list gives 0.
    state->topRow = std::min(state->topRow, std::max(0, static_cast<int>(state->rows.size()) - 1));
    invalidate(list, true);
    return true;
}

bool listDeleteAll(WindowHandle list)
{
    ControlState* state = listOf(list);
    if (!state)
        return false;
    // The columns stay; only the rows go.
    state->rows.clear();
    state->topRow = 0;
    invalidate(list, true);
    return true;
}

bool listRedraw(WindowHandle list)
{
    return listOf(list) && invalidate(list, true);
}

bool listEnsureVisible(WindowHandle list, int item)
{
    ControlState* state = listOf(list);
    if (!state || !validIndex(item, state->rows.size()))
        return false;
    // Whole rows below the header, at least one: a height of 200 gives (200 - 18) / 16 = 11.
    const int visibleRows =
        std::max(1, (getClientRect(list).height() - controlMetrics::headerHeight) / controlMetrics::rowHeight);
    // Scrolls no further than needed: with 11 rows shown from 0, item 15 sets the top to 5, and an
    // item already in view moves nothing.
    if (item < state->topRow)
        state->topRow = item;
    else if (item >= state->topRow + visibleRows)
        state->topRow = item - visibleRows + 1;
    invalidate(list, true);
    return true;
}

int listTopIndex(WindowHandle list)
{
    const ControlState* state = listOf(list);
    return state ? state->topRow : 0;
}

// Tree views

TreeItem treeInsert(WindowHandle tree, TreeItem parent, TreeItem insertAfter, std::string_view text, LParam param,
                    bool hasChildren)
{
    ControlState* state = treeOf(tree);
    if (!state)
        return 0;
    std::vector<TreeItem>* siblings = siblingsOf(*state, parent);
    if (!siblings)
        return 0;
    auto at = siblings->end();
    if (insertAfter == treeFirst) {
        at = siblings->begin();
    } else if (insertAfter != treeLast) {
        // An insertAfter that is not among these siblings falls back to the end.
        const auto after = std::find(siblings->begin(), siblings->end(), insertAfter);
        if (after != siblings->end())
            at = after + 1;
    }
    TreeItem& next = nextTreeItem();
    // Values from treeRoot upwards have special meanings and 0 means none, so the counter must
    // step over them and begin again at 1.
    if (next == 0 || next >= treeRoot)
        next = 1;
    const TreeItem item = next++;
    siblings->insert(at, item);
    // A top-level item stores 0 as its parent, never treeRoot; treeParent answers that 0 and
    // siblingsOf maps it back to the roots. New items start expanded.
    state->nodes[item] = {std::string(text), param, parent == treeRoot ? 0 : parent, {}, hasChildren, true};
    invalidate(tree, true);
    return item;
}

bool treeDeleteAll(WindowHandle tree)
{
    ControlState* state = treeOf(tree);
    if (!state)
        return false;
    // Nodes, roots and selection are cleared together so that none names an item that is gone. The
    // value counter runs on, so old values do not come back at once.
    state->nodes.clear();
    state->roots.clear();
    state->selectedItem = 0;
    state->topRow = 0;
    fitTreeScroll(tree, *state);
    invalidate(tree, true);
    return true;
}

bool treeDelete(WindowHandle tree, TreeItem item)
{
    ControlState* state = treeOf(tree);
    if (!state || !state->nodes.count(item))
        return false;
    // The item is unhooked from its siblings while its node still exists, since the parent is read
    // from that node.
    std::vector<TreeItem>* siblings = siblingsOf(*state, state->nodes[item].parent);
    if (siblings)
        siblings->erase(std::remove(siblings->begin(), siblings->end(), item), siblings->end());
    // A work list of items still to be removed takes the place of recursion, however deep the
    // branch is.
    std::vector<TreeItem> doomed{item};
    while (!doomed.empty()) {
        const TreeItem next = doomed.back();
        doomed.pop_back();
        const auto found = state->nodes.find(next);
        if (found == state->nodes.end())
            continue;
        // The children's values are copied out first, because erasing the node destroys its list
        // of them.
        doomed.insert(doomed.end(), found->second.children.begin(), found->second.children.end());
        if (state->selectedItem == next)
            state->selectedItem = 0;
        state->nodes.erase(found);
    }
    invalidate(tree, true);
    return true;
}

TreeItem treeFirstRoot(WindowHandle tree)
{
    const ControlState* state = treeOf(tree);
    return state && !state->roots.empty() ? state->roots.front() : 0;
}

TreeItem treeFirstChild(WindowHandle tree, TreeItem item)
{
    ControlState* state = treeOf(tree);
    if (!state)
        return 0;
    // The list of siblings under item is the list of its children; 0 works like treeRoot and
    // answers the first root.
    const std::vector<TreeItem>* children = siblingsOf(*state, item);
    return children && !children->empty() ? children->front() : 0;
}

TreeItem treeNextSibling(WindowHandle tree, TreeItem item)
{
    ControlState* state = treeOf(tree);
    if (!state || !state->nodes.count(item))
        return 0;
    // A stored item's parent is stored too, because treeDelete removes a whole branch at once.
    const std::vector<TreeItem>* siblings = siblingsOf(*state, state->nodes[item].parent);
    const auto at = std::find(siblings->begin(), siblings->end(), item);
    return at == siblings->end() || at + 1 == siblings->end() ? 0 : *(at + 1);
}

TreeItem treeParent(WindowHandle tree, TreeItem item)
{
    const ControlState* state = treeOf(tree);
    if (!state)
        return 0;
    const auto found = state->nodes.find(item);
    // The answer 0 stands for a root item and for an unknown item alike.
    return found == state->nodes.end() ? 0 : found->second.parent;
}

std::optional<std::string> treeItemText(WindowHandle tree, TreeItem item)
{
    const ControlState* state = treeOf(tree);
    if (!state)
        return std::nullopt;
    const auto found = state->nodes.find(item);
    return found == state->nodes.end() ? std::nullopt : std::optional<std::string>(found->second.text);
}

std::optional<LParam> treeItemParam(WindowHandle tree, TreeItem item)
{
    const ControlState* state = treeOf(tree);
    if (!state)
        return std::nullopt;
    const auto found = state->nodes.find(item);
    return found == state->nodes.end() ? std::nullopt : std::optional<LParam>(found->second.param);
}

bool treeSortChildren(WindowHandle tree, TreeItem item)
{
    ControlState* state = treeOf(tree);
    if (!state)
        return false;
    // Sorts this one level; deeper levels keep their order. Only the values move, so items, their
    // nodes and the selection remain valid.
    std::vector<TreeItem>* children = siblingsOf(*state, item);
    if (!children)
        return false;
    // Equal texts keep their order.
    std::stable_sort(children->begin(), children->end(), [&](TreeItem a, TreeItem b) {
        return lessNoCase(state->nodes[a].text, state->nodes[b].text);
    });
    invalidate(tree, true);
    return true;
}

TreeItem treeSelection(WindowHandle tree)
{
    const ControlState* state = treeOf(tree);
    return state ? state->selectedItem : 0;
}

bool treeSelect(WindowHandle tree, TreeItem item)
{
    ControlState* state = treeOf(tree);
    // 0 is accepted and clears the selection; any other value must name an item of this tree.
    if (!state || (item != 0 && !state->nodes.count(item)))
        return false;
    state->selectedItem = item;
    // The selection is scrolled into sight, as the system's tree does.
    const std::vector<internal::VisibleTreeItem> shown = internal::visibleTreeItems(*state);
    // An item inside a collapsed branch has no row here: it is selected, but no ancestor is opened
    // and nothing scrolls to it.
    for (std::size_t row = 0; row < shown.size(); ++row) {
        if (shown[row].item != item)
            continue;
        // With 6 rows shown from row 0, selecting row 9 sets the top to 9 - 6 + 1 = 4.
        const int at = static_cast<int>(row);
        if (at < state->topRow)
            state->topRow = at;
        else if (at >= state->topRow + treeRowsShown(tree))
            state->topRow = at - treeRowsShown(tree) + 1;
    }
    // Also brings the scroll bar into line with the new top row. The parent is not told of a
    // selection made by this call.
    fitTreeScroll(tree, *state);
    invalidate(tree, true);
    return true;
}

bool treeExpand(WindowHandle tree, TreeItem item, bool expanded)
{
    ControlState* state = treeOf(tree);
    if (!state || !state->nodes.count(item))
        return false;
    // Only the flag changes: a selected item inside the branch stays selected when it is hidden,
    // and the parent gets no message.
    state->nodes[item].expanded = expanded;
    fitTreeScroll(tree, *state);
    invalidate(tree, true);
    return true;
}

}  // namespace win32
