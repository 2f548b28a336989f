// What each control holds, keyed by its window; made with the window and gone
// with it. Main thread only, like the controls themselves.
#pragma once

#include "platform/win32/Controls.h"
#include "platform/win32/Types.h"

#include <chrono>
#include <map>
#include <string>
#include <vector>

namespace win32::internal {

enum class ControlKind { Edit, Static, Button, ComboBox, ListView, TreeView, TabControl, ProgressBar };

struct ComboItem {
    std::string text;
    std::uintptr_t data = 0;
};

struct ListColumn {
    std::string text;
    int width = 0;
    bool rightAligned = false;
};

struct ListRow {
    std::vector<std::string> texts;  // the item's, then its sub-items'
    LParam param = 0;
    bool selected = false;
};

struct TreeNode {
    std::string text;
    LParam param = 0;
    TreeItem parent = 0;  // 0 for a root item
    std::vector<TreeItem> children;
    bool hasChildren = false;
    bool expanded = true;
};

struct ControlState {
    ControlKind kind = ControlKind::Static;
    // Edits: a text too long for the field shows its start (Home, and while
    // the field has no focus) or its end, where the caret types (End, typing).
    bool showsStart = true;
    // Buttons
    int check = 0;
    bool pressed = false;
    // Combo boxes
    std::vector<ComboItem> comboItems;
    int selection = -1;
    bool dropped = false;
    int droppedWidth = 0;
    int droppedTop = 0;  // the first entry the dropped list shows
    WindowHandle droppedList = WindowHandle::None;  // the popup that shows it
    int itemHeight = controlMetrics::rowHeight;
    // List views
    std::vector<ListColumn> columns;
    std::vector<ListRow> rows;
    int topRow = 0;
    // Tree views
    std::map<TreeItem, TreeNode> nodes;
    std::vector<TreeItem> roots;
    TreeItem selectedItem = 0;
    // Tab controls
    std::vector<std::string> tabs;
    int currentTab = -1;
    // Progress bars
    int low = 0;
    int high = 100;
    int position = 0;
    // The last click, for double clicks: where (row or item) and when.
    long long lastClickTarget = -1;
    std::chrono::steady_clock::time_point lastClickTime;
};

// The state of a control of that kind; nullptr for anything else.
ControlState* controlOf(WindowHandle window, ControlKind kind);
ControlState* anyControl(WindowHandle window);

// Clicks: whether a client point of the control is on it (a closed combo box is
// only its field), and a click on a button as the mouse makes it.
bool controlHits(WindowHandle window, Point client);
void clickButton(WindowHandle button);
bool takesFocus(WindowHandle window);
bool isPushButton(WindowHandle window, bool& isDefault);
// Closes a dropped combo box; true when one was dropped.
bool closeDroppedList(WindowHandle window);
// A dropped combo's list is a popup window of its own on the screen, so that
// neither its dialog's edge nor the screen's cuts it (Controls_dropped.cpp):
// below the field, or above it where the screen has no room below.
void registerDroppedListClass();
bool openDroppedList(WindowHandle combo, ControlState& state);
void closeDroppedListWindow(ControlState& state);
// How many entries the list shows at once, and where it lies on the screen.
int droppedRowsShown(WindowHandle combo, const ControlState& state);
Rect droppedListPlace(WindowHandle combo, const ControlState& state);
// The entry a dropped combo's list picked: chosen, the list closed, the parent told.
void pickDroppedEntry(WindowHandle combo, ControlState& state, int index);

// The parent hears of it: a command with the control's id and code, or a notify.
void notifyCommand(WindowHandle control, unsigned code);
void notifyParent(WindowHandle control, int code);
// Mouse and keys of combo boxes, lists and trees (Controls_lists.cpp).
Result listControlInput(ControlKind kind, WindowHandle window, MessageId id, WParam wParam, LParam lParam);
// The tree's items in the order they show, expanded branches open, with their depth.
struct VisibleTreeItem {
    TreeItem item = 0;
    int depth = 0;
};
std::vector<VisibleTreeItem> visibleTreeItems(const ControlState& tree);
// Where each tab lies in a tab control of the width: rows of tabs, each
// begun afresh when the next tab would pass the right edge.
std::vector<Rect> tabRects(const ControlState& tabs, int width);
// A second click on the same target within the double-click time.
bool isDoubleClick(ControlState& state, long long target);

}  // namespace win32::internal
